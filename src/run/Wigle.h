#pragma once
// Makes an object bob between three heights ten units apart. The chain of moves and pauses stops as
// soon as the world is frozen or a window blocks input, and starts again on an unfreeze, at the start
// of a bargain (which finds the world already frozen) or when the object is enabled again.
#include "platform/Component.h"
#include "platform/Routine.h"

class Wigle : public engine::Component {
public:
    void Move();
    // Restarts the chain; subscribed to onUnFreeze and onBargainStart. (The engine's start hook is
    // called OnStart, so the handler the game knows by that name lives under this one.)
    void OnStartHandler();

    int Zone() const { return zone; }

    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void MoveUp();
    void MoveDown();
    void Stay();
    void Bob(float dy);
    engine::Routine WaitAndMove();

    int zone = 0;
};
