/* numeric_limits against the C library's own limits.h, stdint.h and
 * float.h on each target (long is 32 bits on MIPS, 64 on the host), as
 * constant expressions and as objects a reference may bind to. */
#include <float.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <brisk/limits.h>
#include "check.h"

// Compares numeric_limits with the macros of the C headers, first at compile time and then in
// tests. For an integer type, row() copies the members into a plain int_row, and check_integer()
// compares that row with the expected bounds and with digit counts it derives from them. Floating
// types go through check_floating(), which compares the constants first and then confirms some of
// them by run-time arithmetic. The closing tests cover qualified types, types without a
// specialization, and references bound to members.
static_assert(numeric_limits<int>::max() == INT_MAX && numeric_limits<long>::min() == LONG_MIN,
              "integer limits are constant expressions");
static_assert(numeric_limits<double>::epsilon() == DBL_EPSILON &&
                  numeric_limits<float>::infinity() > FLT_MAX,
              "floating limits are constant expressions");

namespace {

/* floor(log10(max + 1)) counted out: the decimal digits every value of
 * the type can hold. */
int decimal_digits(unsigned long long max) {
  int d = 0;
  // p - 1 is the largest number of d + 1 digits, so a digit counts only if all numbers of that
  // length fit. For 255, 9 and 99 fit but 999 does not, which gives 2.
  for (unsigned long long p = 10; p - 1 <= max; p *= 10) {
    ++d;
    // The next multiplication would wrap and the count would run on. With a 64-bit maximum this
    // stops at p = 10^19, with d = 19.
    if (p > ULLONG_MAX / 10) break;
  }
  return d;
}

// One row type serves all the integer types, so the checks need no template. The bounds have
// different types because neither could hold both LLONG_MIN and ULLONG_MAX.
struct int_row {
  const char* name;
  long long min;
  unsigned long long max;
  bool is_signed;
  unsigned int bytes;
  int digits, digits10;
  bool integer, exact, bounded, modulo, specialized;
};

template <class T>
int_row row(const char* name) {
  typedef numeric_limits<T> L;
  // The values are matched to the fields by position. Swapping two neighbours of one type, such as
  // digits and digits10, would still compile.
  return int_row{name,
                 static_cast<long long>(L::min()),
                 static_cast<unsigned long long>(L::max()),
                 L::is_signed,
                 sizeof(T),
                 L::digits,
                 L::digits10,
                 L::is_integer,
                 L::is_exact,
                 L::is_bounded,
                 L::is_modulo,
                 L::is_specialized};
}

// Signedness is taken from the expected minimum, so char and wchar_t, which are signed on some
// targets and unsigned on others, need no special case.
void check_integer(const int_row& r, long long min, unsigned long long max) {
  CONTEXT("numeric_limits<%s>", r.name);
  CHECK_EQ(r.min, min);
  CHECK_EQ(r.max, max);
  CHECK_EQ(r.is_signed, min < 0);
  /* every bit but the sign one is a digit */
  CHECK_EQ(r.digits, static_cast<int>(r.bytes * CHAR_BIT) - (min < 0));
  // A second count of the digits, from the value rather than the size: a 32-bit INT_MAX takes 31
  // shifts to reach 0, matching 4 * 8 - 1.
  unsigned long long top = max;
  int bits = 0;
  for (; top; top >>= 1) ++bits;
  CHECK_EQ(r.digits, bits);
  CHECK_EQ(r.digits10, decimal_digits(max));
  CHECK(r.integer && r.exact && r.bounded && r.specialized);
  CHECK_EQ(r.modulo, min == 0);
}

}  // namespace

