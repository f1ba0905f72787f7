/* to_string against the inserters and snprintf; parse against a table of
 * edge cases and against strtoll, strtoull and strtod themselves, for every
 * type, with and without pos, in several bases. */
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <brisk/convert.h>
#include <brisk/sstream.h>
#include "check.h"

namespace {

/* What an ostringstream with fresh formatting makes of v. */
template <class T>
string inserted(T v) {
  // A new stream for each value, so no flags or precision carry over from an earlier one.
  ostringstream os;
  os << v;
  return os.str();
}

// Compares to_string with snprintf and with the inserter. fmt must suit T after the promotions of
// a variadic call, which is why a float can use the same "%f" as a double.
template <class T>
bool same_text(T v, const char* fmt) {
  // Must hold the longest "%f" text used: 1.7976931348623157e308 takes 309 digits, a point and six
  // decimals, 316 characters.
  char want[512];
  snprintf(want, sizeof want, fmt, v);
  string got = to_string(v);
  return CHECK_BYTES(got.data(), got.size(), want, static_cast<unsigned int>(strlen(want))) &&
         CHECK(got == inserted(v));
}

}  // namespace

TEST(to_string_of_integers) {
  static const long long values[] = {0,
                                     1,
                                     -1,
                                     9,
                                     10,
                                     99,
                                     100,
                                     -100,
                                     32767,
                                     -32768,
                                     65535,
                                     INT_MAX,
                                     INT_MIN,
                                     UINT_MAX,
                                     1000000000,
                                     9999999999LL,
                                     10000000000LL,
                                     LLONG_MAX,
                                     LLONG_MIN,
                                     LLONG_MIN + 1};
  for (long long v : values) {
    CONTEXT("%lld", v);
    // Values too wide for the type are cut to its low bits before either side sees them: with a
    // 32-bit int, 9999999999 becomes 1410065407, and both must print that.
    same_text(static_cast<int>(v), "%d");
    same_text(static_cast<unsigned int>(v), "%u");
    same_text(static_cast<long>(v), "%ld");
    same_text(static_cast<unsigned long>(v), "%lu");
    same_text(v, "%lld");
    same_text(static_cast<unsigned long long>(v), "%llu");
  }
  /* Narrower types promote, as they do for the standard's. */
  CHECK_STR(to_string(static_cast<short>(-5)), "-5");
  // A char becomes an int, so its code is printed and not the letter.
  CHECK_STR(to_string('A'), "65");
  CHECK_STR(to_string(true), "1");
  CHECK_STR(to_string(ULLONG_MAX), "18446744073709551615");
}

TEST(to_string_of_floating_point_is_percent_f) {
  static const double values[] = {0.0,   -0.0,   1.5,    -2.25,  0.1,    1e-7,   123456789.125,
                                  1e15,  1e300,  -1e300, 2.5e-5, 1.0 / 3, 5e-324, 1.7976931348623157e308};
  for (double v : values) {
    CONTEXT("%g", v);
    same_text(v, "%f");
    same_text(static_cast<float>(v), "%f");
  }
  CHECK_STR(to_string(1.5), "1.500000");
  CHECK_STR(to_string(1.5f), "1.500000");
  CHECK_STR(to_string(1.5L), "1.500000");
  // 301 digits before the point, the point and six decimals.
  CHECK_EQ(to_string(1e300).size(), 308u);
  // Only agreement with the inserter is required for infinity and NaN; their spelling is not fixed
  // here.
  CHECK(to_string(__builtin_inf()) == inserted(__builtin_inf()));
  CHECK(to_string(-__builtin_nan("")) == inserted(-__builtin_nan("")));
}

