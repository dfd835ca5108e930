/*
 * Walks a canvas subtree to draw it, to find what lies under the pointer, or to report each
 * element to a visitor. All three start from the same root map and centred rectangle and let
 * RectTransform::Place derive each child's map and rectangle from its parent's rectangle, so they
 * agree on where things are. Drawing and visiting go parent first and children in order; hit
 * testing goes the opposite way to meet the topmost element first. The placement queries repeat
 * the same steps along a single chain of ancestors.
 */
#include "engine/gfx/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Button.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/CanvasGroup.h"
#include "engine/gfx/Graphic.h"
#include "engine/gfx/RectTransform.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/ScrollRect.h"
#include "engine/scene/Node.h"

namespace tp {
namespace {

// Screen bounds (x, y top-left) of a rectangle of a node's plane.
Rect ScreenBounds(const Affine2& m, const Rect& r) {
  // All four corners are needed, because a map that turns or flips the plane can put any of them
  // at an extreme.
  Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
               m.Apply({r.x + r.w, r.y + r.h})};
  float x0 = p[0].x, x1 = x0, y0 = p[0].y, y1 = y0;
  for (auto& q : p) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Clips(const Node& n) {
  auto* s = n.GetComponent<ScrollRect>();
  return s && s->IsEnabled() && s->clip;
}

void DrawNode(const Node& n, const Affine2& m, const Rect& rect, float alpha, Renderer& renderer) {
  // Group opacities multiply down the tree: 0.5 inside 0.5 draws at 0.25. At zero the whole
  // subtree is skipped.
  if (auto* g = n.GetComponent<CanvasGroup>(); g && g->IsEnabled()) alpha *= g->alpha;
  if (alpha <= 0) return;
  float px = m.VerticalScale();
  for (const auto& c : n.Components()) {
    if (c->IsDestroyed() || !c->IsEnabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      g->DrawUI({renderer, m, rect, alpha, px});
    } else if (auto* r = dynamic_cast<Renderable*>(c.get())) {
      WorldDrawContext ctx{renderer, {}, &m};
      r->Draw(ctx);
    }
  }
  bool clip = Clips(n);
  // Pushed after the node's own components have drawn, so a scroll view cuts its children but not
  // its own graphics. The pop below must match it, or the clip would leak onto later siblings.
  if (clip) renderer.PushClip(ScreenBounds(m, rect));
  for (const auto& child : n.Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    Affine2 local;
    Rect childRect;
    RectTransform::Place(*child, rect, local, childRect);
    DrawNode(*child, m * local, childRect, alpha, renderer);
  }
  if (clip) renderer.PopClip();
}

// Builds the hit by climbing from the struck node to its nearest canvas. Press and drag targets
// are looked for separately, so a press may go to a child while the drag goes to an ancestor.
PointerHit HitFrom(const Node& hitNode) {
  PointerHit hit;
  // Set before any target is found, so a plain picture with no target still stops the pointer.
  hit.blocks = true;
  bool pressFound = false, dragFound = false;
  for (const Node* n = &hitNode; n && !(pressFound && dragFound); n = n->Parent()) {
    for (const auto& c : n->Components()) {
      if (c->IsDestroyed() || !c->IsEnabled()) continue;
      auto* t = dynamic_cast<IPointerTarget*>(c.get());
      if (!t) continue;
      ComponentRef<Component> ref(c.get());
      // The component may be destroyed between the hit test and the use of the hit, so the target
      // is looked up through a weak reference that yields null by then.
      auto resolve = [ref, t]() -> IPointerTarget* { return ref.Alive() ? t : nullptr; };
      if (!pressFound && t->TakesPress()) {
        pressFound = true;
        // A button that cannot be pressed still catches the press, so nothing below fires.
        auto* b = dynamic_cast<Button*>(c.get());
        if (!b || b->IsInteractable()) hit.target = resolve;
      }
      if (!dragFound && t->TakesDrag()) {
        dragFound = true;
        hit.dragTarget = resolve;
      }
    }
    // Checked after this node's components, so targets on the canvas node itself still count.
    if (n->GetComponent<Canvas>()) break;
  }
  return hit;
}

bool RaycastNode(const Node& n, const Affine2& m, const Rect& rect, Vec2 screen, PointerHit& out) {
  // A group that lets rays through takes its whole subtree out of the test, not only its own
  // graphics.
  if (auto* g = n.GetComponent<CanvasGroup>(); g && g->IsEnabled() && !g->blocksRaycasts) return false;
  bool ok = false;
  Vec2 local = m.Inverse(&ok).Apply(screen);
  // A map that cannot be inverted, such as one scaled to zero width, counts as a miss.
  bool inside = ok && rect.Contains(local);
  // A clipping node hides children outside its rectangle from the pointer; without clipping,
  // children that overhang their parent can still be hit.
  if (!Clips(n) || inside) {
    const auto& kids = n.Children();
    // Last child first, and children before the node's own graphics: the reverse of the drawing
    // order.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      const Node& child = **it;
      if (!child.ActiveSelf() || child.IsDestroyed()) continue;
      Affine2 cl;
      Rect cr;
      RectTransform::Place(child, rect, cl, cr);
      if (RaycastNode(child, m * cl, cr, screen, out)) return true;
    }
  }
  if (!inside) return false;
  for (const auto& c : n.Components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && !c->IsDestroyed() && c->IsEnabled() && g->raycastTarget) {
      out = HitFrom(n);
      return true;
    }
  }
  return false;
}

