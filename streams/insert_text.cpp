#include <string.h>

#include <brisk/string.h>
#include "streams/internal.h"

/* s[0, at), zeros '0' characters, then s[at, n). */
static void write_item(ostream& os, const char* s, unsigned int n, unsigned int at,
                       unsigned int zeros) {
  static const char zero_run[] = "0000000000000000000000000000000000000000000000000000000000000000";
  os.write(s, at);
  while (zeros) {
    // The - 1 leaves out the literal's terminating NUL.
    unsigned int k = zeros < sizeof zero_run - 1 ? zeros : sizeof zero_run - 1;
    os.write(zero_run, k);
    zeros -= k;
  }
  os.write(s + at, n - at);
}

ostream& write_padded(ostream& os, const char* s, unsigned int n, unsigned int split,
                      unsigned int at, unsigned int zeros) {
  bool standard = brisk_standard_text;
  unsigned int w = os.width(0);
  unsigned int f = standard ? os.flags() : os.setf(ios::right, ios::adjustfield);
  unsigned long long len = static_cast<unsigned long long>(n) + zeros;
  if (len >= w) {
    write_item(os, s, n, at, zeros);
    return os;
  }
  string fill(w - static_cast<unsigned int>(len), os.fill());
  unsigned int adjust = f & ios::adjustfield;
  if (standard ? adjust == ios::left : (f & ios::left) != 0) {
    write_item(os, s, n, at, zeros);
    os.write(fill.data(), fill.size());
  } else {
    if (!standard || adjust != ios::internal)
      split = 0;
    else
      os.write(s, split);
    os.write(fill.data(), fill.size());
    write_item(os, s + split, n - split, at - split, zeros);
  }
  return os;
}

/* Most items need no padding: the width (and in the library's own text the
 * adjustment) reset, then write's first call to the buffer made here, so
 * that an item costs one frame. */
static inline __attribute__((always_inline)) ostream& put_item(ostream& os, const char* s,
                                                               unsigned int n,
                                                               unsigned int split) {
  ios& b = os;
  if (n < b.width()) return write_padded(os, s, n, split, n, 0);
  b.width(0);
  if (!brisk_standard_text) b.setf(ios::right, ios::adjustfield);
  if (b.rdstate() || !n) return os;
  unsigned int m = b.rdbuf()->sputn(s, n);
  if (!m)
    b.setstate(ios::badbit);
  else if (m < n)
    os.write(s + m, n - m);
  return os;
}

ostream& write_padded(ostream& os, const char* s, unsigned int n, unsigned int split) {
  return put_item(os, s, n, split);
}

ostream& operator<<(ostream& os, const char* s) {
  return write_padded(os, s, static_cast<unsigned int>(strlen(s)), 0);
}

ostream& operator<<(ostream& os, const string& s) {
  return write_padded(os, s.data(), s.size(), 0);
}

ostream& operator<<(ostream& os, char c) { return put_item(os, &c, 1, 0); }

/* The four texts in one block: "0" at 0, "1" at 2, "false" at 4, "true" at
 * 10. In the standard text a bool without boolalpha is a number, with the
 * base, prefix and sign of one. */
ostream& operator<<(ostream& os, bool b) {
  static const char text[] = "0\0" "1\0" "false\0" "true";
  if (!(os.flags() & ios::boolalpha)) {
    if (brisk_standard_text) return os << static_cast<int>(b);
    return write_padded(os, text + 2 * b, 1, 0);
  }
  return write_padded(os, text + 4 + 6 * b, b ? 4 : 5, 0);
}
