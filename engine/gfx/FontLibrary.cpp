/*
 * Turns strings into white textures and keeps them, together with the opened fonts and the font
 * paths found, in one shared state created on first use. A request settles the face, looks for a
 * finished image and, on a miss, opens or reuses a font, widens the wrap for long words, then
 * renders the fill and, if asked, an outline through a second font handle. SDL_ttf starts only
 * when a font with a known file has to be opened. Replacing a font file closes the open fonts and
 * drops the texts, since both are keyed by face and not by path.
 */
#include "engine/gfx/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace tp {
namespace {
// At this size the next new text empties the whole cache instead of evicting one entry. A texture
// lives on while a caller still holds its shared pointer.
constexpr size_t kMaxCachedTexts = 1024;
// Indexed by int(FontFace), so the order must follow the enum.
constexpr const char* kFileNames[] = {"DejaVuSans.ttf", "wqy-microhei.ttc"};

struct FontState {
  std::map<FontFace, std::optional<std::filesystem::path>> files;  // nullopt entry = searched, none found
  std::map<FontFace, std::filesystem::path> overrides;
  // The outline is part of the key because it is a setting of the handle itself. A null entry
  // records a failed open, which is not retried until ClearCache.
  std::map<std::tuple<FontFace, int, int>, TTF_Font*> fonts;  // face, size, outline
  using Key = std::tuple<FontFace, int, std::string, int, TextAlign, int>;
  std::map<Key, TextImage> texts;
  bool warnedMissing[2] = {false, false};
  bool started = false;  // SDL_ttf counts starts: this library quits only the one it made
  // Fonts have to be closed before TTF_Quit, so this order matters.
  ~FontState() {
    texts.clear();
    for (auto& [k, f] : fonts)
      if (f) TTF_CloseFont(f);
    if (started) TTF_Quit();
  }
};
FontState& State() {
  static FontState state;
  return state;
}

// The order is the priority, as Search stops at the first match. An unset variable adds no folder.
std::vector<std::filesystem::path> FontFolders() {
  std::vector<std::filesystem::path> dirs;
  if (const char* d = std::getenv("TP_FONT_DIR")) dirs.emplace_back(d);
  if (const char* x = std::getenv("XDG_DATA_HOME")) dirs.emplace_back(std::filesystem::path(x) / "fonts");
  if (const char* h = std::getenv("HOME")) {
    dirs.emplace_back(std::filesystem::path(h) / ".local/share/fonts");
    dirs.emplace_back(std::filesystem::path(h) / ".fonts");
  }
  dirs.emplace_back("/usr/local/share/fonts");
  dirs.emplace_back("/usr/share/fonts");
  dirs.emplace_back("/system/fonts");  // Android
  return dirs;
}

std::optional<std::filesystem::path> Search(const char* fileName) {
  // A font shipped in the data folder comes first: a phone has no system folder holding these.
  if (auto shipped = DataFolder::File(std::string("fonts/") + fileName); DataFolder::Exists(shipped)) return shipped;
  // The error-code overloads keep an unreadable folder from throwing: an error ends the walk of
  // that folder and the next one is tried.
  std::error_code ec;
  for (const auto& dir : FontFolders()) {
    if (!std::filesystem::is_directory(dir, ec)) continue;
    for (auto it = std::filesystem::recursive_directory_iterator(
             dir, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->path().filename() == fileName) return it->path();
    }
  }
  return std::nullopt;
}

// Returns the cached handle or opens one, null on failure. The failure is cached too, so a label
// drawn every frame doesn't reopen the file or repeat the log line.
TTF_Font* OpenFont(FontFace face, int size, int outline) {
  auto& st = State();
  auto key = std::make_tuple(face, size, outline);
  if (auto it = st.fonts.find(key); it != st.fonts.end()) return it->second;
  auto file = FontLibrary::FontFile(face);
  TTF_Font* font = nullptr;
  if (file) {
    if (!st.started && TTF_Init() != 0) {
      Log::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    } else {
      st.started = true;
      RWopsHandle rw = DataFolder::Open(*file);
      // The stream's ownership passes to SDL_ttf: the 1 makes it close the stream with the font,
      // or at once if opening fails.
      font = rw ? TTF_OpenFontRW(rw.release(), 1, size) : nullptr;
      if (!font) Log::Error("cannot open font " + file->string() + ": " + TTF_GetError());
    }
  } else if (!st.warnedMissing[int(face)]) {
    st.warnedMissing[int(face)] = true;
    Log::Warning(std::string("missing font ") + kFileNames[int(face)] + " in the font folders");
  }
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
  }
  st.fonts[key] = font;
  return font;
}

