// Included first in every source of the browser build: what Debian's Emscripten standard library
// lacks, in the standard's names. Its from_chars reads whole numbers only; these read a float
// or a double the way the standard one does (no leading '+' or space, no hex prefix, the value
// left alone when it is out of range).
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

namespace std {

template <class T>
inline from_chars_result __tp_from_chars_floating(const char* first, const char* last, T& value) {
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
    return {first, errc::invalid_argument};
  const string text(first, last);
  const char* start = text.c_str();
  // The standard form has no hex prefix: "0x1" reads as 0 followed by other text.
  size_t digits = (text[0] == '-') ? 1 : 0;
  if (text.size() > digits + 1 && text[digits] == '0' && (text[digits + 1] == 'x' || text[digits + 1] == 'X')) {
    value = text[0] == '-' ? T(-0.0) : T(0);
    return {first + digits + 1, errc()};
  }
  char* end = nullptr;
  errno = 0;
  const T v = sizeof(T) == sizeof(float) ? T(strtof(start, &end)) : T(strtod(start, &end));
  if (end == start) return {first, errc::invalid_argument};
  const char* stop = first + (end - start);
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = v;
  return {stop, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return __tp_from_chars_floating(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return __tp_from_chars_floating(first, last, value);
}

}  // namespace std
#endif
