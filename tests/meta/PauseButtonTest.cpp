#include <vector>

#include <gtest/gtest.h>

#include "core/HubWorld.h"
#include "meta/PauseButton.h"
#include "platform/Audio.h"
#include "platform/Services.h"

using testworld::HubWorld;
using testworld::Listener;

namespace {

struct PauseWorld : HubWorld {
    PauseButton* button = nullptr;
    engine::GameObject* play = nullptr;
    engine::GameObject* stop = nullptr;
    Listener pauses, resumes;
    PauseWorld() {
        engine::Scene::BuildScope build(scene);
        engine::GameObject& o = scene.CreateObject("Pause", &canvas->transform());
        play = &scene.CreateObject("IconPlay", &o.transform());
        stop = &scene.CreateObject("IconStop", &o.transform());
        play->SetActive(false);
        button = &o.AddComponent<PauseButton>();
        button->IconPlay = play;
        button->IconStop = stop;
        hub->onPause.Subscribe<&Listener::Hit>(&pauses);
        hub->onUnPause.Subscribe<&Listener::Hit>(&resumes);
    }
};

// The music, looping through a recording device put into the world.
struct Tune {
    engine::RecordingAudioDevice& device;
    engine::VoiceId music;
    explicit Tune(PauseWorld& w)
        : device(engine::RecordingAudioDevice::Install(w.scene.services())),
          music(device.StartVoice(engine::AudioClip("tune", std::vector<int16_t>(44100, 1)), 1, 1, true)) {}
    float Heard() const { return device.EffectiveVolume(music); }
};

TEST(PauseButton, ATapPausesASecondResumes) {
    PauseWorld w;
    w.Frames(1);
    EXPECT_FALSE(PauseButton::gameIsPaused);
    w.button->TouchPauseIc();
    EXPECT_TRUE(PauseButton::gameIsPaused);
    EXPECT_EQ(w.scene.clock().timeScale(), 0.0f);
    EXPECT_EQ(w.pauses.count, 1);
    EXPECT_TRUE(w.play->ActiveSelf());
    EXPECT_FALSE(w.stop->ActiveSelf());

    w.button->TouchPauseIc();
    EXPECT_FALSE(PauseButton::gameIsPaused);
    EXPECT_EQ(w.scene.clock().timeScale(), 1.0f);
    EXPECT_EQ(w.resumes.count, 1);
    EXPECT_FALSE(w.play->ActiveSelf());
    EXPECT_TRUE(w.stop->ActiveSelf());
}

TEST(PauseButton, PauseStandsScaledTimeStillWhileUnscaledRollsMove) {
    PauseWorld w;
    engine::Transform* scaled = &w.scene.CreateObject("Scaled").transform();
    engine::Transform* unscaled = &w.scene.CreateObject("Unscaled").transform();
    // With a unit due every 2 s, the 5 s of frames run during the pause would add two if the timer
    // did not stand still.
    w.hub->EnergyTimeRestore = 2;
    w.hub->energy = 1;
    w.Frames(1);

    w.button->TouchPauseIc();
    w.ui->RolInCustom({100, 0}, scaled, 0.5f);
    w.ui->RolInUnscaled({100, 0}, unscaled, 0.5f);
    w.Frames(5 * 60);
    EXPECT_EQ(scaled->Position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(unscaled->Position(), engine::Vec3(100, 0, 0));
    EXPECT_EQ(w.hub->energy, 1);  // the energy timer's seconds stand still too

    w.ui->RolOutUnscaled(unscaled, {0, 0, 0}, 0.5f);
    w.Frames(30);
    EXPECT_EQ(unscaled->Position(), engine::Vec3(0, 0, 0));

    w.button->TouchPauseIc();
    // The scaled roll was requested during the pause, so its whole half second is still ahead of
    // it here.
    w.Frames(30);
    EXPECT_EQ(scaled->Position(), engine::Vec3(100, 0, 0));
    // Together with the 30 frames above this makes 2.5 s since the resume: one restore time has
    // passed, not two.
    w.Frames(2 * 60);
    EXPECT_EQ(w.hub->energy, 2);
}

// Nothing is heard while paused: the music playing on, and the sound switched on during the pause,
// stay silent until the game resumes; a sound switched off during the pause stays off after it.
TEST(PauseButton, APausedGameIsSilentAndResumesAtTheChosenVolume) {
    PauseWorld w;
    const Tune tune(w);
    w.Frames(1);
    ASSERT_EQ(tune.Heard(), 1.0f);
    struct Case {
        const char* name;
        float volumeDuringPause;  // < 0: left alone
        float heardAfter;
    };
    const Case cases[] = {{"left alone", -1, 1}, {"switched on", 1, 1}, {"switched off", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::AudioListener::SetVolume(w.scene, c.volumeDuringPause == 1 ? 0 : 1);
        w.button->TouchPauseIc();
        EXPECT_EQ(tune.Heard(), 0.0f);
        if (c.volumeDuringPause >= 0)
            engine::AudioListener::SetVolume(w.scene, c.volumeDuringPause);
        EXPECT_EQ(tune.Heard(), 0.0f);
        w.Frames(3);
        w.button->TouchPauseIc();
        EXPECT_EQ(tune.Heard(), c.heardAfter);
        EXPECT_EQ(engine::AudioListener::Volume(w.scene), c.heardAfter);
    }
}

// Nothing is heard while the game is in the background, as the focus loss the loop sends says; back
// in front it sounds again, unless it was paused meanwhile, which only the resume lets be heard.
TEST(PauseButton, AGameInTheBackgroundIsSilentAndAPauseOutlastsIt) {
    struct Step {
        char what;  // 'l' focus lost, 'g' focus gained, 'p' the pause control pressed
        float heard;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"away and back", {{'l', 0}, {'g', 1}}},
        {"paused, away and back", {{'p', 0}, {'l', 0}, {'g', 0}, {'p', 1}}},
        {"away, paused and resumed, back", {{'l', 0}, {'p', 0}, {'p', 0}, {'g', 1}}},
        {"away twice", {{'l', 0}, {'l', 0}, {'g', 1}, {'g', 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseWorld w;
        const Tune tune(w);
        w.Frames(1);
        ASSERT_EQ(tune.Heard(), 1.0f);
        for (const Step& s : c.steps) {
            if (s.what == 'p')
                w.button->TouchPauseIc();
            else
                w.scene.SendFocus(s.what == 'g');
            w.Frames(2);
            EXPECT_EQ(tune.Heard(), s.heard) << "after " << s.what;
        }
    }
}

TEST(PauseButton, ANewSceneStartsUnpaused) {
    {
        PauseWorld w;
        w.Frames(1);
        w.button->TouchPauseIc();
        EXPECT_TRUE(PauseButton::gameIsPaused);
    }
    PauseWorld w;
    EXPECT_FALSE(PauseButton::gameIsPaused);
    w.Frames(1);
    w.button->TouchPauseIc();
    EXPECT_EQ(w.scene.clock().timeScale(), 0.0f);  // the first tap pauses
}

}  // namespace
