/* A sample of every string family: construction, modification returning
 * the string itself, the static comparison core and the const members,
 * searches of all six families in all four forms, a string returned by
 * value. */
#include <stdio.h>
#include <string.h>

#include "decl_string.h"
#include "expect.h"
#include "guarded.h"

// Compares by pointer and length, so a zero byte inside the string does not cut the text short. s
// is expanded twice and should be a named string.
#define EXPECT_STR(s, lit) EXPECT_TEXT((s).begin_, (s).size(), lit)

namespace {

// The allocator reports the real block size, which can exceed the request; one byte is kept for
// the terminator. A string without a block has capacity 0.
unsigned int capacity(const string& s) { return s.begin_ ? sizeOfAllocatedMem(s.begin_) - 1 : 0; }

}  // namespace

TEST(constructors_fill_both_pointers) {
  guarded<string> g;
  string* none = new (g.place()) string;
  EXPECT(g.tail_intact());
  // The default constructor allocates nothing: an empty string may be two null pointers, and the
  // destructor must accept that.
  EXPECT_EQ(none->begin_, nullptr);
  EXPECT_EQ(none->end_, nullptr);
  none->~string();

  string a("abc");
  EXPECT_STR(a, "abc");
  // end_ points at the terminator, which size() leaves out.
  EXPECT_EQ(a.end_[0], '\0');
  // The explicit length carries the zero byte along; counting up to the terminator would give 1
  // instead of 3.
  string b("a\0b", 3);
  EXPECT_EQ(b.size(), 3u);
  EXPECT_EQ(b.begin_[1], '\0');
  const char* xyz = "xyz";
  string c(xyz, xyz + 2);
  EXPECT_STR(c, "xy");
  // The unsigned suffix makes the first argument match the count parameter exactly.
  string d(3u, 'q');
  EXPECT_STR(d, "qqq");
  string e(a);
  EXPECT_STR(e, "abc");
  // A copy owns a block of its own; the characters are not shared.
  EXPECT(e.begin_ != a.begin_);
  // A length of npos is cut to what remains after position 1, here two characters.
  string f(a, 1, npos);
  EXPECT_STR(f, "bc");
  string empty("");
  // Unlike the default constructor, building from "" does allocate, so size 0 does not imply a
  // null begin_.
  EXPECT(empty.begin_ != nullptr);
  EXPECT_EQ(empty.size(), 0u);
}

TEST(block_operations) {
  string s;
  s.reserve(0);
  EXPECT_EQ(s.begin_, nullptr);
  s.reserve(1);
  // Even a request for one character yields room for at least 15, which with the terminator makes
  // 16 bytes.
  EXPECT(capacity(s) >= 15u);
  EXPECT_EQ(s.size(), 0u);
  EXPECT_EQ(s.begin_[0], '\0');
  char* block = s.begin_;
  // Five characters fit into the 15 or more already reserved, so assign stays in the block, and
  // clear empties the string without giving the block up. That is why the pointer can be compared
  // with the saved one.
  s.assign("hello");
  s.clear();
  EXPECT_EQ(s.begin_, block);
  EXPECT_EQ(s.size(), 0u);

  string r;
  const char* text = "range";
  // Called on a string that owns no block yet, as a constructor would do it.
  r.rangeInitialize(text, text + 5);
  EXPECT_STR(r, "range");
  string a;
  a.allocateBlock(3);
  EXPECT(a.begin_ != nullptr);
  EXPECT_EQ(a.end_, a.begin_);
  // allocateBlock only sets the pointers as far as this test relies on it, so the terminator is
  // written here.
  a.begin_[0] = 0;

  string x("x"), y("yy");
  char* xb = x.begin_;
  x.swap(y);
  EXPECT_STR(x, "yy");
  EXPECT_STR(y, "x");
  // swap exchanges the pointers and copies no characters: y now holds the very block x had.
  EXPECT_EQ(y.begin_, xb);
}

