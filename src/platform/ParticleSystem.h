#pragma once
// Simple 2D particles for the confetti of a won deal and the coin rain of the finish.
//
// Particles live in one array sized at construction (the capacity); emitting beyond it drops the new
// particles, and nothing is allocated while the system plays. They are simulated in world space:
// each one starts at the emitter's shape around the object's world position and then moves on its
// own, so a window that slides away does not drag its confetti along. The object's rotation and scale
// do not turn or stretch the shape.
//
// Play() emits the burst at once and starts the emission rate; emission ends after `duration`
// seconds (0: until Stop()); without an emission rate only the burst is emitted. IsPlaying() stays true until
// emission has ended and the last particle has died. Stop() ends emission and lets live particles finish;
// Clear() removes them. Random draws come from the system's own generator, seeded from the scene's generator
// when the component is created (or from `seed` when that is not 0), so a seeded game replays its effects.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Random.h"

namespace engine {

struct Particle {
    Vec2 position;        // world units
    Vec2 velocity;        // world units per second
    float rotation = 0;   // degrees
    float spin = 0;       // degrees per second
    float size = 1;       // world units, edge of the drawn square
    Color color;          // start colour; its alpha is the start alpha
    float alpha = 1;      // colour alpha times the fade-out: what to draw with
    float age = 0;        // seconds
    float lifetime = 1;   // seconds
    uint16_t sprite = 0;  // index into ParticleSystem::sprites
};

struct FloatRange {
    float min = 0, max = 0;
};

class ParticleSystem : public Component {
public:
    enum class Shape { Point, Box, Line };

    explicit ParticleSystem(int capacity = 256);

    // --- authored settings ---
    int burstCount = 0;              // particles emitted by Play()
    float emissionRate = 0;          // particles per second while emitting
    float amount = 1;                // share of the burst and the rate actually emitted (0..1)
    float duration = 0;              // seconds of emission after Play(); 0 emits until Stop()
    FloatRange lifetime{1, 1};       // seconds
    FloatRange startSpeed{0, 0};     // world units per second
    FloatRange startAngle{90, 90};   // direction of the start velocity, degrees (90 = up)
    FloatRange startSize{1, 1};      // world units
    FloatRange startRotation{0, 0};  // degrees
    FloatRange spin{0, 0};           // degrees per second
    Vec2 gravity{0, 0};              // world units per second squared (negative y pulls down)
    float drag = 0;                  // share of the velocity lost per second
    float fadeOut = 0.25f;           // last share of its lifetime over which a particle fades out
    Shape shape = Shape::Point;
    Vec2 shapeSize{0, 0};                            // box: width and height; line: length along x (y unused)
    Vec2 shapeOffset{0, 0};                          // centre of the shape relative to the object's position
    std::vector<Color> startColors{Color::White()};  // each particle picks one
    std::vector<std::string> sprites;                // each particle picks one; empty: the back end's default
    bool playOnEnable = false;
    bool useUnscaledTime = false;
    uint64_t seed = 0;

    void Play();
    void Stop();
    void Clear();
    bool IsPlaying() const { return emitting_ || count_ > 0; }
    bool IsEmitting() const { return emitting_; }

    // Live particles, in no particular order.
    std::span<const Particle> Particles() const { return {particles_.data(), static_cast<size_t>(count_)}; }
    int ParticleCount() const { return count_; }
    int Capacity() const { return static_cast<int>(particles_.size()); }
    // nullptr when the system has no sprites.
    const std::string* SpriteOf(const Particle& p) const {
        return p.sprite < sprites.size() ? &sprites[p.sprite] : nullptr;
    }

    // Advances the simulation; OnUpdate calls it with the frame's delta.
    void Simulate(float delta);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Emit(int n);
    float Draw(FloatRange r) { return random_.Range(r.min, r.max); }

    std::vector<Particle> particles_;  // sized once; [0, count_) are alive
    int count_ = 0;
    bool emitting_ = false;
    float elapsed_ = 0;
    float pending_ = 0;  // fractional particles owed by the emission rate
    Random random_;
};

}  // namespace engine
