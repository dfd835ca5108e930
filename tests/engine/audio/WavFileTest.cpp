/*
 * Checks WAV reading and writing against files assembled byte by byte in memory. Small helpers
 * nest like the format itself: number fields go into a fmt body, bodies into chunks, and chunks
 * into a RIFF file, whose size fields are computed on the way. The parser then either reports
 * format, duration and data offset or throws an error with the file name and reason. Only the
 * round trip goes through a file on disk.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace {

// RIFF numbers are little-endian, low byte first: 44100 is 0xAC44 and becomes 44 AC 00 00.
std::string U32(uint32_t v) { return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)}; }
std::string U16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }

// The id must have four characters. The size field counts the body without its padding byte, so
// "abc" gives a size of 3 but takes 4 + 4 + 3 + 1 = 12 bytes.
std::string Chunk(const std::string& id, const std::string& body) {
  std::string c = id + U32(static_cast<uint32_t>(body.size())) + body;
  if (body.size() % 2) c.push_back('\0');
  return c;
}
// A negative blockAlign means the matching value, such as 2 channels * 16 bits / 8 = 4; any other
// value is written as given, to build headers that contradict themselves.
std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
  const uint16_t align =
      blockAlign < 0 ? static_cast<uint16_t>(channels * bits / 8) : static_cast<uint16_t>(blockAlign);
  return U16(tag) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits);
}
// The RIFF size leaves out its own first 8 bytes but includes the 4 of "WAVE".
std::string Riff(const std::string& chunks) {
  return "RIFF" + U32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

tp::WavInfo Parse(const std::string& bytes) {
  std::istringstream in(bytes);
  return tp::WavFile::ParseHeader(in, "clip.wav");
}

TEST(WavFile, EncodedFileReadsBackWithItsFormatAndSamples) {
  // Six values in two channels make three frames. They include both ends of the 16-bit range,
  // where a wrong sign or a clamp would show.
  const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234};
  const auto path =
      std::filesystem::temp_directory_path() / ("tp_wav_roundtrip_" + std::to_string(::getpid()) + ".wav");
  { std::ofstream(path, std::ios::binary) << tp::WavFile::Encode16(samples, 22050, 2); }
  tp::WavInfo info;
  EXPECT_EQ(tp::WavFile::ReadSamples16(path, &info), samples);
  EXPECT_EQ(info.sampleRate, 22050);
  EXPECT_EQ(info.channels, 2);
  EXPECT_EQ(info.Frames(), 3u);
  EXPECT_DOUBLE_EQ(info.Duration(), 3.0 / 22050);
  std::filesystem::remove(path);
}

TEST(WavFile, HeaderWalkFindsTheDataPastOtherChunks) {
  const std::string data(44100 * 2 * 2, '\0');  // one second of 16-bit stereo at 44100
  struct Case {
    const char* what;
    std::string bytes;
    double duration;
    // Where the samples start: 12 bytes of RIFF header, 8 + 16 of fmt and 8 of data header make
    // 44. The odd LIST chunk adds 12, and the extensible fmt body has 40 bytes instead of 16, so
    // that chunk takes 48.
    uint64_t offset;
  } cases[] = {
      {"plain", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16)) + Chunk("data", data)), 1.0, 44},
      // An odd-sized chunk is padded to an even size before the next chunk starts.
      {"odd LIST chunk first", Riff(Chunk("LIST", "abc") + Chunk("fmt ", Fmt(1, 2, 44100, 16)) + Chunk("data", data)),
       1.0, 12 + 12 + 24 + 8},
      {"extensible PCM",
       Riff(Chunk("fmt ", Fmt(0xFFFE, 2, 44100, 16) + U16(22) + U16(16) + U32(3) + U16(1) + std::string(14, '\x01')) +
            Chunk("data", data)),
       1.0, 12 + 48 + 8},
      {"8-bit mono", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8)) + Chunk("data", std::string(4000, '\x80'))), 0.5, 44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const tp::WavInfo info = Parse(c.bytes);
    // For the 8-bit row, 4000 one-byte frames at 8000 Hz last 0.5 s.
    EXPECT_DOUBLE_EQ(info.Duration(), c.duration);
    EXPECT_EQ(info.dataOffset, c.offset);
  }
}

TEST(WavFile, BrokenFilesRaiseAnErrorNamingTheFileAndReason) {
  const std::string fmt = Chunk("fmt ", Fmt(1, 1, 44100, 16));
  // The rows keep the rest of the header plausible so that the named fault is the one reported.
  // The last row adds its data chunk by hand because Chunk would write the true size: it claims
  // 1000 bytes where 4 follow.
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "too short"},
      {"not RIFF", "RIFX" + U32(4) + "WAVE", "not a RIFF/WAVE"},
      {"no fmt", Riff(Chunk("LIST", "ab")), "no fmt chunk"},
      {"no data", Riff(fmt), "no data chunk"},
      {"data before fmt", Riff(Chunk("data", "abcd") + fmt), "before the fmt"},
      {"float samples", Riff(Chunk("fmt ", Fmt(3, 1, 44100, 32)) + Chunk("data", "abcd")), "not integer PCM"},
      {"no channels", Riff(Chunk("fmt ", Fmt(1, 0, 44100, 16, 2)) + Chunk("data", "ab")), "channel count"},
      {"bad block alignment", Riff(Chunk("fmt ", Fmt(1, 2, 44100, 16, 2)) + Chunk("data", "ab")), "block alignment"},
      {"truncated data", Riff(fmt) + "data" + U32(1000) + "abcd", "past the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Parse(c.bytes);
      // Not fatal, so the remaining rows still run.
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("clip.wav: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

}  // namespace
