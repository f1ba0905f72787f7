/* Helpers shared by the string sources (hidden). */
#ifndef BRISK_STRING_INTERNAL_H
#define BRISK_STRING_INTERNAL_H

/* A count given with a position stops at the end: min(n, room), where room
 * is what lies past the position. */
static inline unsigned int brisk_clamp(unsigned int n, unsigned int room) {
  return n < room ? n : room;
}

#endif