namespace {

// Lambdas without captures convert to this pointer type, so an operation can use only its argument
// and names at namespace scope, such as other and src.
typedef string& (*edit)(string& s);
struct edit_case {
  const char* before;
  edit op;
  const char* after;
};

const string other("0123");
const char* const src = "XYZ";

// Positions and counts carry a u suffix because a plain 0 would also convert to a null char*,
// making the iterator and position overloads compete. Reading one row: replace(1u, 2u, 4u, 'c') on
// "abcdef" takes out "bc" and puts in "cccc", giving "accccdef". Where npos is the length, it is
// clipped to the end of the text, so insert(1u, other, 3, npos) adds just "3".
const edit_case edits[] = {
    {"ab", [](string& s) -> string& { return s.assign(src, src + 2); }, "XY"},
    {"ab", [](string& s) -> string& { return s.assign(other, 1, 2); }, "12"},
    {"ab", [](string& s) -> string& { return s.assign("pq", 1); }, "p"},
    {"ab", [](string& s) -> string& { return s.assign("pq"); }, "pq"},
    {"ab", [](string& s) -> string& { return s.assign(other); }, "0123"},
    {"ab", [](string& s) -> string& { return s = other; }, "0123"},
    {"ab", [](string& s) -> string& { return s.assign(3u, 'z'); }, "zzz"},
    {"ab", [](string& s) -> string& { return s.append(2u, '-'); }, "ab--"},
    {"ab", [](string& s) -> string& { return s.append(src, src + 3); }, "abXYZ"},
    {"ab", [](string& s) -> string& { return s.append(other, 2, npos); }, "ab23"},
    {"ab", [](string& s) -> string& { return s.append("cde", 2); }, "abcd"},
    {"ab", [](string& s) -> string& { return s.append("c"); }, "abc"},
    {"ab", [](string& s) -> string& { return s.append(other); }, "ab0123"},
    {"ab", [](string& s) -> string& { return s.insert(s.begin_ + 1, 2u, '.'); }, "a..b"},
    {"ab", [](string& s) -> string& { return s.insert(1u, 1u, '.'); }, "a.b"},
    {"ab", [](string& s) -> string& { return s.insert(s.begin_, src, src + 1); }, "Xab"},
    {"ab", [](string& s) -> string& { return s.insert(2u, "cd"); }, "abcd"},
    {"ab", [](string& s) -> string& { return s.insert(0u, "cd", 1); }, "cab"},
    {"ab", [](string& s) -> string& { return s.insert(1u, other, 3, npos); }, "a3b"},
    {"ab", [](string& s) -> string& { return s.insert(0u, other); }, "0123ab"},
    {"abc", [](string& s) -> string& { return s.erase(s.begin_ + 1); }, "ac"},
    {"abcd", [](string& s) -> string& { return s.erase(s.begin_, s.begin_ + 2); }, "cd"},
    {"abcd", [](string& s) -> string& { return s.erase(1u, 2u); }, "ad"},
    {"abcd", [](string& s) -> string& { return s.replace(s.begin_, s.begin_ + 1, 3u, '*'); }, "***bcd"},
    {"abcdef", [](string& s) -> string& { return s.replace(1u, 2u, 4u, 'c'); }, "accccdef"},
    {"abcd", [](string& s) -> string& { return s.replace(s.begin_ + 1, s.begin_ + 3, src, src + 1); }, "aXd"},
    {"abcd", [](string& s) -> string& { return s.replace(s.begin_, s.begin_ + 1, "12"); }, "12bcd"},
    {"abcd", [](string& s) -> string& { return s.replace(s.begin_, s.end_, "12", 1); }, "1"},
    {"abcd", [](string& s) -> string& { return s.replace(s.begin_ + 3, s.end_, other); }, "abc0123"},
    {"abcd", [](string& s) -> string& { return s.replace(0u, 2u, "xyz", 2); }, "xycd"},
    {"abcdef", [](string& s) -> string& { return s.replace(2u, npos, "XY"); }, "abXY"},
    {"abcd", [](string& s) -> string& { return s.replace(1u, 1u, other, 1, 2); }, "a12cd"},
    {"abcd", [](string& s) -> string& { return s.replace(4u, 0u, other); }, "abcd0123"},
};

}  // namespace

TEST(modifiers_return_the_string_itself) {
  for (const edit_case& c : edits) {
    string s(c.before);
    string& r = c.op(s);
    // Comparing addresses tells a returned reference to s from one to some other string with equal
    // text.
    EXPECT_EQ(&r, &s);
    // The operations have no names, so a failure also prints the starting text to identify the
    // row.
    if (!EXPECT_TEXT(s.begin_, s.size(), c.after)) fprintf(stderr, "    from \"%s\"\n", c.before);
    EXPECT_EQ(s.end_[0], '\0');
  }
  string p;
  // p begins without a block, so the first push_back must also allocate.
  for (const char* c = "abc"; *c; ++c) p.push_back(*c);
  EXPECT_STR(p, "abc");
  p.resize(5, '!');
  EXPECT_STR(p, "abc!!");
  // When shrinking, the fill character is not used.
  p.resize(1, '?');
  EXPECT_STR(p, "a");
}

TEST(comparisons_static_core_and_const_members) {
  const char* a = "ab";
  const char* b = "abc";
  // A proper prefix sorts before the longer text, and the result is exactly -1, 0 or 1 rather than
  // some difference.
  EXPECT_EQ(string::compare(a, a + 2, b, b + 3), -1);
  EXPECT_EQ(string::compare(b, b + 3, a, a + 2), 1);
  EXPECT_EQ(string::compare(a, a + 2, b, b + 2), 0);
  // Characters are compared as signed values: 0x80 is -128 and sorts before 'A', which is 65. An
  // unsigned byte comparison such as memcmp would give the opposite order.
  const char hi[] = "\x80";
  EXPECT_EQ(string::compare(hi, hi + 1, "A", "A" + 1), -1);

  const string abc("abc"), ab("ab");
  EXPECT_EQ(abc.compare(ab), 1);
  EXPECT_EQ(abc.compare(0, 2, ab), 0);
  EXPECT_EQ(abc.compare(1, 2, abc, 1, npos), 0);
  EXPECT_EQ(abc.compare("abd"), -1);
  // The final 2 limits the literal to "bc", which equals the tail of "abc" from position 1.
  EXPECT_EQ(abc.compare(1, npos, "bcx", 2), 0);
  EXPECT_EQ(abc.compare(2, 1, "b"), 1);
  const string none;
  // A string of two null pointers equals an empty one and sorts before "ab".
  EXPECT_EQ(none.compare(string()), 0);
  EXPECT_EQ(none.compare(ab), -1);
}

