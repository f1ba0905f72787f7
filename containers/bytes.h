/* Byte moves and block requests of the contiguous containers. */
#ifndef BRISK_CONTAINERS_BYTES_H
#define BRISK_CONTAINERS_BYTES_H

#include <stdlib.h>
#include <string.h>

#include <brisk/contiguous.h>
#include "runtime/internal.h"

/* Their ranges may be empty and null (a vector without block), which
 * memmove and memcpy must not see. */
static inline void bytes_move(void* to, const void* from, size_t n) {
  if (n) memmove(to, from, n);
}

static inline void bytes_copy(void* to, const void* from, size_t n) {
  if (n) memcpy(to, from, n);
}

/* The bytes of a pointer range; only a 64-bit address space has longer
 * ones than 32 bits can count. */
static inline unsigned int bytes_between(const void* first, const void* last) {
  return brisk_saturated(static_cast<size_t>(static_cast<const char*>(last) -
                                             static_cast<const char*>(first)));
}

/* malloc of n rounded up to 8; null without asking when the rounding would
 * not fit in 32 bits. */
static inline void* malloc8(unsigned int n) {
  return n <= ~7u ? malloc(brisk_round8(n)) : nullptr;
}

#endif
