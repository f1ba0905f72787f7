#include <stdio.h>
#include <string.h>

#include "streams/internal.h"

/* In the exact decimal expansion of any double every digit past the 1074th
 * after the point is 0 (2^-1074 has 1074), so a larger precision is
 * formatted with 1074 and the rest written as zeros. */
static const unsigned int exact_digits = 1074;

/* A conversion for snprintf, and whether it takes the precision. */
struct conversion {
  char text[8];
  bool precise;
  char letter; /* f, e, g or a */
};

/* The library's own text: "%.*f", or "%.*e" with scientific ("%f", "%e" at
 * the default 6, which spares the C library reading a precision). The
 * standard text: "%" [+] [#] ".*" and g, f with fixed, e with scientific,
 * a (no precision) with both; upper case with uppercase, but for f (as the
 * GNU C++ library writes fixed notation: +inf, not +INF). */
static void choose(conversion& c, unsigned int flags, unsigned int p) {
  char* q = c.text;
  *q++ = '%';
  unsigned int field = flags & ios::floatfield;
  if (!brisk_standard_text) {
    c.letter = field & ios::scientific ? 'e' : 'f';
    flags = 0;
  } else {
    c.letter = "gfea"[(field & ios::fixed ? 1 : 0) + (field & ios::scientific ? 2 : 0)];
    if (flags & ios::showpos) *q++ = '+';
    if (flags & ios::showpoint) *q++ = '#';
  }
  c.precise = c.letter != 'a' && (p != 6 || brisk_standard_text);
  if (c.precise) *q++ = '.', *q++ = '*';
  bool upper = (flags & ios::uppercase) && c.letter != 'f';
  *q++ = upper ? static_cast<char>(c.letter - 'a' + 'A') : c.letter;
  *q = 0;
}

static int format_double(char* out, unsigned int size, const conversion& c, unsigned int p,
                         double v) {
  if (!c.precise) return snprintf(out, size, c.text, v);
  return snprintf(out, size, c.text, static_cast<int>(p), v);
}

/* The whole text, never cut: up to 31 characters in a local buffer, longer
 * ones (1e300 fixed has 308) on the stack at their exact size, at most
 * 1385 characters. */
ostream& operator<<(ostream& os, double v) {
  ios& b = os;
  unsigned int flags = b.flags();
  unsigned int p = b.precision();
  conversion c;
  choose(c, flags, p);
  unsigned int zeros = 0;
  if (p > exact_digits) {
    zeros = p - exact_digits;
    p = exact_digits;
  }
  char local[32];
  char* text = local;
  int n = format_double(local, sizeof local, c, p, v);
  if (n >= static_cast<int>(sizeof local)) {
    text = static_cast<char*>(__builtin_alloca(n + 1));
    format_double(text, n + 1, c, p, v);
  }
  unsigned int len = static_cast<unsigned int>(n);
  unsigned int at = len;
  /* Only finite values have a point, and only they get the zeros, after
   * the last digit and before an exponent. %g keeps trailing zeros only
   * with showpoint, %a takes no precision. */
  bool keeps_zeros = c.letter == 'f' || c.letter == 'e' ||
                     (c.letter == 'g' && (flags & ios::showpoint));
  if (zeros && keeps_zeros && memchr(text, '.', len)) {
    const char* e = c.letter == 'f' ? nullptr : strpbrk(text, "eE");
    if (e) at = static_cast<unsigned int>(e - text);
  } else {
    zeros = 0;
  }
  /* Internal adjustment pads after a sign or a 0x. */
  unsigned int split = 0;
  if (len && (text[0] == '-' || text[0] == '+'))
    split = 1;
  else if (len > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    split = 2;
  return write_padded(os, text, len, split, at, zeros);
}