namespace {

// The search functions are overloaded, so their address has no single type; a cast to one of these
// four types selects the form.
typedef unsigned int (string::*core_fn)(const char*, unsigned int, unsigned int) const;
typedef unsigned int (string::*cstr_fn)(const char*, unsigned int) const;
typedef unsigned int (string::*str_fn)(const string&, unsigned int) const;
typedef unsigned int (string::*chr_fn)(char, unsigned int) const;

// The order of the casts must match the members of the struct forms in the test below, since the
// result is used as its initializer.
#define FORMS(X) static_cast<core_fn>(&string::X), static_cast<cstr_fn>(&string::X), \
                 static_cast<str_fn>(&string::X), static_cast<chr_fn>(&string::X)

}  // namespace

/* Each family in its four forms, on "abcabc" (a0 b1 c2 a3 b4 c5). */
TEST(searches_in_all_four_forms) {
  struct forms {
    core_fn a;
    cstr_fn b;
    str_fn c;
    chr_fn d;
  };
  // The expected results follow from the indexes above. Forward searches start at pos and backward
  // ones accept nothing that begins after it: rfind of 'a' from 2 gives 0, because the next 'a' is
  // at 3, while rfind of "ab" from 3 gives 3, although the match reaches to 4. npos as a start
  // means the end of the string, and as a result means not found.
  static const struct {
    const char* name;
    forms f;
    const char* s1;
    unsigned int pos1, n1, want1;
    const char* s2;
    unsigned int pos2, want2;
    const char* s3;
    unsigned int pos3, want3;
    char c;
    unsigned int pos4, want4;
  } cases[] = {
      {"find", {FORMS(find)}, "bc", 0, 2, 1, "bc", 2, 4, "ca", 0, 2, 'c', 3, 5},
      {"rfind", {FORMS(rfind)}, "bc", npos, 2, 4, "ab", 3, 3, "ca", npos, 2, 'a', 2, 0},
      {"find_first_of", {FORMS(find_first_of)}, "xc", 0, 2, 2, "cb", 3, 4, "a", 1, 3, 'b', 0, 1},
      {"find_last_of", {FORMS(find_last_of)}, "xa", npos, 2, 3, "b", 3, 1, "bc", 2, 2, 'c', 4, 2},
      {"find_first_not_of", {FORMS(find_first_not_of)}, "ab", 0, 2, 2, "abc", 0, npos, "a", 0, 1,
       'a', 3, 4},
      {"find_last_not_of", {FORMS(find_last_not_of)}, "c", npos, 1, 4, "bc", 5, 3, "abc", npos,
       npos, 'c', 5, 4},
  };
  const string s("abcabc");
  for (const auto& c : cases) {
    // The parentheses around s.*c.f.a are required, because a call binds tighter than the .*
    // operator.
    if (!EXPECT_EQ((s.*c.f.a)(c.s1, c.pos1, c.n1), c.want1)) fprintf(stderr, "    %s\n", c.name);
    if (!EXPECT_EQ((s.*c.f.b)(c.s2, c.pos2), c.want2)) fprintf(stderr, "    %s\n", c.name);
    if (!EXPECT_EQ((s.*c.f.c)(string(c.s3), c.pos3), c.want3)) fprintf(stderr, "    %s\n", c.name);
    if (!EXPECT_EQ((s.*c.f.d)(c.c, c.pos4), c.want4)) fprintf(stderr, "    %s\n", c.name);
  }
}

TEST(copy_and_substr) {
  const string s("abcdef");
  char out[8];
  // The filler shows how far copy writes: the fourth byte stays '#', so no terminator is added.
  memset(out, '#', sizeof out);
  // The count comes first and the position second: three characters from index 2.
  EXPECT_EQ(s.copy(out, 3, 2), 3u);
  EXPECT_TEXT(out, 4, "cde#");
  EXPECT_EQ(s.copy(out, 5, 6), 0u);
  string t = s.substr(1, 3);
  EXPECT_STR(t, "bcd");
  // A position equal to the size is allowed and gives an empty string, which nevertheless owns a
  // block.
  string u = s.substr(6, npos);
  EXPECT(u.begin_ != nullptr);
  EXPECT_EQ(u.size(), 0u);
}
