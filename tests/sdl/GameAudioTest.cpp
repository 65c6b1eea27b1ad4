// The game's sound as it leaves the process: the built binary runs a replay in its window loop (a
// screenshot run is a window session that ends by itself) with SDL's disk audio driver, which writes
// whatever the mixer puts out to a file of 16-bit stereo samples.
//
// The street tune plays from the start, and it is mixed to peak at kMusicPeak, well under the effects
// (kEffectPeak): so "the run sound was heard" is "some samples are louder than the music can be".
//
// The disk driver writes one buffer of 1024 frames, then waits SDL_DISKAUDIODELAY milliseconds. The
// screenshot run plays its frames as fast as it can, not in real time; at 2 ms a buffer the mixer
// keeps up with it well enough that a sound started in one frame is in the file a few buffers later.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameProcess.h"
#include "platform/TempDir.h"
#include "platform/audio/SoundSynth.h"

namespace {

// Half of full scale: above anything the music alone reaches, below every effect's peak.
constexpr int kLouderThanMusic = 16384;
static_assert(kLouderThanMusic > engine::synth::kMusicPeak * 32767 &&
              kLouderThanMusic < engine::synth::kEffectPeak * 32767);

struct Heard {
    size_t samples = 0;  // in the file, both channels
    size_t nonZero = 0;
    // From the first sound to the last: the device writes silence while the scene is still being built
    // and after it is gone, and on a loaded machine that takes seconds of the file.
    size_t heardSpan = 0;
    size_t loud = 0;  // louder than the music can be
    int peak = 0;
};

// What the disk driver wrote; a missing file is a device that never opened, and silence.
Heard Listen(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Heard h;
    h.samples = bytes.size() / sizeof(int16_t);
    size_t first = h.samples, last = 0;
    for (size_t i = 0; i < h.samples; ++i) {
        int16_t v = 0;
        std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
        const int a = std::abs(static_cast<int>(v));
        if (a != 0) {
            first = std::min(first, i);
            last = i;
        }
        h.nonZero += a != 0;
        h.loud += a > kLouderThanMusic;
        h.peak = std::max(h.peak, a);
    }
    h.heardSpan = first < h.samples ? last - first + 1 : 0;
    return h;
}

class GameAudio : public ::testing::Test {
protected:
    // Plays `replay` from a first launch to 4 s of game time with the given extra flags; returns what
    // was heard and keeps the game's log in `log`. `name` keeps the runs of one test apart.
    Heard Play(const std::string& name, const std::string& replay, const std::vector<std::string>& flags,
               std::string& log) {
        const auto seed = gametest::SeedOf(replay);
        EXPECT_TRUE(seed) << replay << " has no \"# seed\" line";
        const std::string sound = dir / (name + ".raw");
        std::vector<std::string> args = {"--data-dir",   dir / (name + "-data"),
                                         "--seed",       seed.value_or("1"),
                                         "--lang",       "en",
                                         "--replay",     replay,
                                         "--screenshot", dir / (name + ".png"),
                                         "--at",         "4"};
        args.insert(args.end(), flags.begin(), flags.end());
        const gametest::GameRun run = gametest::RunGame(args,
                                                        {{"SDL_VIDEODRIVER", gametest::HiddenVideoDriver()},
                                                         {"SDL_AUDIODRIVER", "disk"},
                                                         {"SDL_DISKAUDIOFILE", sound},
                                                         {"SDL_DISKAUDIODELAY", "2"}},
                                                        dir / (name + ".stderr"));
        EXPECT_EQ(run.status, 0) << run.err;
        log = run.err;
        return Listen(sound);
    }

    testing_support::TempDir dir;
};

TEST_F(GameAudio, TheMusicPlaysAndTheRunSoundRisesAboveIt) {
    std::string log;
    const std::string standing = dir / "standing.replay";
    std::ofstream(standing) << "# nobody touches the game\n# seed 6\n";
    const Heard music = Play("standing", standing, {}, log);
    ASSERT_NE(log.find("Sound: disk"), std::string::npos) << "the mixer did not open the disk driver:\n"
                                                          << log;
    EXPECT_GT(music.samples, 44100u) << "the device wrote less than half a second";
    EXPECT_GT(music.heardSpan, 44100u) << "the street tune is not heard for half a second";
    EXPECT_GT(music.nonZero, music.heardSpan / 2) << "the street tune breaks off once it has started";
    EXPECT_EQ(music.loud, 0u) << "something louder than the music played while the hero stood; peak "
                              << music.peak;

    const Heard run = Play("run", gametest::ReplayPath("run_start.replay"), {}, log);
    EXPECT_NE(log.find("PROTEC ON"), std::string::npos) << "the swipe did not start the run:\n" << log;
    EXPECT_GT(run.loud, 20u) << "no run sound above the music; peak " << run.peak;
}

TEST_F(GameAudio, MuteKeepsTheRunSilent) {
    std::string log;
    const Heard heard = Play("muted", gametest::ReplayPath("run_start.replay"), {"--mute"}, log);
    EXPECT_NE(log.find("Sound is off (--mute)"), std::string::npos) << log;
    EXPECT_NE(log.find("PROTEC ON"), std::string::npos) << "the swipe did not start the run:\n" << log;
    EXPECT_EQ(heard.nonZero, 0u) << "peak " << heard.peak;
}

}  // namespace
