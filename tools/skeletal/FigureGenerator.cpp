// Sections: motions (how a recipe motion becomes keyframes), template expansion, the generator.
#include "tools/skeletal/FigureGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/skeletal/SkeletonData.h"

namespace tools::skeletal {
namespace {
using nlohmann::json;
using nlohmann::ordered_json;
// One full turn in radians, so the phase and cycles of a motion are counted in whole sine periods.
constexpr double kTau = 6.283185307179586;

// A member or a shared empty object, so loops never walk the items of a temporary.
const json& Obj(const json& j, const char* key) {
  // Static because a reference to it is returned. When the key exists, the reference points into
  // j, so j must outlive its use.
  static const json kEmpty = json::object();
  auto it = j.find(key);
  return it == j.end() ? kEmpty : *it;
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw std::runtime_error(where + ": " + what);
}

// Keeps the packages small and the bytes stable across platforms.
double Round(double v) { return std::round(v * 10000.0) / 10000.0; }

// A motion of one channel sampled into keys (time, values...). Values are offsets for rotation
// and translation and factors for scale; `rest` is the channel's neutral value.
std::vector<std::pair<double, std::vector<double>>> Sample(const json& m, double duration, size_t dims, double rest,
                                                           const std::string& where) {
  // A single number fills every dimension: a scale of 1.2 becomes 1.2 for both x and y. A list
  // must have exactly one number per dimension.
  auto vec = [&](const json& j) {
    std::vector<double> v(dims, 0.0);
    if (j.is_number()) {
      for (auto& x : v) x = j.get<double>();
    } else if (j.is_array() && j.size() == dims) {
      for (size_t i = 0; i < dims; ++i) v[i] = j[i].get<double>();
    } else {
      Fail(where, "a motion value must be a number or " + std::to_string(dims) + " numbers");
    }
    return v;
  };
  std::vector<std::pair<double, std::vector<double>>> keys;
  // Times and values are both rounded here, so every kind of motion writes keys with at most four
  // decimals.
  auto add = [&](double t, std::vector<double> v) {
    for (auto& x : v) x = Round(x);
    keys.emplace_back(Round(t), std::move(v));
  };
  double start = m.value("start", 0.0), end = m.value("end", duration);
  // The small tolerance lets an end equal to the duration pass despite floating-point error. An
  // empty or reversed span is refused.
  if (start < 0 || end > duration + 1e-9 || end <= start) Fail(where, "motion times outside the animation");
  std::vector<double> restV(dims, rest);
  // The kinds are tested in this order and the first one present wins; a motion holding both wave
  // and shake is a wave.
  if (m.contains("wave")) {
    // A whole number of cycles over the span, so looping animations join without a jump.
    auto amp = vec(m["wave"]);
    double cycles = m.value("cycles", 1.0), phase = m.value("phase", 0.0);
    // Eight steps per cycle and at least four in all: one cycle gives 8 steps and so 9 keys, with
    // both ends included. Fewer steps would miss the peaks of the sine.
    int steps = std::max(4, static_cast<int>(std::ceil(cycles * 8)));
    for (int i = 0; i <= steps; ++i) {
      double f = static_cast<double>(i) / steps;
      std::vector<double> v(dims);
      // The amplitude is added to the rest value, so a scale wave of 0.1 swings between 0.9 and
      // 1.1. The phase is a fraction of a cycle: 0.25 starts at the positive peak.
      for (size_t d = 0; d < dims; ++d) v[d] = rest + amp[d] * std::sin(kTau * (cycles * f + phase));
      add(start + f * (end - start), v);
    }
  } else if (m.contains("shake")) {
    // A decaying wobble that ends at rest.
    auto amp = vec(m["shake"]);
    double cycles = m.value("cycles", 3.0);
    // Six steps per cycle: the default three cycles give 18 steps and 19 keys.
    int steps = std::max(6, static_cast<int>(std::ceil(cycles * 6)));
    for (int i = 0; i <= steps; ++i) {
      double f = static_cast<double>(i) / steps;
      std::vector<double> v(dims);
      // The factor (1 - f) shrinks the swing to nothing, so the last key is exactly at rest even
      // when cycles is not a whole number. With amplitude 10, rest 0 and three cycles, the key at
      // step 1 of 18 is 10 * 17/18 * sin(60 degrees), about 8.18.
      for (size_t d = 0; d < dims; ++d) v[d] = rest + amp[d] * (1 - f) * std::sin(kTau * cycles * f);
      add(start + f * (end - start), v);
    }
  } else if (m.contains("pulse")) {
    // Unlike the amplitude of wave and shake, the peak is the value itself and is not added to
    // rest: a scale pulse of 1.2 goes 1, 1.2, 1.
    auto peak = vec(m["pulse"]);
    add(start, restV);
    add((start + end) / 2, peak);
    add(end, restV);
  } else if (m.contains("to")) {
    // Without "from" the motion leaves from rest, which is 0 for rotation and translation and 1
    // for scale and alpha.
    auto from = m.contains("from") ? vec(m["from"]) : restV;
    add(start, from);
    add(end, vec(m["to"]));
  } else if (m.contains("keys")) {
    // Keys carry their own times, counted from the start of the animation, and are not shifted by
    // "start". For a translation, [0.5, 10, 0] means x 10 and y 0 at time 0.5.
    for (auto& k : m["keys"]) {
      if (!k.is_array() || k.size() != dims + 1) Fail(where, "a key is [time, " + std::to_string(dims) + " values]");
      std::vector<double> v(dims);
      for (size_t d = 0; d < dims; ++d) v[d] = k[d + 1].get<double>();
      add(k[0].get<double>(), v);
    }
  } else {
    Fail(where, "a motion needs one of wave, shake, pulse, to, keys");
  }
  return keys;
}

// Replaces "$name" in every string of the recipe by the figure's variables.
json Substitute(const json& j, const std::map<std::string, std::string>& vars, const std::string& where) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    for (size_t p = s.find('$'); p != std::string::npos; p = s.find('$', p)) {
      // A name runs over letters, digits and underscores, so "$side_arm" looks up "side_arm" while
      // "$side-arm" looks up "side".
      size_t e = p + 1;
      while (e < s.size() && (std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '_')) ++e;
      std::string name = s.substr(p + 1, e - p - 1);
      auto it = vars.find(name);
      if (it == vars.end()) Fail(where, "no value for $" + name);
      s.replace(p, e - p, it->second);
      // Steps past the inserted text, so a "$" inside a value is not expanded again. With hue set
      // to "red", "hat_$hue.png" has p at 4 and e at 8; it becomes "hat_red.png" and the search
      // goes on from 7.
      p += it->second.size();
    }
    return s;
  }
  if (j.is_array()) {
    json out = json::array();
    for (auto& x : j) out.push_back(Substitute(x, vars, where));
    return out;
  }
  if (j.is_object()) {
    json out = json::object();
    // Only values are expanded; the keys of an object stay as written.
    for (auto& [k, v] : j.items()) out[k] = Substitute(v, vars, where);
    return out;
  }
  return j;
}

