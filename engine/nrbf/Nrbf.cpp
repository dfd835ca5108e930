/*
 * Writes one text as a fixed run of records and reads it back from a wider set of record forms.
 * WriteDTData appends everything to one byte vector through PutInt32 and PutString. ReadDTData
 * moves a Reader through the bytes once and files strings, objects and classes under their object
 * ids. The root is resolved only after MessageEnd, which is why a member may refer to a string
 * that comes later in the stream.
 */
#include "engine/nrbf/Nrbf.h"

#include <map>
#include <optional>

namespace tp::nrbf {
namespace {

// The leading byte of each record. The numbers belong to the format and are written out as they
// are, so they cannot be renumbered.
enum class Record : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// Serves the error messages only. The table is indexed by the type itself, so its order must match
// Record; 21 and 22 lie beyond a gap and are handled apart.
const char* RecordName(uint8_t t) {
  static const char* const names[] = {"SerializedStreamHeader",
                                      "ClassWithId",
                                      "SystemClassWithMembers",
                                      "ClassWithMembers",
                                      "SystemClassWithMembersAndTypes",
                                      "ClassWithMembersAndTypes",
                                      "BinaryObjectString",
                                      "BinaryArray",
                                      "MemberPrimitiveTyped",
                                      "MemberReference",
                                      "ObjectNull",
                                      "MessageEnd",
                                      "BinaryLibrary",
                                      "ObjectNullMultiple256",
                                      "ObjectNullMultiple",
                                      "ArraySinglePrimitive",
                                      "ArraySingleObject",
                                      "ArraySingleString"};
  if (t < std::size(names)) return names[t];
  if (t == 21) return "MethodCall";
  if (t == 22) return "MethodReturn";
  return "unknown";
}

// BinaryTypeEnumeration values that can hold a string member.
constexpr uint8_t kBinaryTypeString = 1;
// The reader accepts this too, since a member declared as an object can still hold a string. The
// writer emits only the String type.
constexpr uint8_t kBinaryTypeObject = 2;

// A forward-only cursor over bytes it does not own, so the buffer must outlive it. Each read calls
// Need before touching the bytes, which keeps pos_ from passing the end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> b) : bytes_(b) {}

  size_t Offset() const { return pos_; }

  [[noreturn]] void Fail(const std::string& what, size_t at) const {
    throw NrbfError("MS-NRBF: " + what + " at offset " + std::to_string(at));
  }

