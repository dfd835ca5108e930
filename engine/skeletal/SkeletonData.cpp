/*
 * Turns the JSON text of a figure package into a SkeletonData and looks up its parts by name.
 * ParseSkeletonJson fills bones, then slots, then skins, then animations; the order matters
 * because later sections refer to earlier ones by name, and FindBone and FindSlot turn those names
 * into vector indices. Small helpers read optional members with defaults, and a rejected value
 * ends in Ctx::Fail, which throws SkeletonLoadError. A package thus loads whole or not at all, and
 * the caller gets it as shared const data.
 */
#include "engine/skeletal/SkeletonData.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace tp::skeletal {
namespace {
using nlohmann::json;

// Carries the source name into the helpers so their messages say which package failed. It holds a
// reference, so it must not outlive the string it was built from.
struct Ctx {
  const std::string& source;
  // [[noreturn]] lets ParseCurve end in a Fail call without returning a value.
  [[noreturn]] void Fail(const std::string& what) const { throw SkeletonLoadError(source + ": " + what); }
};

// Takes "#rrggbb" or "#rrggbbaa", told apart by length. "#ff8000" gives 255, 128, 0 and keeps the
// preset alpha of 255.
Color ParseColor(const Ctx& c, const json& j) {
  if (!j.is_string()) c.Fail("colour is not a string");
  std::string s = j.get<std::string>();
  unsigned r = 255, g = 255, b = 255, a = 255;
  if (s.size() == 7 && s[0] == '#') {
    if (std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3) c.Fail("bad colour '" + s + "'");
  } else if (s.size() == 9 && s[0] == '#') {
    if (std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) != 4) c.Fail("bad colour '" + s + "'");
  } else {
    c.Fail("bad colour '" + s + "'");
  }
  return Color::Rgba8(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                      static_cast<uint8_t>(a));
}

// An absent key gives def, but a present key of another type, null included, is an error rather
// than a silent default.
float Num(const Ctx& c, const json& j, const char* key, float def) {
  if (!j.contains(key)) return def;
  const json& v = j.at(key);
  if (!v.is_number()) c.Fail(std::string("'") + key + "' is not a number");
  return v.get<float>();
}

// A member or a shared empty value, so loops never iterate over temporaries.
const json& Member(const json& j, const char* key, bool array) {
  // Static, because the returned reference must stay valid after the call. The array flag picks
  // only the fallback; the type of a member that is present is not checked here.
  static const json kEmptyObject = json::object();
  static const json kEmptyArray = json::array();
  auto it = j.find(key);
  if (it != j.end()) return *it;
  return array ? kEmptyArray : kEmptyObject;
}

// No "curve" member means linear. A curve that is not a string makes get throw a json exception,
// which ParseSkeletonJson turns into a load error.
Curve ParseCurve(const Ctx& c, const json& key) {
  if (!key.contains("curve")) return Curve::Linear;
  std::string s = key.at("curve").get<std::string>();
  if (s == "linear") return Curve::Linear;
  if (s == "stepped") return Curve::Stepped;
  if (s == "smooth") return Curve::Smooth;
  c.Fail("unknown curve '" + s + "'");
}

// Works for any key type with a time field. Equal neighbouring times pass, since only a step
// backwards is refused.
template <class K>
void CheckSorted(const Ctx& c, const std::vector<K>& keys, float duration, const std::string& where) {
  for (size_t i = 0; i < keys.size(); ++i) {
    // The small tolerance forgives rounding at the end: with a duration of 2, a key at 2.00005
    // passes and one at 2.001 fails.
    if (keys[i].time < 0 || keys[i].time > duration + 1e-4f) c.Fail(where + ": key time outside the animation");
    if (i > 0 && keys[i].time < keys[i - 1].time) c.Fail(where + ": key times out of order");
  }
}

}  // namespace

// Null when the skin has nothing for the slot or no such name in it; no other skin is tried. The
// pointer refers into the map, so it lasts only as long as that entry.
const Attachment* Skin::Find(int slot, const std::string& n) const {
  auto it = attachments.find(slot);
  if (it == attachments.end()) return nullptr;
  auto a = it->second.find(n);
  return a == it->second.end() ? nullptr : &a->second;
}

