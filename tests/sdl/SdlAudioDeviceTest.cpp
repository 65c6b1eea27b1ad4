// The SDL_mixer device, heard through SDL's disk driver (it writes the mixed output to a file).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/audio/SoundSynth.h"
#include "platform/sdl/SdlAudioDevice.h"

namespace {

using engine::sdl::SdlAudioDevice;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object, as the string
    // literals here do. The old value is copied before setenv can invalidate it.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// A file that cannot be opened gives an empty vector, which then fails the tests' size checks.
std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t NonZero(const std::vector<unsigned char>& bytes) {
    size_t n = 0;
    for (unsigned char b : bytes)
        n += b != 0;
    return n;
}

class DiskAudio : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side from writing the same file.
    std::string file = sdltest::OutputPath("hs_disk_audio_" + std::to_string(::getpid()) + ".raw");
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    // Members are set up in order, so the path above is ready here, and both variables are set
    // before a test opens the device.
    ScopedEnv output{"SDL_DISKAUDIOFILE", file};
    engine::AudioClip pop = engine::synth::MakeEffect(2);

    void TearDown() override { std::remove(file.c_str()); }

    // Plays for a while in real time (the disk driver keeps real time), closes the device, returns
    // what it wrote.
    std::vector<unsigned char> PlayAndRecord(float master, int voices) {
        auto device = SdlAudioDevice::Open();
        EXPECT_TRUE(device);
        if (!device)
            return {};
        device->SetMasterVolume(master);
        for (int i = 0; i < voices; ++i)
            EXPECT_NE(device->StartVoice(pop, 1, 1, false), engine::kNoVoice);
        SDL_Delay(350);
        // Closing the device ends the writing, so the file is complete before it is read.
        device.reset();
        return ReadAll(file);
    }
};

TEST_F(DiskAudio, PlayWritesSound) {
    const auto bytes = PlayAndRecord(1, 1);
    ASSERT_GT(bytes.size(), 4096u);
    EXPECT_GT(NonZero(bytes), 2000u);
}

TEST_F(DiskAudio, MutedListenerWritesSilence) {
    const auto bytes = PlayAndRecord(0, 3);
    ASSERT_GT(bytes.size(), 4096u);  // the device ran and wrote...
    EXPECT_EQ(NonZero(bytes), 0u);   // ...nothing but silence
}

TEST_F(DiskAudio, OneShotsOverlapAndFinish) {
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    std::vector<engine::VoiceId> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(device->StartVoice(pop, 0.5f, 1, false));
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_NE(ids[i], engine::kNoVoice);
        EXPECT_TRUE(device->IsVoicePlaying(ids[i]));
        // Each id is compared with the earlier ones, 10 pairs for five voices.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
    const engine::VoiceId loop = device->StartVoice(pop, 1, 1, true);
    // Duration is in seconds: a clip of 0.5 s would wait 500 + 400 = 900 ms, which leaves a margin
    // for buffered sound.
    SDL_Delay(static_cast<Uint32>(pop.Duration() * 1000) + 400);
    for (engine::VoiceId id : ids)
        EXPECT_FALSE(device->IsVoicePlaying(id));
    // The wait was longer than the clip, so a loop still playing has started over at least once.
    EXPECT_TRUE(device->IsVoicePlaying(loop));
    device->StopVoice(loop);
    EXPECT_FALSE(device->IsVoicePlaying(loop));
}

TEST_F(DiskAudio, LoopComesBackAfterTheDeviceWentAway) {
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    const engine::VoiceId music = device->StartVoice(pop, 0.7f, 1, true);
    // The removal is made by hand and given straight to the device, so no hardware has to go away;
    // iscapture 0 marks an output device.
    SDL_Event removed{};
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.iscapture = 0;
    EXPECT_TRUE(device->HandleEvent(removed));
    EXPECT_TRUE(device->IsOpen());
    // The id from before the event must still name the playing loop, so its holder need not start
    // it again.
    EXPECT_TRUE(device->IsVoicePlaying(music));
}

// The tune made on the worker reaches the mixer as exactly the samples the synchronous path makes,
// and only once handed over: until then its voice counts as playing, the output stays silent, and an
// effect started meanwhile sounds at once.
TEST_F(DiskAudio, TuneMadeOnTheWorkerReachesTheMixerUnchanged) {
    const engine::AudioClip reference = engine::synth::MakeMusicLoop();
    ASSERT_TRUE(engine::synth::StartMusicLoopWorker());
    const engine::AudioClip late = engine::synth::MakeMusicLoop();
    EXPECT_EQ(late.name, reference.name);
    EXPECT_EQ(late.SampleCount(), reference.SampleCount());

    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    if (engine::synth::MusicLoopPending(late)) {
        const engine::VoiceId waiting = device->StartVoice(late, 1, 1, true);
        ASSERT_NE(waiting, engine::kNoVoice);
        EXPECT_TRUE(device->IsVoicePlaying(waiting));
        const engine::VoiceId effect = device->StartVoice(pop, 1, 1, false);
        EXPECT_TRUE(device->IsVoicePlaying(effect));
        device->StopVoice(effect);
    } else {
        ADD_FAILURE() << "the worker finished before the first frame could ask; nothing waited";
    }
    for (int i = 0; i < 500 && engine::synth::MusicLoopPending(late); ++i) {
        device->Update();
        SDL_Delay(10);
    }
    ASSERT_FALSE(engine::synth::MusicLoopPending(late)) << "the tune was never handed over";
    SDL_Delay(300);
    device.reset();

    // Mono at full volume comes out as the same value on both sides of every frame; the recording
    // starts with silence (the wait, and the effect's fades), so line both up on their first sound.
    const std::vector<unsigned char> bytes = ReadAll(file);
    std::vector<int16_t> left;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
        int16_t l = 0, r = 0;
        std::memcpy(&l, &bytes[i], 2);
        std::memcpy(&r, &bytes[i + 2], 2);
        ASSERT_EQ(l, r) << "frame " << i / 4;
        left.push_back(l);
    }
    const auto firstSound = [](const std::vector<int16_t>& s) {
        return std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; });
    };
    const auto heard = firstSound(left);
    const auto made = firstSound(*reference.samples);
    const size_t n = std::min<size_t>(static_cast<size_t>(left.end() - heard), 8000);
    ASSERT_GE(n, 4000u) << "too little of the tune was heard";
    ASSERT_LE(n, static_cast<size_t>(reference.samples->end() - made));
    EXPECT_TRUE(std::equal(heard, heard + static_cast<std::ptrdiff_t>(n), made));
}

TEST(SilentAudio, DummyDriverAndMuteGiveTheRecordingDevice) {
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    {
        engine::LogCapture log;
        EXPECT_FALSE(SdlAudioDevice::Open());
        EXPECT_TRUE(log.AnyContains("the game runs silent"));
    }
    engine::Services services;
    // This call is muted by its argument, the one below by the driver alone.
    engine::sdl::InstallAudio(services, true);
    EXPECT_TRUE(dynamic_cast<engine::RecordingAudioDevice*>(services.audio.get()));
    engine::sdl::InstallAudio(services, false);  // dummy driver: silent too
    EXPECT_TRUE(dynamic_cast<engine::RecordingAudioDevice*>(services.audio.get()));
}

}  // namespace
