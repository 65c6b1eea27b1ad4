#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/SoundSynth.h"

namespace {

using engine::AudioClip;
namespace synth = engine::synth;

// The largest positive 16-bit sample value. Limits below are fractions of it, so 0.01 * kFull is
// about 328 sample steps.
constexpr double kFull = 32767.0;

int Peak(const AudioClip& c) {
    int peak = 0;
    for (size_t i = 0; i < c.SampleCount(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(c.Data()[i])));
    return peak;
}

// Covers from up to but not including to. An empty stretch gives 0 instead of dividing by zero,
// and the squares are taken in double so that they cannot overflow.
double Rms(const AudioClip& c, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(c.Data()[i]) * c.Data()[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}
double Rms(const AudioClip& c) {
    return Rms(c, 0, c.SampleCount());
}

// Sign changes per second over a stretch given as fractions of the clip, halved: the frequency of
// a plain tone, and a rough brightness measure for anything else.
double CrossingRate(const AudioClip& c, double from, double to) {
    const size_t a = static_cast<size_t>(from * static_cast<double>(c.SampleCount()));
    const size_t b = static_cast<size_t>(to * static_cast<double>(c.SampleCount()));
    int crossings = 0;
    // Zero counts as positive, so a wave that rests on zero adds no false crossings.
    for (size_t i = a + 1; i < b; ++i)
        crossings += (c.Data()[i - 1] < 0) != (c.Data()[i] < 0);
    // A tone changes sign twice per cycle, hence the halving: 880 crossings in one second mean 440
    // Hz. The stretch must hold at least one sample, or this divides by zero.
    return crossings / (static_cast<double>(b - a) / AudioClip::kSampleRate) / 2;
}

// Normalised correlation of two clips aligned at their starts: 1 for the same sound.
double Correlation(const AudioClip& x, const AudioClip& y) {
    double xy = 0;
    for (size_t i = 0; i < std::min(x.SampleCount(), y.SampleCount()); ++i)
        xy += static_cast<double>(x.Data()[i]) * y.Data()[i];
    // RMS times the root of the sample count is the root of the summed squares. It covers the
    // whole clip, so a tail beyond the shorter clip lowers the result. A silent clip would make
    // the divisor zero.
    const double ex = Rms(x) * std::sqrt(static_cast<double>(x.SampleCount()));
    const double ey = Rms(y) * std::sqrt(static_cast<double>(y.SampleCount()));
    return xy / (ex * ey);
}

int SecondDifference(const AudioClip& c, size_t i) {  // wraps around the clip
    const size_t n = c.SampleCount();
    // Zero on a straight line and large at a corner: 10, 20, 30 gives 0, while 10, 20, 10 gives
    // 20. Adding n before subtracting 1 keeps the unsigned index from wrapping below zero when i
    // is 0.
    return std::abs(c.Data()[(i + 1) % n] - 2 * c.Data()[i % n] + c.Data()[(i + n - 1) % n]);
}

class SoundSynth : public ::testing::Test {
protected:
    // Making the clips once saves repeating the synthesis for each test. The tests share these
    // objects, so none may change them.
    static void SetUpTestSuite() {
        effects = new std::vector<AudioClip>(synth::MakeEffects());
        tick = new AudioClip(synth::MakeWheelTick());
        music = new AudioClip(synth::MakeMusicLoop());
    }
    static void TearDownTestSuite() {
        delete effects;
        delete tick;
        delete music;
    }
    static const AudioClip& Effect(const std::string& name) {
        for (const AudioClip& c : *effects)
            if (c.name == name)
                return c;
        // The function returns a reference, so even a wrong name needs an object that outlives the
        // call. The empty clip serves, after the failure has been recorded.
        static const AudioClip none;
        ADD_FAILURE() << "no effect named " << name;
        return none;
    }
    static std::vector<AudioClip>* effects;
    static AudioClip* tick;
    static AudioClip* music;
};
std::vector<AudioClip>* SoundSynth::effects = nullptr;
AudioClip* SoundSynth::tick = nullptr;
AudioClip* SoundSynth::music = nullptr;

TEST_F(SoundSynth, TheTenEffectsComeInTableOrder) {
    const std::vector<std::string> expected = {"Button",     "Click",    "Pop",    "Run", "Bump",
                                               "Transition", "MoneyGet", "YouWin", "Buy", "YouWinFinal"};
    ASSERT_EQ(effects->size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*effects)[i].name, expected[i]);
        EXPECT_EQ(synth::MakeEffect(static_cast<int>(i)).name, expected[i]);
    }
    // Indices run from 0 to 9; the first value outside on either side must give an empty clip.
    EXPECT_TRUE(synth::MakeEffect(-1).Empty());
    EXPECT_TRUE(synth::MakeEffect(10).Empty());
}

