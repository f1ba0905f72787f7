/* Byte moves of the contiguous containers: their ranges may be empty and
 * null (a vector without block), which memmove and memcpy must not see. */
#ifndef BRISK_CONTAINERS_BYTES_H
#define BRISK_CONTAINERS_BYTES_H

#include <string.h>

static inline void bytes_move(void* to, const void* from, size_t n) {
  if (n) memmove(to, from, n);
}

static inline void bytes_copy(void* to, const void* from, size_t n) {
  if (n) memcpy(to, from, n);
}

#endif
