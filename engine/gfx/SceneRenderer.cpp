/*
 * Renders one frame and answers which object lies under a screen point. For drawing, the world
 * nodes are flattened into a sorted list, drawn through the main camera, and followed by the
 * top-level canvases, all inside the letterboxed viewport when the output has bars. The hit tests
 * walk the same trees and rank what they find by the keys used for drawing, so a press goes to
 * what appears on top. Nothing is cached between calls: each one reads the node trees afresh.
 */
#include "engine/gfx/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/gfx/Camera.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Graphic.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/TapArea.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace tp {
namespace {
// Exactly one of r and g is set, and the drawing code branches on r. The index is a running count
// across all roots, so it is unique and settles every remaining tie in tree order.
struct Entry {
  Renderable* r;
  Graphic* g;
  int order;
  float z;
  int index;
};

// Walks active nodes outside canvases in tree order.
template <class Fn>
void WalkWorld(Node& n, Fn&& fn) {
  // Returning here prunes the whole subtree. An enabled canvas draws its own descendants, while
  // those under a disabled one are still walked as world nodes.
  if (!n.ActiveSelf() || n.IsDestroyed()) return;
  if (auto* c = n.GetComponent<Canvas>(); c && c->IsEnabled()) return;
  fn(n);
  for (const auto& ch : n.Children()) WalkWorld(*ch, fn);
}

bool DrawsBefore(const Entry& a, const Entry& b) {
  if (a.order != b.order) return a.order < b.order;
  if (a.z != b.z) return a.z > b.z;  // further away first
  return a.index < b.index;
}

std::vector<Entry> Collect(const std::vector<Node*>& roots) {
  std::vector<Entry> out;
  int index = 0;
  for (Node* root : roots) {
    if (!root) continue;
    WalkWorld(*root, [&](Node& n) {
      for (const auto& c : n.Components()) {
        if (!c->IsEnabled() || c->IsDestroyed()) continue;
        if (auto* r = dynamic_cast<Renderable*>(c.get()))
          out.push_back({r, nullptr, r->sortingOrder, n.Position().z, index++});
        else if (auto* g = dynamic_cast<Graphic*>(c.get()))
          out.push_back({nullptr, g, g->sortingOrder, n.Position().z, index++});
      }
    });
  }
  std::stable_sort(out.begin(), out.end(), DrawsBefore);
  return out;
}

void DrawWorldGraphic(Graphic& g, const WorldDrawContext& ctx) {
  const Node& n = *g.GetNode();
  // Without a RectTransform the graphic fills a unit square centred on its node. With one, pivot
  // (0.5, 0.5) and size (2, 1) give a rectangle from (-1, -0.5) to (1, 0.5).
  Rect rect{-0.5f, -0.5f, 1, 1};
  if (auto* rt = n.GetComponent<RectTransform>())
    rect = {-rt->pivot.x * rt->sizeDelta.x, -rt->pivot.y * rt->sizeDelta.y, rt->sizeDelta.x, rt->sizeDelta.y};
  Affine2 m = ctx.NodeToScreen(n);
  g.DrawUI({ctx.renderer, m, rect, 1, m.VerticalScale()});
}

// Highest sorting order among the enabled drawers of an active subtree. The caller passes found as
// false; it separates "no drawer" from a real order of 0, so orders -3 and -1 yield -1.
int TopSortingOrder(const Node& n, bool& found) {
  int best = 0;
  for (const auto& c : n.Components()) {
    if (!c->IsEnabled()) continue;
    int order = 0;
    if (auto* r = dynamic_cast<Renderable*>(c.get())) order = r->sortingOrder;
    else if (auto* g = dynamic_cast<Graphic*>(c.get())) order = g->sortingOrder;
    else continue;
    best = found ? std::max(best, order) : order;
    found = true;
  }
  for (const auto& ch : n.Children())
    if (ch->ActiveSelf()) {
      // A fresh flag for each child keeps the 0 returned by a subtree without drawers out of the
      // maximum.
      bool f = false;
      int o = TopSortingOrder(*ch, f);
      if (f) {
        best = found ? std::max(best, o) : o;
        found = true;
      }
    }
  return best;
}

// The point under the screen position in a node's plane, false when the node is seen edge-on.
bool LocalPoint(const Node& n, const Affine2& worldToScreen, Vec2 screen, Vec2& local) {
  bool ok = false;
  Affine2 inv = (worldToScreen * WorldDrawContext::NodeToWorld(n)).Inverse(&ok);
  if (ok) local = inv.Apply(screen);
  return ok;
}

// A tap area with a positive size is tested in its own node's plane; otherwise the visible sprite
// found at or below the node serves as the target, tested in the sprite node's plane.
bool Hits(const TapArea& t, const Affine2& w2s, Vec2 screen) {
  const Node& n = *t.GetNode();
  Vec2 p;
  if (t.area.w > 0 && t.area.h > 0) return LocalPoint(n, w2s, screen, p) && t.area.Contains(p);
  const SpriteRenderer* s = n.GetComponentInChildren<SpriteRenderer>();
  if (!s) return false;
  const Sprite& sp = s->VisibleSprite();
  if (sp.Empty() || !LocalPoint(*s->GetNode(), w2s, screen, p)) return false;
  Vec2 size = sp.WorldSize();
  // With pivot x 0.25 and width 4 the sprite spans -1 to 3, and its mirrored twin spans -3 to 1.
  Rect r{-sp.pivot.x * size.x, -sp.pivot.y * size.y, size.x, size.y};
  // Mirrored drawing (a card's back) covers the mirrored rectangle.
  Rect mirrored{-r.x - r.w, r.y, r.w, r.h};
  return r.Contains(p) || (!SpriteRenderer::FacesFront(s->GetNode()->Rotation()) && mirrored.Contains(p));
}
}  // namespace