// Linear search giving the first match or -1. The parser also calls it on the half-filled list,
// which is how it detects unknown parents and repeated names.
int SkeletonData::FindBone(const std::string& n) const {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == n) return static_cast<int>(i);
  return -1;
}
int SkeletonData::FindSlot(const std::string& n) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return static_cast<int>(i);
  return -1;
}
// The pointer refers into the skins vector, so adding or removing skins can invalidate it.
const Skin* SkeletonData::FindSkin(const std::string& n) const {
  for (auto& s : skins)
    if (s.name == n) return &s;
  return nullptr;
}
const Animation* SkeletonData::FindAnimation(const std::string& n) const {
  for (auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

std::shared_ptr<const SkeletonData> ParseSkeletonJson(const std::string& text, const std::string& source) {
  Ctx c{source};
  // With exceptions off, a syntax error yields a discarded value, so it is reported through Fail
  // like the other problems.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) c.Fail("not a JSON object");
  auto d = std::make_shared<SkeletonData>();
  // Calls such as at() and get() throw json exceptions for missing members or wrong types; the
  // handler below rewraps them. A SkeletonLoadError from Fail is not a json exception and passes
  // through unchanged.
  try {
    d->name = root.value("name", std::string());
    d->width = Num(c, root, "width", 0);
    d->height = Num(c, root, "height", 0);
    d->unitsPerPixel = Num(c, root, "unitsPerPixel", 0.01f);

    if (!root.contains("bones") || !root["bones"].is_array() || root["bones"].empty()) c.Fail("no bones");
    for (auto& jb : root["bones"]) {
      BoneData b;
      b.name = jb.at("name").get<std::string>();
      if (jb.contains("parent")) {
        // The bone itself is not in the list yet, so naming itself as parent fails too. A parent's
        // index is therefore lower than its child's, and one forward pass over bones meets parents
        // first.
        b.parent = d->FindBone(jb["parent"].get<std::string>());
        // Parents come first, which also rules out cycles.
        if (b.parent < 0) c.Fail("bone '" + b.name + "' names an unknown or later parent");
      }
      b.x = Num(c, jb, "x", 0);
      b.y = Num(c, jb, "y", 0);
      b.rotation = Num(c, jb, "rotation", 0);
      b.scaleX = Num(c, jb, "scaleX", 1);
      b.scaleY = Num(c, jb, "scaleY", 1);
      // Bones are referred to by name, and FindBone would never reach a second bone of the same
      // name.
      if (d->FindBone(b.name) >= 0) c.Fail("bone '" + b.name + "' repeated");
      d->bones.push_back(std::move(b));
    }
    for (auto& js : Member(root, "slots", true)) {
      SlotData s;
      s.name = js.at("name").get<std::string>();
      s.bone = d->FindBone(js.at("bone").get<std::string>());
      if (s.bone < 0) c.Fail("slot '" + s.name + "' names an unknown bone");
      s.attachment = js.value("attachment", std::string());
      if (js.contains("color")) s.color = ParseColor(c, js["color"]);
      d->slots.push_back(std::move(s));
    }
    const json& skins = Member(root, "skins", false);
    // items() would also walk an array, handing out its indices as skin names.
    if (!skins.is_object()) c.Fail("'skins' is not an object");
    // "default" always comes first so skins[0] is the base skin.
    std::vector<std::string> names;
    if (skins.contains("default")) names.push_back("default");
    // The json type keeps object keys sorted, so the other skins follow in name order, not file
    // order: "zed", "default", "blue" load as default, blue, zed.
    for (auto& [k, v] : skins.items())
      if (k != "default") names.push_back(k);
    for (auto& n : names) {
      Skin skin;
      skin.name = n;
      // Indexing a const json needs a key that exists; n was taken from this same object.
      for (auto& [slotName, atts] : skins[n].items()) {
        int slot = d->FindSlot(slotName);
        if (slot < 0) c.Fail("skin '" + n + "' names an unknown slot '" + slotName + "'");
        for (auto& [attName, ja] : atts.items()) {
          Attachment a;
          a.sprite = ja.at("sprite").get<std::string>();
          a.x = Num(c, ja, "x", 0);
          a.y = Num(c, ja, "y", 0);
          a.rotation = Num(c, ja, "rotation", 0);
          a.width = Num(c, ja, "width", 1);
          a.height = Num(c, ja, "height", 1);
          if (ja.contains("color")) a.color = ParseColor(c, ja["color"]);
          skin.attachments[slot][attName] = std::move(a);
        }
      }
      d->skins.push_back(std::move(skin));
    }
    // Without a "default" skin an empty one goes in front, so skins[0] exists even for a package
    // with no skins. A lone "red" becomes default, red.
    if (d->skins.empty() || d->skins[0].name != "default") {
      Skin def;
      def.name = "default";
      d->skins.insert(d->skins.begin(), std::move(def));
    }

    for (auto& [animName, ja] : Member(root, "animations", false).items()) {
      Animation a;
      a.name = animName;
      // The default of -1 makes a missing duration fail the same test as a zero or negative one.
      a.duration = Num(c, ja, "duration", -1);
      if (!(a.duration > 0)) c.Fail("animation '" + animName + "' has no positive duration");
      std::string where = "animation '" + animName + "'";
      for (auto& [boneName, jt] : Member(ja, "bones", false).items()) {
        BoneTimeline t;
        t.bone = d->FindBone(boneName);
        if (t.bone < 0) c.Fail(where + " names an unknown bone '" + boneName + "'");
        // Omitted values fall back to "no change": 0 for rotation and translation, which are added
        // to the setup pose, and 1 for scale below, which multiplies it.
        for (auto& k : Member(jt, "rotate", true))
          t.rotate.push_back({Num(c, k, "time", 0), Num(c, k, "value", 0), ParseCurve(c, k)});
        for (auto& k : Member(jt, "translate", true))
          t.translate.push_back({Num(c, k, "time", 0), Num(c, k, "x", 0), Num(c, k, "y", 0), ParseCurve(c, k)});
        for (auto& k : Member(jt, "scale", true))
          t.scale.push_back({Num(c, k, "time", 0), Num(c, k, "x", 1), Num(c, k, "y", 1), ParseCurve(c, k)});
        CheckSorted(c, t.rotate, a.duration, where);
        CheckSorted(c, t.translate, a.duration, where);
        CheckSorted(c, t.scale, a.duration, where);
        a.bones.push_back(std::move(t));
      }
      for (auto& [slotName, jt] : Member(ja, "slots", false).items()) {
        SlotTimeline t;
        t.slot = d->FindSlot(slotName);
        if (t.slot < 0) c.Fail(where + " names an unknown slot '" + slotName + "'");
        for (auto& k : Member(jt, "color", true))
          t.color.push_back({Num(c, k, "time", 0), ParseColor(c, k.at("color")), ParseCurve(c, k)});
        // A missing name becomes an empty string, which SlotData uses for no attachment. Names are
        // not checked against the skins here.
        for (auto& k : Member(jt, "attachment", true))
          t.attachment.push_back({Num(c, k, "time", 0), k.value("name", std::string())});
        CheckSorted(c, t.color, a.duration, where);
        CheckSorted(c, t.attachment, a.duration, where);
        a.slots.push_back(std::move(t));
      }
      for (auto& k : Member(ja, "events", true)) {
        EventData e;
        e.time = Num(c, k, "time", 0);
        e.name = k.at("name").get<std::string>();
        e.intValue = k.value("int", 0);
        e.floatValue = Num(c, k, "float", 0);
        e.stringValue = k.value("string", std::string());
        a.events.push_back(std::move(e));
      }
      // Events may be listed in any order, unlike keyframes. The stable sort keeps file order
      // among equal times: 0.5 (a), 0.2, 0.5 (b) becomes 0.2, a, b.
      std::stable_sort(a.events.begin(), a.events.end(), [](auto& x, auto& y) { return x.time < y.time; });
      // After the sort only the range test can still fail.
      CheckSorted(c, a.events, a.duration, where);
      d->animations.push_back(std::move(a));
    }
  } catch (const nlohmann::json::exception& e) {
    c.Fail(std::string("malformed package: ") + e.what());
  }
  return d;
}

}  // namespace tp::skeletal
