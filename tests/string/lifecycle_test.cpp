/* string: construction, reserve, clear, swap, assignment, moves and the
 * read accessors. Capacities are checked against the allocator's own
 * answer, so these hold on any target and under the sanitizers. */
#include <brisk/string.h>
#include "check.h"
#include "support.h"

// Puts string through construction, reserve, clear, swap, assignment and moves, checking the text
// and often the block address and capacity too. Two tables carry the broad cases: a lambda in each
// row makes or changes a string, and one loop compares the result with the bytes and length stored
// in the row. Several other tests save begin() before an operation and compare it afterwards, so a
// needless reallocation shows even when the text is right. The rows read the const strings abcdef
// and src, so no row depends on an earlier one.
static const unsigned int npos = string::npos;

TEST(default_string_owns_nothing) {
  const string s;
  CHECK(blockless(s));
  CHECK_EQ(s.size(), 0u);
  CHECK_EQ(s.length(), 0u);
  CHECK_EQ(s.capacity(), 0u);
  CHECK(s.empty());
  CHECK(s.begin() == s.end());
  /* The C-string view and s[size()] read a NUL without any block. */
  CHECK(s.c_str() != nullptr);
  CHECK_EQ(s.c_str()[0], '\0');
  CHECK(s.data() != nullptr);
  CHECK_EQ(s[0], '\0');
  // m is not const, so m[0] picks the overload that returns a writable reference. It too must read
  // a NUL and leave the string without a block.
  string m;
  CHECK(m.data() != nullptr);
  CHECK_EQ(m[0], '\0');
  CHECK(blockless(m));
}

// Six bytes: position 2 leaves "cdef", and position 6 is the end, which is still valid and gives
// an empty text.
static const string abcdef("abcdef");

// One row of the table. The expected length stands beside the bytes because a text may hold NULs,
// where a search for the terminator would stop early. B(...) fills want and n together.
struct construction {
  const char* what;
  // A plain function pointer is enough because the lambdas capture nothing; abcdef and npos are
  // static and need no capture.
  string (*make)();
  const char* want;
  unsigned int n;
};

// The string(p, 0) row passes its count in a variable: a literal 0 also converts to a null
// pointer, so the (first, last) constructor would compete for the call.
static const construction constructions[] = {
    {"string(3, 'x')", [] { return string(3, 'x'); }, B("xxx")},
    {"string(0, 'x')", [] { return string(0, 'x'); }, B("")},
    {"string(2, 0x80)", [] { return string(2, '\x80'); }, B("\x80\x80")},
    {"string(2, NUL)", [] { return string(2, '\0'); }, B("\0\0")},
    {"string(p, 3) across a NUL", [] { return string("a\0b", 3); }, B("a\0b")},
    {"string(p, n) of high bytes", [] { return string("\xff\x00\xfe", 3); }, B("\xff\x00\xfe")},
    {"string(p, 0)", [] { unsigned int none = 0; return string("abc", none); }, B("")},
    {"string(p)", [] { return string("hello"); }, B("hello")},
    {"string(p) stops at the NUL", [] { return string("ab\0cd"); }, B("ab")},
    {"string(p) of high bytes", [] { return string("\x80\xc3\xa9\xff"); }, B("\x80\xc3\xa9\xff")},
    {"string(\"\")", [] { return string(""); }, B("")},
    {"string(first, last)", [] { const char* t = "xa\0by"; return string(t + 1, t + 4); }, B("a\0b")},
    {"string(p, p)", [] { const char* t = "x"; return string(t, t); }, B("")},
    {"copy", [] { return string(abcdef); }, B("abcdef")},
    {"copy of a blockless string", [] { string e; return string(e); }, B("")},
    {"copy keeps NULs and high bytes", [] { string t("\0\x80\xff", 3); return string(t); },
     B("\0\x80\xff")},
    {"string(s, 2, npos)", [] { return string(abcdef, 2, npos); }, B("cdef")},
    {"string(s, 2)", [] { return string(abcdef, 2); }, B("cdef")},
    {"string(s, 1, 2)", [] { return string(abcdef, 1, 2); }, B("bc")},
    {"string(s, 3, 100) clamps", [] { return string(abcdef, 3, 100); }, B("def")},
    {"string(s, 6, 3)", [] { return string(abcdef, 6, 3); }, B("")},
    {"string(s, 0, 0)", [] { return string(abcdef, 0, 0); }, B("")},
    {"string(blockless, 0, npos)", [] { string e; return string(e, 0, npos); }, B("")},
};

