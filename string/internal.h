/* Helpers shared by the string sources (hidden). */
#ifndef BRISK_STRING_INTERNAL_H
#define BRISK_STRING_INTERNAL_H

#include <stdint.h>

#include <brisk/string.h>

/* A count given with a position stops at the end: min(n, room), where room
 * is what lies past the position. */
static inline unsigned int brisk_clamp(unsigned int n, unsigned int room) {
  return n < room ? n : room;
}

/* The index of p in s's text (its terminator counts), or npos when p lies
 * elsewhere. A source found there must be read again by index once the
 * text has moved. One comparison, also for a string without block. */
static inline unsigned int brisk_index_in(const string& s, const char* p) {
  uintptr_t i = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(s.begin());
  return i <= s.size() ? static_cast<unsigned int>(i) : string::npos;
}

#endif
