// Writes every synthesised sound to a folder as 16-bit mono WAV files, so the sounds can be heard
// and inspected outside the game. Also prints each clip's length and levels and the time the
// synthesis took.
//
//   render-sounds [folder]        (default: ./sounds)
//
// The music is written once as it loops in the game and once played twice in a row, so the seam
// where the end runs into the start can be listened to.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Audio.h"
#include "platform/audio/SoundSynth.h"

namespace fs = std::filesystem;

namespace {

void Put16(std::ofstream& f, uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    f.write(b, 2);
}
void Put32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const fs::path& path, const std::vector<int16_t>& pcm, int repeats = 1) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return false;
    }
    const uint32_t rate = engine::AudioClip::kSampleRate;
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2 * static_cast<size_t>(repeats));
    f.write("RIFF", 4);
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, rate);
    Put32(f, rate * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, bytes);
    for (int r = 0; r < repeats; ++r)
        for (int16_t s : pcm)
            Put16(f, static_cast<uint16_t>(s));
    return static_cast<bool>(f);
}

double Db(double v) {
    return v > 0 ? 20 * std::log10(v) : -999;
}

void Describe(const engine::AudioClip& c) {
    double peak = 0, sum = 0;
    for (size_t i = 0; i < c.SampleCount(); ++i) {
        const double v = c.Data()[i] / 32768.0;
        peak = std::max(peak, std::abs(v));
        sum += v * v;
    }
    const double rms = c.SampleCount() ? std::sqrt(sum / static_cast<double>(c.SampleCount())) : 0;
    std::printf("%-12s %7.3f s  peak %6.1f dBFS  rms %6.1f dBFS\n", c.name.c_str(), c.Duration(), Db(peak),
                Db(rms));
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path("sounds");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    std::vector<engine::AudioClip> effects = engine::synth::MakeEffects();
    const auto t1 = Clock::now();
    engine::AudioClip tick = engine::synth::MakeWheelTick();
    const auto t2 = Clock::now();
    engine::AudioClip music = engine::synth::MakeMusicLoop();
    const auto t3 = Clock::now();
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    std::printf("synthesis: effects %.1f ms, tick %.1f ms, music %.1f ms, total %.1f ms\n", ms(t1 - t0),
                ms(t2 - t1), ms(t3 - t2), ms(t3 - t0));

    bool ok = true;
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::string prefix = (i < 10 ? "0" : "") + std::to_string(i) + "-";
        Describe(effects[i]);
        ok &= WriteWav(folder / (prefix + effects[i].name + ".wav"), *effects[i].samples);
    }
    Describe(tick);
    ok &= WriteWav(folder / (tick.name + ".wav"), *tick.samples);
    Describe(music);
    ok &= WriteWav(folder / (music.name + ".wav"), *music.samples);
    ok &= WriteWav(folder / (music.name + "-twice.wav"), *music.samples, 2);
    std::printf("written to %s\n", folder.string().c_str());
    return ok ? 0 : 1;
}
