#pragma once
// The engine's AudioDevice over SDL_mixer.
//
// Every voice is a mixer channel (32 of them, so one-shots overlap freely); a clip is converted once
// to the device's format and rate per playback rate (pitch) and kept as a Mix_Chunk. The listener
// volume is applied per channel together with the voice's own volume, so it scales every voice,
// present and future, and the music source keeps its own level under it. A looping voice is a
// channel that loops.
//
// When the output device goes away (SDL_AUDIODEVICEREMOVED) the mixer is closed and opened again on
// whatever the default output is now; looping voices (the music) start again there under their old
// ids. Until that succeeds, plays start nothing; Update() retries every few seconds.
#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace engine {
struct Services;
}

namespace engine::sdl {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kChannels = 32;
    static constexpr size_t kMaxChunks = 96;

    // Opens the default output. nullptr, with one log line, when there is none or SDL's driver is the
    // dummy one (which would swallow sound while pretending to play it).
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    VoiceId StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) override;
    void StopVoice(VoiceId voice) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    bool IsVoicePlaying(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return master_; }

    // Passes SDL events the device cares about (device removal). Returns true when it handled one.
    bool HandleEvent(const SDL_Event& event);
    // Starts the voices that waited for the street tune once its samples are handed over, and retries
    // a lost device now and then; the loop calls it once a frame.
    // waitForMusic: a run that must sound the same every time (a screenshot) waits for the tune.
    void Update(bool waitForMusic = false);
    bool IsOpen() const { return open_; }
    int frequency() const { return frequency_; }

private:
    SdlAudioDevice() = default;
    struct Chunk {
        std::shared_ptr<const std::vector<int16_t>> source;
        float pitch = 1;
        Uint8* data = nullptr;
        Mix_Chunk* chunk = nullptr;
        uint64_t lastUse = 0;
    };
    struct Channel {
        VoiceId voice = kNoVoice;
        float volume = 1;
        bool loop = false;
        AudioClip clip;  // kept for a restart after the device comes back (loops only)
        float pitch = 1;
        Mix_Chunk* chunk = nullptr;
        bool waiting = false;  // holds a clip whose samples are still being made
    };

    bool OpenMixer();
    void StartWaiting();
    void CloseMixer();
    void Reopen();
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);
    void FreeChunks();
    int ChannelOf(VoiceId voice) const;
    void ApplyVolume(int channel);

    bool open_ = false;
    int frequency_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int outChannels_ = 2;
    float master_ = 1;
    VoiceId nextId_ = 1;
    uint64_t useClock_ = 0;
    uint32_t retryAt_ = 0;
    std::vector<Chunk> chunks_;
    Channel channels_[kChannels];
};

// Puts the sound device into the services: the SDL mixer when there is a real output and the game is
// not muted, otherwise the recording device (silent), with one log line saying which.
void InstallAudio(Services& services, bool mute);

}  // namespace engine::sdl
