/*
 * Checks audio playback by reading back what a recording device noted, so no sound hardware is
 * involved. Most tests share a fixture with one scene, one installed device and one source: they
 * start clips through the source, step the scene in fixed 10 ms frames, then compare the list of
 * starts and the voices still playing. That list grows through a test, so its indices follow the
 * order of the play calls. The last two tests leave the fixture out, one to run a scene whose
 * device was removed, the other to drive a bare device directly.
 */
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::RecordingAudioDevice;

// A clip of n samples (n / 44100 seconds) of a constant level: its content does not matter here.
AudioClip Clip(const char* name, size_t samples) {
    // The level is non-zero and the length is the part that counts: 4410 samples last 4410 / 44100
    // = 0.1 s, which is ten of the fixture's frames.
    return AudioClip(name, std::vector<int16_t>(samples, 1000));
}

// The scene is declared first because the constructor body takes the device and the source from
// it. Both pointers refer to things reached through that scene and are not deleted here.
struct AudioFixture : ::testing::Test {
    engine::Scene scene;
    RecordingAudioDevice* device = nullptr;
    AudioSource* source = nullptr;
    AudioClip beep = Clip("Beep", 4410);    // 0.1 s
    AudioClip chirp = Clip("Chirp", 2205);  // 0.05 s

    AudioFixture() {
        // With a fixed step the outcome does not depend on the speed of the machine: each frame is
        // 10 ms, so Beep lasts 10 frames and Chirp 5.
        scene.clock().SetFixedDelta(1.0 / 100);
        device = &RecordingAudioDevice::Install(scene.services());
        // The scope closes as the constructor returns, so the source is live before a test body
        // runs. Playing it inside the scope would be too early.
        engine::Scene::BuildScope build(scene);
        source = &scene.CreateObject("Sound").AddComponent<AudioSource>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.RunFrame(0);
    }
};

