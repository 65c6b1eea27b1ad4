#pragma once
// The game end to end, as `haggle-street --headless` plays it, but kept in the test's process so that
// a test can watch it between frames: the real scene from data/ and assets/ started by app::StartGame
// on a data folder set up beforehand, the real frame loop at 1/60 s, a seeded random source, and input
// from a replay or from the test's own fingers, delivered through the input system and its hit testing.
//
// Besides the game: the replay header that says what the data folder holds, the recorded replays
// under tests/e2e/replays, the lines a recorder writes, and what is coming down the street towards the
// hero, which the recorders' autopilots steer by.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameConfig.h"
#include "app/HeadlessLoop.h"
#include "app/Replay.h"
#include "app/StateDump.h"
#include "e2e/support/GameProcess.h"
#include "platform/Collider2D.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/TempDir.h"

class BargainWindow;
class DeployItems;
class GameAssets;
class GameEvents;
class PickerWheel;
class RoulleteWindow;
class WinWindowControl;
class ZarboController;
class moveGPS;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace e2e {

using Json = nlohmann::json;
inline constexpr double kFrame = app::kFrameTime;

using testing_support::ReplayPath;
// The events of a replay's text; a line that does not parse fails the test (`what` names the text).
std::vector<app::ReplayEvent> Events(const std::string& text, const std::string& what = "");

// Keeps the thousands of lines a long run logs off the test's output; the captures still see them.
class QuietLog {
public:
    QuietLog() { engine::Log::SetStderrLevel(engine::LogLevel::Warning); }
    ~QuietLog() { engine::Log::SetStderrLevel(engine::LogLevel::Debug); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// --- what the data folder holds before the game starts ---

struct Owned {
    int index = 0;
    int count = 0;
};

// As a replay's header says it:
//   # seed N                                 the random seed the replay was recorded with
//   # setting KEY VALUE                      a line of settings.txt (FIRSTTIME 0: not a first launch)
//   # save MONEY [ENERGY] [INDEX:COUNT ...]  player.dat of a returning player with that money, energy
//                                            (a full gauge when it is left out) and items
//   # video MODE                             the game runs with --video MODE
struct Preconditions {
    uint64_t seed = 1;
    std::vector<std::pair<std::string, int>> settings{{"FIRSTTIME", 0}};  // a returning player
    std::optional<float> money;                                           // a save file with this money...
    std::vector<Owned> items;                                             // ...these items...
    std::optional<int> energy;                                            // ...and this energy
    std::string video;

    std::string Header() const;
    // What the header lines of `text` say; what they leave out is left out (no settings, no save).
    static Preconditions FromReplay(const std::string& text);
    // settings.txt and player.dat in `dir`, which is made as the game makes it (for its owner only).
    void Write(const std::string& dir) const;
};

// --- the game ---

class Game {
public:
    // A launch on a data folder of its own that holds what `pre` says, playing `events`.
    explicit Game(const Preconditions& pre, std::vector<app::ReplayEvent> events = {});
    // A launch on `dataDir` as it stands: a fresh folder, or the one an earlier launch left.
    explicit Game(const std::string& dataDir, uint64_t seed = 1, const std::string& lang = "ru");
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    double Now() const { return static_cast<double>(scene.clock().frameCount()) * kFrame; }
    uint64_t FrameCount() const { return scene.clock().frameCount(); }
    // One frame: beforeFrame, the replay's events that are due, the frame itself, afterFrame.
    void Frame();
    void Frames(int n);
    void Seconds(double seconds);
    // Frame by frame on to the given time (whole frames), as the headless run counts them.
    void RunTo(double seconds);
    // Frame by frame until the condition holds; false if it does not by `limit`.
    bool RunUntil(const std::function<bool()>& condition, double limit);

    // --- what a test reads ---
    Json Dump() const { return dump_.Build(scene); }
    GameEvents& hub() const;
    GameAssets& assets() const;
    ZarboController& hero() const;
    moveGPS& route() const;
    BargainWindow& window() const;
    DeployItems& offers() const;
    WinWindowControl& result() const;
    RoulleteWindow& wheelWindow() const;
    PickerWheel& wheel() const;
    // The object of that name; fails the test when there is none.
    engine::GameObject& Named(const std::string& name) const;
    bool IsActive(const std::string& name) const { return scene.Find(name) != nullptr; }
    int CountActive(const std::string& name) const;
    int Plays(const char* clip);
    // The tag of what touches the hero's body now ("" for nothing).
    std::string Touching() const;

    // Whether a window stands where the interface shows it, not on its way in or out.
    static bool InView(const engine::Transform& t);
    bool BargainIn() const;
    bool ResultIn() const;
    bool WheelIn() const;

    engine::LogCapture log;
    engine::Scene scene;
    app::ReplayPlayer replay;
    bool built = false;
    std::function<void()> beforeFrame;  // a test's fingers or steering, before every frame
    std::function<void()> afterFrame;   // a test's watch over every frame

private:
    void Start(const std::string& dataDir, uint64_t seed, const std::string& lang, const std::string& video,
               std::vector<app::ReplayEvent> events);

    testing_support::TempDir dir_;
    app::GameConfig config_;
    app::StateDump dump_;
};

// A recorded replay from tests/e2e/replays, ready to play: the data folder its header asks for, its
// seed and its events. `G` is the test's game, a Game or one made from it.
template <class G = Game>
struct Played {
    std::unique_ptr<G> game;
    explicit Played(const std::string& file) {
        const std::string text = testing_support::ReadWholeFile(ReplayPath(file));
        EXPECT_FALSE(text.empty()) << file << " is missing";
        EXPECT_NE(text.find("# seed "), std::string::npos) << file << " has no \"# seed\" line";
        game = std::make_unique<G>(Preconditions::FromReplay(text), Events(text, file));
        EXPECT_TRUE(game->built);
    }
};

// A recorder's search: tries seeds 1 to `lastSeed` until `record(seed, why)` gives a replay's text,
// writes it to tests/e2e/replays/<file> and prints the seed; fails when no seed gives it.
// HS_RECORD_VERBOSE=1 prints why each seed was passed over.
using Recorder = std::function<std::optional<std::string>(uint64_t seed, std::string& why)>;
::testing::AssertionResult RecordReplay(const std::string& file, uint64_t lastSeed, const Recorder& record);

// Queue coordinates (canvas units from the top left) of an interface object's centre.
engine::Vec2 Screen(const engine::Transform& t);

// --- fingers and replay lines ---

// A pointer event or a swipe as a replay line carries it: `kind` is the line's word (press, move,
// release, tap, swipe), x and y whole canvas units (for a swipe its vector, y down as on the screen).
struct Touch {
    const char* kind;
    float x = 0, y = 0;
};
// Hands it to the input system for the next frame, as the replay player hands over the line.
void Deliver(engine::InputSystem& input, const Touch& touch);
// A finger drawn up (+1) or down (-1) the middle of the street: a lane change.
std::vector<Touch> LaneChange(int direction);
// The replay line that delivers it in frame `frame` (1 is the first): timed half a frame before that
// frame's end, so that rounding cannot move it into a neighbour.
std::string ReplayLine(uint64_t frame, const Touch& touch);

// --- what is coming down the street, for the recorders' autopilots ---

inline constexpr float kLaneHeight = 10;

// The hero's body collider's box; fails the test when he has none.
engine::Box2D HeroBody(const Game& g);
// The lane he stands in, 0 (the top one) to 2.
int HeroLane(const Game& g);
// `body` moved from lane `from` to lane `to`.
engine::Box2D InLane(engine::Box2D body, int from, int to);
// Whether a swipe up or down would move him now: he runs, nothing is open over the street or holds
// the input, and he is neither changing lane nor down after a scooter.
bool CanChangeLane(const Game& g);
// The step (-1 or +1 lanes) towards the neighbouring lane where `when(lane)` comes latest, if that is
// later than `here`; 0 when neither is.
int LatestNeighbour(int lane, double here, const std::function<double(int)>& when);

// When the first trader and the first scooter would touch `body`, in seconds from now; infinity when
// none is coming. Traffic moves at constant speeds during a run, so what is on the street tells when
// it will meet him.
struct Ahead {
    double trader = std::numeric_limits<double>::infinity();
    double scooter = std::numeric_limits<double>::infinity();
};
// A stand (the wheel's, the shop's) walks the street as a trader does but carries no NPC tag.
enum class Stands { Ignored, AsTraders };
Ahead Look(const Game& g, const engine::Box2D& body, Stands stands);

}  // namespace e2e