TEST(every_integer_type_against_limits_h) {
  check_integer(row<char>("char"), CHAR_MIN, CHAR_MAX);
  check_integer(row<signed char>("signed char"), SCHAR_MIN, SCHAR_MAX);
  check_integer(row<unsigned char>("unsigned char"), 0, UCHAR_MAX);
  check_integer(row<wchar_t>("wchar_t"), WCHAR_MIN, WCHAR_MAX);
  // char16_t and char32_t have the representation of uint_least16_t and uint_least32_t, hence
  // these maxima.
  check_integer(row<char16_t>("char16_t"), 0, UINT_LEAST16_MAX);
  check_integer(row<char32_t>("char32_t"), 0, UINT_LEAST32_MAX);
  check_integer(row<short>("short"), SHRT_MIN, SHRT_MAX);
  check_integer(row<unsigned short>("unsigned short"), 0, USHRT_MAX);
  check_integer(row<int>("int"), INT_MIN, INT_MAX);
  check_integer(row<unsigned int>("unsigned int"), 0, UINT_MAX);
  check_integer(row<long>("long"), LONG_MIN, LONG_MAX);
  check_integer(row<unsigned long>("unsigned long"), 0, ULONG_MAX);
  check_integer(row<long long>("long long"), LLONG_MIN, LLONG_MAX);
  check_integer(row<unsigned long long>("unsigned long long"), 0, ULLONG_MAX);
  /* long is a pointer wide on every Linux target */
  CHECK_EQ(numeric_limits<unsigned long>::digits, static_cast<int>(sizeof(void*) * CHAR_BIT));

  CHECK_EQ(numeric_limits<int>::lowest(), INT_MIN);
  CHECK_EQ(numeric_limits<unsigned long long>::lowest(), 0ull);
  CHECK_EQ(numeric_limits<int>::radix, 2);
  CHECK_EQ(numeric_limits<int>::epsilon(), 0);
  CHECK_EQ(numeric_limits<int>::max_digits10, 0);
  CHECK(!numeric_limits<int>::has_infinity && !numeric_limits<int>::is_iec559);

  // bool cannot go through check_integer(): it has one value bit whatever its size, and it is
  // expected not to be modulo although it is unsigned.
  CHECK_EQ(numeric_limits<bool>::min(), false);
  CHECK_EQ(numeric_limits<bool>::max(), true);
  CHECK_EQ(numeric_limits<bool>::digits, 1);
  CHECK_EQ(numeric_limits<bool>::digits10, 0);
  CHECK(!numeric_limits<bool>::is_signed && numeric_limits<bool>::is_integer);
  CHECK(!numeric_limits<bool>::is_modulo && numeric_limits<bool>::is_specialized);
}

namespace {

/* valgrind computes a long double wider than double at double's
 * precision, so arithmetic on one shows nothing there. */
template <class T>
bool arithmetic_is_exact() {
  // The variable may be unset, so pre is tested before strstr reads it. Types no wider than double
  // return true whatever it holds.
  const char* pre = getenv("LD_PRELOAD");
  return sizeof(T) <= sizeof(double) || !pre || !strstr(pre, "vgpreload");
}

// The expected values come in as T, so the comparisons with == are exact. The max_digits10 formula
// scales the mantissa bits by log10(2) in integers: 24 bits give 2 + 7 = 9, 53 bits give 2 + 15 =
// 17.
template <class T>
void check_floating(const char* name, int mant, int dig, int min_exp, int min_10, int max_exp,
                    int max_10, T max, T min, T eps) {
  typedef numeric_limits<T> L;
  CONTEXT("numeric_limits<%s>", name);
  CHECK(L::is_specialized && L::is_signed && L::is_bounded);
  CHECK(!L::is_integer && !L::is_exact && !L::is_modulo);
  CHECK_EQ(L::digits, mant);
  CHECK_EQ(L::digits10, dig);
  CHECK_EQ(L::radix, FLT_RADIX);
  CHECK_EQ(L::min_exponent, min_exp);
  CHECK_EQ(L::min_exponent10, min_10);
  CHECK_EQ(L::max_exponent, max_exp);
  CHECK_EQ(L::max_exponent10, max_10);
  CHECK(L::max() == max);
  CHECK(L::min() == min);
  CHECK(L::lowest() == -max);
  CHECK(L::epsilon() == eps);
  CHECK(L::round_error() == T(0.5));
  CHECK(L::has_infinity && L::has_quiet_NaN && L::has_signaling_NaN && L::is_iec559);
  /* enough decimal digits that every value reads back: 2 + digits10 of
   * the mantissa */
  CHECK_EQ(L::max_digits10, 2 + mant * 30103 / 100000);
  if (!arithmetic_is_exact<T>()) return;
  /* epsilon is the step from 1 to the next value */
  volatile T one = 1, next = one + L::epsilon(), half = one + L::epsilon() / 2;
  // The operands are volatile so that the sums are computed and stored as T at run time, not
  // folded by the compiler.
  CHECK(next != one);
  // 1 + epsilon / 2 lies exactly midway between 1 and the next value, and round-to-nearest
  // resolves the tie to the even mantissa, which is 1.
  CHECK(half == one);
  /* the smallest subnormal: above 0, and halving it gives 0 */
  volatile T tiny = L::denorm_min(), half_tiny = tiny / 2;
  CHECK(tiny > 0 && tiny < L::min());
  CHECK(half_tiny == 0);
  volatile T inf = L::infinity();
  CHECK(inf > max && -inf < -max && inf == inf * 2);
  volatile T nan = L::quiet_NaN(), snan = L::signaling_NaN();
  // A NaN compares unequal even to itself, so this is the test for one.
  CHECK(nan != nan);
  CHECK(snan != snan);
}

}  // namespace