std::vector<Component*> SceneRenderer::WorldDrawOrder(const std::vector<Node*>& roots) {
  std::vector<Component*> out;
  for (auto& e : Collect(roots)) out.push_back(e.r ? static_cast<Component*>(e.r) : static_cast<Component*>(e.g));
  return out;
}

std::optional<Vec2> SceneRenderer::ScreenPointOf(const Node& node) {
  if (auto* canvas = node.GetComponentInParent<Canvas>()) {
    // The outermost canvas lays the subtree out.
    for (Node* p = canvas->GetNode()->Parent(); p; p = p->Parent())
      if (auto* outer = p->GetComponent<Canvas>()) canvas = outer;
    Rect r;
    if (canvas->ScreenRect(node, r)) return r.Center();
    return std::nullopt;
  }
  Camera* cam = Camera::Main();
  if (!cam) return std::nullopt;
  return cam->WorldToScreen(node.Position());
}

namespace {
// The backdrop scaled to cover the whole output, centred, behind the letterboxed picture.
void DrawBackdrop(Renderer& renderer, const Sprite& backdrop, Color tint, Vec2 output) {
  if (backdrop.Empty() || backdrop.rect.w <= 0 || backdrop.rect.h <= 0) return;
  // The larger ratio leaves no gap: a 200 by 100 backdrop on a 400 by 400 output scales by 4 to
  // 800 by 400, starting at x = -200.
  const float s = std::max(output.x / backdrop.rect.w, output.y / backdrop.rect.h);
  const float w = backdrop.rect.w * s, h = backdrop.rect.h * s;
  const float x = (output.x - w) / 2, y = (output.y - h) / 2;
  const Vec2 corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  renderer.DrawQuad(backdrop.texture.get(), backdrop.rect, corners, tint);
}

// `bars`: the viewport's clip is on; a canvas over the bars is drawn outside it.
void DrawScene(Renderer& renderer, const std::vector<Node*>& roots, Camera* cam, const Rect* bars) {
  if (cam) {
    WorldDrawContext ctx{renderer, cam->WorldToScreenMap()};
    for (auto& e : Collect(roots)) {
      if (e.r) e.r->Draw(ctx);
      else DrawWorldGraphic(*e.g, ctx);
    }
  }
  for (Canvas* c : Canvas::TopLevel(roots)) {
    const bool unclip = bars && c->overBars;
    // Pushing a wider clip would not help, since a pushed clip is intersected with the current
    // one. Pushing the bars' clip back afterwards keeps the stack balanced for the final pop in
    // Render.
    if (unclip) renderer.PopClip();
    c->Draw(renderer);
    if (unclip) renderer.PushClip(*bars);
  }
}
}  // namespace

