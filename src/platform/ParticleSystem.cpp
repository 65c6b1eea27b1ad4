/*
 * Runs a pool of particles from spawn to death. Play and Simulate both feed Emit, which fills
 * slots at the end of the live block [0, count_). Simulate ages and moves that block, packs out
 * the dead, then adds what the emission rate owes, so a new particle is first moved on the
 * following call. Emit draws from random_ in a fixed sequence, so reordering the draws changes
 * what a seed replays.
 */
#include "platform/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace engine {

// A capacity of 0 or below still gets one slot.
ParticleSystem::ParticleSystem(int capacity) : particles_(static_cast<size_t>(std::max(capacity, 1))) {}

void ParticleSystem::OnCreate() {
    if (seed != 0) {
        random_.Seed(seed);
        return;
    }
    // Separate statements fix the order of the two draws; within one expression the compiler could
    // choose it, and a seeded scene would replay differently.
    const uint64_t high = scene().random().NextU32();
    const uint64_t low = scene().random().NextU32();
    random_.Seed((high << 32) | low);
}

void ParticleSystem::OnEnable() {
    if (playOnEnable)
        Play();
}

void ParticleSystem::OnDisable() {
    // An object switched off takes its effect with it; switching it on again starts clean.
    emitting_ = false;
    Clear();
}

void ParticleSystem::Play() {
    emitting_ = emissionRate > 0;  // a burst-only system is done emitting once the burst is out
    elapsed_ = 0;
    pending_ = 0;
    // A burstCount of 15 at amount 0.5 gives 7.5, which rounds to 8. Particles still alive from an
    // earlier Play stay and take up room.
    Emit(static_cast<int>(std::lround(static_cast<float>(burstCount) * std::clamp(amount, 0.0f, 1.0f))));
}

void ParticleSystem::Stop() {
    emitting_ = false;
    pending_ = 0;
}

void ParticleSystem::Clear() {
    count_ = 0;
}

void ParticleSystem::Emit(int n) {
    if (n <= 0)
        return;
    const Vec3 origin3 = transform().Position();
    const Vec2 origin = Vec2{origin3.x, origin3.y} + shapeOffset;
    const int room = Capacity() - count_;
    n = std::min(n, room);
    for (int i = 0; i < n; ++i) {
        Particle& p = particles_[count_++];
        Vec2 at = origin;
        switch (shape) {
            case Shape::Point:
                break;
            case Shape::Box:
                // Braced initialisers are evaluated left to right, so x is drawn before y on every
                // compiler.
                at +=
                    Vec2{random_.Range(-0.5f, 0.5f) * shapeSize.x, random_.Range(-0.5f, 0.5f) * shapeSize.y};
                break;
            case Shape::Line:
                at.x += random_.Range(-0.5f, 0.5f) * shapeSize.x;
                break;
        }
        const float angle = Draw(startAngle) * kDeg2Rad;
        const float speed = Draw(startSpeed);
        p.position = at;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.rotation = Draw(startRotation);
        p.spin = Draw(spin);
        p.size = Draw(startSize);
        p.color = startColors.empty() ? Color::White()
                                      : startColors[random_.Range(0, static_cast<int>(startColors.size()))];
        p.alpha = p.color.a;
        p.age = 0;
        // The floor keeps Simulate from dividing by a zero lifetime.
        p.lifetime = std::max(Draw(lifetime), 1e-3f);
        p.sprite =
            sprites.empty() ? 0 : static_cast<uint16_t>(random_.Range(0, static_cast<int>(sprites.size())));
    }
}

void ParticleSystem::Simulate(float delta) {
    // Written as a negation so that a NaN delta is rejected too.
    if (!(delta > 0))
        return;
    // Drag 2 at delta 0.1 keeps 0.8 of the velocity; the floor at 0 stops a long frame from
    // reversing the motion.
    const float keep = std::max(0.0f, 1.0f - drag * delta);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += delta;
        if (p.age >= p.lifetime) {
            p = particles_[--count_];  // order does not matter; keep the live ones packed
            // i stays put, so the particle just moved into this slot is simulated as well.
            continue;
        }
        p.velocity = (p.velocity + gravity * delta) * keep;
        p.position += p.velocity * delta;
        p.rotation += p.spin * delta;
        const float left = (p.lifetime - p.age) / p.lifetime;
        // With lifetime 2 and fadeOut 0.25, a particle aged 1.8 has 0.1 of its life left and gets
        // 0.4 of its colour's alpha.
        p.alpha = p.color.a * (fadeOut > 0 && left < fadeOut ? left / fadeOut : 1.0f);
        ++i;
    }

    if (!emitting_)
        return;
    float span = delta;
    if (duration > 0 && elapsed_ + delta >= duration) {
        // Only the part of the step inside the duration emits: duration 1, elapsed 0.95 and delta
        // 0.1 leave a span of 0.05.
        span = std::max(0.0f, duration - elapsed_);
        emitting_ = false;
    }
    elapsed_ += delta;
    if (emissionRate > 0) {
        pending_ += emissionRate * std::clamp(amount, 0.0f, 1.0f) * span;
        const int n = static_cast<int>(pending_);
        // A rate of 30 over 0.05 seconds owes 1.5: one particle now, and the half is carried to
        // the next step.
        pending_ -= static_cast<float>(n);
        Emit(n);
    }
}

void ParticleSystem::OnUpdate() {
    const FrameClock& clock = Time();
    Simulate(useUnscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
}

}  // namespace engine