TEST(every_floating_type_against_float_h) {
  check_floating<float>("float", FLT_MANT_DIG, FLT_DIG, FLT_MIN_EXP, FLT_MIN_10_EXP, FLT_MAX_EXP,
                        FLT_MAX_10_EXP, FLT_MAX, FLT_MIN, FLT_EPSILON);
  check_floating<double>("double", DBL_MANT_DIG, DBL_DIG, DBL_MIN_EXP, DBL_MIN_10_EXP,
                         DBL_MAX_EXP, DBL_MAX_10_EXP, DBL_MAX, DBL_MIN, DBL_EPSILON);
  check_floating<long double>("long double", LDBL_MANT_DIG, LDBL_DIG, LDBL_MIN_EXP,
                              LDBL_MIN_10_EXP, LDBL_MAX_EXP, LDBL_MAX_10_EXP, LDBL_MAX, LDBL_MIN,
                              LDBL_EPSILON);
#ifdef FLT_DECIMAL_DIG
  // The float macro alone decides for all three types, here and in the next block.
  CHECK_EQ(numeric_limits<float>::max_digits10, FLT_DECIMAL_DIG);
  CHECK_EQ(numeric_limits<double>::max_digits10, DBL_DECIMAL_DIG);
  CHECK_EQ(numeric_limits<long double>::max_digits10, LDBL_DECIMAL_DIG);
#endif
#ifdef FLT_TRUE_MIN
  CHECK(numeric_limits<float>::denorm_min() == FLT_TRUE_MIN);
  CHECK(numeric_limits<double>::denorm_min() == DBL_TRUE_MIN);
  CHECK(numeric_limits<long double>::denorm_min() == LDBL_TRUE_MIN);
#endif
  /* float and double are IEEE single and double on every target */
  CHECK_EQ(numeric_limits<float>::digits, 24);
  CHECK_EQ(numeric_limits<double>::digits, 53);
}

TEST(qualified_and_other_types) {
  CHECK_EQ(numeric_limits<const int>::max(), INT_MAX);
  CHECK_EQ(numeric_limits<volatile unsigned char>::max(), UCHAR_MAX);
  CHECK_EQ(numeric_limits<const volatile long long>::min(), LLONG_MIN);
  CHECK(numeric_limits<const double>::max() == DBL_MAX);
  struct other {
    int x;
  };
  CHECK(!numeric_limits<other>::is_specialized);
  CHECK(!numeric_limits<int*>::is_specialized);
  // Without a specialization max() is expected to give a value-initialised T, which for a pointer
  // is null.
  CHECK_EQ(numeric_limits<int*>::max(), static_cast<int*>(nullptr));
  CHECK_EQ(numeric_limits<other>::digits, 0);
}

/* The members are objects of their own: a reference binds to one, and
 * every unit sees the same. */
TEST(members_bind_to_references) {
  // Binding a reference needs the member to have a definition with an address; merely reading its
  // constant value might not show that one is lacking.
  const int& digits = numeric_limits<int>::digits;
  const bool& is_signed = numeric_limits<unsigned int>::is_signed;
  CHECK_EQ(digits, 31);
  CHECK_EQ(is_signed, false);
  CHECK_EQ(&numeric_limits<int>::digits, &digits);
}