// Follows DrawNode's order and opacity rules, but carries the clip as a rectangle instead of
// pushing it to a renderer.
void VisitNode(const Node& n, const Affine2& m, const Rect& rect, float alpha, const Rect* clip,
               const Canvas::Visitor& visit) {
  if (auto* g = n.GetComponent<CanvasGroup>(); g && g->IsEnabled()) alpha *= g->alpha;
  if (alpha <= 0) return;
  // Called with the clip inherited from above; the node's own clip applies only to its children.
  visit(n, m, rect, alpha, clip);
  Rect cut;
  if (Clips(n)) {
    cut = ScreenBounds(m, rect);
    if (clip) {
      const float x0 = std::max(cut.x, clip->x), y0 = std::max(cut.y, clip->y);
      const float x1 = std::min(cut.x + cut.w, clip->x + clip->w), y1 = std::min(cut.y + cut.h, clip->y + clip->h);
      // Nested clips intersect: 0 to 100 and 80 to 150 leave x = 80, width 20. Disjoint ones get
      // size zero rather than a negative one.
      cut = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // Points at a local of this call, so a visitor must copy the rectangle if it wants it after
    // returning.
    clip = &cut;
  }
  for (const auto& child : n.Children()) {
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    Affine2 local;
    Rect childRect;
    RectTransform::Place(*child, rect, local, childRect);
    VisitNode(*child, m * local, childRect, alpha, clip, visit);
  }
}

// Stops at the first enabled canvas on each branch; a disabled one is passed through, so canvases
// below it can still be collected.
void CollectCanvases(Node& n, std::vector<Canvas*>& out) {
  if (!n.ActiveSelf() || n.IsDestroyed()) return;
  if (auto* c = n.GetComponent<Canvas>(); c && c->IsEnabled()) {
    out.push_back(c);
    return;
  }
  for (const auto& ch : n.Children()) CollectCanvases(*ch, out);
}
}  // namespace

float Canvas::ScaleFactor(Vec2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return 1;
  float lw = std::log2(screen.x / referenceResolution.x), lh = std::log2(screen.y / referenceResolution.y);
  // Mixing logarithms gives a geometric mean: a 3840x1080 screen against 1920x1080 has logs 1 and
  // 0, and a match of 0.5 gives 2^0.5, about 1.41.
  return std::exp2(Lerp(lw, lh, matchWidthOrHeight));
}
float Canvas::ScaleFactor() const { return ScaleFactor(Screen::Size()); }

Vec2 Canvas::Size() const {
  // Over the bars the canvas grows, its units keep the viewport's size.
  const float s = ScaleFactor(Screen::Size());
  const Vec2 covered = overBars ? Screen::OutputSize() : Screen::Size();
  return {covered.x / s, covered.y / s};
}