TEST_F(SoundSynth, EveryClipIsAudibleNormalisedAndNeverClips) {
    std::vector<const AudioClip*> clips = {tick, music};
    for (const AudioClip& c : *effects)
        clips.push_back(&c);
    for (const AudioClip* c : clips) {
        SCOPED_TRACE(c->name);
        ASSERT_FALSE(c->Empty());
        // The music has its own peak level, and comparing the pointers picks it out. The tolerance
        // of 2 below leaves room for rounding to whole samples.
        const double target = (c == music ? synth::kMusicPeak : synth::kEffectPeak) * kFull;
        EXPECT_NEAR(Peak(*c), target, 2.0);  // peak-normalised: full use of the headroom, no more
        EXPECT_LT(Peak(*c), 32767);
        EXPECT_GT(Rms(*c), 0.03 * kFull);  // not a faint click in a long silence
    }
}

TEST_F(SoundSynth, EffectsAreShortAndTheFinalFanfareLonger) {
    for (const AudioClip& c : *effects) {
        SCOPED_TRACE(c.name);
        if (c.name == "YouWinFinal") {
            EXPECT_GT(c.Duration(), 1.3);
            EXPECT_LT(c.Duration(), 1.7);
        } else {
            EXPECT_GT(c.Duration(), 0.01);
            EXPECT_LT(c.Duration(), 0.5);
        }
    }
    EXPECT_LT(tick->Duration(), 0.1);
    EXPECT_GE(music->Duration(), 20.0);
    EXPECT_LE(music->Duration(), 40.0);
}

TEST_F(SoundSynth, EffectsFadeInAndOutSoTheyDoNotClick) {
    std::vector<const AudioClip*> clips = {tick};
    for (const AudioClip& c : *effects)
        clips.push_back(&c);
    for (const AudioClip* c : clips) {
        SCOPED_TRACE(c->name);
        const size_t n = c->SampleCount();
        // A jump from silence at either end is heard as a click. The first and last samples must
        // lie near zero, and so must the last step between samples.
        EXPECT_LT(std::abs(c->Data()[0]), 0.01 * kFull);
        EXPECT_LT(std::abs(c->Data()[n - 1]), 0.01 * kFull);
        EXPECT_LT(std::abs(c->Data()[n - 1] - c->Data()[n - 2]), 0.01 * kFull);
    }
}

TEST_F(SoundSynth, NoTwoEffectsAreTheSameSound) {
    // Starting j after i compares each pair once and no clip with itself. The absolute value also
    // catches a copy that is merely turned upside down.
    for (size_t i = 0; i < effects->size(); ++i)
        for (size_t j = i + 1; j < effects->size(); ++j)
            EXPECT_LT(std::abs(Correlation((*effects)[i], (*effects)[j])), 0.5)
                << (*effects)[i].name << " and " << (*effects)[j].name;
}

TEST_F(SoundSynth, EffectsMoveInPitchTheWayTheirCharacterSays) {
    struct Case {
        const char* name;
        bool rising;
    };
    const Case cases[] = {
        {"Pop", true},       // a bubble rising
        {"MoneyGet", true},  // two rising notes
        {"YouWin", true},    // an arpeggio going up
        {"Bump", false},     // a thud falling in pitch
        {"Button", false},   // the refusal steps down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip& clip = Effect(c.name);
        // The two stretches leave out the outer 5 percent, where the fades are, and the middle,
        // where the pitch may be in transit. A 10 percent difference is required so that noise in
        // the measure does not decide.
        const double early = CrossingRate(clip, 0.05, 0.35);
        const double late = CrossingRate(clip, 0.65, 0.95);
        if (c.rising) {
            EXPECT_GT(late, 1.1 * early);
        } else {
            EXPECT_GT(early, 1.1 * late);
        }
    }
}

TEST_F(SoundSynth, TheThudIsTheDullestEffectAndTheSwishTheAiriest) {
    const double bump = CrossingRate(Effect("Bump"), 0, 1);
    const double swish = CrossingRate(Effect("Transition"), 0, 1);
    for (const AudioClip& c : *effects) {
        SCOPED_TRACE(c.name);
        const double rate = CrossingRate(c, 0, 1);
        // The clip is skipped when it would be compared with itself; the others must differ from
        // it by a factor of 1.5.
        if (c.name != "Bump") {
            EXPECT_GT(rate, 1.5 * bump);
        }
        if (c.name != "Transition") {
            EXPECT_LT(rate, swish / 1.5);
        }
    }
}

