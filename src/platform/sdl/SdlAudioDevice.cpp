/*
 * Plays clips by giving each voice a mixer channel and feeding it a chunk converted to the
 * device's own format and cached by samples and pitch. StartVoice hands out ids that the other
 * voice calls look up again through ChannelOf. The channel table is the shared state: it outlives
 * the mixer, so Reopen can carry looping voices over to a new device under their old ids. Update
 * has to run regularly, since it starts voices whose samples were not ready and retries a lost
 * device. InstallAudio chooses between this device and the silent recording one.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <SDL_mixer.h>

#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Services.h"
#include "platform/audio/SoundSynth.h"

namespace engine::sdl {

namespace {
// Wait between attempts to open a lost device, in SDL ticks (milliseconds).
constexpr uint32_t kRetryMs = 3000;

// Rounds to hundredths so that nearly equal pitches share one cached chunk: 1.234 becomes 1.23.
// ChunkFor compares pitches with ==, so without this a slightly varying pitch would convert the
// clip again on each play.
float QuantisePitch(float p) {
    p = std::clamp(p, 0.05f, 3.0f);
    return std::round(p * 100.0f) / 100.0f;
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("No sound device (") + SDL_GetError() + "): the game runs silent");
        return nullptr;
    }
    // The driver's name is known only once the subsystem is up, so this test has to follow
    // SDL_InitSubSystem.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) {
        Log::Info("No sound device (SDL audio driver \"dummy\"): the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    if (!device->OpenMixer()) {
        Log::Info(std::string("No sound device (") + Mix_GetError() + "): the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Log::Info(std::string("Sound: ") + (driver ? driver : "?") + ", " + std::to_string(device->frequency_) +
              " Hz, " + std::to_string(kChannels) + " channels");
    return device;
}

// The mixer sits on top of SDL's audio subsystem, so it is closed first.
SdlAudioDevice::~SdlAudioDevice() {
    if (open_)
        CloseMixer();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::OpenMixer() {
    if (Mix_OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0)
        return false;
    // The device's actual rate, format and channel count may differ from those asked for. ChunkFor
    // converts to the values stored here.
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    frequency_ = freq;
    format_ = format;
    outChannels_ = channels;
    Mix_AllocateChannels(kChannels);
    open_ = true;
    for (int ch = 0; ch < kChannels; ++ch)
        Mix_Volume(ch, MIX_MAX_VOLUME);
    return true;
}

// Playback is halted before the chunks are freed, because the mixer would otherwise read freed
// buffers. The chunks go too, as the next device may use another format. Voice ids, volumes and
// clips stay in the table.
void SdlAudioDevice::CloseMixer() {
    Mix_HaltChannel(-1);
    FreeChunks();
    for (Channel& c : channels_)
        c.chunk = nullptr;
    Mix_CloseAudio();
    open_ = false;
}

void SdlAudioDevice::FreeChunks() {
    for (Chunk& c : chunks_) {
        Mix_FreeChunk(c.chunk);  // quick-loaded: frees the header, not our buffer
        SDL_free(c.data);
    }
    chunks_.clear();
}

// Returns the cached chunk or converts the clip now; nullptr when that fails. The cache key is the
// address of the samples, and the entry's shared pointer keeps them alive, so that address cannot
// come to mean another clip while the entry exists.
Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip, float pitch) {
    ++useClock_;
    for (Chunk& c : chunks_) {
        if (c.source == clip.samples && c.pitch == pitch) {
            c.lastUse = useClock_;
            return c.chunk;
        }
    }
    // The clip is 44.1 kHz; playing it at rate p means resampling from 44.1 kHz * p to the device rate.
    const int sourceRate = std::max(1000, static_cast<int>(std::lround(AudioClip::kSampleRate * pitch)));
    // For example, pitch 1.5 declares the source as 66150 Hz; on a 44100 Hz device that leaves two
    // thirds of the samples, which play faster and higher.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sourceRate, format_, static_cast<Uint8>(outChannels_),
                          frequency_) < 0) {
        Log::Warning(std::string("Sound: cannot convert the clip ") + clip.name + ": " + SDL_GetError());
        return nullptr;
    }
    // SDL converts in place and the data may grow on the way, so the buffer is len_mult times the
    // clip's size.
    const int bytes = static_cast<int>(clip.SampleCount() * sizeof(int16_t));
    cvt.len = bytes;
    cvt.buf = static_cast<Uint8*>(
        SDL_malloc(static_cast<size_t>(bytes) * static_cast<size_t>(std::max(1, cvt.len_mult))));
    if (!cvt.buf)
        return nullptr;
    std::memcpy(cvt.buf, clip.Data(), static_cast<size_t>(bytes));
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        Log::Warning(std::string("Sound: cannot convert the clip ") + clip.name + ": " + SDL_GetError());
        return nullptr;
    }
    // len_cvt counts only after a conversion; if none was needed, the copied bytes are already in
    // the device's format.
    const Uint32 outBytes = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : bytes);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(cvt.buf, outBytes);
    if (!chunk) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    if (chunks_.size() >= kMaxChunks) {
        // Evict the least recently used chunk that no channel is playing.
        auto victim = chunks_.end();
        for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
            bool busy = false;
            for (int ch = 0; ch < kChannels; ++ch)
                busy = busy || (Mix_Playing(ch) && Mix_GetChunk(ch) == it->chunk);
            if (!busy && (victim == chunks_.end() || it->lastUse < victim->lastUse))
                victim = it;
        }
        // The search runs before the new chunk is added, so that one cannot be evicted. With 32
        // channels and 96 chunks, some chunk is always idle.
        if (victim != chunks_.end()) {
            Mix_FreeChunk(victim->chunk);
            SDL_free(victim->data);
            chunks_.erase(victim);
        }
    }
    chunks_.push_back(Chunk{clip.samples, pitch, cvt.buf, chunk, useClock_});
    return chunk;
}

int SdlAudioDevice::ChannelOf(VoiceId voice) const {
    if (voice == kNoVoice)
        return -1;
    for (int ch = 0; ch < kChannels; ++ch)
        if (channels_[ch].voice == voice)
            return ch;
    return -1;
}

// Voice and master volume multiply: 0.5 and 0.5 give 0.25, which is 32 of the mixer's 128.
void SdlAudioDevice::ApplyVolume(int ch) {
    const float v = Clamp01(channels_[ch].volume) * Clamp01(master_);
    Mix_Volume(ch, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

VoiceId SdlAudioDevice::StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (clip.Empty() || !open_)
        return kNoVoice;
    pitch = QuantisePitch(pitch);
    // A tune still being made holds its channel and starts when its samples are handed over.
    const bool waiting = synth::MusicLoopPending(clip);
    Mix_Chunk* chunk = waiting ? nullptr : ChunkFor(clip, pitch);
    if (!chunk && !waiting)
        return kNoVoice;
    // Mix_Playing is 0 for a channel that waits for its samples, so the waiting flag is tested as
    // well; otherwise a new sound would take its place. With no channel free the sound is dropped,
    // and no playing voice is cut off.
    int ch = -1;
    for (int i = 0; i < kChannels; ++i) {
        if (!Mix_Playing(i) && !channels_[i].waiting) {
            ch = i;
            break;
        }
    }
    if (ch < 0)
        return kNoVoice;
    Channel& c = channels_[ch];
    c.voice = nextId_++;
    c.volume = Clamp01(volume);
    c.loop = loop;
    c.pitch = pitch;
    c.chunk = chunk;
    c.waiting = waiting;
    // A loop needs its clip for Reopen, a waiting voice for StartWaiting. Other one-shots keep no
    // copy.
    c.clip = loop || waiting ? clip : AudioClip{};
    if (waiting)
        return c.voice;
    ApplyVolume(ch);  // before the first sample is mixed
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        c.voice = kNoVoice;
        return kNoVoice;
    }
    return c.voice;
}

// Runs once the samples are handed over: each waiting channel gets its chunk and starts at the
// volume set meanwhile, under the id its caller already holds.
void SdlAudioDevice::StartWaiting() {
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels_[ch];
        if (!c.waiting)
            continue;
        c.waiting = false;
        c.chunk = open_ ? ChunkFor(c.clip, c.pitch) : nullptr;
        if (!c.loop)
            c.clip = AudioClip{};
        if (!c.chunk) {
            // With the device open, a missing chunk means the conversion failed, so the voice is
            // forgotten.
            if (open_ || !c.loop)
                c = Channel{};
            continue;  // a loop without a device comes back with it
        }
        ApplyVolume(ch);
        if (Mix_PlayChannel(ch, c.chunk, c.loop ? -1 : 0) < 0) {
            Log::Warning("Sound: cannot start " + c.clip.name + ": " + Mix_GetError());
            c = Channel{};
        }
    }
}

void SdlAudioDevice::StopVoice(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0)
        return;
    if (open_)
        Mix_HaltChannel(ch);
    // Clearing the entry also drops a waiting voice or a remembered loop, so it won't start later.
    channels_[ch] = Channel{};
}

void SdlAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch < 0)
        return;
    channels_[ch].volume = Clamp01(volume);
    if (open_)
        ApplyVolume(ch);
}

bool SdlAudioDevice::IsVoicePlaying(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    if (ch < 0)
        return false;
    if (!open_ || channels_[ch].waiting)
        return channels_[ch].loop ||
               channels_[ch].waiting;  // so does one waiting for its samples, or for the device
    // A one-shot's id stays in the table after it ends, so the mixer is asked whether the channel
    // still plays this voice's chunk.
    return Mix_Playing(ch) != 0 && Mix_GetChunk(ch) == channels_[ch].chunk;
}

void SdlAudioDevice::SetMasterVolume(float volume) {
    // Stored even without a device; StartVoice applies it when the loops return.
    master_ = Clamp01(volume);
    if (!open_)
        return;
    for (int ch = 0; ch < kChannels; ++ch)
        ApplyVolume(ch);
}

bool SdlAudioDevice::HandleEvent(const SDL_Event& event) {
    // Removal events only come for opened devices, and the mixer's is the only output we open.
    if (event.type != SDL_AUDIODEVICEREMOVED || event.adevice.iscapture)
        return false;
    Log::Warning("Sound: the output device went away; opening the default one again");
    Reopen();
    return true;
}

void SdlAudioDevice::Reopen() {
    // Remember the loops (the music), forget the rest: a one-shot that was cut off stays cut off.
    struct Loop {
        VoiceId voice;
        float volume;
        float pitch;
        AudioClip clip;
    };
    // Collected before the table is cleared below, which would lose them.
    std::vector<Loop> loops;
    for (Channel& c : channels_)
        if (c.voice != kNoVoice && c.loop)
            loops.push_back({c.voice, c.volume, c.pitch, c.clip});
    if (open_)
        CloseMixer();
    for (Channel& c : channels_)
        c = Channel{};
    if (!OpenMixer()) {
        Log::Warning(std::string("Sound: no output device for now (") + Mix_GetError() +
                     "); trying again later");
        retryAt_ = SDL_GetTicks() + kRetryMs;
        // Keep the loops on record so they come back with the device.
        for (size_t i = 0; i < loops.size() && i < static_cast<size_t>(kChannels); ++i) {
            // With these entries in place, the loops still count as playing, and their owners can
            // stop them or change their volume while there is no device.
            channels_[i].voice = loops[i].voice;
            channels_[i].volume = loops[i].volume;
            channels_[i].pitch = loops[i].pitch;
            channels_[i].clip = loops[i].clip;
            channels_[i].loop = true;
        }
        return;
    }
    for (const Loop& l : loops) {
        // StartVoice assigns a new id, which is then overwritten with the old one. If it fails,
        // ChannelOf gives -1 and the loop is dropped.
        const VoiceId fresh = StartVoice(l.clip, l.volume, l.pitch, true);
        const int ch = ChannelOf(fresh);
        if (ch >= 0)
            channels_[ch].voice = l.voice;  // the source still holds the old id
    }
}

void SdlAudioDevice::Update(bool waitForMusic) {
    if (synth::HandOverMusicLoop(waitForMusic))
        StartWaiting();
    // SDL_TICKS_PASSED compares by signed difference, so the wait still works when the tick
    // counter wraps around.
    if (open_ || SDL_TICKS_PASSED(SDL_GetTicks(), retryAt_) == 0)
        return;
    Reopen();
}

void InstallAudio(Services& services, bool mute) {
    if (mute) {
        Log::Info("Sound is off (--mute): the game runs silent");
        RecordingAudioDevice::Install(services);
        return;
    }
    if (auto device = SdlAudioDevice::Open()) {
        services.audio = std::move(device);
        return;
    }
    // The flag is set only here, which tells a missing device apart from a muted game.
    RecordingAudioDevice::Install(services).standsInForNoDevice = true;
}

}  // namespace engine::sdl
