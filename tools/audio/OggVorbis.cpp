/*
 * Converts interleaved 16-bit samples to an Ogg Vorbis stream held in a string, and back, without
 * touching the disk. Encoding feeds chunks to the analyser, passes its blocks through the bitrate
 * manager and appends the finished Ogg pages to the result. Decoding lets vorbisfile pull bytes
 * through callbacks that move a cursor over the caller's string. Both directions report failure by
 * throwing std::runtime_error.
 */
#include "tools/audio/OggVorbis.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tools::audio {

std::string EncodeOggVorbis(std::span<const int16_t> samples, int sampleRate, int channels, float quality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, sampleRate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("the Vorbis encoder refuses this format");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);  // a fixed serial number: the same samples give the same file
  std::string out;
  ogg_page og;
  auto writePage = [&] {
    out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len))
        .append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
  };

  // Vorbis requires these three packets first and in this order; flushing afterwards makes the
  // audio start on a fresh page.
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  while (ogg_stream_flush(&os, &og) != 0) writePage();

  // Counts whole frames only: 5 samples in 2 channels give 2 frames, and the odd sample is
  // dropped.
  const size_t frames = samples.size() / size_t(channels);
  constexpr size_t kChunk = 4096;
  // 10000 frames go in as 4096, 4096 and 1808; a last pass with n == 0 marks the end and drains
  // the remaining blocks before leaving. Empty input goes straight to that pass.
  for (size_t at = 0;;) {
    const size_t n = std::min(kChunk, frames - at);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);  // the end of the stream
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * size_t(channels) + size_t(c)] / 32768.0f;
      vorbis_analysis_wrote(&vd, int(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) writePage();
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&os, &og) != 0) writePage();
  // The info is cleared last because the analysis state refers to it.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

namespace {
struct Reader {
  const std::string* bytes;
  size_t at = 0;
};
// Follows fread: the result counts whole items, and 0 tells vorbisfile that the data has ended.
size_t Read(void* to, size_t size, size_t count, void* source) {
  auto* r = static_cast<Reader*>(source);
  const size_t n = std::min(size * count, r->bytes->size() - r->at);
  std::memcpy(to, r->bytes->data() + r->at, n);
  r->at += n;
  return size ? n / size : 0;
}
// A target equal to the size is allowed, so the length can be found by seeking to the end; a
// rejected seek leaves the cursor where it was.
int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<Reader*>(source);
  const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(r->at) : int64_t(r->bytes->size());
  const int64_t to = base + offset;
  if (to < 0 || to > int64_t(r->bytes->size())) return -1;
  r->at = size_t(to);
  return 0;
}
long Tell(void* source) { return long(static_cast<Reader*>(source)->at); }
}  // namespace

std::vector<int16_t> DecodeOggVorbis(const std::string& bytes, int* sampleRate, int* channels) {
  Reader reader{&bytes};
  OggVorbis_File vf;
  // With no close callback, the string stays the caller's.
  const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, callbacks) != 0) throw std::runtime_error("not Ogg Vorbis");
  const vorbis_info* vi = ov_info(&vf, -1);
  if (sampleRate) *sampleRate = int(vi->rate);
  if (channels) *channels = vi->channels;
  std::vector<int16_t> out;
  char buffer[16384];
  int section = 0;
  // ov_read returns bytes, not samples: 4096 bytes add 2048 values. Zero ends the stream, a
  // negative result is an error.
  for (long n; (n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) != 0;) {
    if (n < 0) {
      ov_clear(&vf);
      throw std::runtime_error("a damaged Vorbis stream");
    }
    const size_t at = out.size();
    out.resize(at + size_t(n) / 2);
    std::memcpy(out.data() + at, buffer, size_t(n));
  }
  ov_clear(&vf);
  return out;
}

}  // namespace tools::audio