Affine2 Canvas::RootToScreen() const {
  const float s = ScaleFactor(Screen::Size());
  if (overBars) {
    const Rect view = Screen::Viewport();
    const Vec2 output = Screen::OutputSize();
    // The output's centre in viewport pixels: an output 2000 wide with a 1920 viewport starting at
    // 40 gives 1000 - 40 = 960. The negative scale turns y up into y down.
    return {s, 0, 0, -s, output.x / 2 - view.x, output.y / 2 - view.y};
  }
  const Vec2 screen = Screen::Size();
  return {s, 0, 0, -s, screen.x / 2, screen.y / 2};
}

bool Canvas::Layout(const Node& node, Affine2& toScreen, Rect& rect) const {
  std::vector<const Node*> chain;
  const Node* n = &node;
  for (; n && n != GetNode(); n = n->Parent()) chain.push_back(n);
  // The climb ran past the root without meeting this canvas; the outputs are left untouched.
  if (!n) return false;
  Vec2 size = Size();
  toScreen = RootToScreen();
  rect = {-size.x / 2, -size.y / 2, size.x, size.y};
  // The chain was gathered from the node upwards, so it is walked backwards: each placement needs
  // its parent's finished rectangle. For the canvas node itself the chain is empty and the root
  // values stand.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Affine2 local;
    Rect r;
    RectTransform::Place(**it, rect, local, r);
    toScreen = toScreen * local;
    rect = r;
  }
  return true;
}

bool Canvas::ScreenRect(const Node& node, Rect& screenRect) const {
  Affine2 m;
  Rect r;
  if (!Layout(node, m, r)) return false;
  screenRect = ScreenBounds(m, r);
  return true;
}

Vec2 Canvas::ScreenToNodePlane(Vec2 screen, const Node& node) const {
  Affine2 m;
  Rect r;
  // A node outside this canvas gives the zero point, the same value as a real hit on the plane's
  // origin.
  if (!Layout(node, m, r)) return {};
  return m.Inverse().Apply(screen);
}

Vec2 Canvas::WorldToNodePlane(Vec3 world, const Node& node) const {
  Camera* cam = Camera::Main();
  Vec2 screen = cam ? cam->WorldToScreen(world) : Screen::Size() / 2;
  return ScreenToNodePlane(screen, node);
}

Vec3 Canvas::NodePlaneToWorld(Vec2 local, const Node& node) const {
  Affine2 m;
  Rect r;
  Layout(node, m, r);
  Vec2 screen = m.Apply(local);
  Camera* cam = Camera::Main();
  return cam ? cam->ScreenToWorld(screen) : Vec3{};
}

void Canvas::Draw(Renderer& renderer) const {
  if (!GetNode() || !IsActiveAndEnabled()) return;
  Vec2 size = Size();
  DrawNode(*GetNode(), RootToScreen(), {-size.x / 2, -size.y / 2, size.x, size.y}, 1, renderer);
}

PointerHit Canvas::Raycast(Vec2 screen) const {
  PointerHit hit;
  if (!GetNode() || !IsActiveAndEnabled()) return hit;
  Vec2 size = Size();
  RaycastNode(*GetNode(), RootToScreen(), {-size.x / 2, -size.y / 2, size.x, size.y}, screen, hit);
  return hit;
}

void Canvas::Visit(const Visitor& visit) const {
  if (!GetNode() || !IsActiveAndEnabled()) return;
  Vec2 size = Size();
  VisitNode(*GetNode(), RootToScreen(), {-size.x / 2, -size.y / 2, size.x, size.y}, 1, nullptr, visit);
}

Rect Canvas::ToScreen(const Affine2& m, const Rect& r) { return ScreenBounds(m, r); }

std::vector<Canvas*> Canvas::TopLevel(const std::vector<Node*>& roots) {
  std::vector<Canvas*> out;
  for (Node* r : roots)
    if (r) CollectCanvases(*r, out);
  // Stable, so canvases with equal sorting order keep the order of the roots and of the tree.
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

}  // namespace tp
