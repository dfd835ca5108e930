#include "game/ui/WindowDriver.h"

#include <algorithm>

#include <SDL.h>

#include "engine/app/Driver.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Canvas.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/ui/MyUiManager.h"

namespace game {

std::string DriverPath(const tp::Node& node) {
  std::string path = node.Name();
  // Stops below the topmost node, whose name is left out: a button Buy in ShopUI under Canvas
  // under the root gives "Canvas/ShopUI/Buy".
  for (const tp::Node* n = node.Parent(); n && n->Parent(); n = n->Parent()) path = n->Name() + "/" + path;
  return path;
}

nlohmann::json WindowState(const MyUIBase& ui) {
  nlohmann::json texts = nlohmann::json::array();
  // The same texts by their node paths inside the window, for a test that reads one label.
  nlohmann::json labels = nlohmann::json::object();
  for (tp::Text* t : ui.GetNode()->GetComponentsInChildren<tp::Text>()) {
    texts.push_back(t->GetText());
    std::string path = t->GetNode()->Name();
    for (const tp::Node* n = t->GetNode()->Parent(); n && n != ui.GetNode(); n = n->Parent())
      path = n->Name() + "/" + path;
    labels[path] = t->GetText();
  }
  nlohmann::json buttons = nlohmann::json::array();
  for (tp::Button* b : ui.GetNode()->GetComponentsInChildren<tp::Button>()) {
    if (!b->IsInteractable()) continue;
    // A button's label is its first text; a picture-only button goes by its node name.
    const tp::Text* label = b->GetNode()->GetComponentInChildren<tp::Text>();
    buttons.push_back(
        {{"path", DriverPath(*b->GetNode())}, {"label", label ? label->GetText() : b->GetNode()->Name()}});
  }
  return {{"name", ui.GetNode()->Name()}, {"texts", texts}, {"labels", labels}, {"buttons", buttons}};
}

namespace {

nlohmann::json Box(const tp::Rect& r) { return nlohmann::json::array({r.x, r.y, r.w, r.h}); }

// The part of a text's picture its glyphs cover, in the picture's pixels (a wrapped text's
// picture is as wide as its box). The whole picture when its pixels cannot be read.
tp::Rect InkBounds(const tp::Texture& picture) {
  const tp::Rect whole{0, 0, float(picture.Width()), float(picture.Height())};
  SDL_Surface* s = picture.Surface();
  if (!s || s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return whole;
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
      if (a < 32) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  SDL_UnlockSurface(s);
  if (x1 < 0) return {0, 0, 0, 0};
  return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
}

// What an element belongs to: its window, else the part of the scene's canvas it is in (a HUD).
std::string OwnerOf(const tp::Node& node, const tp::Node& canvas) {
  const tp::Node* below = &node;
  for (const tp::Node* n = &node; n && n != &canvas; n = n->Parent()) {
    for (const auto& c : n->Components())
      if (auto* ui = dynamic_cast<const MyUIBase*>(c.get())) return ui->TypeName();
    below = n;
  }
  return below == &node && &node == &canvas ? canvas.Name() : below->Name();
}

// Every visible text, image and button of the open scene and windows, in screen pixels (y down):
// a text with the box it is given and the box its glyphs cover.
nlohmann::json Layout() {
  nlohmann::json texts = nlohmann::json::array(), images = nlohmann::json::array(), buttons = nlohmann::json::array();
  auto& scenes = tp::SceneManager::Global();
  int order = 0;  // drawing order across all three lists: later is drawn on top
  for (tp::Canvas* canvas : tp::Canvas::TopLevel({&scenes.SceneRoot(), &scenes.PersistentRoot()})) {
    const tp::Node& root = *canvas->GetNode();
    canvas->Visit(
        [&](const tp::Node& n, const tp::Affine2& m, const tp::Rect& rect, float alpha, const tp::Rect* clip) {
          for (const auto& c : n.Components()) {
            if (c->IsDestroyed() || !c->IsEnabled()) continue;
            nlohmann::json entry;
            if (auto* t = dynamic_cast<const tp::Text*>(c.get())) {
              if (t->GetText().empty() || t->color.a * alpha <= 0) continue;
              tp::Rect drawn;
              const float px = m.VerticalScale();
              const tp::TextImage picture = t->Layout(rect, px, drawn);
              if (!picture.fill) continue;
              // Narrowed to the glyphs; the picture's rows run down, the plane's y runs up.
              const tp::Rect ink = InkBounds(*picture.fill);
              drawn = {drawn.x + ink.x / px, drawn.y + drawn.h - (ink.y + ink.h) / px, ink.w / px, ink.h / px};
              entry = {{"text", t->GetText()},
                       {"box", Box(tp::Canvas::ToScreen(m, rect))},
                       {"drawn", Box(tp::Canvas::ToScreen(m, drawn))}};
            } else if (auto* b = dynamic_cast<const tp::Button*>(c.get())) {
              entry = {{"rect", Box(tp::Canvas::ToScreen(m, rect))}, {"interactable", b->IsInteractable()}};
            } else if (auto* i = dynamic_cast<const tp::Image*>(c.get())) {
              if (i->sprite.Empty() || i->color.a * alpha <= 0) continue;
              entry = {{"rect", Box(tp::Canvas::ToScreen(m, rect))}, {"sprite", i->sprite.name}};
            } else {
              continue;
            }
            entry["window"] = OwnerOf(n, root);
            entry["path"] = DriverPath(n);
            if (clip) entry["clip"] = Box(*clip);
            entry["order"] = order++;
            auto* list = dynamic_cast<const tp::Text*>(c.get())     ? &texts
                         : dynamic_cast<const tp::Button*>(c.get()) ? &buttons
                                                                    : &images;
            list->push_back(std::move(entry));
          }
        });
  }
  return {{"texts", texts}, {"images", images}, {"buttons", buttons}};
}

}  // namespace

void RegisterWindowDriver() {
  tp::Driver::AddCommand("layout", [](tp::Driver&, const tp::Driver::Request& r) {
    if (!r.args.empty()) throw tp::DriverError("usage: layout");
    return Layout();
  });
  tp::Driver::AddStateField("windows", [] {
    nlohmann::json list = nlohmann::json::array();
    for (MyUIBase* ui : MyUiManager::OpenWindows()) list.push_back(WindowState(*ui));
    return list;
  });
  // As the game's code opens a window without arguments.
  tp::Driver::AddCommand("open", [](tp::Driver&, const tp::Driver::Request& r) {
    if (r.args.size() != 1) throw tp::DriverError("usage: open NAME");
    const std::string& name = r.args[0];
    if (!MyUiManager::IsRegistered(name) || !tp::TemplateLoader::Load("UI/" + name))
      throw tp::DriverError("no window named " + name);
    MyUIBase* ui = MyUiManager::OpenUIWindow(name, {});
    if (!ui) throw tp::DriverError("the window " + name + " did not open");
    return WindowState(*ui);
  });
  // Hides every open window of that name at once, as the manager's CloseUI does.
  tp::Driver::AddCommand("close", [](tp::Driver&, const tp::Driver::Request& r) {
    if (r.args.size() != 1) throw tp::DriverError("usage: close NAME");
    int closed = 0;
    for (MyUIBase* ui : MyUiManager::OpenWindows())
      if (ui->GetNode()->Name() == r.args[0]) {
        MyUiManager::CloseUI(ui);
        ++closed;
      }
    if (!closed) throw tp::DriverError("no open window named " + r.args[0]);
    return nlohmann::json{{"ok", true}, {"closed", closed}};
  });
}

}  // namespace game
