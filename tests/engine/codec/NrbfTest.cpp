// The MS-NRBF wrapper of the language file: the file .NET wrote, our writer against it, the other
// record forms .NET may use for the same object, and damaged streams.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/nrbf/Nrbf.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A file that can't be opened gives an empty vector and no error here, so the tests notice it only
// through what they do with the bytes.
Bytes ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string s = ss.str();
  return Bytes(s.begin(), s.end());
}

const fs::path kFixture = fs::path(TP_FIXTURES_DIR) / "dotnet" / "DataLangauge.data";
// The library name is part of the stream, so the writer has to be given this one to match the
// fixture byte for byte.
const char* const kDotnetLibrary = "Peers, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Returns the message of the expected error. If the stream is accepted, the test is marked as
// failed and the empty result matches no expected text; an exception of another type passes
// through and fails the test.
std::string ExpectError(const Bytes& b) {
  try {
    tp::nrbf::ReadDTData(b);
  } catch (const tp::nrbf::NrbfError& e) {
    return e.what();
  }
  ADD_FAILURE() << "read a damaged stream";
  return {};
}

TEST(Nrbf, ReadsTheFileDotnetWrote) {
  std::string text = tp::nrbf::ReadDTData(ReadFile(kFixture));
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "Key|English|French|Spanish|Portuguese|Italian|Russian|Chinese");
  // The names are spelled as UTF-8 bytes. The literal is split after \xa7 because the "a" that
  // follows would otherwise be read as one more hex digit.
  EXPECT_EQ(lines[2],
            "L_Name|English|Fran\xc3\xa7"
            "ais|Espa\xc3\xb1ol|Portugu\xc3\xaas|Italiano|"
            "\xd0\xa0\xd1\x83\xd1\x81\xd1\x81\xd0\xba\xd0\xb8\xd0\xb9|\xe4\xb8\xad\xe6\x96\x87");
  EXPECT_EQ(lines[3].substr(0, 16), "Play|Play|Jouer|");
}

// Reading alone would not show a writer that picks another valid record form, so the output is
// compared with the fixture as a whole.
TEST(Nrbf, WritesTheSameBytesAsDotnet) {
  Bytes dotnet = ReadFile(kFixture);
  std::string text = tp::nrbf::ReadDTData(dotnet);
  EXPECT_EQ(tp::nrbf::WriteDTData(text, kDotnetLibrary), dotnet);
}

TEST(Nrbf, RoundTripsAcrossLengthPrefixSizes) {
  // 127/128 and 16383/16384 bytes switch the 7-bit length prefix from one byte to two and three.
  for (size_t n : {size_t{0}, size_t{1}, size_t{127}, size_t{128}, size_t{16383}, size_t{16384}, size_t{300000}}) {
    std::string text(n, 'k');
    // Three one-byte letters give way to one three-byte character, so the text stays n bytes long
    // but has fewer characters. A length prefix that counted characters would fail here.
    if (n > 3) text.replace(1, 3, "\xe4\xb8\xad");
    EXPECT_EQ(tp::nrbf::ReadDTData(tp::nrbf::WriteDTData(text)), text) << n;
  }
}