std::shared_ptr<Texture> RenderWith(TTF_Font* font, const std::string& text, int wrap, TextAlign align) {
  if (!font) return nullptr;
  // Set before every render, because texts of different alignment share the same handle.
  TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                            : TTF_WRAPPED_ALIGN_CENTER);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrap));
  if (!s) return nullptr;
  return std::make_shared<Texture>(s, "text:" + text);
}

// Decodes one UTF-8 code point; malformed bytes count as one replacement character.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  unsigned char c = s[i++];
  if (c < 0x80) return c;
  // The lead byte tells how many bytes follow. For E4 B8 AD extra is 2 and the mask 0x0F keeps 4,
  // then 6 bits from each following byte give 0x138 and 0x4E2D. A sequence cut off by the end of
  // the string stops there.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (extra == 0) return 0xFFFD;
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}
}  // namespace

// One character in these ranges is enough. The replacement character 0xFFFD lies outside them, so
// a stray byte doesn't switch the face.
bool FontLibrary::NeedsCjk(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = NextCodePoint(utf8, i);
    if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F))
      return true;
  }
  return false;
}

FontFace FontLibrary::FaceFor(FontFace requested, std::string_view utf8) {
  return requested == FontFace::Cjk || NeedsCjk(utf8) ? FontFace::Cjk : FontFace::Sans;
}

// A path set by hand wins and is not checked for existence. Otherwise the folders are walked once
// per face, as an empty result is remembered as well.
std::optional<std::filesystem::path> FontLibrary::FontFile(FontFace face) {
  auto& st = State();
  if (auto it = st.overrides.find(face); it != st.overrides.end()) return it->second;
  auto it = st.files.find(face);
  if (it == st.files.end()) it = st.files.emplace(face, Search(kFileNames[int(face)])).first;
  return it->second;
}

void FontLibrary::SetFontFile(FontFace face, std::filesystem::path path) {
  auto& st = State();
  st.overrides[face] = std::move(path);
  st.warnedMissing[int(face)] = false;
  ClearCache();
}

TextImage FontLibrary::Render(FontFace face, int pixelSize, std::string_view utf8, int wrapWidthPx, TextAlign align,
                              int outlinePx) {
  if (utf8.empty() || pixelSize <= 0) return {};
  // Settled before the key is built, so Chinese text asked for in either face shares one cache
  // entry.
  face = FaceFor(face, utf8);
  auto& st = State();
  FontState::Key key{face, pixelSize, std::string(utf8), wrapWidthPx, align, outlinePx};
  if (auto it = st.texts.find(key); it != st.texts.end()) return it->second;
  if (st.texts.size() >= kMaxCachedTexts) st.texts.clear();  // counters make many one-off strings
  TextImage img;
  std::string text(utf8);
  TTF_Font* font = OpenFont(face, pixelSize, 0);
  if (font && wrapWidthPx > 0 && face == FontFace::Sans) {
    // Words are never broken: a word wider than the box widens the wrap (the label overflows, as
    // a number in a narrow field should). CJK text has no spaces and breaks anywhere.
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of(" \n", start);
      if (end == std::string::npos) end = text.size();
      if (end > start) {
        int w = 0, h = 0;
        // The widest word sets the wrap for the whole text: with a wrap of 40 and a word of 65
        // pixels, every line may then be 65 wide.
        if (TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0)
          wrapWidthPx = std::max(wrapWidthPx, w);
      }
      start = end + 1;
    }
  }
  img.fill = RenderWith(font, text, wrapWidthPx, align);
  if (outlinePx > 0 && img.fill) {
    // The outline adds outlinePx on both sides, so its wrap grows by twice that to leave the
    // glyphs the same room: 200 with an outline of 3 becomes 206. A wrap of 0 must stay 0, or it
    // would start breaking lines.
    img.outline = RenderWith(OpenFont(face, pixelSize, outlinePx), text,
                             wrapWidthPx > 0 ? wrapWidthPx + 2 * outlinePx : 0, align);
    img.outlinePx = outlinePx;
  }
  st.texts.emplace(std::move(key), img);
  return img;
}

// Forgets failed opens too, but keeps the file paths, so reopening a font needs no new folder
// search.
void FontLibrary::ClearCache() {
  auto& st = State();
  st.texts.clear();
  for (auto& [k, f] : st.fonts)
    if (f) TTF_CloseFont(f);
  st.fonts.clear();
}

size_t FontLibrary::CachedTexts() { return State().texts.size(); }

}  // namespace tp