TEST_F(SoundSynth, TheMusicLoopRunsOnFromItsEndIntoItsStart) {
    const size_t n = music->SampleCount();
    // Measured against the last stretch before the seam (the first beat opens with a shaker, whose
    // noise would hide anything): across the seam the wave moves no faster and bends no more than
    // it does there, so it neither jumps nor kinks.
    int slope = 0, bend = 0;
    // Starting at 2 keeps these measurements clear of the seam: the bend at n - 2 reads samples n
    // - 3 to n - 1, whereas at n - 1 it would already wrap to sample 0.
    for (size_t i = 2; i < 512; ++i) {
        slope = std::max(slope, std::abs(music->Data()[n - i] - music->Data()[n - i - 1]));
        bend = std::max(bend, SecondDifference(*music, n - i));
    }
    EXPECT_LE(std::abs(music->Data()[0] - music->Data()[n - 1]), slope);
    // The bends at n - 1 and at 0 are the two that read samples from both sides of the seam.
    EXPECT_LE(SecondDifference(*music, n - 1), 2 * bend);
    EXPECT_LE(SecondDifference(*music, 0), 2 * bend);
    // And the seam is not hidden under a fade: the tune plays through it at its usual level.
    const size_t window = AudioClip::kSampleRate / 20;
    EXPECT_GT(Rms(*music, n - window, n), 0.3 * Rms(*music));
    EXPECT_GT(Rms(*music, 0, window), 0.3 * Rms(*music));
}

TEST_F(SoundSynth, TheMusicSitsWellBelowTheEffects) {
    double effectRms = 0;
    for (const AudioClip& c : *effects)
        effectRms += Rms(c) / static_cast<double>(effects->size());
    EXPECT_LT(Rms(*music), effectRms / 2);  // at least 6 dB quieter
}

TEST_F(SoundSynth, TheMusicHasALowEndAndATuneAboveIt) {
    // Two-pole bands: below ~150 Hz the bass and the kick, above ~500 Hz the lead, comping and shaker.
    const double rate = AudioClip::kSampleRate;
    const double aLow = 1 - std::exp(-2 * 3.14159265 * 150 / rate);
    const double aHigh = 1 - std::exp(-2 * 3.14159265 * 500 / rate);
    double low1 = 0, low2 = 0, high1 = 0, high2 = 0, lowSum = 0, highSum = 0, total = 0;
    for (size_t i = 0; i < music->SampleCount(); ++i) {
        const double x = music->Data()[i];
        // Two smoothing steps in a row make the low band fall off more steeply than one. The high
        // band is what is left after taking a smoothed copy away, also twice.
        low1 += aLow * (x - low1);
        low2 += aLow * (low1 - low2);
        high1 += aHigh * (x - high1);
        const double once = x - high1;
        high2 += aHigh * (once - high2);
        const double high = once - high2;
        lowSum += low2 * low2;
        highSum += high * high;
        total += x * x;
    }
    // Dividing by the total energy makes these shares independent of loudness. The middle band is
    // in neither sum, so they need not add up to 1.
    EXPECT_GT(lowSum / total, 0.1);
    EXPECT_GT(highSum / total, 0.05);
}

TEST_F(SoundSynth, GeneratingAgainGivesTheSameSamples) {
    const std::vector<AudioClip> again = synth::MakeEffects();
    ASSERT_EQ(again.size(), effects->size());
    // The sample buffers are dereferenced to compare contents, not addresses. Any noise in a sound
    // must therefore start from the same state on each call.
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(*again[i].samples, *(*effects)[i].samples) << again[i].name;
    EXPECT_EQ(*synth::MakeWheelTick().samples, *tick->samples);
    EXPECT_EQ(*synth::MakeMusicLoop().samples, *music->samples);
}

// A page makes the tune a slice at a time between its frames: however it is cut, the samples are
// those made at once, and the clip has its name and length before the first slice.
TEST_F(SoundSynth, TheTuneMadeInSlicesIsTheTuneMadeAtOnce) {
    for (const double budgetMs : {0.0, 2.0}) {
        synth::MusicLoopMaker maker;
        EXPECT_EQ(maker.clip().name, music->name);
        EXPECT_EQ(maker.clip().SampleCount(), music->SampleCount());
        EXPECT_TRUE(maker.Makes(maker.clip()));
        EXPECT_FALSE(maker.Makes(*music));
        EXPECT_GE(maker.ScratchBytes(), music->SampleCount() * sizeof(float));
        int steps = 1;
        while (!maker.Step(budgetMs))
            ++steps;
        if (budgetMs == 0) {
            EXPECT_GT(steps, 100) << "a slice with no time left renders only a few sounds";
        }
        EXPECT_EQ(*maker.clip().samples, *music->samples)
            << "slices of " << budgetMs << " ms, " << steps << " steps";
        EXPECT_TRUE(maker.Step(budgetMs)) << "a finished tune stays finished";
        // The maker outlives the tune's making (the game keeps it), its working buffers do not.
        EXPECT_EQ(maker.ScratchBytes(), 0u);
    }
}

}  // namespace
