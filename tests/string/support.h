/* Shared by the string tests. */
#ifndef BRISK_TEST_STRING_SUPPORT_H
#define BRISK_TEST_STRING_SUPPORT_H

#include <brisk/string.h>
#include "check.h"

/* The bytes of a literal and their count, NULs included: B("a\0b") gives
 * "a\0b", 3. */
#define B(lit) lit, sizeof(lit) - 1

/* What every operation leaves behind: both pointers null, or a text that
 * fits the block and has a NUL after it. */
inline bool sound(const string& s) {
  if (!s.begin()) return s.end() == nullptr;
  return s.end() >= s.begin() && s.size() <= s.capacity() && *s.end() == '\0';
}

inline bool blockless(const string& s) { return s.begin() == nullptr && s.end() == nullptr; }

/* s holds exactly the given bytes (a pointer and a count, or B("...")) and
 * keeps its invariants. */
inline bool text_is(const char* file, int line, const char* expr, const string& s,
                    const char* want, unsigned int n) {
  if (!sound(s)) check::fail(file, line, expr, "an unsound string", "a sound one");
  return check::bytes_equal(file, line, expr, s.c_str(), s.size(), want, n);
}
#define CHECK_TEXT(s, ...) text_is(__FILE__, __LINE__, #s, (s), __VA_ARGS__)

#endif
