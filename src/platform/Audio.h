#pragma once
// Sound: clips, the audio source component, the global listener volume and the device behind them.
//
// A clip is immutable PCM shared between everyone who plays it (copying a clip copies a pointer). An
// AudioSource plays clips through the scene's AudioDevice: Play() drives the source's own voice
// (restarting it), PlayOneShot() starts a fresh overlapping voice on every call. The listener volume
// scales every voice at mix time, so with it at 0 plays still start and are merely inaudible.
//
// The device is what the back end implements (SDL_mixer in the SDL build) and installs in the scene's
// services. The headless RecordingAudioDevice plays nothing and keeps a journal of every voice it was
// asked to start, which is what tests and replays look at; a scene without a device gets one of those
// the first time it needs a device.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace engine {

class FrameClock;
class Scene;
struct Services;

// Mono signed 16-bit PCM at 44.1 kHz: the one format every clip has, so the back end converts once
// per clip and nothing mixes formats.
struct AudioClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    std::shared_ptr<const std::vector<int16_t>> samples;

    AudioClip() = default;
    AudioClip(std::string clipName, std::vector<int16_t> pcm)
        : name(std::move(clipName)), samples(std::make_shared<const std::vector<int16_t>>(std::move(pcm))) {}

    size_t SampleCount() const { return samples ? samples->size() : 0; }
    bool Empty() const { return SampleCount() == 0; }
    explicit operator bool() const { return !Empty(); }
    double Duration() const { return static_cast<double>(SampleCount()) / kSampleRate; }
    const int16_t* Data() const { return samples ? samples->data() : nullptr; }
};

// 0 means "no voice"; devices never hand it out and never reuse an id.
using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts playing the clip at once. volume is the voice's own level (0..1) before the master
    // volume; pitch is the playback rate (1 = as recorded, 2 = an octave up and half as long).
    // Returns kNoVoice when nothing could be started (empty clip, no free channel).
    virtual VoiceId StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    // Unknown or finished voices are ignored.
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual bool IsVoicePlaying(VoiceId voice) const = 0;

    // The listener volume (0..1): scales every voice, present and future, at mix time.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;

    // What the listener asked of this device (AudioListener): its volume, and whether it is held
    // silent (a pause) without forgetting that volume.
    float listenerVolume = 1;
    bool listenerHeld = false;
    bool listenerAway = false;  // the application is in the background

    // Headless devices have no sound card keeping time, so they read the scene's clock to know when a
    // voice has finished. Real devices play in real time and ignore this.
    virtual void UseClock(const FrameClock& /*clock*/) {}
};

// Plays nothing; remembers every start. A voice counts as playing until its clip's length (divided by
// its pitch) has passed on the scene's unscaled clock, or forever when it loops, or until stopped.
class RecordingAudioDevice final : public AudioDevice {
public:
    struct Start {
        VoiceId voice = kNoVoice;
        std::string clip;           // the clip's name
        float volume = 0;           // the voice's own volume
        float effectiveVolume = 0;  // volume times the master volume at the start: what was heard
        float pitch = 1;
        bool loop = false;
        double time = 0;     // the scene's unscaled time at the start (0 without a clock)
        uint64_t frame = 0;  // the scene's frame count at the start
    };

    RecordingAudioDevice();
    // Puts a fresh recording device into the services (replacing any other) and returns it.
    static RecordingAudioDevice& Install(Services& services);

    VoiceId StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return master_; }
    void UseClock(const FrameClock& clock) override { clock_ = &clock; }

    const std::vector<Start>& Starts() const { return starts_; }
    int CountStarts(std::string_view clip) const;
    void ClearStarts() { starts_.clear(); }
    int PlayingCount() const;
    // The voice's current level times the master volume; 0 for a voice that is not playing.
    float EffectiveVolume(VoiceId voice) const;

    // Set by a back end that found no sound device and stands this one in for it: the game runs
    // silent, and nothing should look for a device again.
    bool standsInForNoDevice = false;

private:
    struct Voice {
        VoiceId id;
        float volume;
        double end;  // unscaled time at which it stops; infinity when looping
    };
    double Now() const;
    const Voice* Find(VoiceId voice) const;
    void DropFinished();

    std::vector<Start> starts_;
    std::vector<Voice> voices_;
    const FrameClock* clock_ = nullptr;
    float master_ = 1;
    VoiceId nextId_ = 1;
};

// The engine's global listener volume, kept per scene (on its audio device). Held (a pause) or away
// (the application in the background), the listener hears nothing whatever its volume; the volume set
// meanwhile applies once it is let go and back. The two are apart: a game paused and sent to the
// background comes back still paused and silent.
class AudioListener {
public:
    static void SetVolume(Scene& scene, float volume);
    static float Volume(Scene& scene);
    static void Hold(Scene& scene, bool held);
    static bool Held(Scene& scene);
    // Scene::SendFocus tells it: away while the application has no focus.
    static void SetAway(Scene& scene, bool away);
    static bool Away(Scene& scene);
};

// Plays clips on its object. Voices stop when the component is disabled, its object deactivated or
// destroyed. Plays on a source that is not active and enabled are refused with a warning, as are
// plays of an empty clip.
class AudioSource : public Component {
public:
    AudioClip clip;            // what Play() plays
    bool loop = false;         // Play() repeats the clip until Stop()
    bool playOnAwake = false;  // Play() each time the source becomes enabled
    float pitch = 1;           // playback rate of voices started afterwards; clamped to [0.05, 3]

    AudioSource();

    float volume() const { return volume_; }
    // 0..1 (clamped); also applies to the voices already playing, one-shots keeping their scale.
    void SetVolume(float value);

    // Starts the clip on the source's own voice, stopping that voice first if it still plays.
    void Play();
    // Stops every voice of this source, one-shots included.
    void Stop();
    // Whether the source's own voice (Play) still plays; one-shots do not count.
    bool IsPlaying() const;
    // A new voice each call at volume() * volumeScale; voices already playing go on.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    // Voices of this source still playing, the own voice and one-shots together.
    int PlayingVoiceCount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct OneShot {
        VoiceId id;
        float scale;
    };
    AudioDevice& Device() const;
    bool CanPlay(const AudioClip& c, const char* what) const;
    void ForgetFinished(AudioDevice& device);

    float volume_ = 1;
    VoiceId voice_ = kNoVoice;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
