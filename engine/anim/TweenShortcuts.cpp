// The DO... shortcuts of Node: property tweeners bound to a node through its weak anchor.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/anim/TweenCore.h"
#include "engine/anim/TweenManager.h"
#include "engine/scene/Node.h"

namespace tp {

namespace {
using detail::TweenCore;
using detail::ValueTweener;

// The getter and setter passed in capture the node as a raw pointer, so the target anchor set here
// is what tells the tween core that the node has gone. The start value is not read yet:
// ValueTweener calls get in Startup, after the delay.
template <class V>
Tween Make(const Node* node, std::function<V()> get, std::function<void(V)> set, V to, float duration) {
  auto t = std::make_shared<ValueTweener<V>>();
  t->target = node->Anchor();
  t->get = std::move(get);
  t->set = std::move(set);
  t->endValue = to;
  // A negative duration becomes zero.
  t->duration = std::max(0.0f, duration);
  // Add stamps the birth frame and the creation speed, so a TweenSpeedScope has to be alive at
  // this point to affect the tween. It gets its own copy of the pointer, which leaves t free to be
  // moved into the handle.
  TweenManager::Global().Add(t);
  return Tween(std::move(t));
}

// Plain repeated multiplication, so the cost grows with n; n = 0 returns the default Quat.
Quat Pow(Quat q, int n) {
  Quat r;
  for (int i = 0; i < n; ++i) r = r * q;
  return r;
}

// Shortest-way rotation between two orientations.
class QuatTweener : public TweenCore {
 public:
  std::function<Quat()> get;
  std::function<void(Quat)> set;
  // step is the turn from start to end in the start's own frame: startValue * step gives endValue.
  Quat endValue, startValue, step;
  Vec3 endEuler;
  bool fromEuler = false;

  void Startup() override {
    startValue = get();
    Quat end = fromEuler ? Quat::Euler(endEuler) : endValue;
    // Multiplying on the right makes a relative end value a turn about the node's own axes at the
    // start.
    if (relative) end = startValue * end;
    endValue = end;
    // The conjugate stands in for the inverse, which holds only for unit quaternions.
    step = (Conjugate(startValue) * endValue).Normalized();
  }
  void Apply(float eased, int pass) override {
    Quat from = startValue;
    // Pass p starts at startValue * step^p. With a step of 90 degrees, pass 2 runs from 180 to 270
    // degrees past the start. It is worked out from the start value each time, so the result
    // depends only on eased and pass, not on earlier frames.
    if (loopType == LoopType::Incremental && pass > 0) from = (startValue * Pow(step, pass)).Normalized();
    set(Quat::Slerp(from, (from * step).Normalized(), eased));
  }
  void ReleaseCallbacks() override {
    TweenCore::ReleaseCallbacks();
    get = nullptr;
    set = nullptr;
  }
};

// Adds a rotation of `by` degrees about the local or the world axes.
class AxisAddTweener : public TweenCore {
 public:
  std::function<Quat()> get;
  std::function<void(Quat)> set;
  Vec3 by;
  bool localAxes = true;
  Quat startValue;

  void Startup() override { startValue = get(); }
  void Apply(float eased, int pass) override {
    float k = eased + (loopType == LoopType::Incremental ? static_cast<float>(pass) : 0.0f);
    // The angles are scaled before the conversion, so turns beyond 360 degrees are really
    // travelled: 90 degrees about one axis at eased 0.5 in incremental pass 2 gives 90 * 2.5 =
    // 225. The product order below picks the axes: add on the right turns about local axes, on the
    // left about world axes.
    Quat add = Quat::Euler(by * k);
    set(localAxes ? (startValue * add).Normalized() : (add * startValue).Normalized());
  }
  void ReleaseCallbacks() override {
    TweenCore::ReleaseCallbacks();
    get = nullptr;
    set = nullptr;
  }
};

// Waypoints through a Catmull-Rom curve (or straight lines), travelled at even speed.
class PathTweener : public TweenCore {
 public:
  std::function<Vec3()> get;
  std::function<void(Vec3)> set;
  // As given by the caller, without the start point, which Startup puts in front.
  std::vector<Vec3> waypoints;
  PathType type = PathType::CatmullRom;
  PathMode mode = PathMode::Full3D;
  int resolution = 10;
  std::vector<Vec3> samples;
  std::vector<float> lengths;  // cumulative length at each sample

