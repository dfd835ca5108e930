// MS-NRBF, the binary record format of .NET's BinaryFormatter, for the one object graph the game
// ships: a root object of class "MyData+DTData" whose single String member "data1" holds a text.
//
// The writer emits: serialization header, binary library, class with members and types, the
// string record (UTF-8, 7-bit variable-length length prefix), message end.
// The reader accepts that sequence and the other forms .NET may emit for the same graph (class
// without types, system-class forms, a null data1, data1 as a member reference to a later string
// record). Anything else fails with NrbfError naming the record type and its byte offset; every
// read is bounds-checked.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tp::nrbf {

class NrbfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kDTDataClass = "MyData+DTData";
inline constexpr const char* kDTDataMember = "data1";
// Our library name in the binary library record (the reader does not look at it).
inline constexpr const char* kLibraryName = "TriPeaks, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

std::vector<uint8_t> WriteDTData(std::string_view data1, std::string_view libraryName = kLibraryName);
// Returns data1 of the root DTData object (empty for a null data1).
std::string ReadDTData(std::span<const uint8_t> bytes);
std::string ReadDTData(std::string_view bytes);

}  // namespace tp::nrbf