// Three frames at 0.01 s put the starts at frame 3 and time 0.03. The one-shot scale multiplies
// the source volume: 0.8 * 0.5 = 0.4 for Chirp, while a Beep without a scale keeps 0.8.
TEST_F(AudioFixture, OneShotsInTheSameFrameOverlapInsteadOfCuttingEachOtherOff) {
    Frames(3);
    source->SetVolume(0.8f);
    source->PlayOneShot(beep);
    source->PlayOneShot(chirp, 0.5f);
    source->PlayOneShot(beep);

    ASSERT_EQ(device->Starts().size(), 3u);
    EXPECT_EQ(device->CountStarts("Beep"), 2);
    EXPECT_EQ(device->CountStarts("Chirp"), 1);
    for (const auto& s : device->Starts()) {
        EXPECT_EQ(s.frame, 3u);
        // The time is compared with a tolerance because 0.01 has no exact binary form.
        EXPECT_NEAR(s.time, 0.03, 1e-9);
        EXPECT_FALSE(s.loop);
    }
    EXPECT_FLOAT_EQ(device->Starts()[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(device->Starts()[1].volume, 0.4f);
    EXPECT_EQ(source->PlayingVoiceCount(), 3);
    EXPECT_EQ(device->PlayingCount(), 3);
    EXPECT_FALSE(source->IsPlaying());  // one-shots are not the source's own voice
}

// Playing time is the clip length divided by the pitch: 0.1 s at pitch 2 is 0.05 s, or 5 frames,
// and at 0.5 it is 0.2 s, or 20 frames.
TEST_F(AudioFixture, AVoiceEndsWhenItsClipHasPlayedOutAtItsPitch) {
    struct Case {
        float pitch;
        int framesPlaying;  // 10 ms frames of the clip's 0.1 s
    };
    const Case cases[] = {{1.0f, 10}, {2.0f, 5}, {0.5f, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        source->pitch = c.pitch;
        source->PlayOneShot(beep);
        // Starts from earlier cases stay in the list, so the newest entry is the one that belongs
        // to this case.
        const engine::VoiceId voice = device->Starts().back().voice;
        // The checks fall one frame before and one frame after the expected end, at 9 and 11
        // frames for pitch 1. The exact end frame is left out, since rounding could tip it either
        // way.
        Frames(c.framesPlaying - 1);
        EXPECT_TRUE(device->IsVoicePlaying(voice));
        Frames(2);
        EXPECT_FALSE(device->IsVoicePlaying(voice));
        EXPECT_EQ(source->PlayingVoiceCount(), 0);
    }
}

// A start records two levels: the source's own volume, 0.6, and the effective one after the
// listener's scaling, 0.6 * 0 = 0. The voice must exist even at zero, or there would be nothing to
// bring back when the listener is turned up.
TEST_F(AudioFixture, WithTheListenerSilentAPlayStillHappensAndIsHeardAtZero) {
    AudioListener::SetVolume(scene, 0);
    EXPECT_EQ(AudioListener::Volume(scene), 0.0f);
    source->SetVolume(0.6f);
    source->PlayOneShot(beep);

    ASSERT_EQ(device->CountStarts("Beep"), 1);
    const auto& start = device->Starts()[0];
    EXPECT_FLOAT_EQ(start.volume, 0.6f);
    EXPECT_EQ(start.effectiveVolume, 0.0f);
    EXPECT_TRUE(device->IsVoicePlaying(start.voice));
    EXPECT_EQ(device->EffectiveVolume(start.voice), 0.0f);

    // The listener scales at mix time, so the voice already playing comes back with it.
    AudioListener::SetVolume(scene, 1);
    EXPECT_FLOAT_EQ(device->EffectiveVolume(start.voice), 0.6f);
    // Listener volume is limited to 1 at the top, so 7 reads back as 1.
    AudioListener::SetVolume(scene, 7);
    EXPECT_EQ(AudioListener::Volume(scene), 1.0f);
}

// The starts are, in order, the Chirp one-shot at index 0, the first Beep at 1 and the restarted
// Beep at 2. Chirp lasts 5 frames, so it is still sounding when checked after 2.
TEST_F(AudioFixture, PlayRestartsTheOwnVoiceAndLeavesOneShotsAlone) {
    source->clip = beep;
    source->PlayOneShot(chirp);
    source->Play();
    Frames(2);
    source->Play();

    ASSERT_EQ(device->CountStarts("Beep"), 2);
    EXPECT_FALSE(device->IsVoicePlaying(device->Starts()[1].voice));  // the first Play, restarted
    EXPECT_TRUE(device->IsVoicePlaying(device->Starts()[2].voice));
    EXPECT_TRUE(device->IsVoicePlaying(device->Starts()[0].voice));  // the one-shot goes on
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->PlayingVoiceCount(), 2);

    // Nine frames after the restart are eleven after the first Play, when the first voice would
    // have run out. Still playing here means that the length is counted from the second Play.
    Frames(9);  // the restarted clip plays its full length from the restart
    EXPECT_TRUE(source->IsPlaying());
    Frames(2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, StopSilencesTheOwnVoiceAndEveryOneShot) {
    source->clip = beep;
    // Set before Play, so that the recorded start carries the flag.
    source->loop = true;
    source->Play();
    source->PlayOneShot(chirp);
    source->PlayOneShot(chirp);
    Frames(50);  // far past the clip's length: a looping voice keeps playing
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(device->Starts()[0].loop);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlayingVoiceCount(), 0);
    EXPECT_EQ(device->PlayingCount(), 0);
}

TEST_F(AudioFixture, VolumeChangesReachVoicesAlreadyPlaying) {
    source->clip = beep;
    source->loop = true;
    source->Play();
    source->PlayOneShot(beep, 0.5f);
    source->SetVolume(0.4f);
    EXPECT_FLOAT_EQ(device->EffectiveVolume(device->Starts()[0].voice), 0.4f);
    EXPECT_FLOAT_EQ(device->EffectiveVolume(device->Starts()[1].voice), 0.2f);
    source->SetVolume(-3);
    EXPECT_EQ(source->volume(), 0.0f);
}

// Each round makes a new source, since the round before has disabled, deactivated or destroyed its
// own. The count of 2 also shows that no voice was carried over.
TEST_F(AudioFixture, LosingTheSourceStopsItsVoices) {
    enum class Loss { DisableComponent, DeactivateObject, DestroyObject };
    for (Loss loss : {Loss::DisableComponent, Loss::DeactivateObject, Loss::DestroyObject}) {
        SCOPED_TRACE(static_cast<int>(loss));
        AudioSource* s = nullptr;
        {
            engine::Scene::BuildScope build(scene);
            s = &scene.CreateObject("Music").AddComponent<AudioSource>();
        }
        s->clip = beep;
        // A looping voice does not end by itself, and Chirp outlasts the single frame of the
        // destroy case, so silence must come from losing the source.
        s->loop = true;
        s->Play();
        s->PlayOneShot(chirp);
        ASSERT_EQ(device->PlayingCount(), 2);
        switch (loss) {
            case Loss::DisableComponent:
                s->SetEnabled(false);
                break;
            case Loss::DeactivateObject:
                s->gameObject().SetActive(false);
                break;
            case Loss::DestroyObject:
                // After the next frame the pointer s is no longer valid, which is why the final
                // check asks only the device.
                scene.Destroy(s->gameObject());
                Frames(1);  // destruction happens at the end of the frame
                break;
        }
        EXPECT_EQ(device->PlayingCount(), 0);
    }
}

// The log count is cumulative: one line each for the empty clip and for Play without a clip, then
// a third for the disabled source. None of the three reaches the device.
TEST_F(AudioFixture, PlaysThatCannotHappenAreRefusedWithAWarning) {
    engine::LogCapture log;
    source->PlayOneShot(AudioClip{});
    source->Play();  // no clip set
    EXPECT_EQ(log.Lines().size(), 2u);
    source->SetEnabled(false);
    source->PlayOneShot(beep);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.AnyContains("not active and enabled"));
    EXPECT_TRUE(device->Starts().empty());
}

// The fields are filled in after the component is added but before the scope closes. The start has
// to wait for that close, or it would run without the clip and the loop flag.
TEST_F(AudioFixture, PlayOnAwakeStartsWhenTheSourceIsEnabled) {
    {
        engine::Scene::BuildScope build(scene);
        auto& music = scene.CreateObject("Music").AddComponent<AudioSource>();
        music.clip = beep;
        music.loop = true;
        music.playOnAwake = true;
        EXPECT_TRUE(device->Starts().empty());  // the builder is still wiring
    }
    ASSERT_EQ(device->CountStarts("Beep"), 1);
    EXPECT_TRUE(device->Starts()[0].loop);
}

TEST(AudioListener, ASceneWithoutADeviceRecordsAndKeepsItsListenerVolume) {
    engine::Scene scene;
    // Removes the device before the listener volume is set, so the value has to outlast the lack
    // of one. By the time the one-shot has played, the scene holds a recording device again and
    // the volume is still 0.
    scene.services().audio.reset();
    AudioListener::SetVolume(scene, 0);
    AudioSource* source = nullptr;
    {
        engine::Scene::BuildScope build(scene);
        source = &scene.CreateObject("Sound").AddComponent<AudioSource>();
    }
    source->PlayOneShot(Clip("Beep", 100));
    auto* device = dynamic_cast<RecordingAudioDevice*>(scene.services().audio.get());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->CountStarts("Beep"), 1);
    EXPECT_EQ(AudioListener::Volume(scene), 0.0f);
}

TEST(RecordingAudioDevice, IgnoresEmptyClipsAndUnknownVoices) {
    RecordingAudioDevice device;
    EXPECT_EQ(device.StartVoice(AudioClip{}, 1, 1, false), engine::kNoVoice);
    EXPECT_TRUE(device.Starts().empty());
    // 42 was not handed out by this device; stopping it or setting its volume must simply do
    // nothing.
    device.StopVoice(42);
    device.SetVoiceVolume(42, 0.5f);
    EXPECT_FALSE(device.IsVoicePlaying(engine::kNoVoice));
    const engine::VoiceId a = device.StartVoice(Clip("A", 10), 1, 1, false);
    const engine::VoiceId b = device.StartVoice(Clip("B", 10), 1, 1, false);
    EXPECT_NE(a, engine::kNoVoice);
    EXPECT_NE(a, b);
    device.StopVoice(a);
    EXPECT_FALSE(device.IsVoicePlaying(a));
    EXPECT_TRUE(device.IsVoicePlaying(b));  // without a clock nothing ever finishes by itself
}

}  // namespace
