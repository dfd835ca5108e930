// Generator "maps": the level map's page templates resources/Prefab/Map0/Map<k>.json from
// content/maps/pages.json. Each page winds its level nodes along a sine path from bottom to top
// and scatters decorations on the free ground beside it, all from fixed hashes, so the output is
// the same on every run.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "tools/cli/Command.h"
#include "tools/cli/SourceFiles.h"
#include "tools/content/MapPages.h"

namespace tools {
namespace {
using nlohmann::json;

// Turns the page configuration into one JSON template per map page. GenerateMaps checks the level
// counts, then calls BuildPage in page order while a running total supplies the number of the
// page's first level. BuildPage gets evenly spaced spots from NodePositions, joins neighbours
// through LinePoints, fills the ground with decorations that DistanceToPath finds far enough away,
// and adds the level nodes at the end. NodePositions and DistanceToPath both sample PathPoint, so
// a change to the curve moves nodes and decorations together.
struct P {
  double x, y;
};

// Rounds to hundredths, so 2.346 is written as 2.35. Vec applies it to both coordinates; the
// geometry itself is computed unrounded.
double R2(double v) { return std::round(v * 100.0) / 100.0; }
json Vec(double x, double y) { return json::array({R2(x), R2(y)}); }

// A fixed hash in [0, 1): decorations must not move between runs or machines.
double Hash01(uint32_t a, uint32_t b) {
  // The products wrap modulo 2 to the 32nd, which is defined for uint32_t, and they bind tighter
  // than the xor between them.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The largest h is one below the divisor, so the result stays under 1. BuildPage relies on this
  // when it multiplies a roll by a list size and truncates it to an index.
  return static_cast<double>(h) / 4294967296.0;
}

// BuildPage fills this by position, so the order of the fields must match its initialiser.
struct PageLayout {
  double width, height, softMargin, top, bottom, amplitude, turns;
};

// The page's path: bottom to top, swinging left and right; the phase differs per page so
// consecutive pages do not look alike.
P PathPoint(const PageLayout& l, int page, double u) {
  // Even pages start half a turn later, which mirrors the swing, and the sine term shifts the
  // start by at most 0.35 radians. Page 1 gets about 0.35, page 2 about 3.05.
  double phase = (page % 2 ? 0.0 : 3.14159265358979) + 0.35 * std::sin(page * 1.7);
  return {l.amplitude * std::sin(2 * 3.14159265358979 * l.turns * u + phase), l.bottom + (l.top - l.bottom) * u};
}

// Returns the nodes in level order, the first at the bottom end of the path and the last at the
// top end.
std::vector<P> NodePositions(const PageLayout& l, int page, int count) {
  // Sample the curve densely and place the nodes at equal arc length.
  const int samples = 2000;
  std::vector<P> pts;
  // len[i] is the path length from the start to pts[i]. The leading 0 belongs to pts[0] and keeps
  // both vectors the same size.
  std::vector<double> len{0};
  for (int i = 0; i <= samples; ++i) {
    pts.push_back(PathPoint(l, page, static_cast<double>(i) / samples));
    if (i) len.push_back(len.back() + std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y));
  }
  std::vector<P> out;
  // j is kept between nodes because the targets only grow, so one pass over the samples serves
  // them all.
  size_t j = 0;
  for (int n = 0; n < count; ++n) {
    // The count - 1 gaps are equal: five nodes on a path of length 20 get the targets 0, 5, 10, 15
    // and 20. Multiplying the double first avoids an integer division.
    double target = len.back() * n / (count - 1);
    while (j + 1 < len.size() && len[j + 1] < target) ++j;
    // Takes the first sample at or past the target. With lengths 0, 1, 2, 3 and target 1.5, j
    // stops at 1 and pts[2] is chosen. Rounding can put the last target just above the total
    // length, and the min then keeps the index on the final sample.
    out.push_back(pts[std::min(j + (len[j] < target ? 1 : 0), pts.size() - 1)]);
  }
  return out;
}

// Returns the distance to the nearest of 401 samples, not to the curve between them, so the result
// can be slightly larger than the true distance.
double DistanceToPath(const PageLayout& l, int page, P p) {
  double best = 1e9;
  for (int i = 0; i <= 400; ++i) {
    P q = PathPoint(l, page, i / 400.0);
    best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
  }
  return best;
}

// The seven points the map draws between two nodes; the map recomputes them at run time with
// its own bulge side, these only make the page look right before that.
json LinePoints(P a, P b, int d) {
  // f is the share of the way from a to b, off the sideways distance there, largest at 1.25 near
  // the middle. The two arrays are read in step.
  static const double f[5] = {0.16, 0.32, 0.48, 0.64, 0.8};
  static const double off[5] = {0.6944445, 1.1111112, 1.25, 1.1111112, 0.6944445};
  double dx = a.x - b.x, dy = a.y - b.y, n = std::hypot(dx, dy);
  // A unit vector across the line; a and b must differ because n divides. For a = (0, 0), b = (0,
  // 4) and d = 1 it is (-1, 0), so the third bulge point lands at (-1.25, 1.92).
  double sx = dy / n, sy = -dx / n;  // (A - B) turned by -90 degrees
  json pts = json::array({Vec(a.x, a.y)});
  for (int i = 0; i < 5; ++i)
    pts.push_back(Vec(a.x + (b.x - a.x) * f[i] + sx * d * off[i], a.y + (b.y - a.y) * f[i] + sy * d * off[i]));
  pts.push_back(Vec(b.x, b.y));
  return pts;
}

// Builds three empty stars, with a filled one as the child of each. The filled ones start inactive
// and have the higher sortingOrder, 12 against 11.
json StarRow(const std::string& name, const std::string& fill, double y, bool active) {
  json stars = {{"name", name}, {"type", "node"}, {"pos", Vec(0, y)}, {"children", json::array()}};
  // The key is written just for a hidden row; a visible row leaves it out.
  if (!active) stars["active"] = false;
  const double xs[3] = {-0.17, 0, 0.17}, ys[3] = {-0.03, 0.02, -0.03}, rot[3] = {18, 0, -18};
  for (int j = 0; j < 3; ++j) {
    json star = {
        {"name", "Star" + std::to_string(j + 1)},
        {"type", "sprite"},
        {"sprite", "icons/star_empty"},
        {"pos", Vec(xs[j], ys[j])},
        {"rotation", rot[j]},
        {"scale", Vec(0.25, 0.25)},
        {"sortingOrder", 11},
        {"children",
         json::array(
             {{{"name", "Star"}, {"type", "sprite"}, {"sprite", fill}, {"active", false}, {"sortingOrder", 12}}})}};
    stars["children"].push_back(star);
  }
  return stars;
}

// index counts from 1 within the page, so names such as Level1 recur on other pages. The page's
// firstLevel property carries the offset into the whole map.
json LevelNode(int index, P p, const json& cfg) {
  return {{"name", "Level" + std::to_string(index)},
          {"type", "node"},
          {"pos", Vec(p.x, p.y)},
          {"z", 0},
          {"scale", Vec(cfg["scale"].get<double>(), cfg["scale"].get<double>())},
          {"props", {{"index", index}}},
          {"children", json::array({{{"name", "LevelText"},
                                     {"type", "text"},
                                     {"text", std::to_string(index)},
                                     {"font", "sans"},
                                     {"fontSize", cfg["fontSize"]},
                                     {"align", "center"},
                                     {"color", "#FFFFFF"},
                                     {"pos", Vec(0, 0.01)},
                                     {"sortingOrder", 13}},
                                    StarRow("Stars", "icons/star", 0.27, true),
                                    StarRow("RedStars", "icons/star_red", -0.27, false)})}};
}

// page counts from 1, hence the page - 1 in the list lookups. startCount is the number of levels
// on the pages before this one.
json BuildPage(const json& cfg, int page, int startCount) {
  const json& pg = cfg["page"];
  PageLayout l{pg["width"],      pg["height"],    pg["softMargin"], pg["pathTop"],
               pg["pathBottom"], pg["amplitude"], pg["turns"]};
  int count = cfg["levelsPerPage"][page - 1];
  const json& theme = cfg["themes"][cfg["pageThemes"][page - 1].get<std::string>()];
  double hw = l.width / 2, hh = l.height / 2;

  json root = {{"name", "Map" + std::to_string(page)},
               {"type", "node"},
               {"props",
                {{"page", page},
                 {"firstLevel", startCount + 1},
                 {"bounds", json::array({-hw, -hh, hw, hh})},
                 {"softBounds", json::array({-hw, R2(-hh + l.softMargin), hw, R2(hh - l.softMargin)})}}},
               {"children", json::array()}};

  // Background: square tiles covering the page, centred on it.
  json bg = {{"name", "Background"}, {"type", "node"}, {"children", json::array()}};
  double tile = cfg["backgroundTile"];
  // Rounding up covers a width that is no multiple of the tile. Width 20 with tile 6 gives 4
  // columns centred at -9, -3, 3 and 9, which reach from -12 to 12.
  int cols = static_cast<int>(std::ceil(l.width / tile)), rows = static_cast<int>(std::ceil(l.height / tile));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      bg["children"].push_back({{"name", "Tile" + std::to_string(r * cols + c + 1)},
                                {"type", "sprite"},
                                {"sprite", theme["background"]},
                                {"pos", Vec((c - (cols - 1) / 2.0) * tile, (r - (rows - 1) / 2.0) * tile)},
                                {"z", 10},
                                {"sortingOrder", -100}});
  root["children"].push_back(bg);

  auto nodes = NodePositions(l, page, count);

  json lines = {{"name", "Lines"}, {"type", "node"}, {"children", json::array()}};
  const json& lc = cfg["line"];
  // count nodes have count - 1 lines between them. The side alternates, starting with -1 for the
  // first line, so neighbouring lines bulge in opposite senses.
  for (int k = 0; k + 1 < count; ++k)
    lines["children"].push_back({{"name", "Line" + std::to_string(k + 1)},
                                 {"type", "node"},
                                 {"color", lc["color"]},
                                 {"z", 1},
                                 {"sortingOrder", -10},
                                 {"props",
                                  {{"line", {{"width", lc["width"]}, {"dash", lc["dash"]}, {"gap", lc["gap"]}}},
                                   {"points", LinePoints(nodes[k], nodes[k + 1], k % 2 ? 1 : -1)}}}});
  root["children"].push_back(lines);

  json trees = {{"name", "Trees"}, {"type", "node"}, {"children", json::array()}};
  json flowers = {{"name", "Flowers"}, {"type", "node"}, {"children", json::array()}};
  json fishes = {{"name", "Fishes"}, {"type", "node"}, {"children", json::array()}};
  json decor = {{"name", "Decorations"}, {"type", "node"}, {"children", json::array()}};
  const json& figures = cfg["figures"];
  // Counts the kept spots of all kinds, which makes figure names unique but leaves gaps: a figure
  // placed after one tree ends in _2.
  int serial = 0;
  // Candidate spots on a jittered grid; keep those well clear of the path and the nodes.
  for (double gy = -hh + 1.2; gy < hh - 0.8; gy += 2.3) {
    for (double gx = -hw + 1.0; gx < hw - 0.6; gx += 2.3) {
      // Numbers the grid point in tenths, shifted by 100 so that negative coordinates survive the
      // unsigned cast. The point gy = -3.5, gx = -2.5 gives 965 * 1000 + 975 = 965975. Moving the
      // grid's start or step changes these numbers and so reshuffles the decorations.
      uint32_t cell = static_cast<uint32_t>((gy + 100) * 10) * 1000u + static_cast<uint32_t>((gx + 100) * 10);
      // Shifts the spot by up to 0.6 each way. The offsets 50, 100, 200 and 300 on page give
      // separate rolls for separate questions, and they stay apart as long as there are fewer than
      // 50 pages. A rejected spot does not disturb later ones, since a roll depends on page and
      // cell alone.
      P p{gx + (Hash01(page, cell) - 0.5) * 1.2, gy + (Hash01(page + 50, cell) - 0.5) * 1.2};
      if (std::abs(p.x) > hw - 0.7 || std::abs(p.y) > hh - 0.7) continue;
      if (DistanceToPath(l, page, p) < 2.0) continue;
      if (Hash01(page + 100, cell) < 0.45) continue;  // leave some ground bare
      bool water = std::abs(p.x) > 6.8;
      const json& kinds = theme[water ? "water" : "land"];
      // With three kinds a roll of 0.7 gives 2.1 and picks index 2. The list must not be empty,
      // and a kind listed twice is twice as likely.
      std::string kind = kinds[static_cast<size_t>(Hash01(page + 200, cell) * kinds.size())];
      ++serial;
      // On land, spots lower on the page get the higher order: y = 3.7 gives -8, y = -3.7 gives
      // -2.
      json n = {{"pos", Vec(p.x, p.y)}, {"z", 5}, {"sortingOrder", water ? -30 : -5 - static_cast<int>(p.y)}};
      if (kind == "tree") {
        n["name"] = "Tree" + std::to_string(trees["children"].size() + 1);
        n["type"] = "node";
        n["props"] = {{"touchType", "Tree1"}};
        trees["children"].push_back(n);
      } else if (kind == "flower") {
        n["name"] = "Flower" + std::to_string(flowers["children"].size() + 1);
        n["type"] = "node";
        n["props"] = {{"touchType", "Flower1"}};
        flowers["children"].push_back(n);
      } else if (kind == "fish") {
        n["name"] = "Fish" + std::to_string(fishes["children"].size() + 1);
        n["type"] = "node";
        if (p.x > 0) n["scale"] = Vec(-1, 1);  // swim towards the page
        fishes["children"].push_back(n);
      } else {
        // Starts from a copy of the defaults, so a figure's own entry needs to name just the keys
        // that differ.
        json f = figures["default"];
        if (figures.contains(kind)) f.update(figures[kind]);
        std::string skeleton = f.value("skeleton", kind);
        // Varies the size from 0.85 up to just under 1.15 times the configured scale.
        double s = f.value("scale", 1.0) * (0.85 + 0.3 * Hash01(page + 300, cell));
        // Drops everything up to the first underscore. Without one, find returns npos, adding 1
        // wraps to 0, and the whole name is kept.
        n["name"] = skeleton.substr(skeleton.find('_') + 1) + "_" + std::to_string(serial);
        n["type"] = "skeleton";
        n["skeleton"] = skeleton;
        n["animation"] = f["animation"];
        n["loop"] = true;
        // The negative x scale mirrors figures in the right-hand water; the height stays positive.
        n["scale"] = Vec(water && p.x > 0 ? -s : s, s);
        if (f.contains("touchType")) n["props"] = {{"touchType", f["touchType"]}};
        decor["children"].push_back(n);
      }
    }
  }
  // push_back copies the groups, so this has to follow the loop that fills them.
  for (auto* group : {&trees, &flowers, &fishes, &decor}) root["children"].push_back(*group);

  json buttons = {{"name", "LevelButtons"}, {"type", "node"}, {"children", json::array()}};
  for (int i = 0; i < count; ++i) buttons["children"].push_back(LevelNode(i + 1, nodes[i], cfg["node"]));
  root["children"].push_back(buttons);

  return {{"name", "Map" + std::to_string(page)}, {"space", "world"}, {"root", root}};
}

void GenerateMaps(const GenerateContext& ctx) {
  auto src = ctx.contentDir / "maps" / "pages.json";
  json cfg = json::parse(ReadTextFile(src));
  auto counts = cfg["levelsPerPage"].get<std::vector<int>>();
  if (counts.size() != static_cast<size_t>(kMapPageCount))
    throw std::runtime_error("content/maps/pages.json: levelsPerPage needs " + std::to_string(kMapPageCount) +
                             " pages");
  int lineB = 0, lineA = 0;
  // Adds the first 14 pages to lineB and the last page to lineA; the next statement turns lineA
  // into the total. The check therefore leaves exactly 214 - 200 = 14 levels for page 15.
  for (int k = 0; k < kMapPageCount; ++k) (k < kMapPageCount - 1 ? lineB : lineA) += counts[k];
  lineA += lineB;
  if (lineB != kLevelsLineB || lineA != kLevelsLineA)
    throw std::runtime_error("content/maps/pages.json: pages 1-14 must hold " + std::to_string(kLevelsLineB) +
                             " levels and all 15 pages " + std::to_string(kLevelsLineA) + " (have " +
                             std::to_string(lineB) + " and " + std::to_string(lineA) + ")");
  // Holds the levels on the pages already built, so the pages must be built in order. Page 1
  // starts at level 1 and page 15 at 201.
  int start = 0;
  for (int page = 1; page <= kMapPageCount; ++page) {
    json doc = BuildPage(cfg, page, start);
    start += counts[page - 1];
    WriteFileIfChanged(ctx.outDir / "resources" / "Prefab" / "Map0" / ("Map" + std::to_string(page) + ".json"),
                       doc.dump(1) + "\n");
  }
}

GeneratorRegistrar gMaps("maps", 7, GenerateMaps);

}  // namespace
}  // namespace tools