TEST(every_constructor_but_the_default_takes_a_block) {
  for (const construction& c : constructions) {
    CONTEXT("%s", c.what);
    string s = c.make();
    CHECK_TEXT(s, c.want, c.n);
    CHECK(s.begin() != nullptr);
    // One byte of the block belongs to the terminator: a block of 16 usable bytes reports a
    // capacity of 15.
    CHECK_EQ(s.capacity(), sizeOfAllocatedMem(s.begin()) - 1);
    CHECK(s.capacity() >= s.size());
  }
}

TEST(copies_never_share) {
  string a("shared?");
  string b(a);
  CHECK(a.begin() != b.begin());
  b[0] = 'S';
  CHECK_TEXT(a, B("shared?"));
  CHECK_TEXT(b, B("Shared?"));
  // Assignment onto a string without a block is a separate way to copy, and it must take a block
  // of its own as the copy constructor does.
  string c;
  c = a;
  CHECK(c.begin() != a.begin());
  CHECK_TEXT(c, B("shared?"));
}

TEST(empty_c_string_gets_an_eight_byte_block) {
  string s("");
  CHECK(s.begin() != nullptr);
  CHECK_EQ(s.size(), 0u);
  /* At least what an 8-byte request holds, minus the terminator. */
  CHECK(s.capacity() >= 7u);
  CHECK_EQ(s.capacity(), sizeOfAllocatedMem(s.begin()) - 1);
}

TEST(reserve) {
  string s;
  s.reserve(0);
  CHECK(blockless(s));

  s.reserve(1);
  CHECK(s.begin() != nullptr);
  CHECK(s.capacity() >= 15u);
  CHECK_TEXT(s, B(""));

  /* Large enough already: nothing moves. */
  const char* before = s.begin();
  unsigned int cap = s.capacity();
  // cap itself is the boundary: a request equal to the capacity already fits and must not
  // reallocate.
  s.reserve(cap);
  s.reserve(3);
  s.reserve(0);
  CHECK(s.begin() == before);
  CHECK_EQ(s.capacity(), cap);

  /* Growth keeps every byte, NULs and high bytes included. */
  s.assign("\x80\0z\xff", 4);
  // Going past the current capacity forces growth whatever size the allocator handed out. The NUL
  // is the second byte, so a move that stopped there would keep only one byte of four.
  s.reserve(cap + 100);
  CHECK(s.capacity() >= cap + 100);
  CHECK_TEXT(s, B("\x80\0z\xff"));

  /* Never shrinks. */
  cap = s.capacity();
  s.reserve(1);
  CHECK_EQ(s.capacity(), cap);
  CHECK_TEXT(s, B("\x80\0z\xff"));
}

TEST(clear) {
  string s;
  s.clear();
  CHECK(blockless(s));

  s = "some text";
  const char* before = s.begin();
  unsigned int cap = s.capacity();
  s.clear();
  CHECK(s.begin() == before);
  CHECK_EQ(s.capacity(), cap);
  CHECK_TEXT(s, B(""));
}

// Blocks change owner and no bytes are copied, so the saved addresses tell where each text went:
// pb starts in b, passes to a, then to none, and returns to a.
TEST(swap_exchanges_pointers) {
  string a("alpha"), b("be\0ta", 5), none;
  const char* pa = a.begin();
  const char* pb = b.begin();
  a.swap(b);
  CHECK(a.begin() == pb);
  CHECK(b.begin() == pa);
  CHECK_TEXT(a, B("be\0ta"));
  CHECK_TEXT(b, B("alpha"));

  a.swap(none);
  CHECK(blockless(a));
  CHECK(none.begin() == pb);
  CHECK_TEXT(none, B("be\0ta"));

  swap(a, none); /* the free function */
  CHECK(a.begin() == pb);
  CHECK(blockless(none));
}

