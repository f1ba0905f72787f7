/* string: starts_with, ends_with and contains in every form (a string, a
 * string without block, a C string, a pointer and a count, a byte), with
 * either side empty, without block, holding NULs or bytes from 0x80 up. */
#include <brisk/string.h>

#include "check.h"
#include "support.h"

namespace {

struct affix_case {
  const char* text; /* null: a string without block */
  unsigned int n;
  const char* needle;
  unsigned int m;
  bool starts, ends, contains;
};

const affix_case cases[] = {
    {nullptr, 0, B(""), true, true, true},
    {nullptr, 0, B("a"), false, false, false},
    {nullptr, 0, B("\0"), false, false, false},
    {B(""), B(""), true, true, true},
    {B(""), B("a"), false, false, false},
    {B("abc"), B(""), true, true, true},
    {B("abc"), B("a"), true, false, true},
    {B("abc"), B("b"), false, false, true},
    {B("abc"), B("c"), false, true, true},
    {B("abc"), B("ab"), true, false, true},
    {B("abc"), B("bc"), false, true, true},
    {B("abc"), B("abc"), true, true, true},
    {B("abc"), B("abcd"), false, false, false},
    {B("abc"), B("zabc"), false, false, false},
    {B("abc"), B("ac"), false, false, false},
    {B("abc"), B("d"), false, false, false},
    {B("aab"), B("ab"), false, true, true},
    {B("abab"), B("aba"), true, false, true},
    {B("abcabc"), B("ca"), false, false, true},
    {B("a\0b"), B("a\0"), true, false, true},
    {B("a\0b"), B("\0b"), false, true, true},
    {B("a\0b"), B("\0"), false, false, true},
    {B("a\0b"), B("ab"), false, false, false},
    {B("\0"), B("\0"), true, true, true},
    {B("\x80\xff"), B("\xff"), false, true, true},
    {B("\x80\xff"), B("\x80"), true, false, true},
    {B("\x80\xff"), B("\x7f"), false, false, false},
    {B("\x80\xff"), B("\xff\x80"), false, false, false},
};

string text_of(const char* p, unsigned int n) { return p ? string(p, n) : string(); }

bool has_nul(const char* p, unsigned int n) {
  for (unsigned int i = 0; i < n; ++i)
    if (!p[i]) return true;
  return false;
}

/* Every form of the three tests on one text and needle. */
void check_forms(const string& s, const char* needle, unsigned int m, bool starts, bool ends,
                 bool contains) {
  const string w(needle, m);
  CHECK_EQ(s.starts_with(w), starts);
  CHECK_EQ(s.ends_with(w), ends);
  CHECK_EQ(s.contains(w), contains);
  CHECK_EQ(s.starts_with(needle, m), starts);
  CHECK_EQ(s.ends_with(needle, m), ends);
  CHECK_EQ(s.contains(needle, m), contains);
  if (!has_nul(needle, m) && needle[m] == 0) { /* a C string: just these bytes, then a NUL */
    CHECK_EQ(s.starts_with(needle), starts);
    CHECK_EQ(s.ends_with(needle), ends);
    CHECK_EQ(s.contains(needle), contains);
  }
  if (m == 1) {
    CHECK_EQ(s.starts_with(needle[0]), starts);
    CHECK_EQ(s.ends_with(needle[0]), ends);
    CHECK_EQ(s.contains(needle[0]), contains);
  }
  if (m == 0) { /* an empty needle, also without block */
    const string none;
    CHECK(s.starts_with(none) && s.ends_with(none) && s.contains(none));
  }
}

/* The models: plain loops over the bytes. */
bool at(const char* t, unsigned int n, unsigned int i, const char* w, unsigned int m) {
  if (i + m > n) return false;
  for (unsigned int k = 0; k < m; ++k)
    if (t[i + k] != w[k]) return false;
  return true;
}

}  // namespace

TEST(affixes_by_table) {
  unsigned int row = 0;
  for (const affix_case& c : cases) {
    CONTEXT("row %u", row++);
    const string s = text_of(c.text, c.n);
    check_forms(s, c.needle, c.m, c.starts, c.ends, c.contains);
  }
}

/* Every part of one text, and every part of another, as the needle of
 * every text part: the results must be what the byte loops say. */
TEST(affixes_against_a_model) {
  static const char text[] =
      "ab\0\x80\xff"
      "abb\0ab";
  static const char other[] =
      "b\0\xff"
      "ba";
  const unsigned int tn = sizeof text - 1, on = sizeof other - 1;
  for (unsigned int tp = 0; tp <= tn; ++tp)
    for (unsigned int tl = 0; tp + tl <= tn; ++tl) {
      const string s(text + tp, tl);
      for (unsigned int src = 0; src < 2; ++src) {
        const char* w0 = src ? other : text;
        unsigned int wn = src ? on : tn;
        for (unsigned int wp = 0; wp <= wn; ++wp)
          for (unsigned int wl = 0; wp + wl <= wn && wl <= tl + 1; ++wl) {
            CONTEXT("text [%u, +%u), needle [%u, +%u) of %s", tp, tl, wp, wl,
                    src ? "the other" : "the text");
            const char* w = w0 + wp;
            bool contains = false;
            for (unsigned int i = 0; i <= tl && !contains; ++i)
              contains = at(text + tp, tl, i, w, wl);
            check_forms(s, w, wl, at(text + tp, tl, 0, w, wl),
                        wl <= tl && at(text + tp, tl, tl - wl, w, wl), contains);
          }
      }
    }
}

/* The byte forms see the text only: never the NUL after it. */
TEST(byte_forms_stop_at_the_size) {
  const string none, empty(""), a("a");
  CHECK(!none.ends_with('\0') && !none.starts_with('\0') && !none.contains('\0'));
  CHECK(!empty.ends_with('\0') && !empty.starts_with('\0') && !empty.contains('\0'));
  CHECK(!a.ends_with('\0') && !a.contains('\0'));
  CHECK(a.starts_with('a') && a.ends_with('a') && a.contains('a'));
}