  void Startup() override {
    Vec3 start = get();
    std::vector<Vec3> pts{start};
    for (size_t i = 0; i < waypoints.size(); ++i) {
      // A first waypoint that repeats the start would add a zero-length segment and distort the
      // curve's tangents there.
      if (i == 0 && Vec3::Distance(waypoints[0], start) < 1e-5f) continue;
      pts.push_back(waypoints[i]);
    }
    if (mode == PathMode::TopDown2D)
      for (auto& p : pts) p.z = start.z;
    // Startup can run again when a sequence recaptures start values, so the table is rebuilt from
    // nothing.
    samples.clear();
    samples.push_back(pts[0]);
    // A straight segment needs only its end point; a curve is cut into at least one piece.
    int res = type == PathType::CatmullRom ? std::max(1, resolution) : 1;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
      // The curve needs a neighbour on both sides of a segment. At the ends one is made up by
      // mirroring: points 0 and 1 give a p0 of -1.
      Vec3 p0 = i == 0 ? pts[0] * 2.0f - pts[1] : pts[i - 1];
      Vec3 p1 = pts[i], p2 = pts[i + 1];
      Vec3 p3 = i + 2 < pts.size() ? pts[i + 2] : p2 * 2.0f - p1;
      // Starts at 1 because u = 0 is the previous segment's last sample. Three segments at
      // resolution 10 give 31 samples.
      for (int s = 1; s <= res; ++s) {
        float u = static_cast<float>(s) / static_cast<float>(res);
        samples.push_back(type == PathType::CatmullRom ? CatmullRom(p0, p1, p2, p3, u) : Vec3::Lerp(p1, p2, u));
      }
    }
    lengths.assign(samples.size(), 0.0f);
    for (size_t i = 1; i < samples.size(); ++i)
      lengths[i] = lengths[i - 1] + Vec3::Distance(samples[i - 1], samples[i]);
  }
  // Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the tangents.
  static Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
  }
  // t is a fraction of the total length, not of the waypoint count, which keeps the speed even
  // however the waypoints are spaced.
  Vec3 At(float t) const {
    if (samples.size() < 2) return samples.empty() ? Vec3{} : samples[0];
    float total = lengths.back();
    if (total <= 1e-9f) return samples.back();
    float d = t * total;
    if (d <= 0) {
      // Overshooting curves extrapolate along the first segment.
      Vec3 dir = (samples[1] - samples[0]) / std::max(lengths[1], 1e-9f);
      return samples[0] + dir * d;
    }
    // At t = 1 this is exactly the last sample. With a total of 10, t = 1.1 lands 1 unit past it
    // along the last segment.
    if (d >= total) {
      size_t n = samples.size();
      Vec3 dir = (samples[n - 1] - samples[n - 2]) / std::max(lengths[n - 1] - lengths[n - 2], 1e-9f);
      return samples[n - 1] + dir * (d - total);
    }
    // Here 0 < d < total, so hi is at least 1 and within the table. For lengths 0, 2, 5, 10 and t
    // = 0.4, d is 4, hi is 2, lo is 1 and f is (4 - 2) / 3.
    size_t hi = static_cast<size_t>(std::upper_bound(lengths.begin(), lengths.end(), d) - lengths.begin());
    size_t lo = hi - 1;
    float seg = lengths[hi] - lengths[lo];
    float f = seg > 1e-9f ? (d - lengths[lo]) / seg : 0.0f;
    return Vec3::Lerp(samples[lo], samples[hi], f);
  }
  void Apply(float eased, int pass) override {
    Vec3 offset;
    // Each pass is shifted by the path's start-to-end vector, so a closed path repeats in place.
    if (loopType == LoopType::Incremental && !samples.empty())
      offset = (samples.back() - samples.front()) * static_cast<float>(pass);
    set(At(eased) + offset);
  }
  void ReleaseCallbacks() override {
    TweenCore::ReleaseCallbacks();
    get = nullptr;
    set = nullptr;
  }
};

// Make's counterpart for tweeners whose own fields the caller has already filled.
template <class T>
Tween Register(const Node* node, std::shared_ptr<T> t, float duration) {
  t->target = node->Anchor();
  t->duration = std::max(0.0f, duration);
  TweenManager::Global().Add(t);
  return Tween(std::move(t));
}

Tween Rotate(Node* n, Vec3 eulers, float duration, RotateMode mode, bool local) {
  // Both branches are wrapped in std::function because two lambdas have no common type for the
  // conditional.
  std::function<Quat()> get = local ? std::function<Quat()>([n] { return n->LocalRotation(); })
                                    : std::function<Quat()>([n] { return n->Rotation(); });
  std::function<void(Quat)> set = local ? std::function<void(Quat)>([n](Quat q) { n->SetLocalRotation(q); })
                                        : std::function<void(Quat)>([n](Quat q) { n->SetRotation(q); });
  switch (mode) {
    case RotateMode::Fast: {
      auto t = std::make_shared<QuatTweener>();
      t->get = std::move(get);
      t->set = std::move(set);
      t->fromEuler = true;
      t->endEuler = eulers;
      return Register(n, t, duration);
    }
    // Interpolates the three angles as a plain vector, so going from 0 to 720 makes two full
    // turns, where Fast would see no difference between the two orientations.
    case RotateMode::FastBeyond360:
      return Make<Vec3>(
          n, [get] { return get().EulerAngles(); }, [set](Vec3 e) { set(Quat::Euler(e)); }, eulers, duration);
    case RotateMode::LocalAxisAdd:
    case RotateMode::WorldAxisAdd: {
      auto t = std::make_shared<AxisAddTweener>();
      t->get = std::move(get);
      t->set = std::move(set);
      t->by = eulers;
      t->localAxes = mode == RotateMode::LocalAxisAdd;
      return Register(n, t, duration);
    }
  }
  // Reached only with a value outside the enum; the empty handle ignores later calls.
  return {};
}

