/*
 * Plays clips for game objects through the audio device held in the scene's services, and supplies
 * a device that makes no sound but records what was started. An AudioSource keeps only voice ids:
 * one for its main clip and a list for overlapping one-shots. It asks the device whether they
 * still play. Volume is applied in two layers, per voice by the source and as a master volume by
 * AudioListener, whose settings are stored on the device and so are shared by the whole scene.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <limits>

#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace engine {

namespace {

float ClampPitch(float p) {
    // Below this a clip would last minutes; above it SDL_mixer-style resampling turns to noise.
    return p < 0.05f ? 0.05f : (p > 3 ? 3 : p);
}

// A scene nobody gave a device to (tests, headless runs) gets a recording one on first use, so plays,
// voices and the listener volume behave the same everywhere.
AudioDevice& DeviceOf(Scene& scene) {
    // A reference to the slot itself, so a device created here stays in the scene's services and
    // later calls find the same one.
    std::unique_ptr<AudioDevice>& slot = scene.services().audio;
    if (!slot)
        slot = std::make_unique<RecordingAudioDevice>();
    // Repeated on every lookup, so a device put into the services without a clock gets one before
    // it is used.
    slot->UseClock(scene.clock());
    return *slot;
}

}  // namespace

// --- RecordingAudioDevice ---

RecordingAudioDevice::RecordingAudioDevice() {
    starts_.reserve(256);
    voices_.reserve(32);
}

RecordingAudioDevice& RecordingAudioDevice::Install(Services& services) {
    auto device = std::make_unique<RecordingAudioDevice>();
    RecordingAudioDevice& ref = *device;
    // The move hands over ownership but leaves the object where it is, so ref holds until the
    // services' device is replaced.
    services.audio = std::move(device);
    return ref;
}

double RecordingAudioDevice::Now() const {
    // Unscaled time lets voices run out even while the game's time scale is 0. Without a clock the
    // time stays at 0.
    return clock_ ? clock_->unscaledTime() : 0.0;
}

void RecordingAudioDevice::DropFinished() {
    const double now = Now();
    std::erase_if(voices_, [now](const Voice& v) { return v.end <= now; });
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::Find(VoiceId voice) const {
    if (voice == kNoVoice)
        return nullptr;
    const double now = Now();
    for (const Voice& v : voices_)
        if (v.id == voice)
            return v.end > now ? &v : nullptr;
    return nullptr;
}

VoiceId RecordingAudioDevice::StartVoice(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (clip.Empty())
        return kNoVoice;
    DropFinished();
    volume = Clamp01(volume);
    pitch = ClampPitch(pitch);
    const double now = Now();
    // Ids count up instead of being reused, so an id kept after its voice ended doesn't match a
    // newer voice.
    const VoiceId id = nextId_++;
    // A 2 s clip started at time 10 with pitch 0.5 ends at 14. A pitch of 0 has already become
    // 0.05, so this doesn't divide by zero.
    const double end = loop ? std::numeric_limits<double>::infinity() : now + clip.Duration() / pitch;
    voices_.push_back(Voice{id, volume, end});
    Start s;
    s.voice = id;
    s.clip = clip.name;
    s.volume = volume;
    // A snapshot: later volume changes show in EffectiveVolume(), not in this record.
    s.effectiveVolume = volume * master_;
    s.pitch = pitch;
    s.loop = loop;
    s.time = now;
    s.frame = clock_ ? clock_->frameCount() : 0;
    starts_.push_back(std::move(s));
    return id;
}

void RecordingAudioDevice::StopVoice(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void RecordingAudioDevice::SetVoiceVolume(VoiceId voice, float volume) {
    for (Voice& v : voices_)
        if (v.id == voice)
            v.volume = Clamp01(volume);
}

bool RecordingAudioDevice::IsVoicePlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

void RecordingAudioDevice::SetMasterVolume(float volume) {
    master_ = Clamp01(volume);
}

// Includes plays that have since finished or been stopped, because StopVoice removes the voice but
// leaves its start record.
int RecordingAudioDevice::CountStarts(std::string_view clip) const {
    return static_cast<int>(
        std::count_if(starts_.begin(), starts_.end(), [clip](const Start& s) { return s.clip == clip; }));
}

int RecordingAudioDevice::PlayingCount() const {
    const double now = Now();
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [now](const Voice& v) { return v.end > now; }));
}

float RecordingAudioDevice::EffectiveVolume(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume * master_ : 0.0f;
}

// --- AudioListener ---

namespace {

void ApplyListener(AudioDevice& device) {
    // Held and away are separate flags, and either one mutes. With a volume of 0.8, releasing the
    // hold while still away keeps the master at 0; clearing both brings back 0.8.
    device.SetMasterVolume(device.listenerHeld || device.listenerAway ? 0.0f : device.listenerVolume);
}

}  // namespace

void AudioListener::SetVolume(Scene& scene, float volume) {
    AudioDevice& device = DeviceOf(scene);
    device.listenerVolume = Clamp01(volume);
    ApplyListener(device);
}

float AudioListener::Volume(Scene& scene) {
    return DeviceOf(scene).listenerVolume;
}

void AudioListener::Hold(Scene& scene, bool held) {
    AudioDevice& device = DeviceOf(scene);
    device.listenerHeld = held;
    ApplyListener(device);
}

bool AudioListener::Held(Scene& scene) {
    return DeviceOf(scene).listenerHeld;
}

void AudioListener::SetAway(Scene& scene, bool away) {
    AudioDevice& device = DeviceOf(scene);
    device.listenerAway = away;
    ApplyListener(device);
}

bool AudioListener::Away(Scene& scene) {
    return DeviceOf(scene).listenerAway;
}

// --- AudioSource ---

AudioSource::AudioSource() {
    // Enough for the densest overlap the game makes (the wheel's ticks), so plays never allocate.
    oneShots_.reserve(16);
}

AudioDevice& AudioSource::Device() const {
    return DeviceOf(scene());
}

void AudioSource::SetVolume(float value) {
    volume_ = Clamp01(value);
    AudioDevice& device = Device();
    if (voice_ != kNoVoice)
        device.SetVoiceVolume(voice_, volume_);
    // Each one-shot keeps its own scale: at 0.5, a voice with scale 0.4 goes to 0.2.
    for (const OneShot& o : oneShots_)
        device.SetVoiceVolume(o.id, volume_ * o.scale);
}

bool AudioSource::CanPlay(const AudioClip& c, const char* what) const {
    if (!IsActiveAndEnabled() || gameObject().IsDestroyPending()) {
        Log::Warning(std::string("Cannot ") + what + " on \"" + gameObject().name +
                     "\": the audio source is not active and enabled");
        return false;
    }
    if (c.Empty()) {
        Log::Warning(std::string(what) + " on \"" + gameObject().name + "\" was given an empty clip");
        return false;
    }
    return true;
}

void AudioSource::ForgetFinished(AudioDevice& device) {
    // Keeps the list from growing with each one-shot, since the device doesn't tell the source
    // when a voice ends.
    std::erase_if(oneShots_, [&device](const OneShot& o) { return !device.IsVoicePlaying(o.id); });
}

void AudioSource::Play() {
    if (!CanPlay(clip, "Play"))
        return;
    AudioDevice& device = Device();
    // Restarts rather than overlaps: the old voice must be stopped before its id is overwritten,
    // or a looping one would play on with no id to stop it by. One-shots are left alone.
    if (voice_ != kNoVoice)
        device.StopVoice(voice_);
    voice_ = device.StartVoice(clip, volume_, ClampPitch(pitch), loop);
}

void AudioSource::Stop() {
    AudioDevice& device = Device();
    if (voice_ != kNoVoice)
        device.StopVoice(voice_);
    for (const OneShot& o : oneShots_)
        device.StopVoice(o.id);
    voice_ = kNoVoice;
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    return voice_ != kNoVoice && Device().IsVoicePlaying(voice_);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!CanPlay(oneShot, "PlayOneShot"))
        return;
    AudioDevice& device = Device();
    ForgetFinished(device);
    // A negative scale becomes 0, but one above 1 is stored as given; only the product is clamped.
    // Scale 2 at volume 0.3 starts at 0.6, and a later SetVolume(0.4) gives 0.8.
    volumeScale = volumeScale < 0 ? 0 : volumeScale;
    const VoiceId id = device.StartVoice(oneShot, Clamp01(volume_ * volumeScale), ClampPitch(pitch), false);
    if (id != kNoVoice)
        oneShots_.push_back(OneShot{id, volumeScale});
}

int AudioSource::PlayingVoiceCount() const {
    AudioDevice& device = Device();
    int n = (voice_ != kNoVoice && device.IsVoicePlaying(voice_)) ? 1 : 0;
    for (const OneShot& o : oneShots_)
        n += device.IsVoicePlaying(o.id) ? 1 : 0;
    return n;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip)
        Play();
}

void AudioSource::OnDisable() {
    // Ends one-shots as well as the main voice, so nothing started by this source outlasts its
    // being enabled.
    Stop();
}

}  // namespace engine
