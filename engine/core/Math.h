// Small value types of the engine: vectors, quaternions, colours, rectangles.
#pragma once
#include <cmath>
#include <cstdint>

namespace tp {

// Plain float value types with their arithmetic, passed and returned by value and holding no
// shared state. Quat builds on Vec3: AngleAxis makes single-axis turns, Euler multiplies three of
// them, and Rotate applies the result to a vector. Rotate, EulerAngles and Slerp assume unit
// quaternions and do not check, so a product that has drifted should go through Normalized first.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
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
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  Vec2 Normalized() const {
    float l = Length();
    // A vector too short to have a usable direction becomes zero instead of being divided by
    // almost nothing.
    return l > 1e-12f ? *this / l : Vec2{};
  }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Not explicit, so a Vec2 can be passed where a Vec3 is expected, with z as 0.
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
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
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-12f ? *this / l : Vec3{};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters: x cross y is +z, and swapping the arguments flips the sign.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
};

// Unit quaternion (x, y, z, w). Euler angles are in degrees, applied z, then x, then y (the
// convention the level files' eulerAngles use).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;
  static constexpr Quat Identity() { return {}; }
  // The right-hand rotation acts first: (a * b).Rotate(v) equals a.Rotate(b.Rotate(v)).
  Quat operator*(const Quat& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  // Gives the same result as q * v * conjugate(q) with two cross products instead of two
  // quaternion products; this holds only at unit length.
  Vec3 Rotate(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
  }
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    // A quaternion stores half the angle: 90 degrees about z gives z and w of about 0.707 each.
    // The axis need not have unit length.
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  static Quat Euler(float ex, float ey, float ez) {
    // Products act from right to left, so z stands last in order to be applied first.
    return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
  // Degrees in [0, 360), the inverse of Euler().
  Vec3 EulerAngles() const {
    auto wrap = [](float d) {
      d = std::fmod(d, 360.0f);
      return d < 0 ? d + 360.0f : d;
    };
    // The sine of the x angle, read straight from the rotation.
    float sinx = 2.0f * (w * x - y * z);
    float ex;
    float ey, ez;
    // Near x = ±90 the y and z turns share an axis and cannot be told apart, so the whole turn
    // goes to y: Euler(90, 30, 10) reads back as about (90, 20, 0). This branch also keeps a sine
    // rounded past 1 away from asin.
    if (std::fabs(sinx) >= 0.99999f) {
      ex = std::copysign(90.0f, sinx);
      ey = 2.0f * std::atan2(y, w) * kRad2Deg;
      ez = 0;
    } else {
      // asin covers only -90..90, so other x angles come back as an equivalent triple: Euler(100,
      // 0, 0) reads as about (80, 180, 180).
      ex = std::asin(sinx) * kRad2Deg;
      ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
      ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {wrap(ex), wrap(ey), wrap(ez)};
  }
  Quat Normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    // The fallback is the identity rotation, since w defaults to 1.
    return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
  }
  static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Shortest-way spherical interpolation.
  static Quat Slerp(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation; negating one when the dot product is negative takes the
    // shorter arc.
    if (d < 0) {
      b = {-b.x, -b.y, -b.z, -b.w};
      d = -d;
    }
    // For nearly equal rotations sin(th) approaches zero and the division below would break down,
    // so a straight blend is used and brought back to unit length.
    if (d > 0.9995f) {
      return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
          .Normalized();
    }
    float th = std::acos(d), s = std::sin(th);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1; halfway with th at 60 degrees both
    // are about 0.577.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
};

// The inverse of a unit rotation.
inline Quat Conjugate(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

// Channels are fractions where 1 is full, and nothing clamps them. The default is opaque white,
// which leaves another colour unchanged when multiplied.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner
  // All four edges count as inside, so a point on the border shared by two touching rectangles is
  // in both.
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  constexpr Vec2 Center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

// t is not limited: Lerp(10, 20, 1.5f) gives 25. Pass it through Clamp01 where overshoot is
// unwanted.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace tp
