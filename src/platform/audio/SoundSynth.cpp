#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace engine::synth {

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// The tune's share of a frame where it is made between frames: a 60 Hz frame is 16.7 ms, and the
// game's own frame takes a few.
constexpr double kMusicSliceMs = 3;

// --- building blocks ---

// xorshift32: tiny, seedable and the same everywhere (std:: distributions are not).
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {  // uniform in [-1, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
};

// 1 at x = 0 falling to exactly 0 at x = 1, fast at first like a natural decay.
double Fall(double x) {
    constexpr double k = 4.0;
    const double e = std::exp(-k);
    return (std::exp(-k * x) - e) / (1 - e);
}

// Attack, decay to the sustain level, hold there, release. Times in seconds.
struct Envelope {
    double attack = 0.002;
    double decay = 0.1;
    double sustain = 0;
    double hold = 0;
    double release = 0;

    double Length() const { return attack + decay + (sustain > 0 ? hold + release : 0); }
    double At(double t) const {
        if (t < 0)
            return 0;
        if (t < attack)
            return std::sin(0.5 * kPi * t / attack);  // rounded onset: no corner to click
        t -= attack;
        if (t < decay)
            return sustain + (1 - sustain) * Fall(t / decay);
        if (sustain <= 0)
            return 0;
        t -= decay;
        if (t < hold)
            return sustain;
        t -= hold;
        return t < release ? sustain * Fall(t / release) : 0;
    }
};

struct OnePole {
    double a = 1;  // 1: passes everything
    double y = 0;
    static OnePole LowPass(double cutoff) {
        OnePole f;
        if (cutoff > 0)
            f.a = 1 - std::exp(-kTwoPi * cutoff / kRate);
        return f;
    }
    double Low(double x) { return y += a * (x - y); }
    double High(double x) { return x - Low(x); }
};

// Topology-preserving state-variable filter: stays stable however fast its cutoff moves.
struct Svf {
    double ic1 = 0, ic2 = 0;
    double g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0;
    void Tune(double cutoff, double q) {
        cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
        g = std::tan(kPi * cutoff / kRate);
        k = 1 / q;
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns the band-pass output; low and high come back through the pointers when asked.
    double Band(double x, double* low = nullptr, double* high = nullptr) {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        if (low)
            *low = v2;
        if (high)
            *high = x - k * v1 - v2;
        return v1;
    }
};

double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double MidiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A sample buffer; on a circle (the music) writes past the end continue at the start.
struct Track {
    std::vector<float> samples;
    bool circular = false;

