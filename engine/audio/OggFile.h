// Ogg Vorbis files (the game's music): the walk over the stream's pages that gives a clip's
// format and length without decoding it. The samples are decoded by the mixer.
#pragma once
#include <string>

#include "engine/audio/WavFile.h"

struct SDL_RWops;

namespace tp {

class OggFile {
 public:
  // Rate and channels from the identification header, frames from the last page's position;
  // the info reads as 16-bit samples, as the mixer decodes them. Throws std::runtime_error whose
  // text starts with `what` (the file name) and gives the reason.
  static WavInfo ParseHeader(SDL_RWops* rw, const std::string& what);
  // Whether the file name says Ogg (".ogg").
  static bool IsOgg(const std::string& path);
};

}  // namespace tp
