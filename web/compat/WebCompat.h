// Included first in every source of the browser build: what Debian's Emscripten standard library
// lacks, in the standard's names. Its from_chars reads whole numbers only; FromCharsFloating
// reads a float or a double the way the standard one does (no leading '+' or space, no hex
// prefix, the value left alone when it is out of range). The reader itself is plain C++, so
// the desktop tests hold it to the standard library's own (tests/web).
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace tpweb {

template <class T>
inline std::from_chars_result FromCharsFloating(const char* first, const char* last, T& value) {
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
    return {first, std::errc::invalid_argument};
  const std::string text(first, last);
  const char* start = text.c_str();
  // The standard form has no hex prefix: "0x1" reads as 0 followed by other text.
  const size_t sign = text[0] == '-' ? 1 : 0;
  if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X')) {
    value = sign ? T(-0.0) : T(0);
    return {first + sign + 1, std::errc()};
  }
  char* end = nullptr;
  errno = 0;
  const T v = sizeof(T) == sizeof(float) ? T(std::strtof(start, &end)) : T(std::strtod(start, &end));
  if (end == start) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - start);
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = v;
  return {stop, std::errc()};
}

}  // namespace tpweb

#ifdef __EMSCRIPTEN__
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return tpweb::FromCharsFloating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return tpweb::FromCharsFloating(first, last, value);
}
}  // namespace std
#endif
#endif
