/* Lookups by text in a map<string, V, less<>> ask nothing of malloc: the
 * view or C string is compared with the keys as it is. The ordering
 * without is_transparent builds a string for the same lookup. */
#include <brisk/map.h>
#include <brisk/set.h>
#include <brisk/string.h>
#include "check.h"
#include "probe.h"

namespace {

const char* const words[] = {"alpha", "beta", "gamma", "delta", "epsilon", "a", "ab", "abc", "\x80high"};

template <class M>
void fill(M& m) {
  unsigned int i = 0;
  for (const char* w : words) m[string(w)] = ++i;
}

}  // namespace

TEST(transparent_lookups_allocate_nothing) {
  map<string, unsigned int, less<>> m;
  fill(m);
  static const char line[] = "gamma ab zeta abcd";
  struct {
    string_view key;
    bool there;
  } cases[] = {
      {string_view(line, 5), true},      {string_view(line + 6, 2), true}, {string_view(line + 9, 4), false},
      {string_view(line + 14, 4), false}, {string_view(line + 14, 3), true}, {string_view(), false},
      {string_view("\x80high"), true},
  };
  for (const auto& c : cases) {
    CONTEXT("key of %u bytes", c.key.size());
    probe::start();
    bool found = m.find(c.key) != m.end();
    unsigned int n = m.count(c.key);
    bool has = m.contains(c.key);
    map<string, unsigned int, less<>>::iterator lo = m.lower_bound(c.key), hi = m.upper_bound(c.key);
    pair<map<string, unsigned int, less<>>::iterator, map<string, unsigned int, less<>>::iterator> er =
        m.equal_range(c.key);
    CHECK_EQ(probe::calls(), 0u);
    CHECK_EQ(found, c.there);
    CHECK_EQ(n, c.there ? 1u : 0u);
    CHECK_EQ(has, c.there);
    CHECK(er.first == lo && er.second == hi);
    CHECK_EQ(lo != hi, c.there);
  }
  probe::start();
  CHECK(m.find("delta") != m.end());
  CHECK_EQ(m.erase(string_view("beta!", 4)), 1u); /* the node and the key's block go, nothing comes */
  CHECK_EQ(m.erase("beta"), 0u);
  CHECK_EQ(probe::calls(), 0u);
  CHECK_EQ(probe::frees(), 2u);
}

TEST(an_ordinary_ordering_builds_a_key) {
  map<string, unsigned int> m;
  fill(m);
  probe::start();
  CHECK(m.find("gamma") != m.end()); /* a string made from the C string, and released */
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(probe::frees(), 1u);
}

TEST(comparisons_with_a_pointer_and_a_count_allocate_nothing) {
  string s("abcdef");
  string none;
  probe::start();
  int r = s.compare("abcdefgh", 6) + s.compare("abd", 3) + none.compare("", 0);
  bool lt = string_view("abc", 3) < s && s < string_view("abd") && !(s < string_view(s));
  bool eq = s == string_view("abcdefx", 6) && none == string_view();
  CHECK_EQ(probe::calls(), 0u);
  CHECK_EQ(r, -1);
  CHECK(lt && eq);
}
