#include <stdio.h>
#include <string.h>

#include "streams/internal.h"

/* In the exact decimal expansion of any double every digit past the 1074th
 * after the point is 0 (2^-1074 has 1074), so a larger precision is
 * formatted with 1074 and the rest written as zeros. */
static const unsigned int exact_digits = 1074;

/* The text at precision p; with the default 6 the conversion's own
 * default, which spares the C library reading a precision argument. */
static int format_double(char* out, unsigned int size, bool sci, unsigned int p, double v) {
  if (p == 6) return snprintf(out, size, sci ? "%e" : "%f", v);
  return snprintf(out, size, sci ? "%.*e" : "%.*f", static_cast<int>(p), v);
}

/* The whole text, never cut: up to 31 characters in a local buffer, longer
 * ones (1e300 fixed has 308) on the stack at their exact size, at most
 * 1385 characters. */
ostream& operator<<(ostream& os, double v) {
  ios& b = os;
  bool sci = (b.flags() & ios::scientific) != 0;
  unsigned int p = b.precision();
  unsigned int zeros = 0;
  if (p > exact_digits) {
    zeros = p - exact_digits;
    p = exact_digits;
  }
  char local[32];
  char* text = local;
  int n = format_double(local, sizeof local, sci, p, v);
  if (n >= static_cast<int>(sizeof local)) {
    text = static_cast<char*>(__builtin_alloca(n + 1));
    format_double(text, n + 1, sci, p, v);
  }
  unsigned int len = static_cast<unsigned int>(n);
  unsigned int at = len;
  /* Only finite values have a point, and only they get the zeros, after
   * the last digit. */
  if (zeros && memchr(text, '.', len)) {
    const char* e = sci ? static_cast<const char*>(memchr(text, 'e', len)) : nullptr;
    if (e) at = static_cast<unsigned int>(e - text);
  } else {
    zeros = 0;
  }
  return zeros ? write_padded(os, text, len, at, zeros) : write_padded(os, text, len);
}
