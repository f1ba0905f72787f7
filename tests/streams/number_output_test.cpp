/* Number output against the C library's snprintf over whole ranges: every
 * integer type the inserters take, in every base, every value from 0 to
 * 100,000 (and down to -100,000), a window around every power of 2 (so of
 * 8 and 16 too) and of 10 up to the type's limits, with width, fill and
 * adjustment; doubles around the edge of the inserter's local buffer, and
 * the values without digits. */
#include <float.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <brisk/ostream.h>
#include "check.h"
#include "fixture.h"

/* Each type's own conversion: its length modifier, its unsigned twin (the
 * bit pattern printed in base 8 and 16) and its limits. */
template <class T>
struct integer;
#define INTEGER(T, U, LEN, LO, HI)              \
  template <>                                  \
  struct integer<T> {                          \
    typedef U bits;                            \
    static const char* length() { return LEN; } \
    static T lo() { return LO; }               \
    static T hi() { return HI; }               \
    static const char* name() { return #T; }   \
  }
INTEGER(short, unsigned short, "h", SHRT_MIN, SHRT_MAX);
INTEGER(unsigned short, unsigned short, "h", 0, USHRT_MAX);
INTEGER(int, unsigned int, "", INT_MIN, INT_MAX);
INTEGER(unsigned int, unsigned int, "", 0, UINT_MAX);
INTEGER(long, unsigned long, "l", LONG_MIN, LONG_MAX);
INTEGER(unsigned long, unsigned long, "l", 0, ULONG_MAX);
INTEGER(long long, unsigned long long, "ll", LLONG_MIN, LLONG_MAX);
INTEGER(unsigned long long, unsigned long long, "ll", 0, ULLONG_MAX);

/* How one value is inserted. */
struct layout {
  unsigned int base; /* 8, 10 or 16 */
  bool show;
  unsigned int width;
  char fill;
  bool left;
};

/* What the rules make of the C library's digits: the base prefix ("0x",
 * "0") goes first and is an item of its own, so the width pads it and the
 * digits follow unpadded; otherwise the width pads the whole text. */
template <class T>
static unsigned int expected(char* out, unsigned int size, T v, const layout& l) {
  typedef integer<T> I;
  const bool is_signed = static_cast<T>(-1) < 0;
  const char* conv = l.base == 10 ? (is_signed ? "d" : "u") : l.base == 16 ? "x" : "o";
  char fmt[8];
  snprintf(fmt, sizeof fmt, "%%%s%s", I::length(), conv);
  char digits[32];
  int n = l.base == 10 ? snprintf(digits, sizeof digits, fmt, v)
                       : snprintf(digits, sizeof digits, fmt, static_cast<typename I::bits>(v));
  const char* prefix = !l.show || l.base == 10 ? "" : l.base == 16 ? "0x" : "0";
  const char* item = *prefix ? prefix : digits;
  unsigned int item_n = static_cast<unsigned int>(strlen(item));
  unsigned int pad = l.width > item_n ? l.width - item_n : 0;
  unsigned int k = 0;
  if (!l.left)
    for (unsigned int i = 0; i < pad; ++i) out[k++] = l.fill;
  memcpy(out + k, item, item_n);
  k += item_n;
  if (l.left)
    for (unsigned int i = 0; i < pad; ++i) out[k++] = l.fill;
  if (*prefix) {
    memcpy(out + k, digits, static_cast<unsigned int>(n));
    k += static_cast<unsigned int>(n);
  }
  (void)size;
  return k;
}

/* Inserts v as l says on os (whose sink is emptied first) and compares. */
template <class T>
static bool same_as_c(sink& sk, ostream& os, T v, const layout& l) {
  sk.reset();
  os.flags(l.base == 8 ? ios::oct : l.base == 16 ? ios::hex : ios::dec);
  if (l.show) os.setf(ios::showbase);
  if (l.left) os.setf(ios::left, ios::adjustfield);
  os.fill(l.fill);
  os.width(l.width);
  os << v;
  char want[64];
  unsigned int n = expected(want, sizeof want, v, l);
  if (sk.size() == n && memcmp(sk.data, want, n) == 0) return true;
  CONTEXT("%s %lld (bits %llx) base %u%s width %u fill '%c'%s", integer<T>::name(),
          static_cast<long long>(v), static_cast<unsigned long long>(v), l.base,
          l.show ? " showbase" : "", l.width, l.fill, l.left ? " left" : "");
  return CHECK_BYTES(sk.data, sk.size(), want, n);
}

static const unsigned int bases[] = {10, 16, 8};

/* Every value from 0 to 100,000 and, for a signed type, down to -100,000,
 * within the type's range, in every base, with and without showbase. */
template <class T>
static void dense_range() {
  typedef integer<T> I;
  sink sk;
  ostream os(&sk);
  const long long top = static_cast<unsigned long long>(I::hi()) < 100000 ? I::hi() : 100000;
  const long long lo = static_cast<long long>(I::lo());
  const long long bottom = lo < -100000LL ? -100000LL : lo;
  for (unsigned int base : bases) {
    for (int show = 0; show < 2; ++show) {
      layout l = {base, show != 0, 0, ' ', false};
      for (long long v = bottom; v <= top; ++v)
        if (!same_as_c(sk, os, static_cast<T>(v), l)) return;
    }
  }
}

/* p - 3 to p + 3 for every power p of 2 and of 10 up to the type's largest
 * value, their negatives for a signed type, and both ends of the range;
 * each in every base, with and without showbase, at widths around the
 * text's length, with two fills and both adjustments. */
template <class T>
static void windows() {
  typedef integer<T> I;
  const unsigned long long hi = static_cast<unsigned long long>(I::hi());
  const bool is_signed = static_cast<T>(-1) < 0;
  unsigned long long centres[140];
  unsigned int n = 0;
  for (unsigned long long p = 1;; p *= 2) {
    centres[n++] = p;
    if (p > hi / 2) break;
  }
  for (unsigned long long p = 10;; p *= 10) {
    centres[n++] = p;
    if (p > hi / 10) break;
  }
  centres[n++] = hi;
  static const unsigned int widths[] = {0, 1, 2, 5, 10, 11, 12, 19, 20, 21, 22, 23, 24, 30};
  sink sk;
  ostream os(&sk);
  unsigned int round = 0;
  for (unsigned int c = 0; c < n; ++c) {
    for (int d = -3; d <= 3; ++d) {
      for (int sign = 1; sign >= (is_signed ? -1 : 1); sign -= 2) {
        /* Computed in the unsigned twin, the window stays inside the type. */
        unsigned long long u = centres[c] + static_cast<unsigned long long>(static_cast<long long>(d));
        if (centres[c] == hi && d > 0) continue;
        if (u > hi) continue;
        if (sign < 0 && u == 0) continue;
        T v = static_cast<T>(sign < 0 ? -static_cast<long long>(u) : static_cast<long long>(u));
        for (unsigned int base : bases) {
          for (int show = 0; show < 2; ++show) {
            for (unsigned int w : widths) {
              ++round;
              layout l = {base, show != 0, w, round % 2 ? '*' : ' ', round % 3 == 0};
              if (!same_as_c(sk, os, v, l)) return;
            }
          }
        }
      }
    }
  }
  /* The lowest value in every layout. */
  for (unsigned int base : bases)
    for (int show = 0; show < 2; ++show)
      for (unsigned int w : widths)
        for (int left = 0; left < 2; ++left)
          if (!same_as_c(sk, os, I::lo(), layout{base, show != 0, w, '0', left != 0})) return;
}

#define RANGES(T, NAME)                   \
  TEST(NAME##_every_value_to_100000) { dense_range<T>(); } \
  TEST(NAME##_around_every_power) { windows<T>(); }
RANGES(short, short)
RANGES(unsigned short, unsigned_short)
RANGES(int, int)
RANGES(unsigned int, unsigned_int)
RANGES(long, long)
RANGES(unsigned long, unsigned_long)
RANGES(long long, long_long)
RANGES(unsigned long long, unsigned_long_long)

/* Inserts v with the given notation, precision, width, fill and adjustment
 * and compares with the C library's "%.*f" or "%.*e" of the same value,
 * padded by the rules. */
static bool double_same_as_c(sink& sk, double v, bool sci, unsigned int precision,
                             unsigned int width = 0, char fill = ' ', bool left = false) {
  sk.reset();
  ostream os(&sk);
  if (sci) os << scientific;
  os.precision(precision);
  os.fill(fill);
  if (left) os.setf(ios::left, ios::adjustfield);
  os.width(width);
  os << v;
  char text[1500];
  int n = snprintf(text, sizeof text, sci ? "%.*e" : "%.*f", static_cast<int>(precision), v);
  char want[1600];
  unsigned int k = 0, len = static_cast<unsigned int>(n);
  unsigned int pad = width > len ? width - len : 0;
  if (!left) k += static_cast<unsigned int>(snprintf(want, sizeof want, "%*s", pad, ""));
  memcpy(want + k, text, len);
  k += len;
  if (left) k += static_cast<unsigned int>(snprintf(want + k, sizeof want - k, "%*s", pad, ""));
  for (unsigned int i = 0; i < k; ++i)
    if ((i < pad && !left) || (i >= len && left)) want[i] = fill;
  if (sk.size() == k && memcmp(sk.data, want, k) == 0) return true;
  CONTEXT("%a %s precision %u width %u%s", v, sci ? "scientific" : "fixed", precision, width,
          left ? " left" : "");
  return CHECK_BYTES(sk.data, sk.size(), want, k);
}

/* Texts of 29 to 35 characters, across the local buffer's edge (31
 * characters and the terminator fit, 32 do not): found by asking the C
 * library for the length of many values at many precisions, both signs and
 * notations, and checked at widths around that length. Every length from
 * 30 to 34 must be met in both notations. */
TEST(doubles_at_the_local_buffer_edge) {
  static const double mantissas[] = {1.0,        1.0 / 3,      2.0 / 3,  9.9999995,
                                     9.99999999, 3.14159265358979, 0.5,  1.0000005,
                                     5e-7,       123456.789,   0.0999999999};
  unsigned int met[2][36] = {};
  sink sk;
  for (int e = -40; e <= 40; ++e) {
    char power[8];
    snprintf(power, sizeof power, "1e%d", e);
    const double scale = strtod(power, nullptr);
    for (double m : mantissas) {
      double v = m * scale;
      for (int sign = 0; sign < 2; ++sign) {
        double x = sign ? -v : v;
        for (unsigned int sci = 0; sci < 2; ++sci) {
          for (unsigned int p = 0; p <= 34; ++p) {
            int len = snprintf(nullptr, 0, sci ? "%.*e" : "%.*f", static_cast<int>(p), x);
            if (len < 29 || len > 35) continue;
            ++met[sci][len];
            unsigned int widths[] = {0, static_cast<unsigned int>(len) - 1,
                                     static_cast<unsigned int>(len) + 1, 40};
            for (unsigned int w : widths)
              if (!double_same_as_c(sk, x, sci != 0, p, w, p % 2 ? '*' : ' ', e % 2 != 0)) return;
          }
        }
      }
    }
  }
  for (unsigned int sci = 0; sci < 2; ++sci) {
    for (unsigned int len = 30; len <= 34; ++len) {
      CONTEXT("%s texts of %u characters", sci ? "scientific" : "fixed", len);
      CHECK(met[sci][len] > 0);
    }
  }
}

/* The values without digits or at the ends of the range, in both
 * notations at several precisions: NaN and the infinities of both signs,
 * both zeros, the smallest and largest denormals, the smallest normal and
 * the largest value (whose fixed text has 309 digits). */
TEST(doubles_without_digits_and_at_the_ends) {
  const double values[] = {NAN,
                           -NAN,
                           HUGE_VAL,
                           -HUGE_VAL,
                           0.0,
                           -0.0,
                           4.9406564584124654e-324,
                           -4.9406564584124654e-324,
                           2.2250738585072009e-308,
                           DBL_MIN,
                           -DBL_MIN,
                           DBL_MAX,
                           -DBL_MAX,
                           DBL_EPSILON};
  static const unsigned int precisions[] = {0, 1, 6, 17, 30, 60, 340};
  static const unsigned int widths[] = {0, 3, 4, 5, 12, 31, 32, 33};
  sink sk;
  for (double v : values)
    for (unsigned int sci = 0; sci < 2; ++sci)
      for (unsigned int p : precisions)
        for (unsigned int w : widths)
          if (!double_same_as_c(sk, v, sci != 0, p, w, w % 2 ? '#' : ' ', w % 3 == 0)) return;
}

/* float and long double go out as their double. */
TEST(float_and_long_double_as_double) {
  const float floats[] = {FLT_MAX, -FLT_MAX, FLT_MIN, 1.4e-45f, 0.1f, 16777217.0f};
  const long double longs[] = {LDBL_MAX, 0.1L, -1e-310L, 1.0L / 3};
  sink sk, want;
  for (unsigned int sci = 0; sci < 2; ++sci) {
    for (float f : floats) {
      CONTEXT("float %a%s", static_cast<double>(f), sci ? " scientific" : "");
      sk.reset();
      ostream os(&sk);
      if (sci) os << scientific;
      os << f;
      CHECK(double_same_as_c(want, static_cast<double>(f), sci != 0, 6));
      CHECK_BYTES(sk.data, sk.size(), want.data, want.size());
    }
    for (long double d : longs) {
      CONTEXT("long double %La%s", d, sci ? " scientific" : "");
      sk.reset();
      ostream os(&sk);
      if (sci) os << scientific;
      os << d;
      CHECK(double_same_as_c(want, static_cast<double>(d), sci != 0, 6));
      CHECK_BYTES(sk.data, sk.size(), want.data, want.size());
    }
  }
}