// Record builders for the other forms of the same graph.
struct Stream {
  Bytes b;
  Stream& U8(uint8_t v) {
    b.push_back(v);
    return *this;
  }
  Stream& I32(int32_t v) {
    // Low byte first, shifted as unsigned so that -1 comes out as FF FF FF FF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Stream& Str(const std::string& s) {
    // Below 128 the 7-bit length prefix is the plain byte, so "Lib" becomes 03 followed by its
    // three letters.
    U8(static_cast<uint8_t>(s.size()));  // short strings only
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  // One type byte and four 32-bit numbers make 17 bytes: the root object's id, the header id, then
  // format version 1.0. A record placed right after it has offset 17.
  Stream& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  // Takes 1 + 4 + 4 = 9 bytes, so the record after header and library starts at 17 + 9 = 26, the
  // offset named in the error cases.
  Stream& Library() { return U8(12).I32(2).Str("Lib"); }
  // The object gets id 1, the default root of Header, and declares one member.
  Stream& ClassInfo(const std::string& name = "MyData+DTData", const std::string& member = "data1") {
    return I32(1).Str(name).I32(1).Str(member);
  }
  Stream& String(int32_t id, const std::string& s) { return U8(6).I32(id).Str(s); }
};

// Record types 2 to 5 describe the class with or without a library and with or without member
// types, and must give the same text. In the last row the root is 4, so the second object counts;
// its record of type 1 carries no description but points back to class 1.
TEST(Nrbf, AcceptsTheOtherFormsOfTheSameObject) {
  struct Case {
    const char* what;
    Bytes bytes;
    std::string data1;
  } cases[] = {
      {"class without types", Stream().Header().Library().U8(3).ClassInfo().I32(2).String(3, "abc").U8(11).b, "abc"},
      {"system class with types", Stream().Header().U8(4).ClassInfo().U8(1).String(3, "abc").U8(11).b, "abc"},
      {"system class without types", Stream().Header().U8(2).ClassInfo().String(3, "abc").U8(11).b, "abc"},
      {"member typed Object", Stream().Header().Library().U8(5).ClassInfo().U8(2).I32(2).String(3, "x").U8(11).b, "x"},
      {"null data1", Stream().Header().Library().U8(5).ClassInfo().U8(1).I32(2).U8(10).U8(11).b, ""},
      {"reference to a later string",
       Stream().Header().Library().U8(5).ClassInfo().U8(1).I32(2).U8(9).I32(7).String(7, "late").U8(11).b, "late"},
      {"library after the header of a second object",
       Stream()
           .Header(4)
           .Library()
           .U8(5)
           .ClassInfo()
           .U8(1)
           .I32(2)
           .String(3, "first")
           .U8(1)
           .I32(4)
           .I32(1)
           .String(5, "second")
           .U8(11)
           .b,
       "second"},
  };
  for (auto& c : cases) {
    // Catching here names the failing row and lets the rest run.
    try {
      EXPECT_EQ(tp::nrbf::ReadDTData(c.bytes), c.data1) << c.what;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.what << ": " << e.what();
    }
  }
}

// For a wrong class or member type the offset is where the class record starts, not where the bad
// field lies. In the string row, five bytes of 0x80 each announce another length byte, more than a
// 32-bit length can need. The reference row points to object 7, which the stream never defines.
TEST(Nrbf, RejectsOtherGraphsNamingTheRecordAndItsOffset) {
  struct Case {
    Bytes bytes;
    std::string message;
  } cases[] = {
      {Stream().U8(12).I32(2).Str("Lib").b,
       "expected SerializedStreamHeader, found record type 12 (BinaryLibrary) at offset 0"},
      {Stream().Header().Library().U8(7).b, "unexpected record type 7 (BinaryArray) at offset 26"},
      {Stream().Header().U8(99).b, "unexpected record type 99 (unknown) at offset 17"},
      {Stream().Header().Library().U8(5).ClassInfo("Other").U8(1).I32(2).String(3, "x").U8(11).b,
       "class 'Other' with 1 members is not MyData+DTData at offset 26"},
      {Stream().Header().Library().U8(5).ClassInfo("MyData+DTData", "data2").U8(1).I32(2).b, "member 'data2'"},
      {Stream().Header().Library().U8(5).ClassInfo().U8(0).U8(8).I32(2).b, "binary type 0, not String at offset 26"},
      {Stream().Header().Library().U8(5).ClassInfo().U8(1).I32(2).U8(8).b,
       "record type 8 (MemberPrimitiveTyped) is no value of data1"},
      {Stream().Header().Library().U8(5).ClassInfo().U8(1).I32(2).U8(9).I32(7).U8(11).b, "refers to object 7"},
      {Stream().Header(9).Library().U8(5).ClassInfo().U8(1).I32(2).String(3, "x").U8(11).b, "root object 9"},
      {Stream().U8(0).I32(1).I32(-1).I32(2).I32(0).b, "unsupported format version 2.0"},
      {Stream().Header().U8(6).I32(3).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0x80).U8(0).b, "string length prefix"},
      {Stream().Header().U8(1).I32(4).I32(1).b, "ClassWithId refers to unknown class 1"},
  };
  for (auto& c : cases) {
    std::string msg = ExpectError(c.bytes);
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
  }
}

TEST(Nrbf, EveryTruncationOfTheFileFails) {
  Bytes full = ReadFile(kFixture);
  // An empty or unreadable fixture would let the loop below pass without trying a single cut.
  ASSERT_GT(full.size(), 100u);
  // Starts at the empty stream and stops one byte short of the full file, so even a lost final
  // byte must be noticed.
  for (size_t n = 0; n < full.size(); ++n) {
    // A separate copy of exactly n bytes, so the reader is given the cut length and no sign of the
    // rest.
    Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    std::string msg = ExpectError(cut);
    EXPECT_NE(msg.find("offset"), std::string::npos) << n << ": " << msg;
  }
}

}  // namespace