    void Add(long index, double value) {
        const long n = static_cast<long>(samples.size());
        if (circular) {
            // Notes start inside the loop and are far shorter than it: one wrap at most.
            if (index >= n)
                index -= n;
            else if (index < 0)
                index += n;
        }
        if (index < 0 || index >= n)
            return;
        samples[static_cast<size_t>(index)] += static_cast<float>(value);
    }
};

long ToSample(double seconds) {
    return std::lround(seconds * kRate);
}

// --- parameter sets ---

enum class Wave { Sine, Triangle, Square, Saw };

// One oscillator voice: a wave whose pitch glides from f0 to f1, under a volume envelope.
struct Tone {
    double start = 0;  // seconds into the sound
    Wave wave = Wave::Sine;
    double f0 = 440;
    double f1 = 0;        // 0: no glide
    double glide = 0.05;  // seconds from f0 to f1 (on a log-frequency line, bent by curve)
    double curve = 1;     // < 1: most of the glide early; > 1: late
    double vibratoHz = 0;
    double vibratoCents = 0;
    Envelope env;
    double gain = 1;
    double noise = 0;     // share of white noise mixed into the wave
    double lowpass = 0;   // Hz, two one-pole stages; 0: off
    double highpass = 0;  // Hz, one stage; 0: off
    uint32_t seed = 1;
};

enum class Band { Low, Pass, High };

// Filtered white noise whose filter frequency sweeps from f0 to f1 over the envelope.
struct NoiseBurst {
    double start = 0;
    Envelope env;
    Band band = Band::Pass;
    double f0 = 1000;
    double f1 = 0;     // 0: fixed
    double curve = 1;  // bend of the sweep, as for Tone
    double q = 0.8;
    double gain = 1;
    uint32_t seed = 7;
};

struct Recipe {
    std::vector<Tone> tones;
    std::vector<NoiseBurst> noises;
    double Length() const {
        double end = 0;
        for (const Tone& t : tones)
            end = std::max(end, t.start + t.env.Length());
        for (const NoiseBurst& n : noises)
            end = std::max(end, n.start + n.env.Length());
        return end;
    }
};

double Sweep(double f0, double f1, double x, double curve) {
    if (f1 <= 0)
        return f0;
    x = std::clamp(x, 0.0, 1.0);
    return f0 * std::pow(f1 / f0, std::pow(x, curve));
}

// Envelopes and pitch move slowly next to the waveform: they are worked out every kControl samples
// and interpolated in between, which keeps exp and pow out of the per-sample loop.
constexpr long kControl = 16;

// sin(2 pi x) for x in [0, 1) from a table: the music runs millions of oscillator samples.
class SineTable {
public:
    SineTable() {
        for (int i = 0; i <= kSize; ++i)
            table_[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    }
    double operator()(double x) const {
        const double pos = x * kSize;
        const int i = static_cast<int>(pos);
        const double frac = pos - i;
        return table_[i] + (table_[i + 1] - table_[i]) * frac;
    }

private:
    static constexpr int kSize = 4096;
    float table_[kSize + 1];
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

double ToneFrequency(const Tone& tone, double t) {
    double f = Sweep(tone.f0, tone.f1, tone.glide > 0 ? t / tone.glide : 1, tone.curve);
    if (tone.vibratoHz > 0)
        f *= std::pow(2.0, tone.vibratoCents / 1200 * std::sin(kTwoPi * tone.vibratoHz * t));
    return f;
}

void Render(Track& out, long at, const Tone& tone) {
    const long n = ToSample(tone.env.Length());
    const SineTable& sine = Sine();
    Noise noise(tone.seed);
    OnePole lp1 = OnePole::LowPass(tone.lowpass), lp2 = OnePole::LowPass(tone.lowpass);
    OnePole hp = OnePole::LowPass(tone.highpass);
    double phase = 0;
    for (long block = 0; block < n; block += kControl) {
        const long end = std::min(n, block + kControl);
        const double dt = ToneFrequency(tone, block / kRate) / kRate;
        const double env0 = tone.env.At(block / kRate);
        const double envStep = (tone.env.At(end / kRate) - env0) / static_cast<double>(end - block);
        for (long i = block; i < end; ++i) {
            double s = 0;
            switch (tone.wave) {
                case Wave::Sine:
                    s = sine(phase);
                    break;
                case Wave::Triangle:
                    s = 4 * std::abs(phase - 0.5) - 1;
                    break;
                case Wave::Square: {
                    double shifted = phase + 0.5;
                    shifted -= shifted >= 1 ? 1 : 0;
                    s = (phase < 0.5 ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
                    break;
                }
                case Wave::Saw:
                    s = 2 * phase - 1 - PolyBlep(phase, dt);
                    break;
            }
            phase += dt;
            phase -= phase >= 1 ? 1 : 0;
            if (tone.noise > 0)
                s = s * (1 - tone.noise) + tone.noise * noise.Next();
            if (tone.lowpass > 0)
                s = lp2.Low(lp1.Low(s));
            if (tone.highpass > 0)
                s = hp.High(s);
            out.Add(at + i, tone.gain * (env0 + envStep * static_cast<double>(i - block)) * s);
        }
    }
}

void Render(Track& out, long at, const NoiseBurst& burst) {
    const double length = burst.env.Length();
    const long n = ToSample(length);
    Noise noise(burst.seed);
    Svf svf;
    for (long block = 0; block < n; block += kControl) {
        const long end = std::min(n, block + kControl);
        svf.Tune(Sweep(burst.f0, burst.f1, block / kRate / length, burst.curve), burst.q);
        const double env0 = burst.env.At(block / kRate);
        const double envStep = (burst.env.At(end / kRate) - env0) / static_cast<double>(end - block);
        for (long i = block; i < end; ++i) {
            double low = 0, high = 0;
            const double bandOut = svf.Band(noise.Next(), &low, &high);
            const double s = burst.band == Band::Low ? low : (burst.band == Band::High ? high : bandOut);
            out.Add(at + i, burst.gain * (env0 + envStep * static_cast<double>(i - block)) * s);
        }
    }
}

// A plucked string (Karplus-Strong): a burst of noise circulating in a delay line one period long,
// softened a little on every pass. Held for `hold` seconds, then damped out over `release`.
struct Pluck {
    double freq = 440;
    double hold = 0.25;
    double release = 0.08;
    double gain = 1;
    double brightness = 0.5;  // 0..1: how much of the bright noise burst survives
    double sustain = 0.996;   // loss per pass; closer to 1 rings longer
    uint32_t seed = 11;
};

void Render(Track& out, long at, const Pluck& p, std::vector<float>& line) {
    const size_t period = static_cast<size_t>(std::max(2L, std::lround(kRate / p.freq - 0.5)));
    line.assign(period, 0.0f);
    Noise noise(p.seed);
    OnePole soften = OnePole::LowPass(200 + 9000 * p.brightness * p.brightness);
    double mean = 0;
    for (float& v : line) {
        v = static_cast<float>(soften.Low(noise.Next()));
        mean += v;
    }
    mean /= static_cast<double>(period);
    for (float& v : line)
        v -= static_cast<float>(mean);  // no offset: a DC step would thump
    const long held = ToSample(p.hold);
    const long n = held + ToSample(p.release);
    size_t idx = 0;
    for (long i = 0; i < n; ++i) {
        const size_t next = idx + 1 == period ? 0 : idx + 1;
        const double y = line[idx];
        line[idx] = static_cast<float>(p.sustain * 0.5 * (y + line[next]));
        idx = next;
        double level = 1;
        if (i < 32)
            level = i / 32.0;  // the burst starts at full height; round its very first edge
        if (i >= held)
            level = Fall(static_cast<double>(i - held) / static_cast<double>(n - held));
        out.Add(at + i, p.gain * level * y);
    }
}

// --- finishing ---

void Normalise(std::vector<float>& s, float peak) {
    float top = 0;
    for (float v : s)
        top = std::max(top, std::abs(v));
    if (top <= 0)
        return;
    const float gain = peak / top;
    for (float& v : s)
        v *= gain;
}

// Raised-cosine ramps at both ends, so neither the first nor the last sample jumps.
void FadeEnds(std::vector<float>& s, double inSeconds, double outSeconds) {
    const long n = static_cast<long>(s.size());
    const long in = std::min(n, ToSample(inSeconds));
    const long out = std::min(n, ToSample(outSeconds));
    for (long i = 0; i < in; ++i)
        s[static_cast<size_t>(i)] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
    for (long i = 0; i < out; ++i)
        s[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
}

// Removes any offset (noise bursts and thumps leave some) with a 20 Hz high-pass.
void BlockDc(std::vector<float>& s) {
    OnePole lp = OnePole::LowPass(20);
    for (float& v : s)
        v = static_cast<float>(lp.High(v));
}

void ToPcm(const std::vector<float>& s, int16_t* out) {
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = static_cast<int16_t>(std::lrint(std::clamp(s[i], -1.0f, 1.0f) * 32767.0f));
}

AudioClip ToClip(std::string_view name, const std::vector<float>& s) {
    std::vector<int16_t> pcm(s.size());
    ToPcm(s, pcm.data());
    return AudioClip(std::string(name), std::move(pcm));
}

AudioClip Bake(std::string_view name, const Recipe& r) {
    Track track;
    track.samples.assign(static_cast<size_t>(ToSample(r.Length())) + 1, 0.0f);
    for (const Tone& t : r.tones)
        Render(track, ToSample(t.start), t);
    for (const NoiseBurst& n : r.noises)
        Render(track, ToSample(n.start), n);
    BlockDc(track.samples);
    FadeEnds(track.samples, 0.001, 0.006);
    Normalise(track.samples, kEffectPeak);
    return ToClip(name, track.samples);
}

Envelope Perc(double attack, double decay) {
    Envelope e;
    e.attack = attack;
    e.decay = decay;
    return e;
}

Envelope Held(double attack, double decay, double sustain, double hold, double release) {
    return Envelope{attack, decay, sustain, hold, release};
}

// --- the effects ---

// A soft low "uh-uh": two round blips, the second lower.
Recipe Button() {
    Recipe r;
    Tone a;
    a.wave = Wave::Triangle;
    a.f0 = 262;
    a.f1 = 247;
    a.glide = 0.08;
    a.env = Perc(0.006, 0.085);
    a.lowpass = 1400;
    r.tones.push_back(a);
    Tone sub = a;
    sub.wave = Wave::Sine;
    sub.gain = 0.6;
    sub.lowpass = 0;
    r.tones.push_back(sub);
    Tone b = a;
    b.start = 0.11;
    b.f0 = 196;
    b.f1 = 175;
    b.glide = 0.12;
    b.env = Perc(0.006, 0.12);
    r.tones.push_back(b);
    Tone bSub = b;
    bSub.wave = Wave::Sine;
    bSub.gain = 0.6;
    bSub.lowpass = 0;
    r.tones.push_back(bSub);
    return r;
}

// A short, sharp tick: a high ping over a hiss of a few milliseconds.
Recipe Click() {
    Recipe r;
    Tone ping;
    ping.f0 = 3400;
    ping.f1 = 2600;
    ping.glide = 0.012;
    ping.env = Perc(0.0004, 0.028);
    r.tones.push_back(ping);
    NoiseBurst hiss;
    hiss.band = Band::High;
    hiss.f0 = 4000;
    hiss.env = Perc(0.0002, 0.01);
    hiss.gain = 0.8;
    hiss.seed = 21;
    r.noises.push_back(hiss);
    return r;
}

// A bubble: a round tone sliding up fast, chased by a smaller bubble.
Recipe Pop() {
    Recipe r;
    Tone big;
    big.f0 = 320;
    big.f1 = 1150;
    big.glide = 0.075;
    big.curve = 0.7;
    big.env = Perc(0.003, 0.085);
    r.tones.push_back(big);
    Tone small = big;
    small.start = 0.05;
    small.f0 = 700;
    small.f1 = 1700;
    small.glide = 0.05;
    small.env = Perc(0.002, 0.055);
    small.gain = 0.4;
    r.tones.push_back(small);
    return r;
}

// A whoosh rising through the mids, with four quick footstep taps over it.
Recipe Run() {
    Recipe r;
    NoiseBurst whoosh;
    whoosh.env = Held(0.16, 0.2, 0, 0, 0);
    whoosh.f0 = 450;
    whoosh.f1 = 2400;
    whoosh.q = 1.3;
    whoosh.gain = 0.9;
    whoosh.seed = 31;
    r.noises.push_back(whoosh);
    for (int i = 0; i < 4; ++i) {
        Tone tap;
        tap.start = 0.02 + 0.095 * i;
        tap.f0 = 190;
        tap.f1 = 85;
        tap.glide = 0.035;
        tap.env = Perc(0.001, 0.045);
        tap.gain = 0.75 - 0.08 * i;
        r.tones.push_back(tap);
        NoiseBurst scuff;
        scuff.start = tap.start;
        scuff.band = Band::Pass;
        scuff.f0 = 2500;
        scuff.q = 1.5;
        scuff.env = Perc(0.0005, 0.012);
        scuff.gain = 0.5;
        scuff.seed = 40 + static_cast<uint32_t>(i);
        r.noises.push_back(scuff);
    }
    return r;
}

// A dull thud: a low sine falling in pitch, a muffled knock on top.
Recipe Bump() {
    Recipe r;
    Tone body;
    body.f0 = 140;
    body.f1 = 42;
    body.glide = 0.28;
    body.curve = 0.6;
    body.env = Perc(0.002, 0.3);
    r.tones.push_back(body);
    Tone knock = body;
    knock.wave = Wave::Triangle;
    knock.f0 = 280;
    knock.f1 = 90;
    knock.glide = 0.12;
    knock.env = Perc(0.001, 0.09);
    knock.lowpass = 700;
    knock.gain = 0.45;
    r.tones.push_back(knock);
    NoiseBurst thump;
    thump.band = Band::Low;
    thump.f0 = 500;
    thump.f1 = 150;
    thump.q = 0.7;
    thump.env = Perc(0.001, 0.06);
    thump.gain = 1.2;
    thump.seed = 51;
    r.noises.push_back(thump);
    return r;
}

// Air: wide noise sweeping up into the highs and easing off, no tone at all.
Recipe Transition() {
    Recipe r;
    NoiseBurst swish;
    swish.env = Held(0.24, 0.2, 0, 0, 0);
    swish.f0 = 900;
    swish.f1 = 7500;
    swish.curve = 0.8;
    swish.q = 0.6;
    swish.seed = 61;
    r.noises.push_back(swish);
    NoiseBurst air = swish;
    air.band = Band::High;
    air.f0 = 5000;
    air.f1 = 9000;
    air.gain = 0.25;
    air.seed = 62;
    r.noises.push_back(air);
    return r;
}

// The coin: a bright square blip and a higher, ringing second note a fourth above.
Recipe MoneyGet() {
    Recipe r;
    Tone first;
    first.wave = Wave::Square;
    first.f0 = MidiToHz(83);  // B5
    first.env = Held(0.002, 0.02, 0.8, 0.05, 0.01);
    first.lowpass = 7000;
    first.gain = 0.55;
    r.tones.push_back(first);
    Tone second = first;
    second.start = 0.08;
    second.f0 = MidiToHz(88);  // E6
    second.env = Held(0.002, 0.05, 0.55, 0.06, 0.2);
    r.tones.push_back(second);
    Tone shine = second;
    shine.wave = Wave::Sine;
    shine.f0 = MidiToHz(100);  // two octaves up: the glint
    shine.env = Perc(0.002, 0.12);
    shine.gain = 0.2;
    r.tones.push_back(shine);
    return r;
}

// C major up an octave, note by note, the last one left to ring.
Recipe YouWin() {
    Recipe r;
    const int notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        Tone t;
        t.start = 0.075 * i;
        t.wave = Wave::Square;
        t.f0 = MidiToHz(notes[i]);
        t.env = last ? Held(0.003, 0.05, 0.45, 0.04, 0.14) : Perc(0.003, 0.12);
        t.lowpass = 4500;
        t.gain = 0.45;
        r.tones.push_back(t);
        Tone body = t;
        body.wave = Wave::Triangle;
        body.lowpass = 0;
        body.gain = 0.5;
        r.tones.push_back(body);
    }
    return r;
}

// Ka-ching: the drawer's mechanical clack, then a bell with inharmonic partials.
Recipe Buy() {
    Recipe r;
    NoiseBurst clack;
    clack.f0 = 3000;
    clack.q = 1.2;
    clack.env = Perc(0.0005, 0.018);
    clack.gain = 1.3;
    clack.seed = 81;
    r.noises.push_back(clack);
    Tone thunk;
    thunk.f0 = 320;
    thunk.f1 = 180;
    thunk.glide = 0.03;
    thunk.env = Perc(0.001, 0.04);
    thunk.gain = 0.45;
    r.tones.push_back(thunk);
    const double bell = 1975.5;  // B6
    struct Partial {
        double ratio, gain, decay;
    };
    const Partial partials[] = {{1.0, 1.0, 0.42}, {2.0, 0.35, 0.3}, {2.76, 0.4, 0.22}, {5.4, 0.18, 0.1}};
    for (const Partial& p : partials) {
        Tone t;
        t.start = 0.035;
        t.f0 = bell * p.ratio;
        t.env = Perc(0.001, p.decay);
        t.gain = p.gain;
        r.tones.push_back(t);
    }
    return r;
}

// The finish: a brassy run up to a held, swelling chord with a shimmer of cymbal.
Recipe YouWinFinal() {
    Recipe r;
    struct Note {
        int midi;
        double at, len;
    };
    const Note run[] = {{67, 0.0, 0.11},  {72, 0.12, 0.11}, {76, 0.24, 0.11},
                        {79, 0.36, 0.22}, {76, 0.6, 0.1},   {79, 0.72, 0.56}};
    for (const Note& n : run) {
        const bool last = n.len > 0.5;
        Tone t;
        t.start = n.at;
        t.wave = Wave::Saw;
        t.f0 = MidiToHz(n.midi);
        t.env = Held(0.012, 0.05, 0.7, n.len - 0.062, last ? 0.2 : 0.03);
        t.lowpass = 2600;
        t.gain = 0.5;
        if (last) {
            t.vibratoHz = 5.5;
            t.vibratoCents = 18;
        }
        r.tones.push_back(t);
        Tone doubled = t;  // a second horn a hair sharp: fatter, brassier
        doubled.f0 *= 1.004;
        doubled.gain = 0.3;
        r.tones.push_back(doubled);
    }
    const int chord[] = {60, 64, 67};  // C4 E4 G4 under the last note
    for (int midi : chord) {
        Tone pad;
        pad.start = 0.72;
        pad.wave = Wave::Triangle;
        pad.f0 = MidiToHz(midi);
        pad.env = Held(0.05, 0.15, 0.75, 0.38, 0.2);
        pad.gain = 0.32;
        r.tones.push_back(pad);
    }
    Tone bass;
    bass.start = 0.72;
    bass.wave = Wave::Triangle;
    bass.f0 = MidiToHz(48);  // C3
    bass.env = Held(0.01, 0.2, 0.6, 0.36, 0.2);
    bass.gain = 0.35;
    r.tones.push_back(bass);
    NoiseBurst cymbal;
    cymbal.start = 0.72;
    cymbal.band = Band::High;
    cymbal.f0 = 6000;
    cymbal.env = Perc(0.004, 0.7);
    cymbal.gain = 0.22;
    cymbal.seed = 91;
    r.noises.push_back(cymbal);
    return r;
}

// Hollow and tiny: two damped wood modes and a knock of band-limited noise.
Recipe WheelTick() {
    Recipe r;
    Tone low;
    low.f0 = 1050;
    low.env = Perc(0.0003, 0.032);
    r.tones.push_back(low);
    Tone high = low;
    high.f0 = 2350;
    high.env = Perc(0.0003, 0.018);
    high.gain = 0.5;
    r.tones.push_back(high);
    NoiseBurst knock;
    knock.f0 = 1600;
    knock.q = 2.5;
    knock.env = Perc(0.0002, 0.008);
    knock.gain = 2.5;
    knock.seed = 101;
    r.noises.push_back(knock);
    return r;
}

// The sponsor break's little shop jingle: a bouncy plucked-bell tune over a soft bass, about 1.4 s.
Recipe SponsorJingle() {
    Recipe r;
    const int notes[] = {79, 76, 79, 84, 81, 84};  // G5 E5 G5 C6 A5 C6
    const double at[] = {0.0, 0.14, 0.28, 0.42, 0.70, 0.84};
    for (int i = 0; i < 6; ++i) {
        const bool last = i == 5;
        Tone t;
        t.start = at[i];
        t.wave = Wave::Triangle;
        t.f0 = MidiToHz(notes[i]);
        t.env = last ? Held(0.004, 0.06, 0.5, 0.12, 0.35) : Perc(0.004, 0.16);
        t.gain = 0.55;
        r.tones.push_back(t);
        Tone shimmer = t;
        shimmer.wave = Wave::Sine;
        shimmer.f0 = MidiToHz(notes[i] + 12);
        shimmer.gain = 0.18;
        r.tones.push_back(shimmer);
    }
    for (int i = 0; i < 2; ++i) {
        Tone bass;
        bass.start = 0.56 * i;
        bass.wave = Wave::Sine;
        bass.f0 = MidiToHz(i == 0 ? 48 : 53);  // C3, F3
        bass.env = Held(0.01, 0.1, 0.6, 0.3, 0.2);
        bass.gain = 0.4;
        r.tones.push_back(bass);
    }
    return r;
}

using RecipeFn = Recipe (*)();
constexpr RecipeFn kRecipes[kEffectCount] = {Button,     Click,    Pop,    Run, Bump,
                                             Transition, MoneyGet, YouWin, Buy, YouWinFinal};

// --- the music ---

constexpr int kBpm = 120;
constexpr int kBars = 16;
constexpr int kSlotsPerBar = 8;  // eighth notes
constexpr double kBeat = 60.0 / kBpm;
constexpr double kSwing = 0.56;  // off-beat eighths sit a little late: an easy, walking lilt
constexpr int kRest = 0;
constexpr int kHold = -1;

// Start of an eighth-note slot, in seconds from the top of the loop.
double SlotTime(int slot) {
    const int beat = slot / 2;
    return beat * kBeat + (slot % 2 ? kSwing * kBeat : 0);
}

// The lead, one bar per row, eighth notes as MIDI numbers (kHold extends the note before).
constexpr int H = kHold;
constexpr int kLead[kBars][kSlotsPerBar] = {
    // One row per bar, over the chords C, Am, F, G in turn: a phrase, its answer, a livelier middle
    // and the phrase again, turning back towards the top of the loop.
    {76, H, 79, H, 76, 74, 72, H},
    {69, H, 72, H, 76, H, 74, 72},
    {69, H, 72, H, 77, H, 76, 74},
    {74, H, 71, H, 67, H, H, kRest},
    {76, H, 79, H, 84, H, 79, H},
    {81, H, 79, 76, H, H, 72, H},
    {77, H, 76, H, 74, H, 72, H},
    {74, H, H, H, kRest, kRest, 67, 71},
    {84, kRest, 79, kRest, 76, 79, kRest, kRest},
    {84, kRest, 81, kRest, 76, 81, kRest, kRest},
    {81, kRest, 77, kRest, 72, 77, 81, H},
    {79, H, 77, H, 74, H, 71, H},
    {76, H, 79, H, 76, 74, 72, H},
    {69, H, 72, H, 76, H, 74, 72},
    {69, H, 72, H, 77, H, 81, H},
    {79, H, 77, 76, 74, H, 71, H},
};

struct Chord {
    int root;      // bass note
    int tones[3];  // the comping chord
};
constexpr Chord kChords[4] = {
    {48, {64, 67, 72}},  // C:  C3 | E4 G4 C5
    {45, {64, 69, 72}},  // Am: A2 | E4 A4 C5
    {41, {65, 69, 72}},  // F:  F2 | F4 A4 C5
    {43, {62, 67, 71}},  // G:  G2 | D4 G4 B4
};

// Bass per bar, in semitones above the chord's root: root, root again on the "and" of 2, the fifth,
// the octave and the fifth leading back down.
struct BassStep {
    int slot, interval, length;
};
constexpr BassStep kBass[] = {{0, 0, 3}, {3, 0, 1}, {4, 7, 2}, {6, 12, 1}, {7, 7, 1}};

// Renders the sounds numbered [from, to) of the tune, always numbered in the same order (a sum of
// floats depends on its order, so the tune made in pieces is the tune made at once), and returns how
// many there are in all. `line` is the plucked strings' scratch buffer.
int RenderMusic(Track& track, std::vector<float>& line, int from, int to) {
    int index = 0;
    const auto due = [&index, from, to] {
        const bool in = index >= from && index < to;
        ++index;
        return in;
    };
    const double slotLen = kBeat / 2;
    // Lead: plucked, bright and a little dry.
    for (int bar = 0; bar < kBars; ++bar) {
        for (int s = 0; s < kSlotsPerBar; ++s) {
            const int note = kLead[bar][s];
            if (note <= 0)
                continue;
            int len = 1;
            while (s + len < kSlotsPerBar && kLead[bar][s + len] == kHold)
                ++len;
            const int slot = bar * kSlotsPerBar + s;
            Pluck p;
            p.freq = MidiToHz(note);
            p.hold = SlotTime(slot + len) - SlotTime(slot) - 0.02;
            p.release = 0.09;
            p.gain = 0.8;
            p.brightness = 0.55;
            p.sustain = 0.997;
            p.seed = 1000 + static_cast<uint32_t>(slot);
            if (due())
                Render(track, ToSample(SlotTime(slot)), p, line);
        }
    }
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[bar % 4];
        const int first = bar * kSlotsPerBar;
        // Bass: round and short, so the lead keeps the room.
        for (const BassStep& b : kBass) {
            Tone t;
            t.wave = Wave::Triangle;
            t.f0 = MidiToHz(chord.root + b.interval);
            t.env = Held(0.006, 0.12, 0.55, b.length * slotLen - 0.16, 0.05);
            t.lowpass = 900;
            t.gain = b.slot == 0 ? 0.42 : 0.34;
            if (due())
                Render(track, ToSample(SlotTime(first + b.slot)), t);
            Tone sub = t;
            sub.wave = Wave::Sine;
            sub.lowpass = 0;
            sub.gain *= 0.4;
            if (due())
                Render(track, ToSample(SlotTime(first + b.slot)), sub);
        }
        // Comping: a soft strummed chord on beats 2 and 4.
        for (int s : {2, 6}) {
            for (int k = 0; k < 3; ++k) {
                Pluck p;
                p.freq = MidiToHz(chord.tones[k]);
                p.hold = 0.12;
                p.release = 0.08;
                p.gain = 0.16;
                p.brightness = 0.35;
                p.sustain = 0.99;
                p.seed = 5000 + static_cast<uint32_t>((first + s) * 3 + k);
                if (due())
                    Render(track, ToSample(SlotTime(first + s) + 0.012 * k), p, line);
            }
        }
        // Percussion: a soft kick on 1 and 3, a rim on 2 and 4, a shaker on every eighth.
        for (int s = 0; s < kSlotsPerBar; ++s) {
            const double at = SlotTime(first + s);
            if (s == 0 || s == 4) {
                Tone kick;
                kick.f0 = 120;
                kick.f1 = 48;
                kick.glide = 0.09;
                kick.curve = 0.6;
                kick.env = Perc(0.002, 0.22);
                kick.gain = 0.45;
                if (due())
                    Render(track, ToSample(at), kick);
            }
            if (s == 2 || s == 6) {
                NoiseBurst rim;
                rim.f0 = 1900;
                rim.q = 1.6;
                rim.env = Perc(0.001, 0.06);
                rim.gain = 0.55;
                rim.seed = 7000 + static_cast<uint32_t>(first + s);
                if (due())
                    Render(track, ToSample(at), rim);
            }
            NoiseBurst shaker;
            shaker.band = Band::High;
            shaker.f0 = 7000;
            shaker.env = Perc(0.004, s % 2 ? 0.045 : 0.03);
            shaker.gain = s % 2 ? 0.2 : 0.11;
            shaker.seed = 9000 + static_cast<uint32_t>(first + s);
            if (due())
                Render(track, ToSample(at), shaker);
        }
    }
    // The last beat rolls into the top of the loop with a few sixteenth shakes.
    for (int k = 0; k < 3; ++k) {
        NoiseBurst roll;
        roll.band = Band::High;
        roll.f0 = 6500;
        roll.env = Perc(0.003, 0.04);
        roll.gain = 0.1 + 0.05 * k;
        roll.seed = 9900 + static_cast<uint32_t>(k);
        if (due())
            Render(track, ToSample((kBars * 4 - 1) * kBeat + k * kBeat / 4 + kBeat / 4), roll);
    }
    return index;
}

// The DC blocker run on a circle: one pass to settle the filter on the loop's own end, a second
// pass keeping the output, so the first sample continues from the last.
void BlockDcCircular(std::vector<float>& s) {
    OnePole lp = OnePole::LowPass(20);
    for (float v : s)
        lp.Low(v);
    for (float& v : s)
        v = static_cast<float>(lp.High(v));
}

}  // namespace

AudioClip MakeEffect(int index) {
    if (index < 0 || index >= kEffectCount)
        return {};
    return Bake(kEffectNames[static_cast<size_t>(index)], kRecipes[index]());
}

std::vector<AudioClip> MakeEffects() {
    std::vector<AudioClip> clips;
    clips.reserve(kEffectCount);
    for (int i = 0; i < kEffectCount; ++i)
        clips.push_back(MakeEffect(i));
    return clips;
}

AudioClip MakeWheelTick() {
    return Bake(kWheelTickName, WheelTick());
}

AudioClip MakeSponsorJingle() {
    return Bake(kSponsorJingleName, SponsorJingle());
}

namespace {

size_t MusicLoopLength() {
    return static_cast<size_t>(ToSample(kBars * 4 * kBeat));
}

}  // namespace

struct MusicLoopMaker::State {
    std::shared_ptr<std::vector<int16_t>> pcm = std::make_shared<std::vector<int16_t>>(MusicLoopLength());
    Track track;
    std::vector<float> line;
    int next = 0;    // the first sound not rendered yet
    int total = 0;   // sounds in the tune
    int finish = 0;  // passes over the whole track done once every sound is in
};

MusicLoopMaker::MusicLoopMaker() : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.track.circular = true;
    s.track.samples.assign(MusicLoopLength(), 0.0f);
    s.total = RenderMusic(s.track, s.line, 0, 0);
}

MusicLoopMaker::~MusicLoopMaker() = default;

bool MusicLoopMaker::Step(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto spent = [start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    State& s = *state_;
    // A few sounds at a time keep the clock reads rare (each is well under a millisecond); with no
    // bound, all at once.
    const int atOnce = std::isinf(budgetMs) ? s.total : 4;
    while (s.next < s.total) {
        RenderMusic(s.track, s.line, s.next, s.next + atOnce);
        s.next += atOnce;
        if (spent() >= budgetMs)
            return false;
    }
    // The passes over the whole loop, one a step where the budget is short.
    for (;;) {
        switch (s.finish) {
            case 0:
                BlockDcCircular(s.track.samples);
                break;
            case 1:
                Normalise(s.track.samples, kMusicPeak);
                ToPcm(s.track.samples, s.pcm->data());
                break;
            default:
                return true;
        }
        if (++s.finish == 2) {
            // Swapped out, not cleared: clearing keeps the buffer.
            std::vector<float>().swap(s.track.samples);
            std::vector<float>().swap(s.line);
            return true;
        }
        if (spent() >= budgetMs)
            return false;
    }
}

size_t MusicLoopMaker::ScratchBytes() const {
    return (state_->track.samples.capacity() + state_->line.capacity()) * sizeof(float);
}

bool MusicLoopMaker::Makes(const AudioClip& clip) const {
    return clip.samples == state_->pcm;
}

AudioClip MusicLoopMaker::clip() const {
    AudioClip clip;
    clip.name = std::string(kMusicName);
    clip.samples = state_->pcm;
    return clip;
}

namespace {

// The tune being made later: its buffer has its final size from the start (so the clip's length is
// right for whoever asks), and its samples are read by nobody until `done` has been seen on the main
// thread. On a worker thread where there is one; else a slice at each hand-over's asking.
struct LateMusic {
    std::unique_ptr<MusicLoopMaker> maker;
    std::thread worker;
    std::atomic<bool> done{false};
    bool sliced = false;
    bool handedOver = false;
    ~LateMusic() {
        if (worker.joinable())
            worker.join();
    }
};

LateMusic& Late() {
    static LateMusic late;
    return late;
}

}  // namespace

AudioClip MakeMusicLoop() {
    LateMusic& late = Late();
    if (late.maker)
        return late.maker->clip();
    MusicLoopMaker now;
    now.Step(std::numeric_limits<double>::infinity());
    return now.clip();
}

bool StartMusicLoopWorker() {
    LateMusic& late = Late();
    if (late.maker)
        return true;
    late.maker = std::make_unique<MusicLoopMaker>();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    late.sliced = true;  // a page built without threads makes it between its frames
#else
    try {
        late.worker = std::thread([maker = late.maker.get(), &done = late.done] {
            maker->Step(std::numeric_limits<double>::infinity());
            done.store(true, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        late.sliced = true;  // no thread to be had: between the frames, as a page does
    }
#endif
    return true;
}

bool MusicLoopPending(const AudioClip& clip) {
    const LateMusic& late = Late();
    return late.maker && !late.handedOver && late.maker->Makes(clip);
}

bool HandOverMusicLoop(bool wait) {
    LateMusic& late = Late();
    if (!late.maker || late.handedOver)
        return false;
    if (late.sliced && !late.done.load(std::memory_order_relaxed) &&
        late.maker->Step(wait ? std::numeric_limits<double>::infinity() : kMusicSliceMs))
        late.done.store(true, std::memory_order_relaxed);
    if (!wait && !late.done.load(std::memory_order_acquire))
        return false;
    if (late.worker.joinable())
        late.worker.join();
    late.handedOver = true;
    return true;
}

}  // namespace engine::synth