namespace {

/* One case of the table: text (n characters, so that a NUL can be inside),
 * base, and for each of three types whether it parses and to what. */
struct int_case {
  const char* text;
  unsigned int n;
  int base;
  bool int_ok;
  // Counts only when int_ok is true; the same goes for the other two pairs.
  int int_v;
  bool uint_ok;
  unsigned int uint_v;
  bool ll_ok;
  long long ll_v;
  // Counts leading white space, the sign and any prefix, also when the value is out of range; it
  // is 0 when no number was found or the base is invalid. "0x" in base 16 gives 1, since only its
  // 0 is a number.
  unsigned int used; /* what pos reports */
};

// Fills both text and n. sizeof also counts a NUL inside the literal, so "12\0" "3" has n = 4; it
// is written in two pieces because "\03" would be read as a single octal escape.
#define T(s) s, sizeof(s) - 1

// Rows sit on both sides of each type's limits: 2147483648 is refused for int but fits unsigned
// int. A minus sign is refused for unsigned types unless the value is 0. Text left over fails the
// whole-text form, as in "018" in base 8, where 01 is taken and used is 2.
const int_case int_cases[] = {
    {T("0"), 10, true, 0, true, 0, true, 0, 1},
    {T("42"), 10, true, 42, true, 42, true, 42, 2},
    {T("+42"), 10, true, 42, true, 42, true, 42, 3},
    {T("-42"), 10, true, -42, false, 0, true, -42, 3},
    {T("-0"), 10, true, 0, true, 0, true, 0, 2},
    {T("  \t7"), 10, true, 7, true, 7, true, 7, 4},
    {T("7 "), 10, false, 0, false, 0, false, 0, 1},
    {T("12abc"), 10, false, 0, false, 0, false, 0, 2},
    {T(""), 10, false, 0, false, 0, false, 0, 0},
    {T("   "), 10, false, 0, false, 0, false, 0, 0},
    {T("-"), 10, false, 0, false, 0, false, 0, 0},
    {T("+"), 10, false, 0, false, 0, false, 0, 0},
    {T("abc"), 10, false, 0, false, 0, false, 0, 0},
    {T("1e3"), 10, false, 0, false, 0, false, 0, 1},
    {T("12\0" "3"), 10, false, 0, false, 0, false, 0, 2},
    {T("2147483647"), 10, true, 2147483647, true, 2147483647u, true, 2147483647LL, 10},
    {T("2147483648"), 10, false, 0, true, 2147483648u, true, 2147483648LL, 10},
    {T("-2147483648"), 10, true, INT_MIN, false, 0, true, -2147483648LL, 11},
    {T("-2147483649"), 10, false, 0, false, 0, true, -2147483649LL, 11},
    {T("4294967295"), 10, false, 0, true, 4294967295u, true, 4294967295LL, 10},
    {T("4294967296"), 10, false, 0, false, 0, true, 4294967296LL, 10},
    {T("9223372036854775807"), 10, false, 0, false, 0, true, LLONG_MAX, 19},
    {T("9223372036854775808"), 10, false, 0, false, 0, false, 0, 19},
    {T("-9223372036854775808"), 10, false, 0, false, 0, true, LLONG_MIN, 20},
    {T("-9223372036854775809"), 10, false, 0, false, 0, false, 0, 20},
    {T("99999999999999999999999"), 10, false, 0, false, 0, false, 0, 23},
    {T("ff"), 16, true, 255, true, 255, true, 255, 2},
    {T("0x1F"), 16, true, 31, true, 31, true, 31, 4},
    {T("-0x10"), 16, true, -16, false, 0, true, -16, 5},
    {T("0x"), 16, false, 0, false, 0, false, 0, 1},
    {T("0x1F"), 10, false, 0, false, 0, false, 0, 1},
    {T("0x1F"), 0, true, 31, true, 31, true, 31, 4},
    {T("017"), 0, true, 15, true, 15, true, 15, 3},
    {T("017"), 8, true, 15, true, 15, true, 15, 3},
    {T("018"), 8, false, 0, false, 0, false, 0, 2},
    {T("ffffffff"), 16, false, 0, true, 4294967295u, true, 4294967295LL, 8},
    {T("101"), 2, true, 5, true, 5, true, 5, 3},
    {T("zz"), 36, true, 1295, true, 1295, true, 1295, 2},
    {T("12"), 1, false, 0, false, 0, false, 0, 0},
    {T("12"), 37, false, 0, false, 0, false, 0, 0},
    {T("12"), -1, false, 0, false, 0, false, 0, 0},
};

#undef T

/* Both forms and both ways of the one case: whole text, and with pos. */
template <class V>
void check_case(const int_case& c, bool ok, V want) {
  string s(c.text, c.n);
  V v = V(77);
  CHECK_EQ(parse(s, v, nullptr, c.base), ok);
  // A failed parse must leave the variable as it was; 77 is no expected result in the table, so a
  // stray write shows.
  CHECK_EQ(v, ok ? want : V(77));
  // The C string form stops at the first NUL, so it can agree with the string form only when none
  // is inside the text.
  if (strlen(c.text) == c.n) {
    V w = V(77);
    CHECK_EQ(parse(c.text, w, nullptr, c.base), ok);
    CHECK_EQ(w, v);
  }
  /* With pos the number may stop early: it parses when what was taken is
   * a number that fits. */
  unsigned int pos = 12345;
  V p = V(77);
  bool prefix = parse(s, p, &pos, c.base);
  // pos must be written on failure as well, and the odd starting value would expose a call that
  // skips it.
  CHECK_EQ(pos, c.used);
  // When the number takes up the whole text, asking for pos must not change the verdict.
  if (c.used == c.n) CHECK_EQ(prefix, ok);
  // For "12abc" pos is 2, so the head "12" is parsed again as a whole text and must give the same
  // 12. This checks prefix results without further columns in the table.
  if (prefix) {
    string head(c.text, c.used);
    V whole = V(0);
    CHECK(parse(head, whole, nullptr, c.base));
    CHECK_EQ(p, whole);
  } else {
    CHECK_EQ(p, V(77));
  }
}

}  // namespace

