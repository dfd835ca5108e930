#include "app/Web.h"

#include "engine/app/Engine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/store/PreferenceStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "engine/app/Driver.h"
#endif

namespace app {

#ifdef __EMSCRIPTEN__

namespace {

// A write reaches the browser's storage only when the page copies the file system over, which
// it does (one copy at a time, again if more writes came meanwhile) when told of a change.
EM_JS(void, SaveChanged, (), {
  if (Module.tripeaksSaveChanged) Module.tripeaksSaveChanged();
});
// What a frame cost (logic and drawing), for the page's measurements.
EM_JS(void, FrameTime, (double seconds), {
  if (Module.tripeaksFrameTime) Module.tripeaksFrameTime(seconds);
});
EM_JS(void, Started, (), {
  if (Module.tripeaksStarted) Module.tripeaksStarted();
});

class BrowserStore : public tp::PreferenceStore {
 public:
  explicit BrowserStore(std::unique_ptr<tp::PreferenceStore> inner) : inner_(std::move(inner)) {}
  int32_t GetInt(std::string_view key, int32_t defaultValue) override { return inner_->GetInt(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue) override {
    return inner_->GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int32_t value) override {
    inner_->SetInt(key, value);
    SaveChanged();
  }
  void SetString(std::string_view key, std::string_view value) override {
    inner_->SetString(key, value);
    SaveChanged();
  }
  bool HasKey(std::string_view key) override { return inner_->HasKey(key); }
  void DeleteKey(std::string_view key) override {
    inner_->DeleteKey(key);
    SaveChanged();
  }
  void DeleteAll() override {
    inner_->DeleteAll();
    SaveChanged();
  }
  std::vector<std::string> Keys() override { return inner_->Keys(); }

 private:
  std::unique_ptr<tp::PreferenceStore> inner_;
};

struct Page {
  std::unique_ptr<tp::Engine> engine;
  std::unique_ptr<tp::SdlBackend> backend;
  std::unique_ptr<tp::Driver> driver;
  double lastFrame = 0;
  bool announced = false;
  std::string answer;
};
Page* gPage = nullptr;

void BrowserFrame(void*) {
  Page& page = *gPage;
  const double now = emscripten_get_now() / 1000.0;
  double dt = now - page.lastFrame;
  // Animation frames come at the screen's rate; the game asks for fewer, which spares a phone's
  // battery. A little slack keeps a 30 Hz game on every other frame of a 60 Hz screen.
  const double step = 1.0 / page.engine->TargetFrameRate();
  if (page.lastFrame > 0 && dt < step - 0.004) return;
  page.lastFrame = now;
  if (dt > tp::Engine::kMaxFrameTime) dt = tp::Engine::kMaxFrameTime;
  page.engine->Frame(dt);
  FrameTime(emscripten_get_now() / 1000.0 - now);
  if (!page.announced) {
    // The first scene loads at the end of the first frame: from here on the driver has a game.
    page.announced = true;
    Started();
  }
}

}  // namespace

bool InBrowser() { return true; }
std::filesystem::path BrowserDataFolder() { return "/data"; }
std::filesystem::path BrowserSaveFolder() { return "/save"; }

std::unique_ptr<tp::PreferenceStore> FlushedToBrowser(std::unique_ptr<tp::PreferenceStore> store) {
  return std::make_unique<BrowserStore>(std::move(store));
}

void RunInBrowser(std::unique_ptr<tp::Engine> engine, std::unique_ptr<tp::SdlBackend> backend) {
  gPage = new Page();
  gPage->driver = std::make_unique<tp::Driver>(*engine);
  gPage->engine = std::move(engine);
  gPage->backend = std::move(backend);
  emscripten_set_main_loop_arg(BrowserFrame, nullptr, 0, 0);
}

#else

bool InBrowser() { return false; }
std::filesystem::path BrowserDataFolder() { return {}; }
std::filesystem::path BrowserSaveFolder() { return {}; }
std::unique_ptr<tp::PreferenceStore> FlushedToBrowser(std::unique_ptr<tp::PreferenceStore> store) { return store; }
void RunInBrowser(std::unique_ptr<tp::Engine>, std::unique_ptr<tp::SdlBackend>) {}

#endif

}  // namespace app

#ifdef __EMSCRIPTEN__
// The page's window.tripeaks.drive(line): one driver command, its JSON answer. The answer stays
// valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tp_web_drive(const char* line) {
  if (!app::gPage) return "{\"error\":\"the game has not started\"}";
  app::gPage->answer = app::gPage->driver->Execute(line);
  return app::gPage->answer.c_str();
}
#endif