// A figure's recipe: its template, then its own fields on top (objects merged key by key; the
// "animations" and "skins" of the figure add to or replace the template's by name).
json Resolve(const json& figure, const json& templates, const std::string& where) {
  json r = json::object();
  if (figure.contains("template")) {
    std::string t = figure["template"].get<std::string>();
    if (!templates.contains(t)) Fail(where, "unknown template '" + t + "'");
    // A copy, so the figure's changes below do not reach other figures of the same template.
    r = templates[t];
  }
  for (auto& [k, v] : figure.items()) {
    if ((k == "animations" || k == "skins") && r.contains(k)) {
      // An entry of the same name is replaced whole; its inner fields are not merged with the
      // template's.
      for (auto& [name, a] : v.items()) r[k][name] = a;
    } else if (k != "template" && k != "vars") {
      // Any other field replaces the template's completely: a figure that gives its own "slots"
      // must list all of them.
      r[k] = v;
    }
  }
  // Only the figure's own vars are used, and each must be a string. Substitution comes after the
  // merge, so a "$name" works in the template's fields and in the figure's own alike.
  std::map<std::string, std::string> vars;
  for (auto& [k, v] : Obj(figure, "vars").items()) vars[k] = v.get<std::string>();
  return Substitute(r, vars, where);
}