TEST(parse_integers_at_their_edges) {
  for (const auto& c : int_cases) {
    CONTEXT("\"%s\" (%u characters) in base %d", c.text, c.n, c.base);
    check_case<int>(c, c.int_ok, c.int_v);
    check_case<unsigned int>(c, c.uint_ok, c.uint_v);
    check_case<long long>(c, c.ll_ok, c.ll_v);
  }
  /* The rest of the types at theirs. */
  short s = 0;
  unsigned short us = 0;
  long l = 0;
  unsigned long ul = 0;
  unsigned long long ull = 0;
  CHECK(parse("-32768", s) && s == -32768);
  CHECK(!parse("32768", s));
  CHECK(!parse("-32769", s));
  CHECK(parse("65535", us) && us == 65535);
  CHECK(!parse("65536", us));
  // Must be refused, not wrapped round to 65535.
  CHECK(!parse("-1", us));
  char text[32];
  // The limits are printed at run time because the width of long differs between platforms.
  snprintf(text, sizeof text, "%ld", LONG_MAX);
  CHECK(parse(text, l) && l == LONG_MAX);
  snprintf(text, sizeof text, "%ld", LONG_MIN);
  CHECK(parse(text, l) && l == LONG_MIN);
  snprintf(text, sizeof text, "%lu", ULONG_MAX);
  CHECK(parse(text, ul) && ul == ULONG_MAX);
  // The extra 0 makes the number ten times ULONG_MAX, out of range whatever the width of long.
  snprintf(text, sizeof text, "%lu0", ULONG_MAX);
  CHECK(!parse(text, ul));
  CHECK(parse("18446744073709551615", ull) && ull == ULLONG_MAX);
  CHECK(!parse("18446744073709551616", ull));
  CHECK(!parse("-1", ull));
  // The sign is accepted here because negating 0 still gives 0.
  CHECK(parse("-0", ull) && ull == 0);
  CHECK(parse("0xFFFFFFFFFFFFFFFF", ull, nullptr, 16) && ull == ULLONG_MAX);
}

