#pragma once
// The game's sounds, synthesised at start-up from small parameter sets: oscillators with pitch and
// volume envelopes, a little seeded noise, one-pole and state-variable filters, plucked strings.
// Pure computation (no device, no files): the same call gives the same samples on every run.
//
// Effects peak at -1 dBFS and fade in and out over a few milliseconds so they never click. The music
// is rendered on a circle (notes that ring past the end continue at the start), so it loops without a
// seam, and it peaks well below the effects because the settings panel only ever sets its source's
// volume to 0 or 1: its low mix level has to live in the samples.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Audio.h"

namespace engine::synth {

inline constexpr int kEffectCount = 10;

// The effects in the order of the game's sound table.
inline constexpr std::array<std::string_view, kEffectCount> kEffectNames = {
    "Button", "Click", "Pop", "Run", "Bump", "Transition", "MoneyGet", "YouWin", "Buy", "YouWinFinal",
};
inline constexpr std::string_view kWheelTickName = "WheelTick";
inline constexpr std::string_view kSponsorJingleName = "SponsorJingle";
inline constexpr std::string_view kMusicName = "StreetTune";

// Peak levels, as a fraction of full scale.
inline constexpr float kEffectPeak = 0.8913f;  // -1 dBFS
inline constexpr float kMusicPeak = 0.40f;     // about -8 dBFS

// One effect by its position in kEffectNames; an empty clip for a position outside it.
AudioClip MakeEffect(int index);
// All ten, in table order.
std::vector<AudioClip> MakeEffects();
// The prize wheel's tick: a tiny wooden click.
AudioClip MakeWheelTick();
// The sponsor break's shop jingle (the local rewarded video), about 1.4 s.
AudioClip MakeSponsorJingle();
// The street tune: 32 s at 120 beats per minute, to be played looping.
AudioClip MakeMusicLoop();

// The street tune made a piece at a time: each Step() works for about `budgetMs` (at least one piece)
// and says whether the tune is finished. However many steps it takes, the samples are those of
// MakeMusicLoop(); clip() has the right name and length from the start, but nobody may read its
// samples before Step() has returned true.
class MusicLoopMaker {
public:
    MusicLoopMaker();
    ~MusicLoopMaker();
    MusicLoopMaker(const MusicLoopMaker&) = delete;
    MusicLoopMaker& operator=(const MusicLoopMaker&) = delete;
    bool Step(double budgetMs);
    AudioClip clip() const;
    bool Makes(const AudioClip& clip) const;
    // The working buffers held while making it (the tune in floats is twice its samples' size); none
    // once it is finished, while the maker stays for as long as the game runs.
    size_t ScratchBytes() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The tune is the costliest sound to make (a sizeable share of a windowed start-up), so a front end
// with a mixer makes it off the start-up path: after StartMusicLoopWorker(), MakeMusicLoop() returns
// at once a clip of the right name and length whose samples are still being written. Until
// HandOverMusicLoop() has returned true on the main thread (the frame loop asks once a frame; `wait`
// blocks until the tune is done, for runs that must sound the same every time), MusicLoopPending() is
// true for that clip and nobody may read its samples. The tune is made on a worker thread; without
// threads (a page built without them) a slice of it at each asking, between the frames.
bool StartMusicLoopWorker();
bool MusicLoopPending(const AudioClip& clip);
bool HandOverMusicLoop(bool wait = false);

}  // namespace engine::synth