// Turns a resolved recipe into the package layout. ordered_json keeps fields in the order they are
// set here, so moving an assignment changes the written text. Fields read with at() are required;
// a missing one throws a json exception that BuildFigures turns into an error naming the figure.
ordered_json Package(const std::string& name, const json& f, const std::string& where) {
  ordered_json p;
  p["name"] = name;
  auto size = f.value("size", json::array({1.0, 1.0}));
  p["width"] = size[0];
  p["height"] = size[1];
  p["unitsPerPixel"] = f.value("unitsPerPixel", 0.01);
  ordered_json bones = ordered_json::array();
  for (auto& b : f.at("bones")) {
    ordered_json o;
    o["name"] = b.at("name");
    // Optional fields are copied only when the recipe has them, so the package never states a
    // default for them.
    for (const char* k : {"parent", "x", "y", "rotation", "scaleX", "scaleY"})
      if (b.contains(k)) o[k] = b[k];
    bones.push_back(o);
  }
  p["bones"] = bones;
  ordered_json slots = ordered_json::array();
  ordered_json skin = ordered_json::object();
  for (auto& s : f.at("slots")) {
    std::string slot = s.at("name");
    ordered_json o;
    o["name"] = slot;
    o["bone"] = s.at("bone");
    // Each slot has one attachment, named like the slot itself. That is why the skin below is
    // indexed by the same name twice: first the slot, then the attachment. The "show" motions rely
    // on this name too.
    o["attachment"] = slot;
    if (s.contains("color")) o["color"] = s["color"];
    slots.push_back(o);
    ordered_json a;
    a["sprite"] = s.at("sprite");
    a["x"] = s.value("x", 0.0);
    a["y"] = s.value("y", 0.0);
    a["rotation"] = s.value("rotation", 0.0);
    a["width"] = s.at("w");
    a["height"] = s.at("h");
    // A recipe has two colors: "color" belongs to the slot, "tint" to the attachment in the skin.
    if (s.contains("tint")) a["color"] = s["tint"];
    skin[slot][slot] = a;
  }
  p["slots"] = slots;
  ordered_json skins;
  skins["default"] = skin;
  // A skin is the default one with some slots hidden and some sprites swapped.
  for (auto& [skinName, def] : Obj(f, "skins").items()) {
    // Each skin starts from a fresh copy of the default one. Hiding comes before swapping, so a
    // skin that swaps the sprite of a slot it has just hidden fails the check below.
    ordered_json s = skin;
    for (auto& hide : def.value("hide", json::array())) s.erase(hide.get<std::string>());
    for (auto& [slot, sprite] : Obj(def, "sprites").items()) {
      if (!s.contains(slot))
        Fail(where, "skin '" + skinName + "' swaps the sprite of an unknown or hidden slot '" + slot + "'");
      s[slot][slot]["sprite"] = sprite;
    }
    skins[skinName] = s;
  }
  p["skins"] = skins;
  ordered_json anims = ordered_json::object();
  for (auto& [animName, a] : Obj(f, "animations").items()) {
    std::string aw = where + ", animation '" + animName + "'";
    double duration = a.at("duration").get<double>();
    ordered_json out;
    out["duration"] = duration;
    ordered_json boneTl = ordered_json::object(), slotTl = ordered_json::object();
    // One motion entry may drive several channels of its bone, or both alpha and show of its slot.
    // An entry naming a bone is handled as a bone motion even if it also names a slot.
    for (auto& m : a.value("motions", json::array())) {
      if (m.contains("bone")) {
        std::string bone = m["bone"];
        for (const char* channel : {"rotate", "translate", "scale"}) {
          if (!m.contains(channel)) continue;
          bool rot = std::string(channel) == "rotate";
          bool scl = std::string(channel) == "scale";
          // Rotation has one value per key and the other channels two. Scale rests at 1 because
          // its values are factors; the others rest at 0 because they are offsets.
          auto keys = Sample(m[channel], duration, rot ? 1 : 2, scl ? 1.0 : 0.0, aw);
          ordered_json list = ordered_json::array();
          for (auto& [t, v] : keys) {
            ordered_json k;
            k["time"] = t;
            if (rot) {
              k["value"] = v[0];
            } else {
              k["x"] = v[0];
              k["y"] = v[1];
            }
            // Keys are smooth unless the motion says "smooth": false, in which case no curve is
            // written.
            if (m[channel].value("smooth", true)) k["curve"] = "smooth";
            list.push_back(k);
          }
          // Assigned, not appended: a second motion for the same bone and channel in one animation
          // replaces the first.
          boneTl[bone][channel] = list;
        }
      } else if (m.contains("slot")) {
        std::string slot = m["slot"];
        if (m.contains("alpha")) {
          auto keys = Sample(m["alpha"], duration, 1, 1.0, aw);
          ordered_json list = ordered_json::array();
          for (auto& [t, v] : keys) {
            // A wave around the rest value of 1 goes above it, so the value is clamped before it
            // becomes a byte; otherwise it would not fit two hex digits. An alpha of 0.5 gives
            // 127.5, rounds to 128 and is written as "#ffffff80".
            int alpha = static_cast<int>(std::lround(std::clamp(v[0], 0.0, 1.0) * 255));
            char hex[16];
            std::snprintf(hex, sizeof hex, "#ffffff%02x", alpha);
            list.push_back(ordered_json{{"time", t}, {"color", hex}});
          }
          slotTl[slot]["color"] = list;
        }
        if (m.contains("show")) {
          ordered_json list = ordered_json::array();
          // Each entry is [time, flag]; true names the slot's own attachment.
          for (auto& k : m["show"])
            list.push_back(ordered_json{{"time", k[0]}, {"name", k[1].get<bool>() ? slot : ""}});
          slotTl[slot]["attachment"] = list;
        }
      } else {
        Fail(aw, "a motion names a bone or a slot");
      }
    }
    // Groups without any timeline are left out of the animation.
    if (!boneTl.empty()) out["bones"] = boneTl;
    if (!slotTl.empty()) out["slots"] = slotTl;
    if (a.contains("events")) {
      ordered_json ev = ordered_json::array();
      for (auto& e : a["events"]) ev.push_back(ordered_json{{"time", e[0]}, {"name", e[1]}});
      out["events"] = ev;
    }
    anims[animName] = out;
  }
  p["animations"] = anims;
  return p;
}

}  // namespace

