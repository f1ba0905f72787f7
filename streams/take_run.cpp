#include <string.h>

#include "streams/internal.h"

/* A buffer without a get area gives its next character by uflow, so that
 * one is looked at as a run of its own and taken with sbumpc. */
int take_run(streambuf* sb, unsigned int bound, unsigned int& taken, run_stop stop, int arg,
             run_put put, void* to) {
  char*& next = brisk_get_area::next(sb);
  for (;;) {
    if (taken == bound) return RUN_FULL;
    char* p = next;
    char* e = brisk_get_area::end(sb);
    char one;
    bool area = p != e;
    if (!area) {
      int c = sb->sgetc();
      if (c == EOF) return EOF;
      p = next;
      e = brisk_get_area::end(sb);
      area = p != e;
      if (!area) {
        one = static_cast<char>(c);
        p = &one;
        e = p + 1;
      }
    }
    if (static_cast<unsigned int>(e - p) > bound - taken) e = p + (bound - taken);
    char* q = stop(p, e, arg);
    unsigned int k = static_cast<unsigned int>(q - p);
    if (put) put(to, p, k);
    taken += k;
    if (area)
      next = q;
    else if (k)
      sb->sbumpc();
    if (q != e) return static_cast<unsigned char>(*q);
  }
}

char* stop_at_char(char* p, char* e, int arg) {
  void* q = static_cast<unsigned int>(arg) < 256 ? memchr(p, arg, e - p) : nullptr;
  return q ? static_cast<char*>(q) : e;
}

void put_copy(void* to, const char* p, unsigned int k) {
  char*& out = *static_cast<char**>(to);
  memcpy(out, p, k);
  out += k;
}