namespace {

// An xorshift generator. The state must not be 0, since 0 only ever yields 0; with a fixed seed
// every run sees the same texts.
struct gen {
  unsigned int s;
  unsigned int next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

/* A random text near a number: signs, spaces, digits of every base, long
 * runs of 9s and fs around the limits, letters after. */
void random_text(gen& g, char* out) {
  static const char* const pieces[] = {"-", "+", " ", "0x", "0", "9", "f", "1", "7",
                                       "z", "99999999", "ffffffff", "2147483648", "x", "."};
  // One to five pieces of at most 10 characters each, so no more than 50 and a terminator, which
  // fits the caller's 64 bytes. A longer piece or a higher count needs a larger buffer there.
  unsigned int k = 1 + g.next() % 5;
  // strcat needs a terminated string to append to.
  out[0] = 0;
  // The 15 must match the number of pieces.
  for (unsigned int i = 0; i < k; ++i) strcat(out, pieces[g.next() % 15]);
}

}  // namespace

/* Over random texts in random bases, every integer type against the C
 * library's own conversion and the type's limits. */
TEST(parse_integers_against_strtoll_and_strtoull) {
  gen g{99};
  static const int bases[] = {0, 2, 8, 10, 16, 36};
  for (unsigned int round = 0; round < 20000; ++round) {
    char text[64];
    random_text(g, text);
    int base = bases[g.next() % 6];
    CONTEXT("\"%s\" in base %d", text, base);
    unsigned int len = static_cast<unsigned int>(strlen(text));

    // strtoll sets errno on failure but does not clear it on success, so a stale ERANGE would be
    // taken for this call's.
    errno = 0;
    char* end;
    long long sv = strtoll(text, &end, base);
    bool srange = errno == ERANGE;
    unsigned int sused = static_cast<unsigned int>(end - text);
    errno = 0;
    unsigned long long uv = strtoull(text, &end, base);
    bool urange = errno == ERANGE;
    unsigned int uused = static_cast<unsigned int>(end - text);
    const char* first = text + strspn(text, " ");
    // strtoull accepts a minus sign and wraps the value round, so "-1" gives ULLONG_MAX with no
    // error. parse must refuse that, and the expectation needs this extra flag. Skipping only
    // spaces is enough, as the pieces contain no other white space.
    bool minus = *first == '-' && uv != 0;
    // A marker that every parse call below must leave in place, checked at the end of the round.
    errno = 4242;

    long long ll = 1;
    // Without pos the number must reach the end of the text; with pos, as for int below, any
    // number at the front will do.
    CHECK_EQ(parse(text, ll, nullptr, base), sused == len && len && !srange);
    int i = 1;
    bool in_int = !srange && sv >= INT_MIN && sv <= INT_MAX;
    unsigned int pos = 0;
    CHECK_EQ(parse(text, i, &pos, base), sused > 0 && in_int);
    CHECK_EQ(pos, sused);
    if (sused > 0 && in_int) CHECK_EQ(i, static_cast<int>(sv));
    short s = 1;
    // Converted values that fit int but not short must still be refused.
    CHECK_EQ(parse(text, s, &pos, base), sused > 0 && !srange && sv >= SHRT_MIN && sv <= SHRT_MAX);
    unsigned long long ull = 1;
    CHECK_EQ(parse(text, ull, nullptr, base), uused == len && len && !urange && !minus);
    if (uused == len && len && !urange && !minus) CHECK_EQ(ull, uv);
    unsigned int u = 1;
    // Testing the size of uv alone is not enough: "-18446744073709551615" wraps to 1, which would
    // fit.
    CHECK_EQ(parse(text, u, &pos, base), uused > 0 && !urange && !minus && uv <= UINT_MAX);
    CHECK_EQ(pos, uused);
    CHECK_EQ(errno, 4242);
  }
}

namespace {

template <class F>
void check_floating(const char* text, F (*conv)(const char*, char**)) {
  errno = 0;
  char* end;
  F want = conv(text, &end);
  // ERANGE can mean underflow as well as overflow, so parse is expected to refuse a result that
  // the C library reports as too small.
  bool range = errno == ERANGE;
  unsigned int used = static_cast<unsigned int>(end - text);
  unsigned int len = static_cast<unsigned int>(strlen(text));
  errno = 777;
  // None of the texts has the value -3, so it shows whether a failed parse wrote to v.
  F v = F(-3);
  bool ok = parse(text, v);
  CHECK_EQ(ok, used == len && len > 0 && !range);
  // NaN is unequal to itself, so it needs its own check on the next line; comparing it with want
  // would always fail.
  if (ok && want == want) CHECK(v == want);
  if (ok && want != want) CHECK(v != v);
  if (!ok) CHECK(v == F(-3));
  unsigned int pos = 0;
  F p = F(-3);
  // With pos a number at the front is enough: "1.5x" fails above but passes here with pos 3.
  CHECK_EQ(parse(string(text), p, &pos), used > 0 && !range);
  CHECK_EQ(pos, used);
  CHECK_EQ(errno, 777);
}

}  // namespace

TEST(parse_floating_point_against_strtod) {
  static const char* const texts[] = {
      "1.5",    " -2.25", "1e5",     "1E-5",  "0x1p3",   "inf",    "-INFINITY", "nan",
      "0",      "-0.0",   ".5",      "5.",    ".",       "",       "  ",        "1.5x",
      "1.5 ",   "e5",     "1e",      "1e+",   "1e400",   "-1e400", "1e-400",    "3.4e38",
      "3.5e38", "1e-39",  "1e-46",   "4.9e-324", "2.2250738585072014e-308", "1e308", "1.8e308",
      "123456789012345678901234567890", "0.000000000000000000000000000001"};
  // Each text goes through all three types because their ranges differ: 3.5e38 is too large for
  // float and ordinary for double.
  for (const char* t : texts) {
    CONTEXT("\"%s\"", t);
    check_floating<float>(t, strtof);
    check_floating<double>(t, strtod);
    check_floating<long double>(t, strtold);
  }
  double d = 0;
  CHECK(parse("1.5", d) && d == 1.5);
  // The failed call must leave the 1.5 from the line before.
  CHECK(!parse("1e400", d) && d == 1.5);
  float f = 0;
  CHECK(parse("3.4e38", f));
  CHECK(!parse("3.5e38", f));
}

TEST(what_pos_reports) {
  int v = 5;
  unsigned int pos = 99;
  /* white space before the number counts, what follows does not */
  CHECK(parse("  12 apples", v, &pos));
  CHECK_EQ(v, 12);
  // Two spaces and two digits.
  CHECK_EQ(pos, 4u);
  /* the number's length also when it does not fit */
  CHECK(!parse("99999999999 apples", v, &pos));
  CHECK_EQ(pos, 11u);
  // Still the 12 from the first call, as the number that did not fit must not be stored.
  CHECK_EQ(v, 12);
  CHECK(!parse("apples", v, &pos));
  CHECK_EQ(pos, 0u);
  /* a string's NUL ends the number; the C string form never sees past it */
  string withnul("34\0" "5", 4);
  // The string form knows all 4 characters, so the NUL and the 5 count as text left over after 34.
  CHECK(!parse(withnul, v));
  CHECK(parse(withnul, v, &pos));
  CHECK_EQ(pos, 2u);
  CHECK_EQ(v, 34);
  CHECK(parse(withnul.c_str(), v));
  /* parse a list: each call goes on where the last stopped */
  const char* list = "3,-4, 5";
  int sum = 0;
  // The calls take "3", "-4" and " 5" with pos 1, 2 and 2, the space counting in the last. The
  // loop then ends at the terminator with a sum of 3 - 4 + 5 = 4.
  for (const char* p = list;;) {
    int x = 0;
    if (!parse(p, x, &pos)) break;
    sum += x;
    p += pos;
    if (*p != ',') break;
    // The comma must be stepped over by hand, since parse would find no number at it.
    ++p;
  }
  CHECK_EQ(sum, 4);
}
