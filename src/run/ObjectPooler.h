#pragma once
// The one object pool: street actors, coins and item views are made in advance, handed out by tag
// and returned simply by being deactivated. The pool only grows, and only for kinds that allow it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/ObjectRef.h"
#include "platform/Scene.h"

namespace engine {
class GameObject;
}

// One kind of pooled object: the recipe its copies are made from, how many are made in advance and
// whether more may be made when all are in use.
struct ObjectPoolItem {
    engine::Template objectToPool;
    // The key copies are handed out under. Every copy carries it as its tag, so the key and the
    // copies cannot disagree; left empty, it is learnt from the first copy the recipe makes.
    std::string tag;
    bool shouldExpand = true;
    int amountToPool = 0;
};

class ObjectPooler : public engine::Component {
public:
    static ObjectPooler* SharedInstance;

    std::vector<ObjectPoolItem> itemsToPool;
    // Every copy made, in the order made. Held weakly: the pool never destroys a copy, but whoever
    // else does so leaves an empty handle here rather than a dangling pointer.
    std::vector<engine::ObjectRef> pooledObjects;

    // The first free (inactive) copy with exactly this tag; otherwise a new copy of the first kind with
    // this tag that may expand; otherwise nullptr. The copy is returned inactive: the caller places and
    // activates it.
    engine::GameObject* GetPooledObject(std::string_view tag);

    int StartOrder() const override;
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::GameObject* MakeCopy(ObjectPoolItem& item);
};
