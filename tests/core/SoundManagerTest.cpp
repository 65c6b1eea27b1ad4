/*
 * Plays sounds through the static SoundManager and checks what reaches the audio recorded by a
 * HubWorld. Sounds go through one "Sound" object per scene, which is made at the first play and
 * made again once it is gone. The clip comes from the ClipArr table of the world's assets, which
 * some tests alter before playing.
 */
#include <gtest/gtest.h>

#include "core/HubWorld.h"
#include "core/SoundManager.h"

using testworld::HubWorld;

namespace {

TEST(SoundManager, FirstPlayMakesOneSoundObjectAtTheTopLaterPlaysReuseIt) {
    HubWorld w;
    w.Frames(1);
    EXPECT_EQ(w.CountObjects("Sound"), 0);
    SoundManager::PlaySound(Sound::Pop);
    ASSERT_EQ(w.CountObjects("Sound"), 1);
    engine::GameObject* holder = w.scene.Find("Sound");
    // Without a parent the object does not go away together with some other object of the scene.
    EXPECT_EQ(holder->transform().Parent(), nullptr);
    EXPECT_NE(holder->GetComponent<engine::AudioSource>(), nullptr);
    w.Frames(1);
    SoundManager::PlaySound(Sound::Buy);
    SoundManager::PlaySound(Sound::MoneyGet);
    EXPECT_EQ(w.CountObjects("Sound"), 1);
    EXPECT_EQ(w.audio->CountStarts("Pop"), 1);
    EXPECT_EQ(w.audio->CountStarts("Buy"), 1);
    EXPECT_EQ(w.audio->CountStarts("MoneyGet"), 1);
}

TEST(SoundManager, TwoPlaysInOneFrameOverlap) {
    HubWorld w;
    w.Frames(1);
    // No frame runs between the two calls, so the second must not cut off the first: one
    // AudioSource carries both voices.
    SoundManager::PlaySound(Sound::Run);
    SoundManager::PlaySound(Sound::Run);
    EXPECT_EQ(w.audio->CountStarts("Run"), 2);
    EXPECT_EQ(w.audio->PlayingCount(), 2);
    EXPECT_EQ(w.scene.Find("Sound")->GetComponent<engine::AudioSource>()->PlayingVoiceCount(), 2);
}

TEST(SoundManager, SilencedListenerStillPlaysInaudibly) {
    HubWorld w;
    w.Frames(1);
    engine::AudioListener::SetVolume(w.scene, 0);
    SoundManager::PlaySound(Sound::Bump);
    ASSERT_EQ(w.audio->Starts().size(), 1u);
    // The listener's volume affects the effective volume alone: the sound starts at 1.0, and 1.0
    // times 0 gives 0. The start is still recorded.
    EXPECT_EQ(w.audio->Starts()[0].volume, 1.0f);
    EXPECT_EQ(w.audio->Starts()[0].effectiveVolume, 0.0f);
}

TEST(SoundManager, TheTableIsReadByPositionNotByTheEntriesSoundField) {
    HubWorld w;
    // Swap the labels of the first two entries but not their clips.
    w.assets->ClipArr[0].sound = Sound::Click;
    // Entry 0 is now labelled Click but keeps its own clip, so Sound::Button still plays "Button".
    // A search by label would find entry 1 and play another clip.
    w.assets->ClipArr[1].sound = Sound::Button;
    std::swap(w.assets->ClipArr[2], w.assets->ClipArr[3]);  // Pop's place now holds Run's clip
    w.Frames(1);
    SoundManager::PlaySound(Sound::Button);
    SoundManager::PlaySound(Sound::Pop);
    ASSERT_EQ(w.audio->Starts().size(), 2u);
    EXPECT_EQ(w.audio->Starts()[0].clip, "Button");
    EXPECT_EQ(w.audio->Starts()[1].clip, "Run");
}

TEST(SoundManager, MissingEntryOrClipIsSkippedWithOneLine) {
    HubWorld w;
    // Five entries leave positions 0 to 4, so a sound with a higher value has to be caught by a
    // bounds check before the table is read.
    w.assets->ClipArr.resize(5);               // YouWinFinal and others are past the end
    w.assets->ClipArr[2].audioClip = nullptr;  // Pop has no clip
    w.Frames(1);
    w.log.Clear();
    SoundManager::PlaySound(Sound::YouWinFinal);
    SoundManager::PlaySound(Sound::Pop);
    EXPECT_TRUE(w.audio->Starts().empty());
    EXPECT_EQ(w.log.Lines().size(), 2u);
    SoundManager::PlaySound(Sound::Bump);  // the rest of the table still plays
    EXPECT_EQ(w.audio->CountStarts("Bump"), 1);
}

TEST(SoundManager, ADestroyedSoundObjectIsMadeAgain) {
    HubWorld w;
    w.Frames(1);
    SoundManager::PlaySound(Sound::Pop);
    w.scene.Destroy(w.scene.Find("Sound"));
    // The destroyed object is gone after this frame, and any reference kept to it must not be used
    // by the next play.
    w.Frames(1);
    EXPECT_EQ(w.CountObjects("Sound"), 0);
    SoundManager::PlaySound(Sound::Pop);
    EXPECT_EQ(w.CountObjects("Sound"), 1);
    // The starts are counted by the world's audio, not by the object, so the play before the
    // destruction still counts.
    EXPECT_EQ(w.audio->CountStarts("Pop"), 2);
}

TEST(SoundManager, ANewSceneGetsItsOwnSoundObject) {
    {
        // The first world is destroyed at the end of the block. An object remembered from it would
        // leave the second scene without a "Sound" of its own.
        HubWorld first;
        first.Frames(1);
        SoundManager::PlaySound(Sound::Pop);
        EXPECT_EQ(first.CountObjects("Sound"), 1);
    }
    HubWorld second;
    second.Frames(1);
    SoundManager::PlaySound(Sound::Pop);
    EXPECT_EQ(second.CountObjects("Sound"), 1);
    EXPECT_EQ(second.audio->CountStarts("Pop"), 1);
}

TEST(SoundManager, WithoutARegistryNothingPlays) {
    engine::LogCapture log;
    // Confirms that no registry is left from the worlds of earlier tests; otherwise the play would
    // not take the path meant here.
    ASSERT_EQ(GameAssets::i, nullptr);
    SoundManager::PlaySound(Sound::Pop);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