struct assignment {
  const char* what;
  void (*op)(string&);
  const char* want;
  unsigned int n;
};

// Positions: 0 is the high byte, 1 to 3 are "src", 4 is the NUL and 5 is 'x'. So assign(src, 5,
// 100) clamps to one byte.
static const string src("\x80src\0x", 6);

static const assignment assignments[] = {
    {"assign(first, last)", [](string& s) { const char* t = "-a\0b-"; s.assign(t + 1, t + 4); },
     B("a\0b")},
    {"assign(s, 1, 3)", [](string& s) { s.assign(src, 1, 3); }, B("src")},
    {"assign(s, 2, npos)", [](string& s) { s.assign(src, 2, npos); }, B("rc\0x")},
    {"assign(s, 4)", [](string& s) { s.assign(src, 4); }, B("\0x")},
    {"assign(s, 5, 100) clamps", [](string& s) { s.assign(src, 5, 100); }, B("x")},
    {"assign(s, size, 1)", [](string& s) { s.assign(src, 6, 1); }, B("")},
    {"assign(p, n)", [](string& s) { s.assign("\xff\0\xfe", 3); }, B("\xff\0\xfe")},
    {"assign(p)", [](string& s) { s.assign("plain"); }, B("plain")},
    {"assign(p) stops at the NUL", [](string& s) { s.assign("ab\0c"); }, B("ab")},
    {"assign(s)", [](string& s) { s.assign(src); }, B("\x80src\0x")},
    {"operator=(s)", [](string& s) { s = src; }, B("\x80src\0x")},
    {"operator=(p)", [](string& s) { s = "\xe2\x82\xac"; }, B("\xe2\x82\xac")},
    {"operator=(c)", [](string& s) { s = '\x90'; }, B("\x90")},
    {"assign of a longer text", [](string& s) { s.assign("a text longer than any first block"); },
     B("a text longer than any first block")},
};

// Each operation runs from two starting states. Without a block it has to take one; over the eight
// bytes of "previous" a shorter result such as "x" must also cut off the old tail.
TEST(assign_family) {
  for (const assignment& a : assignments) {
    CONTEXT("%s", a.what);
    {
      CONTEXT("onto a blockless string");
      string s;
      a.op(s);
      CHECK_TEXT(s, a.want, a.n);
    }
    {
      CONTEXT("onto \"previous\"");
      string s("previous");
      a.op(s);
      CHECK_TEXT(s, a.want, a.n);
    }
  }
}

TEST(assignment_keeps_the_block) {
  string s("a longer previous text");
  const char* before = s.begin();
  unsigned int cap = s.capacity();
  s.assign("");
  CHECK(s.begin() == before);
  CHECK_EQ(s.capacity(), cap);
  CHECK_TEXT(s, B(""));
  s.assign("short");
  CHECK(s.begin() == before);
  CHECK_TEXT(s, B("short"));
  // The source has no block at all, yet s must only become empty and keep its own.
  string e;
  s = e;
  CHECK(s.begin() == before);
  CHECK_TEXT(s, B(""));
}

TEST(empty_assignment_to_blockless_string_takes_nothing) {
  string s, e;
  s.assign("");
  CHECK(blockless(s));
  s.assign(e);
  CHECK(blockless(s));
  s = e;
  CHECK(blockless(s));
  // src has six bytes, so position 6 selects an empty range.
  s.assign(src, 6, npos);
  CHECK(blockless(s));
  const char* t = "x";
  s.assign(t, t);
  CHECK(blockless(s));
}

