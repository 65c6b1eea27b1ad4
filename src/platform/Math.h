/*
 * Provides 2D and 3D vectors, a colour and a few scalar helpers as plain values, defined inline so
 * that no source file is needed. Binary operators return new values, and the compound ones change
 * the left side. A Vec2 turns into a Vec3 without a cast, while the way back must be asked for
 * with xy().
 */
#pragma once
// Small value types shared by the whole engine layer. Equality follows the rule the game relies on:
// two vectors are equal when their squared distance is below 1e-10.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Needs a nonzero divisor: nothing tests it, and IEEE floats give infinity or NaN instead of
    // stopping.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Enough for comparing distances without a square root; compare it with the squared limit.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Means closer than about 0.00001: a gap of 0.000005 squares to 2.5e-11 and is equal, 0.00002
    // squares to 4e-10 and is not. Two points equal to a third may still differ from each other,
    // so do not build keys or groups on this.
    bool operator==(Vec2 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Left implicit, so a Vec2 can be passed where a Vec3 is expected. z becomes 0, so assigning a
    // Vec2 to a Vec3 loses the old depth.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Depth counts: two points with the same x and y but different z are unequal.
    bool operator==(Vec3 o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
};

// Colour with components in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    // Stores the channels as given; nothing here clamps them to the range.
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Exact per channel, unlike the vectors: the smallest rounding difference makes two colours
    // unequal.
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

constexpr float kPi = 3.14159265358979323846f;
// Multiply degrees by this: 90 becomes about 1.5708.
constexpr float kDeg2Rad = kPi / 180.0f;

// t is not limited: from 0 to 10, t = 1.5 gives 15, the same as LerpUnclamped. Pass t through
// Clamp01 first to stay between the ends.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float Clamp01(float v) {
    // NaN fails both comparisons and comes back unchanged.
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
// Expects lo <= hi. lo is tested first, so with swapped bounds a value below lo gives lo.
inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace engine
