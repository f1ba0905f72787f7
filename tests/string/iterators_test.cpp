/* string as a container: the member types a generic algorithm names, and
 * the reverse positions at the edges (no block, one byte, bytes from 0x80
 * up and NULs). The same templates run over list<char>, so string and the
 * containers answer to one generic code. */
#include <brisk/iterator.h>
#include <brisk/list.h>
#include <brisk/string.h>

#include "check.h"
#include "support.h"

static_assert(is_same<string::size_type, unsigned int>::value, "sizes are unsigned int");
static_assert(is_same<string::value_type, char>::value, "a string holds bytes");
static_assert(is_same<string::iterator, char*>::value, "positions are pointers");
static_assert(is_same<string::const_iterator, const char*>::value, "");
static_assert(is_same<string::difference_type, ptrdiff_t>::value,
              "the difference of two positions");
static_assert(is_same<string::reverse_iterator, reverse_iterator<char*>>::value, "");
static_assert(is_same<string::const_reverse_iterator, reverse_iterator<const char*>>::value, "");
static_assert(is_same<string::reference, char&>::value, "");
static_assert(is_same<string::const_reference, const char&>::value, "");

/* A reverse position converts to its const form and not back. */
template <class To, class From, class = decltype(To(declval<const From&>()))>
char converts(int);
template <class To, class From>
long converts(...);
static_assert(sizeof(converts<string::const_reverse_iterator, string::reverse_iterator>(0)) == 1, "");
static_assert(sizeof(converts<string::reverse_iterator, string::const_reverse_iterator>(0)) != 1,
              "a const position must not turn mutable");

namespace {

/* How often v occurs, as a generic count would be written. */
template <class C>
typename C::size_type count_of(const C& c, typename C::value_type v) {
  typename C::size_type n = 0;
  for (typename C::const_iterator i = c.begin(); i != c.end(); ++i)
    if (*i == v) ++n;
  return n;
}

/* c backwards, through its reverse positions. */
template <class C>
C reversed(const C& c) {
  C r;
  for (typename C::const_reverse_iterator i = c.rbegin(); i != c.rend(); ++i) r.push_back(*i);
  return r;
}

/* Upper-cases c in place through its mutable reverse positions, and
 * returns how many places it walked. */
template <class C>
typename C::difference_type shout(C& c) {
  typename C::difference_type n = 0;
  for (typename C::reverse_iterator i = c.rbegin(); i != c.rend(); ++i, ++n) {
    typename C::reference r = *i;
    if (r >= 'a' && r <= 'z') r = static_cast<typename C::value_type>(r - 'a' + 'A');
  }
  return n;
}

list<char> chars(const string& s) { return list<char>(s.begin(), s.end()); }

bool same(const list<char>& l, const string& s) {
  if (!CHECK_EQ(l.size(), s.size())) return false;
  unsigned int i = 0;
  for (char c : l)
    if (!CHECK_EQ(c, s[i++])) return false;
  return true;
}

}  // namespace

TEST(generic_code_over_string_and_list) {
  static const struct {
    const char* p; /* null: a string without block */
    unsigned int n;
    char v;
    unsigned int count;
    const char* back; /* both c.n bytes */
    const char* loud;
  } cases[] = {
      {nullptr, 0, 'a', 0, "", ""},
      {B(""), 'a', 0, "", ""},
      {B("a"), 'a', 1, "a", "A"},
      {B("abca"), 'a', 2, "acba", "ABCA"},
      {B("a\0b\0"), '\0', 2, "\0b\0a", "A\0B\0"},
      {B("\x80z\xff"), '\xff', 1, "\xffz\x80", "\x80Z\xff"},
  };
  for (const auto& c : cases) {
    CONTEXT("\"%.*s\" (%u bytes)", static_cast<int>(c.n), c.p ? c.p : "", c.n);
    string s = c.p ? string(c.p, c.n) : string();
    list<char> l = chars(s);
    CHECK_EQ(count_of(s, c.v), c.count);
    CHECK_EQ(count_of(l, c.v), c.count);
    CHECK_TEXT(reversed(s), c.back, c.n);
    CHECK(same(reversed(l), reversed(s)));
    CHECK_EQ(shout(s), static_cast<ptrdiff_t>(c.n));
    CHECK_EQ(shout(l), static_cast<ptrdiff_t>(c.n));
    CHECK_TEXT(s, c.loud, c.n);
    CHECK(same(l, s));
  }
}

TEST(string_reverse_positions_at_the_edges) {
  string none;
  const string& cnone = none;
  CHECK(none.rbegin() == none.rend());
  CHECK(none.crbegin() == none.crend());
  CHECK(cnone.rbegin() == cnone.rend());
  CHECK_EQ(none.rend() - none.rbegin(), 0);
  CHECK(blockless(none)); /* looking allocated nothing */

  string one("x");
  CHECK_EQ(*one.rbegin(), 'x');
  CHECK(++one.rbegin() == one.rend());
  CHECK(--one.rend() == one.rbegin());
  CHECK(one.rbegin().base() == one.end());
  CHECK(one.rend().base() == one.begin());
  *one.rbegin() = 'y';
  CHECK_TEXT(one, B("y"));

  string s(B("a\0\x80\xff"));
  CHECK_EQ(s.rend() - s.rbegin(), 4);
  CHECK_EQ(s.rbegin()[0], '\xff');
  CHECK_EQ(s.rbegin()[1], '\x80');
  CHECK_EQ(s.rbegin()[2], '\0');
  CHECK_EQ(*(s.rend() - 1), 'a');

  /* A reverse position converts to its const form and compares with it. */
  string::const_reverse_iterator c = s.rbegin();
  CHECK(c == s.crbegin());
  CHECK(s.rbegin() == c);
  CHECK(c != s.crend());
  c += 3;
  CHECK_EQ(*c, 'a');
  CHECK(++c == s.rend());
  const string& cs = s;
  CHECK(cs.rbegin() == s.crbegin());
  CHECK(cs.rend() == s.crend());
  CHECK(s.crbegin() < s.crend());
}

/* at() reads and writes what operator[] does, and an index past the text
 * (the terminator's too, and any index of a string without block) is the
 * fatal stop. */
TEST(at_checks_the_index) {
  string s(B("a\0\xff"));
  const string& cs = s;
  CHECK_EQ(static_cast<const void*>(&s.at(0)), static_cast<const void*>(s.data()));
  CHECK_EQ(cs.at(1), '\0');
  s.at(2) = 'z';
  CHECK_STR(s, "a\0z");
  CHECK_FATAL(s.at(3), "string::at out of range");
  CHECK_FATAL(cs.at(string::npos), "string::at out of range");
  string none;
  CHECK_FATAL(none.at(0), "string::at out of range");
  CHECK_FATAL(static_cast<const string&>(none).at(0), "string::at out of range");
}
