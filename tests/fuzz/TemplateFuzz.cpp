// Window and map-page templates. Any JSON must build a node tree or fail with the loader's own
// TemplateError; any other exception escapes and the fuzzer reports it.
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/app/Engine.h"
#include "engine/res/TemplateLoader.h"
#include "engine/scene/Node.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tp::Engine engine;
  fuzz::QuietLog();
  const auto templ = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
  if (templ.is_discarded()) return 0;
  try {
    tp::TemplateLoader::Build(templ, "fuzz");
  } catch (const tp::TemplateError&) {
  }
  return 0;
}
