/* A string against n bytes at a pointer: compare(p, n) and the operators
 * between string and string_view, for every pair of a table of texts at
 * their edges (no block, empty, bytes from 0x80 up, NULs inside, proper
 * prefixes), against a plain byte-by-byte model. The bytes compared lie in
 * a larger buffer with no terminator after them. */
#include <string.h>

#include <brisk/string.h>
#include "check.h"
#include "support.h"

namespace {

const struct {
  const char* p;
  unsigned int n;
} texts[] = {
    {"", 0},        {B("\0")},        {B("\x80")},    {B("\xff")},     {B("A")},         {B("a")},
    {B("ab")},      {B("abc")},       {B("a\0b")},    {B("a\0")},      {B("ab\x80")},    {B("abcdefgh")},
    {B("abcdefgi")}, {B("abcdefgh\x01")}, {B("\x80\xff\0\x80\xff")},
};
const unsigned int N = sizeof texts / sizeof *texts;

/* Signed bytes, a proper prefix first: -1, 0 or 1. */
int model(const char* a, unsigned int na, const char* b, unsigned int nb) {
  for (unsigned int i = 0; i < na && i < nb; ++i) {
    signed char x = static_cast<signed char>(a[i]), y = static_cast<signed char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return na < nb ? -1 : na > nb ? 1 : 0;
}

}  // namespace

TEST(a_string_against_a_pointer_and_a_count) {
  char buf[64];
  for (unsigned int i = 0; i < N; ++i) {
    /* The text without a block when it is empty, with one otherwise. */
    string s = texts[i].n ? string(texts[i].p, texts[i].n) : string();
    for (unsigned int j = 0; j < N; ++j) {
      CONTEXT("text %u against text %u", i, j);
      memset(buf, 'z', sizeof buf); /* no NUL after the bytes */
      memcpy(buf, texts[j].p, texts[j].n);
      string_view v(buf, texts[j].n);
      int want = model(texts[i].p, texts[i].n, texts[j].p, texts[j].n);
      CHECK_EQ(s.compare(buf, texts[j].n), want);
      CHECK_EQ(s == v, want == 0);
      CHECK_EQ(v == s, want == 0);
      CHECK_EQ(s != v, want != 0);
      CHECK_EQ(v != s, want != 0);
      CHECK_EQ(s < v, want < 0);
      CHECK_EQ(v < s, want > 0);
      CHECK_EQ(s > v, want > 0);
      CHECK_EQ(v > s, want < 0);
      CHECK_EQ(s <= v, want <= 0);
      CHECK_EQ(v <= s, want >= 0);
      CHECK_EQ(s >= v, want >= 0);
      CHECK_EQ(v >= s, want <= 0);
      /* The string forms agree. */
      CHECK_EQ(s < string(buf, texts[j].n), want < 0);
    }
  }
}

TEST(views_of_strings_and_c_strings) {
  string s("\x80" "bc");
  string_view of(s);
  CHECK_EQ(of.data(), s.data());
  CHECK_EQ(of.size(), 3u);
  CHECK(of == s);
  string_view c("\x80" "b");
  CHECK_EQ(c.size(), 2u);
  CHECK(c < s);
  CHECK(s > c);
  string_view none;
  CHECK(none.empty());
  CHECK(none == string());
  CHECK(none < s);
  CHECK_EQ(string().compare(none.data(), 0), 0);
  CHECK_EQ(of.end() - of.begin(), 3);
  CHECK_EQ(of[1], 'b');
}

TEST(every_length_and_place_of_the_first_difference) {
  /* Texts of 0 to 40 bytes, equal up to place d, where the bytes differ
   * (both below 0x80, both above, or one on each side), or equal
   * throughout; each also shifted by 1 to 7 bytes against its word
   * alignment. */
  static const unsigned char pairs[][2] = {{'a', 'b'}, {0x90, 0xa0}, {0x7f, 0x80}, {0x80, 0x01}, {0, 0xff}};
  char a[64], b[64];
  unsigned int wrong = 0;
  for (unsigned int shift = 0; shift < 8; ++shift)
    for (unsigned int la = 0; la <= 40; ++la)
      for (unsigned int lb = la > 3 ? la - 3 : 0; lb <= la + 3 && lb <= 40; ++lb)
        for (unsigned int d = 0; d <= (la < lb ? la : lb); ++d)
          for (const auto& p : pairs) {
            for (unsigned int i = 0; i < 48; ++i) a[shift + i] = b[i] = static_cast<char>('m' + i % 7);
            bool differ = d < la && d < lb;
            if (differ) {
              a[shift + d] = static_cast<char>(p[0]);
              b[d] = static_cast<char>(p[1]);
            }
            int want = model(a + shift, la, b, lb);
            string s(a + shift, la);
            if (s.compare(b, lb) != want || (s < string_view(b, lb)) != (want < 0)) {
              if (!wrong++) { /* the first case wrong, shown */
                CONTEXT("shift %u, lengths %u and %u, first difference at %u", shift, la, lb, d);
                CHECK_EQ(s.compare(b, lb), want);
                CHECK_EQ(s < string_view(b, lb), want < 0);
              }
            }
          }
  CHECK_EQ(wrong, 0u);
}