// Checking end() as well as begin() shows a length lost at the embedded NUL, which the address
// alone would not.
TEST(self_assignment_changes_nothing) {
  string s("self\0ish", 8);
  const char* b = s.begin();
  const char* e = s.end();
  string& r = s;
  s = r;
  CHECK(s.begin() == b);
  CHECK(s.end() == e);
  CHECK_TEXT(s, B("self\0ish"));
  string none;
  string& rn = none;
  none = rn;
  CHECK(blockless(none));
}

TEST(assign_from_own_tail) {
  /* The range lies in the text itself and needs no growth. */
  string s("0123456789");
  // Source bytes 3 to 9 overlap destination bytes 0 to 6, so the copy must not overwrite bytes it
  // has yet to read.
  s.assign(s.begin() + 3, s.end());
  CHECK_TEXT(s, B("3456789"));
  s.assign(s, 2, 3);
  CHECK_TEXT(s, B("567"));
}

TEST(moves_steal_the_pointers) {
  string a("moved text");
  const char* p = a.begin();
  // The cast turns a into an rvalue, which selects the move constructor. The address p then
  // follows the text from a to b to c.
  string b(static_cast<string&&>(a));
  CHECK(blockless(a));
  CHECK(b.begin() == p);
  CHECK_TEXT(b, B("moved text"));

  string c("old");
  c = static_cast<string&&>(b);
  CHECK(blockless(b));
  CHECK(c.begin() == p);
  CHECK_TEXT(c, B("moved text"));

  string& rc = c;
  // Moving onto itself must not take the pointers and then empty the source, as that would lose
  // the text.
  c = static_cast<string&&>(rc);
  CHECK(c.begin() == p);
  CHECK_TEXT(c, B("moved text"));
}

TEST(element_access_and_iteration) {
  // The literal is split because b and c are hex digits and would otherwise be read as part of the
  // \x80 escape.
  string s("\x80" "bc\0\xff", 5);
  const string& cs = s;
  CHECK_EQ(s.front(), '\x80');
  CHECK_EQ(s.back(), '\xff');
  CHECK_EQ(cs[3], '\0');
  CHECK_EQ(cs[5], '\0'); /* the terminator */
  s[1] = 'B';
  s.front() = 'A';
  s.back() = 'Z';
  CHECK_TEXT(s, B("ABc\0Z"));
  // The NUL adds nothing to sum, so count is what shows that iteration runs past it.
  unsigned int sum = 0, count = 0;
  for (char c : cs) {
    sum += static_cast<unsigned char>(c);
    ++count;
  }
  CHECK_EQ(count, 5u);
  CHECK_EQ(sum, static_cast<unsigned int>('A' + 'B' + 'c' + 'Z'));
  CHECK(cs.cend() - cs.cbegin() == 5);
  CHECK(s.data() == s.begin());
  s.pop_back();
  CHECK_TEXT(s, B("ABc\0"));
  CHECK(!s.empty());
}

/* Lengths whose request cannot be expressed end like a failed malloc, not
 * in a block too small for the text. */
TEST(impossible_lengths_stop) {
  CHECK_FATAL(string s(npos, 'x'), "string::allocateBlock out of memory");
  CHECK_FATAL(string s(0xfffffff8u, 'x'), "string::allocateBlock out of memory");
  // Growth of an existing string ends in reserve's message, while the constructors above stop in
  // allocateBlock.
  CHECK_FATAL(string s; s.reserve(npos), "string::reserve out of memory");
  CHECK_FATAL(string s("abc"); s.reserve(0xfffffff9u), "string::reserve out of memory");
  /* size + count past 32 bits */
  CHECK_FATAL(string s("abcde"); s.append(0xfffffffeu, ' '), "string::reserve out of memory");
  CHECK_FATAL(string s("abcde"); s.insert(0u, 0xfffffffcu, ' '), "string::reserve out of memory");
  CHECK_FATAL(string s("abcde"); s.resize(npos, ' '), "string::reserve out of memory");
  CHECK_FATAL(string s("abcde"); s.replace(0u, 1u, npos, ' '), "string::reserve out of memory");
}