void SceneRenderer::Render(Renderer& renderer, const std::vector<Node*>& roots) {
  Camera* cam = Camera::Main();
  // The backdrop is placed in output pixels, so the origin stays at zero until it has been drawn.
  renderer.SetOrigin({0, 0});
  renderer.Clear(cam ? cam->backgroundColor : Color::Black());
  const Vec2 output = renderer.OutputSize();
  const Rect view = Screen::ViewportOf(output);
  const bool letterboxed = view.w < output.x || view.h < output.y;
  // Clips are relative to the origin, hence the zero corner; the origin must therefore move to the
  // viewport before this is pushed.
  const Rect clip{0, 0, view.w, view.h};
  if (letterboxed) {
    if (cam) DrawBackdrop(renderer, cam->backdrop, cam->backdropTint, output);
    // Nothing of the game spills into the bars: a card dealt from off-screen stays unseen there.
    renderer.SetOrigin({view.x, view.y});
    renderer.PushClip(clip);
  }
  DrawScene(renderer, roots, cam, letterboxed ? &clip : nullptr);
  if (letterboxed) {
    renderer.PopClip();
    renderer.SetOrigin({0, 0});
  }
}

void SceneRenderer::Render(Renderer& renderer) { Render(renderer, SceneManager::Global().Roots()); }

PointerHit SceneRenderer::RaycastUI(const std::vector<Node*>& roots, Vec2 screen) {
  auto canvases = Canvas::TopLevel(roots);
  // Canvases come in drawing order, so walking backwards meets the topmost first, and the first
  // hit ends the search.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    PointerHit h = (*it)->Raycast(screen);
    if (h) return h;
  }
  return {};
}

TapArea* SceneRenderer::TapAreaAt(const std::vector<Node*>& roots, Vec2 screen) {
  Camera* cam = Camera::Main();
  if (!cam) return nullptr;
  Affine2 w2s = cam->WorldToScreenMap();
  TapArea* best = nullptr;
  std::tuple<int, float, int> bestKey{};
  int index = 0;
  for (Node* root : roots) {
    if (!root) continue;
    WalkWorld(*root, [&](Node& n) {
      ++index;
      auto* t = n.GetComponent<TapArea>();
      if (!t || !t->IsEnabled() || !Hits(*t, w2s, screen)) return;
      bool found = false;
      int order = TopSortingOrder(n, found);
      // Tuples compare from left to right and the greatest wins. Depth is negated so that nearer
      // beats further: at equal order, z 1 gives -1, which beats -4 from z 4. After that the later
      // node in the tree wins.
      std::tuple<int, float, int> key{order, -n.Position().z, index};
      if (!best || key > bestKey) {
        best = t;
        bestKey = key;
      }
    });
  }
  return best;
}

PointerHit SceneRenderer::RaycastWorld(const std::vector<Node*>& roots, Vec2 screen) {
  PointerHit hit;
  TapArea* t = TapAreaAt(roots, screen);
  if (!t) return hit;
  ComponentRef<TapArea> ref(t);
  // The target is looked up when asked for, not stored as a bare pointer, so a tap area destroyed
  // after the hit test yields null.
  hit.target = [ref]() -> IPointerTarget* { return ref.Alive() ? ref.Get() : nullptr; };
  return hit;
}

void SceneRenderer::InstallRaycasters() {
  // The roots are fetched on every call, so the hit tests follow scene changes without being
  // installed again.
  Input::SetUIRaycaster([](Vec2 p) { return RaycastUI(SceneManager::Global().Roots(), p); });
  Input::SetWorldRaycaster([](Vec2 p) { return RaycastWorld(SceneManager::Global().Roots(), p); });
}

}  // namespace tp
