/* Width- and buffer-limited input with data longer than the limit: the
 * char-array extractor at widths below, at and above its array's size, and
 * every numeric extractor with tokens around the size of its token buffer
 * (16 characters with the terminator for 32-bit integers, 32 for 64-bit
 * ones and float, 64 for double and long double), with and without a
 * width. Checked: what was stored, the state bits, the width afterwards
 * and what stays in the stream. */
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <brisk/istream.h>
#include "check.h"
#include "fixture.h"

static const unsigned int E = ios::eofbit, F = ios::failbit;

static unsigned int smaller(unsigned int a, unsigned int b) { return a < b ? a : b; }

/* The token "abc..." of n characters. */
static void letters(char* s, unsigned int n) {
  for (unsigned int i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  s[n] = 0;
}

/* An array of N between guards. The array form never stores more than N
 * characters with the terminator: the width bounds the token to width - 1
 * characters, and a width of 0 or above N counts as N. */
template <unsigned int N>
static void array_tokens() {
  const unsigned int widths[] = {0, 1, N - 1, N, N + 1, N + 2, 2 * N, 1000};
  const unsigned int lengths[] = {1, N - 1, N, N + 1, N + 2, 3 * N};
  static const char* const followers[] = {"", " next"};
  for (unsigned int w : widths) {
    for (unsigned int len : lengths) {
      if (len == 0) continue;
      for (const char* after : followers) {
        CONTEXT("char[%u], width %u, token of %u, then \"%s\"", N, w, len, after);
        char token[64], input[80];
        letters(token, len);
        snprintf(input, sizeof input, "%s%s", token, after);
        source src(input);
        istream is(&src);
        struct {
          char before[4];
          char a[N];
          char after[4];
        } box;
        memset(&box, 'G', sizeof box);
        is.width(w);
        is >> box.a;
        const unsigned int limit = w == 0 || w > N ? N : w;
        const unsigned int bound = limit - 1;
        const unsigned int k = smaller(len, bound);
        CHECK_BYTES(box.a, k, token, k);
        CHECK_EQ(box.a[k], 0);
        bool untouched = memcmp(box.before, "GGGG", 4) == 0 && memcmp(box.after, "GGGG", 4) == 0;
        for (unsigned int i = k + 1; i < N; ++i) untouched = untouched && box.a[i] == 'G';
        CHECK(untouched);
        /* The end of input is met only by a token shorter than the bound. */
        CHECK_EQ(is.rdstate(), k == len && len < bound && !*after ? E : 0u);
        CHECK_EQ(is.width(), w);
        char rest[80];
        snprintf(rest, sizeof rest, "%s%s", token + k, after);
        CHECK_REST(src, rest);
      }
    }
  }
}

TEST(char_arrays_of_1) { array_tokens<1>(); }
TEST(char_arrays_of_2) { array_tokens<2>(); }
TEST(char_arrays_of_8) { array_tokens<8>(); }
TEST(char_arrays_of_16) { array_tokens<16>(); }

/* Each numeric type: its token buffer, and the C conversion of a token with
 * the type's range: the value, and whether it converted whole and fits. */
template <class T>
struct number;

template <class T, long long LO, long long HI>
struct signed_number {
  static unsigned int buffer() { return sizeof(T) > 4 ? 32 : 16; }
  static bool convert(const char* s, T& v) {
    char* end;
    errno = 0;
    long long r = strtoll(s, &end, 10);
    bool fits = errno != ERANGE && r >= LO && r <= HI;
    v = static_cast<T>(r < LO ? LO : r > HI ? HI : r);
    return fits && *s && !*end;
  }
};
template <class T, unsigned long long HI>
struct unsigned_number {
  static unsigned int buffer() { return sizeof(T) > 4 ? 32 : 16; }
  static bool convert(const char* s, T& v) {
    char* end;
    errno = 0;
    unsigned long long r = strtoull(s, &end, 10);
    bool fits = errno != ERANGE && r <= HI;
    v = static_cast<T>(fits ? r : HI);
    return fits && *s && !*end;
  }
};
template <class T, T (*CONVERT)(const char*, char**), unsigned int BUFFER>
struct floating_number {
  static unsigned int buffer() { return BUFFER; }
  static bool convert(const char* s, T& v) {
    char* end;
    errno = 0;
    v = CONVERT(s, &end);
    return !(errno == ERANGE && __builtin_isinf(v)) && *s && !*end;
  }
};
template <> struct number<short> : signed_number<short, SHRT_MIN, SHRT_MAX> {};
template <> struct number<int> : signed_number<int, INT_MIN, INT_MAX> {};
template <> struct number<long> : signed_number<long, LONG_MIN, LONG_MAX> {};
template <> struct number<long long> : signed_number<long long, LLONG_MIN, LLONG_MAX> {};
template <> struct number<unsigned short> : unsigned_number<unsigned short, USHRT_MAX> {};
template <> struct number<unsigned int> : unsigned_number<unsigned int, UINT_MAX> {};
template <> struct number<unsigned long> : unsigned_number<unsigned long, ULONG_MAX> {};
template <> struct number<unsigned long long> : unsigned_number<unsigned long long, ULLONG_MAX> {};
template <> struct number<float> : floating_number<float, strtof, 32> {};
template <> struct number<double> : floating_number<double, strtod, 64> {};
template <> struct number<long double> : floating_number<long double, strtold, 64> {};

/* Tokens of len characters: zeros and then 12 (its value whole, a
 * different one cut), a 1 and then zeros (out of range for the narrower
 * types), a signed form of the first, and for the floating types zeros
 * after a point and then 25. */
static void number_token(char* s, unsigned int len, unsigned int kind) {
  memset(s, '0', len);
  s[len] = 0;
  switch (kind) {
    case 0:
      memcpy(s + len - 2, "12", 2);
      break;
    case 1:
      s[0] = '1';
      break;
    case 2:
      s[0] = '-';
      memcpy(s + len - 2, "12", 2);
      break;
    default:
      s[1] = '.';
      memcpy(s + len - 2, "25", 2);
      break;
  }
}

/* Without a width, or with one the buffer cannot honour, the token is read
 * up to the buffer's size less one, and a longer one fails rather than
 * pass for a shorter number, its rest left in the stream. A width from 1
 * to the buffer's size less one bounds the token as the program asked,
 * without failing for the rest. The value is what the C conversion makes
 * of the part read, also when failbit is set. */
template <class T>
static void numbers_around_the_buffer(bool is_signed, bool floating) {
  const unsigned int size = number<T>::buffer();
  const unsigned int lengths[] = {size - 2, size - 1, size, size + 1};
  static const char* const followers[] = {"", " 9"};
  for (unsigned int len : lengths) {
    const unsigned int widths[] = {0, 1, len - 1, len, len + 1, size - 2, size - 1, size, size + 1,
                                   100};
    for (unsigned int kind = 0; kind < 4; ++kind) {
      if ((kind == 2 && !is_signed) || (kind == 3 && !floating)) continue;
      for (unsigned int w : widths) {
        for (const char* after : followers) {
          char token[80], input[96];
          number_token(token, len, kind);
          snprintf(input, sizeof input, "%s%s", token, after);
          CONTEXT("token of %u \"%s\", width %u, then \"%s\"", len, token, w, after);
          source src(input);
          istream is(&src);
          is.width(w);
          T v = static_cast<T>(77);
          is >> v;
          const bool by_width = w >= 1 && w < size;
          const unsigned int bound = by_width ? w : size - 1;
          const unsigned int k = smaller(len, bound);
          char read[80];
          memcpy(read, token, k);
          read[k] = 0;
          T want;
          bool ok = number<T>::convert(read, want);
          if (!by_width && len > bound) ok = false;
          CHECK(v == want);
          unsigned int state = (ok ? 0 : F) | (k == len && len < bound && !*after ? E : 0);
          CHECK_EQ(is.rdstate(), state);
          CHECK_EQ(is.width(), w);
          char rest[96];
          snprintf(rest, sizeof rest, "%s%s", token + k, after);
          CHECK_REST(src, rest);
        }
      }
    }
  }
}

TEST(short_tokens) { numbers_around_the_buffer<short>(true, false); }
TEST(int_tokens) { numbers_around_the_buffer<int>(true, false); }
TEST(long_tokens) { numbers_around_the_buffer<long>(true, false); }
TEST(long_long_tokens) { numbers_around_the_buffer<long long>(true, false); }
TEST(unsigned_short_tokens) { numbers_around_the_buffer<unsigned short>(false, false); }
TEST(unsigned_int_tokens) { numbers_around_the_buffer<unsigned int>(false, false); }
TEST(unsigned_long_tokens) { numbers_around_the_buffer<unsigned long>(false, false); }
TEST(unsigned_long_long_tokens) { numbers_around_the_buffer<unsigned long long>(false, false); }
TEST(float_tokens) { numbers_around_the_buffer<float>(true, true); }
TEST(double_tokens) { numbers_around_the_buffer<double>(true, true); }
TEST(long_double_tokens) { numbers_around_the_buffer<long double>(true, true); }