// Builds all packages in memory: each figure is resolved against its template, packaged, parsed
// back as a check and stored. The first problem throws, so the caller gets either every figure or
// none.
std::map<std::string, std::string> BuildFigures(const std::filesystem::path& recipeFile) {
  std::ifstream in(recipeFile);
  if (!in) throw std::runtime_error(recipeFile.string() + ": cannot read");
  // Parsing with exceptions turned off gives a discarded value on bad JSON, so the error can name
  // the file.
  json root = json::parse(in, nullptr, false);
  if (root.is_discarded()) throw std::runtime_error(recipeFile.string() + ": not valid JSON");
  // One branch is an element and the other a temporary, so the expression makes a new object; the
  // const reference keeps it alive until the function ends.
  const json& templates = root.contains("templates") ? root["templates"] : json::object();
  std::map<std::string, std::string> out;
  for (auto& fig : root.at("figures")) {
    std::string name = fig.at("name");
    std::string where = recipeFile.filename().string() + ": figure '" + name + "'";
    if (out.count(name)) Fail(where, "defined twice");
    try {
      std::string text = Package(name, Resolve(fig, templates, where), where).dump(1);
      // What we write must be what the game can read.
      tp::skeletal::ParseSkeletonJson(text, where);
      out[name] = text + "\n";
    } catch (const nlohmann::json::exception& e) {
      // Missing fields and wrong types surface as json exceptions that do not know the figure, so
      // its name is added here. Errors from Fail already carry it and pass through both handlers.
      Fail(where, e.what());
    } catch (const tp::skeletal::SkeletonLoadError& e) {
      throw std::runtime_error(e.what());
    }
  }
  return out;
}

void GenerateFigures(const GenerateContext& ctx) {
  // BuildFigures returns before the first write, so a faulty recipe changes no file.
  for (auto& [name, text] : BuildFigures(ctx.contentDir / "skeletal" / "figures.json"))
    WriteFileIfChanged(ctx.outDir / "AnimAndroid" / name, text);
}

namespace {
GeneratorRegistrar gFigures("skeletal", 25, GenerateFigures);
}

}  // namespace tools::skeletal
