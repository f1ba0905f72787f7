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