  void Need(size_t n) const {
    // Because pos_ never exceeds the size, the subtraction cannot wrap, whereas pos_ + n could
    // overflow for a huge n.
    if (bytes_.size() - pos_ < n) Fail("stream truncated (" + std::to_string(n) + " more bytes needed)", pos_);
  }
  uint8_t Byte() {
    Need(1);
    return bytes_[pos_++];
  }
  int32_t Int32() {
    Need(4);
    // Little-endian, put together byte by byte so the host's byte order does not matter. The work
    // is done unsigned because the top byte may reach the sign bit.
    uint32_t v = uint32_t(bytes_[pos_]) | uint32_t(bytes_[pos_ + 1]) << 8 | uint32_t(bytes_[pos_ + 2]) << 16 |
                 uint32_t(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<int32_t>(v);
  }
  // LengthPrefixedString: a 7-bit variable-length length (at most 5 bytes, below 2^31), then UTF-8.
  std::string String() {
    const size_t at = pos_;
    uint32_t len = 0;
    for (int i = 0;; ++i) {
      if (i == 5) Fail("string length prefix longer than 5 bytes", at);
      uint8_t b = Byte();
      // The lowest seven bits come first: the bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
      len |= uint32_t(b & 0x7f) << (7 * i);
      // The fifth byte starts at bit 28, so only its low three bits fit below 2^31. The mask
      // refuses the others, the continuation bit among them.
      if (i == 4 && (b & 0xf8)) Fail("string length prefix out of range", at);
      if (!(b & 0x80)) break;
    }
    // Checked before the string is made, so a large length in a short stream fails without
    // allocating that much.
    Need(len);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), len);
    pos_ += len;
    return s;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

// A data1 value: a string, null, or a reference to a string record by object id.
struct Value {
  // At most one of the two is set; neither set means null.
  std::optional<std::string> text;
  std::optional<int32_t> ref;
};

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  // Lowest byte first, the order Reader::Int32 expects; -1 becomes four 0xFF bytes.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutString(std::vector<uint8_t>& out, std::string_view s) {
  uint32_t len = static_cast<uint32_t>(s.size());
  do {
    uint8_t b = len & 0x7f;
    len >>= 7;
    // The high bit says that another length byte follows, so 300 goes out as 0xAC 0x02. The loop
    // tests at its end so that an empty string still gets its single zero byte.
    out.push_back(len ? b | 0x80 : b);
  } while (len);
  out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

std::vector<uint8_t> WriteDTData(std::string_view data1, std::string_view libraryName) {
  // The same limit that Reader::String puts on a length prefix, so a longer text could not be read
  // back.
  if (data1.size() > 0x7fffffffu) throw NrbfError("MS-NRBF: data1 longer than 2^31 - 1 bytes");
  // The root id appears in both the header and the class record, and the library id in both the
  // library and the class record. Each pair must agree, as the ids are what link the records.
  constexpr int32_t kRootId = 1, kLibraryId = 2, kStringId = 3;
  std::vector<uint8_t> out;
  // 64 is the exact size of the fixed parts while both length prefixes take one byte: header 17,
  // library 6, class 34, string 6, end 1. Longer prefixes just let the vector grow.
  out.reserve(data1.size() + libraryName.size() + 64);
  out.push_back(static_cast<uint8_t>(Record::SerializedStreamHeader));
  PutInt32(out, kRootId);
  PutInt32(out, -1);  // header id
  PutInt32(out, 1);   // major version
  PutInt32(out, 0);   // minor version
  out.push_back(static_cast<uint8_t>(Record::BinaryLibrary));
  PutInt32(out, kLibraryId);
  PutString(out, libraryName);
  out.push_back(static_cast<uint8_t>(Record::ClassWithMembersAndTypes));
  PutInt32(out, kRootId);
  PutString(out, kDTDataClass);
  PutInt32(out, 1);
  PutString(out, kDTDataMember);
  out.push_back(kBinaryTypeString);
  PutInt32(out, kLibraryId);
  out.push_back(static_cast<uint8_t>(Record::BinaryObjectString));
  PutInt32(out, kStringId);
  PutString(out, data1);
  out.push_back(static_cast<uint8_t>(Record::MessageEnd));
  return out;
}

std::string ReadDTData(std::string_view bytes) {
  return ReadDTData(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string ReadDTData(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  const size_t headerAt = r.Offset();
  if (uint8_t t = r.Byte(); t != static_cast<uint8_t>(Record::SerializedStreamHeader))
    r.Fail(std::string("expected SerializedStreamHeader, found record type ") + std::to_string(t) + " (" +
               RecordName(t) + ")",
           headerAt);
  const int32_t rootId = r.Int32();
  r.Int32();  // header id
  const int32_t major = r.Int32(), minor = r.Int32();
  if (major != 1 || minor != 0)
    r.Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor), headerAt);

  std::map<int32_t, std::string> strings;  // string records by object id
  std::map<int32_t, Value> objects;        // DTData objects by object id
  std::map<int32_t, uint8_t> metadata;     // DTData class records by object id (data1's binary type, 0xff untyped)

  // The one member value that follows a DTData class record.
  auto readMember = [&]() -> Value {
    const size_t at = r.Offset();
    const uint8_t t = r.Byte();
    switch (static_cast<Record>(t)) {
      case Record::BinaryObjectString: {
        int32_t id = r.Int32();
        std::string s = r.String();
        // Filed under its id as well as returned, because another object's member may refer to
        // this string.
        strings[id] = s;
        return Value{std::move(s), std::nullopt};
      }
      case Record::MemberReference: return Value{std::nullopt, r.Int32()};
      case Record::ObjectNull: return Value{};
      default: break;
    }
    r.Fail(std::string("record type ") + std::to_string(t) + " (" + RecordName(t) + ") is no value of data1", at);
  };

  for (;;) {
    const size_t at = r.Offset();
    const uint8_t t = r.Byte();
    switch (static_cast<Record>(t)) {
      case Record::BinaryLibrary:
        r.Int32();
        r.String();
        continue;
      case Record::BinaryObjectString: {
        int32_t id = r.Int32();
        strings[id] = r.String();
        continue;
      }
      case Record::ClassWithMembersAndTypes:
      case Record::SystemClassWithMembersAndTypes:
      case Record::ClassWithMembers:
      case Record::SystemClassWithMembers: {
        const auto kind = static_cast<Record>(t);
        const int32_t objectId = r.Int32();
        const std::string name = r.String();
        const int32_t count = r.Int32();
        // With the count fixed at one, exactly one member name, at most one type byte and one
        // value follow, so the code below needs no loops.
        if (name != kDTDataClass || count != 1)
          r.Fail("class '" + name + "' with " + std::to_string(count) + " members is not " + kDTDataClass, at);
        if (std::string member = r.String(); member != kDTDataMember)
          r.Fail("member '" + member + "' of " + kDTDataClass + " is not " + kDTDataMember, at);
        uint8_t binaryType = 0xff;
        if (kind == Record::ClassWithMembersAndTypes || kind == Record::SystemClassWithMembersAndTypes) {
          binaryType = r.Byte();
          if (binaryType != kBinaryTypeString && binaryType != kBinaryTypeObject)
            r.Fail("data1 has binary type " + std::to_string(binaryType) + ", not String", at);
        }
        // System classes carry no library id. For the other two forms these four bytes must be
        // skipped, or the member would be read from the wrong place.
        if (kind == Record::ClassWithMembersAndTypes || kind == Record::ClassWithMembers) r.Int32();  // library id
        metadata[objectId] = binaryType;
        objects[objectId] = readMember();
        continue;
      }
      case Record::ClassWithId: {
        const int32_t objectId = r.Int32();
        const int32_t metadataId = r.Int32();
        // ClassWithId repeats neither the class name nor its members. Only classes that passed the
        // checks above are in metadata, so finding the id is enough to know that one data1 value
        // follows.
        auto m = metadata.find(metadataId);
        if (m == metadata.end()) r.Fail("ClassWithId refers to unknown class " + std::to_string(metadataId), at);
        objects[objectId] = readMember();
        continue;
      }
      // Leaves only the switch; the break after it ends the loop. The records handled above use
      // continue instead. Bytes after MessageEnd are not looked at.
      case Record::MessageEnd: break;
      default: r.Fail(std::string("unexpected record type ") + std::to_string(t) + " (" + RecordName(t) + ")", at);
    }
    break;
  }

  auto root = objects.find(rootId);
  if (root == objects.end())
    throw NrbfError("MS-NRBF: root object " + std::to_string(rootId) + " is not a " + kDTDataClass);
  const Value& v = root->second;
  if (v.text) return *v.text;
  if (v.ref) {
    auto s = strings.find(*v.ref);
    if (s == strings.end())
      throw NrbfError("MS-NRBF: data1 refers to object " + std::to_string(*v.ref) + ", which is no string record");
    return s->second;
  }
  // A null data1 comes back as an empty text, so the caller cannot tell it from an empty string.
  return {};
}

}  // namespace tp::nrbf