Tween MakePath(Node* n, std::vector<Vec3> waypoints, float duration, PathType type, PathMode mode, int resolution,
               bool local) {
  // Where asserts are compiled out, an empty list gives a one-sample path that holds the start
  // position.
  assert(!waypoints.empty() && "DOPath: needs at least one waypoint");
  auto t = std::make_shared<PathTweener>();
  if (local) {
    t->get = [n] { return n->LocalPosition(); };
    t->set = [n](Vec3 p) { n->SetLocalPosition(p); };
  } else {
    t->get = [n] { return n->Position(); };
    t->set = [n](Vec3 p) { n->SetPosition(p); };
  }
  t->waypoints = std::move(waypoints);
  t->type = type;
  t->mode = mode;
  t->resolution = resolution;
  return Register(n, t, duration);
}
}  // namespace

Tween Node::DOMove(Vec3 to, float d) {
  return Make<Vec3>(
      this, [this] { return Position(); }, [this](Vec3 p) { SetPosition(p); }, to, d);
}
Tween Node::DOMoveX(float to, float d) {
  // The setter reads the position afresh and replaces one axis, so tweens on different axes of the
  // same node can run together.
  return Make<float>(
      this, [this] { return Position().x; },
      [this](float v) {
        Vec3 p = Position();
        p.x = v;
        SetPosition(p);
      },
      to, d);
}
Tween Node::DOMoveY(float to, float d) {
  return Make<float>(
      this, [this] { return Position().y; },
      [this](float v) {
        Vec3 p = Position();
        p.y = v;
        SetPosition(p);
      },
      to, d);
}
Tween Node::DOMoveZ(float to, float d) {
  return Make<float>(
      this, [this] { return Position().z; },
      [this](float v) {
        Vec3 p = Position();
        p.z = v;
        SetPosition(p);
      },
      to, d);
}
Tween Node::DOLocalMove(Vec3 to, float d) {
  return Make<Vec3>(
      this, [this] { return localPosition_; }, [this](Vec3 p) { localPosition_ = p; }, to, d);
}
Tween Node::DOLocalMoveX(float to, float d) {
  return Make<float>(
      this, [this] { return localPosition_.x; }, [this](float v) { localPosition_.x = v; }, to, d);
}
Tween Node::DOLocalMoveY(float to, float d) {
  return Make<float>(
      this, [this] { return localPosition_.y; }, [this](float v) { localPosition_.y = v; }, to, d);
}
Tween Node::DOScale(Vec3 to, float d) {
  return Make<Vec3>(
      this, [this] { return localScale_; }, [this](Vec3 s) { localScale_ = s; }, to, d);
}
// Each axis travels from its own start value to the shared end, so a non-uniform scale evens out
// on the way.
Tween Node::DOScale(float to, float d) { return DOScale(Vec3{to, to, to}, d); }
Tween Node::DOScaleX(float to, float d) {
  return Make<float>(
      this, [this] { return localScale_.x; }, [this](float v) { localScale_.x = v; }, to, d);
}
Tween Node::DOScaleY(float to, float d) {
  return Make<float>(
      this, [this] { return localScale_.y; }, [this](float v) { localScale_.y = v; }, to, d);
}
Tween Node::DORotate(Vec3 e, float d, RotateMode m) { return Rotate(this, e, d, m, false); }
Tween Node::DORotate(Vec3 e, float d) { return Rotate(this, e, d, RotateMode::Fast, false); }
Tween Node::DOLocalRotate(Vec3 e, float d, RotateMode m) { return Rotate(this, e, d, m, true); }
Tween Node::DOLocalRotate(Vec3 e, float d) { return Rotate(this, e, d, RotateMode::Fast, true); }
// fromEuler stays false, so Startup uses endValue as given.
Tween Node::DORotateQuaternion(Quat to, float d) {
  auto t = std::make_shared<QuatTweener>();
  t->get = [this] { return Rotation(); };
  t->set = [this](Quat q) { SetRotation(q); };
  t->endValue = to;
  return Register(this, t, d);
}
Tween Node::DOLocalRotateQuaternion(Quat to, float d) {
  auto t = std::make_shared<QuatTweener>();
  t->get = [this] { return localRotation_; };
  t->set = [this](Quat q) { localRotation_ = q; };
  t->endValue = to;
  return Register(this, t, d);
}
Tween Node::DOPath(std::vector<Vec3> w, float d, PathType type, PathMode mode, int resolution) {
  return MakePath(this, std::move(w), d, type, mode, resolution, false);
}
Tween Node::DOLocalPath(std::vector<Vec3> w, float d, PathType type, PathMode mode, int resolution) {
  return MakePath(this, std::move(w), d, type, mode, resolution, true);
}

}  // namespace tp
