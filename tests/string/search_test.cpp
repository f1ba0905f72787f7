/* string: comparison, the six search families, copy and substr. */
#include <brisk/string.h>
#include "check.h"
#include "support.h"

// Checks string's comparison, searching, copy and substr against expected results worked out
// independently. Fixed tables cover the edge cases, and nested loops sweep byte values, positions
// and alignments that a table could not list. Texts are mostly built from a pointer and a length,
// so a NUL is ordinary data and only the tests of plain C strings stop at one. Two rules run
// through all of it: bytes order as signed values, and a count reaching past the end is cut to
// what is there. Strings constructed without text are tried beside the others, since they must act
// as empty ones.
static const unsigned int npos = string::npos;

// Reduces a difference to -1, 0 or 1, because the tests expect exactly these from compare, not
// just the right sign. For 0x80 against 'A' the difference is -128 - 65 = -193, which becomes -1.
static int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// One pair of texts and the exact result of comparing a with b. The lengths are stored since a
// text may hold NULs; B supplies a pointer and its length together, filling two fields at once.
struct comparison {
  const char* a;
  unsigned int an;
  const char* b;
  unsigned int bn;
  int want;
};

/* Bytes order as signed 8-bit values: 0x80..0xFF before 0x00..0x7F. */
static const comparison comparisons[] = {
    {B(""), B(""), 0},
    {B(""), B("a"), -1},
    {B("a"), B(""), 1},
    {B("\x80"), B("\x41"), -1},
    {B("\xff"), B("\x00"), -1},
    {B("\x00"), B("\x7f"), -1},
    {B("\x7f"), B("\x80"), 1},
    {B("\x80"), B("\xff"), -1},
    {B("ab"), B("abc"), -1},
    {B("abc"), B("ab"), 1},
    {B("abc"), B("abd"), -1},
    {B("abd"), B("abc"), 1},
    {B("abc"), B("abc"), 0},
    {B("a\0b"), B("a\0c"), -1},
    {B("a\0"), B("a"), 1},
    {B("a\0\xff"), B("a\0\xff"), 0},
    {B("z"), B("\xc3\xa9"), 1},
    {B("b"), B("abc"), 1},
};

// Sends each row through every form of compare and every operator, so that no overload can drift
// from the others. A new row needs only the result for a against b; the reverse is derived by
// negation.
TEST(compare_orders_signed_bytes) {
  unsigned int row = 0;
  for (const comparison& c : comparisons) {
    CONTEXT("row %u", row++);
    const string a(c.a, c.an), b(c.b, c.bn);
    // The static form takes two begin and end pointers, so it is tested on the raw table bytes
    // without any string object.
    CHECK_EQ(string::compare(c.a, c.a + c.an, c.b, c.b + c.bn), c.want);
    CHECK_EQ(a.compare(b), c.want);
    CHECK_EQ(b.compare(a), -c.want);
    // Position 0 with npos covers the whole text once the count is clamped, so the range forms
    // must agree with the plain one.
    CHECK_EQ(a.compare(0u, npos, b), c.want);
    CHECK_EQ(a.compare(0u, npos, b, 0u, npos), c.want);
    CHECK_EQ(a.compare(0u, a.size(), c.b, c.bn), c.want);
    // The operators are held to the sign of want alone: with want -1, <, <= and != are true and
    // the other three false.
    CHECK_EQ(a < b, c.want < 0);
    CHECK_EQ(a > b, c.want > 0);
    CHECK_EQ(a <= b, c.want <= 0);
    CHECK_EQ(a >= b, c.want >= 0);
    CHECK_EQ(a == b, c.want == 0);
    CHECK_EQ(a != b, c.want != 0);
  }
}

/* Texts long enough to be compared a word at a time, at any alignment,
 * differing at every place in turn. */
TEST(compare_long_texts) {
  // Signed, the pairs read 97 and 98, -128 and 65, -1 and 0, 127 and -128, -2 and -1. The middle
  // three would order the other way if bytes were compared unsigned, while the outer two come out
  // the same under both readings.
  static const struct {
    char a, b;
  } pairs[] = {{'a', 'b'}, {'\x80', 'A'}, {'\xff', '\0'}, {'\x7f', '\x80'}, {'\xfe', '\xff'}};
  // Only the first 40 bytes are filled and no terminator is written, so every use of base must
  // pass a count.
  char base[41];
  // Gives ascending, distinct bytes from '0' (0x30) to 'W' (0x57), so a comparison that reads from
  // the wrong offset meets unequal bytes.
  for (unsigned int i = 0; i < 40; ++i) base[i] = static_cast<char>('0' + i);
  for (const auto& pr : pairs)
    for (unsigned int k = 0; k < 40; ++k) {
      CONTEXT("bytes 0x%02x and 0x%02x at %u", static_cast<unsigned char>(pr.a),
              static_cast<unsigned char>(pr.b), k);
      string a(base, 40u), b(base, 40u);
      // Overwriting the same index in two equal strings makes k the only place where they differ.
      a[k] = pr.a;
      b[k] = pr.b;
      // The casts keep the expectation independent of whether plain char is signed on the
      // platform.
      int want = sign(static_cast<signed char>(pr.a) - static_cast<signed char>(pr.b));
      CHECK_EQ(a.compare(b), want);
      CHECK_EQ(b.compare(a), -want);
      // Starting 1 to 3 bytes in shifts the alignment of both sides. The limit off <= k keeps the
      // difference inside the range: at k = 2 only offsets 1 and 2 are tried, as 3 would skip it.
      for (unsigned int off = 1; off < 4 && off <= k; ++off)
        CHECK_EQ(a.compare(off, npos, b, off, npos), want);
      // The first k bytes end just before the difference, so they are equal; at k = 0 this
      // compares two empty ranges.
      CHECK_EQ(a.compare(0u, k, b, 0u, k), 0);
      CHECK_EQ(a.compare(0u, k, b), -1); /* a proper prefix */
      /* Later bytes that order the other way change nothing: the first
       * difference decides, also inside one word. */
      for (unsigned int j = k + 1; j < 40 && j < k + 9; ++j) {
        // Fresh copies for every j, so that just one contrary byte follows the difference at k.
        string c(a.data(), 40u), d(b.data(), 40u);
        // With want -1, c gets 127 and d gets -128, which alone would make c the greater. The loop
        // places this up to eight bytes behind k.
        c[j] = want < 0 ? '\x7f' : '\x80';
        d[j] = want < 0 ? '\x80' : '\x7f';
        CHECK_EQ(c.compare(d), want);
      }
    }
  // Here the length decides, with no differing byte at all. The lengths run from 0 to 39, so head
  // is always a proper prefix of whole and must sort before it.
  const string whole(base, 40u);
  for (unsigned int n = 0; n < 40; ++n) {
    CONTEXT("prefix of %u bytes", n);
    const string head(base, n);
    CHECK_EQ(head.compare(whole), -1);
    CHECK_EQ(whole.compare(head), 1);
    // Cutting whole to n bytes removes the only difference, so the result turns from 1 to 0.
    CHECK_EQ(whole.compare(0u, n, head), 0);
  }
}

TEST(compare_against_c_strings) {
  /* Without a count the C string ends at its NUL. */
  const string a("abc"), hi("\x80"), nul("a\0", 2);
  CHECK_EQ(a.compare("abc"), 0);
  CHECK_EQ(a.compare("abd"), -1);
  CHECK_EQ(a.compare("ab"), 1);
  CHECK_EQ(a.compare(""), 1);
  CHECK_EQ(hi.compare("A"), -1);
  // The argument ends at its NUL and is one byte long, while nul has two bytes. The first bytes
  // match, so the longer text is greater.
  CHECK_EQ(nul.compare("a"), 1);
  // Signed order must hold in the operators too, and with the C string on either side: 0x80 is
  // -128 and sorts below 'A', which is 65.
  CHECK(hi < "A");
  CHECK("A" > hi);
  CHECK(a == "abc");
  CHECK("abc" == a);
  CHECK(a != "abcd");
  CHECK("ab" != a);
  CHECK(nul != "a");
  CHECK(a <= "abc");
  CHECK(a >= "abc");
  CHECK("abd" > a);
  CHECK("abb" < a);
  CHECK("abc" <= a);
  CHECK("abc" >= a);
  // Equal texts must fail both strict operators, whichever side the C string is on.
  CHECK(!(a < "abc"));
  CHECK(!(a > "abc"));
  CHECK(!("abc" < a));
  CHECK(!("abc" > a));
}

// Covers counts that overrun the text and positions equal to its size, which select an empty
// range. Positions beyond the size are not exercised here.
TEST(compare_of_ranges_clamps) {
  const string abc("abc"), ab("ab"), xbcx("xbcx");
  CHECK_EQ(abc.compare(0u, 2u, ab), 0);
  CHECK_EQ(abc.compare(1u, npos, "bc"), 0);
  // Only two bytes remain after position 1, so a count of 100 means the same as npos.
  CHECK_EQ(abc.compare(1u, 100u, "bc"), 0);
  // The range is just "b", a proper prefix of "bc", hence -1.
  CHECK_EQ(abc.compare(1u, 1u, "bc"), -1);
  CHECK_EQ(abc.compare(3u, 5u, ""), 0);
  // Position 3 is the size of abc, so an empty range is compared with "ab" and sorts first.
  CHECK_EQ(abc.compare(3u, 5u, ab), -1);
  CHECK_EQ(abc.compare(1u, 2u, xbcx, 1u, 2u), 0);
  // Leaving out the second count takes the rest of xbcx, so "bc" meets "bcx" and is the shorter.
  // The next check passes npos explicitly and must agree.
  CHECK_EQ(abc.compare(1u, 2u, xbcx, 1u), -1);
  CHECK_EQ(abc.compare(1u, 2u, xbcx, 1u, npos), -1);
  // Position 4 is the end of xbcx, so the whole of abc is compared with nothing and is greater.
  CHECK_EQ(abc.compare(0u, 3u, xbcx, 4u, 9u), 1);
  // The count limits the C string to "ab"; its 'z' must not be looked at.
  CHECK_EQ(abc.compare(0u, 2u, "abz", 2u), 0);
  CHECK_EQ(abc.compare(0u, 3u, "ab\0", 3u), 1);  /* 'c' against NUL */
  CHECK_EQ(abc.compare(2u, 1u, "\xff", 1u), 1); /* 'c' against -1 */
}

// none and other are constructed without text, which the search table below calls blockless. They
// must compare like "", with either operand on the left and through the range form as well.
TEST(blockless_strings_compare) {
  const string none, other, a("a"), empty("");
  CHECK_EQ(none.compare(other), 0);
  CHECK_EQ(none.compare(empty), 0);
  CHECK_EQ(none.compare(a), -1);
  CHECK_EQ(a.compare(none), 1);
  CHECK_EQ(none.compare(""), 0);
  // Even the lowest byte, -128, does not sort below an empty text, because a proper prefix comes
  // first whatever follows it.
  CHECK_EQ(none.compare("\x80"), -1);
  CHECK_EQ(none.compare(0u, npos, a), -1);
  CHECK(none == other);
  CHECK(none == "");
  CHECK(none < a);
  CHECK(none < "\xff");
}

// Compares all 65536 pairs of one-byte strings. The checks run only for a pair that failed, and
// both loops stop after five such pairs, which bounds the output.
TEST(every_pair_of_bytes_orders_as_signed) {
  string one[256];
  for (unsigned int i = 0; i < 256; ++i) one[i].assign(1u, static_cast<char>(i));
  unsigned int wrong = 0;
  for (unsigned int i = 0; i < 256 && wrong < 5; ++i)
    for (unsigned int j = 0; j < 256 && wrong < 5; ++j) {
      int want = sign(static_cast<signed char>(i) - static_cast<signed char>(j));
      int got = one[i].compare(one[j]);
      /* Between distinct bytes, what follows them must not matter. */
      int behind = i == j ? want : (one[i] + "\x80\x80").compare(one[j] + "\x7f");
      if (got != want || behind != want) {
        CONTEXT("bytes 0x%02x and 0x%02x", i, j);
        CHECK_EQ(got, want);
        CHECK_EQ(behind, want);
        ++wrong;
      }
    }
  CHECK_EQ(wrong, 0u);
}

/* One search on a haystack, and what it must find. */
struct search {
  const char* what;
  const char* hay; /* null: a blockless string */
  unsigned int hay_n;
  // A plain function pointer, so the lambdas in the table cannot capture anything. Any string they
  // search for has to be a static one, like those defined below.
  unsigned int (*op)(const string&);
  // Index of the match, or npos when nothing is found.
  unsigned int want;
};

static const string s_empty;
// The counts keep the leading NUL of s_nul_b. s_set serves as a set of two high bytes, which a
// lookup by negative index would miss.
static const string s_ab("ab"), s_nul_b("\0b", 2), s_set("\xff\x80", 2);

// An empty needle is found at pos only while pos is below the size, so find("", 3) in "abc" gives
// npos, where std::string would give 3. rfind("") does give the size, 3, but npos on a blockless
// string. For rfind, pos limits where a match may start: "bc" in "abcabc" from 3 gives 1, as the
// match at 4 starts too late. In the "not of" searches an empty set excludes nothing, so the byte
// at the starting position matches.
static const search searches[] = {
    /* find */
    {"find(\"\", 0)", B("abc"), [](const string& s) { return s.find("", 0u); }, 0},
    {"find(\"\", 2)", B("abc"), [](const string& s) { return s.find("", 2u); }, 2},
    {"find(\"\", 3)", B("abc"), [](const string& s) { return s.find("", 3u); }, npos},
    {"find(\"\") blockless", nullptr, 0, [](const string& s) { return s.find(""); }, npos},
    {"find(p)", B("abcabc"), [](const string& s) { return s.find("bc"); }, 1},
    {"find(p, pos)", B("abcabc"), [](const string& s) { return s.find("bc", 2u); }, 4},
    {"find(p, last start)", B("abcabc"), [](const string& s) { return s.find("bc", 4u); }, 4},
    {"find(p) too long", B("abc"), [](const string& s) { return s.find("abcd"); }, npos},
    {"find(p) at the very end", B("abcd"), [](const string& s) { return s.find("cd"); }, 2},
    {"find(p) after false starts", B("aaaaaaaab"), [](const string& s) { return s.find("aab"); }, 6},
    {"find(p) after false starts at the end", B("abababab"), [](const string& s) { return s.find("abc"); }, npos},
    {"find(p) missing", B("abcabc"), [](const string& s) { return s.find("ca", 3u); }, npos},
    {"find(p, pos, n) with a NUL", B("a\0b\0b"), [](const string& s) { return s.find("\0b", 2u, 2u); }, 3},
    {"find(s) with a NUL", B("a\0b\0b"), [](const string& s) { return s.find(s_nul_b); }, 1},
    {"find(empty s)", B("abc"), [](const string& s) { return s.find(s_empty, 1u); }, 1},
    {"find(p, huge pos)", B("abc"), [](const string& s) { return s.find("a", npos); }, npos},
    {"find(high bytes)", B("a\x80\xff\x80\xff"), [](const string& s) { return s.find("\xff\x80"); }, 2},
    {"find(c)", B("abcabc"), [](const string& s) { return s.find('c'); }, 2},
    {"find(c, pos)", B("abcabc"), [](const string& s) { return s.find('c', 3u); }, 5},
    {"find(c, size)", B("abc"), [](const string& s) { return s.find('c', 3u); }, npos},
    {"find(NUL)", B("ab\0c"), [](const string& s) { return s.find('\0'); }, 2},
    {"find(0xff)", B("a\x7f\xff"), [](const string& s) { return s.find('\xff'); }, 2},
    {"find(c) blockless", nullptr, 0, [](const string& s) { return s.find('a'); }, npos},

    /* rfind */
    {"rfind(\"\", npos)", B("abc"), [](const string& s) { return s.rfind(""); }, 3},
    {"rfind(\"\", 1)", B("abc"), [](const string& s) { return s.rfind("", 1u); }, 1},
    {"rfind(\"\") blockless", nullptr, 0, [](const string& s) { return s.rfind("", npos); }, npos},
    {"rfind(p)", B("abcabc"), [](const string& s) { return s.rfind("bc"); }, 4},
    {"rfind(p, 3)", B("abcabc"), [](const string& s) { return s.rfind("bc", 3u); }, 1},
    {"rfind(p, 0) missing", B("abcabc"), [](const string& s) { return s.rfind("bc", 0u); }, npos},
    {"rfind(p, 0) at 0", B("abcabc"), [](const string& s) { return s.rfind("abc", 0u); }, 0},
    {"rfind(longer, npos)", B("abc"), [](const string& s) { return s.rfind("abcd"); }, npos},
    {"rfind(longer, 0)", B("abc"), [](const string& s) { return s.rfind("abcd", 0u); }, npos},
    {"rfind(p) after false starts", B("abbbbbbb"), [](const string& s) { return s.rfind("ab"); }, 0},
    {"rfind(whole)", B("abc"), [](const string& s) { return s.rfind("abc"); }, 0},
    {"rfind(p, pos, n) with a NUL", B("a\0b\0b"), [](const string& s) { return s.rfind("\0b", npos, 2u); }, 3},
    {"rfind(s)", B("abab"), [](const string& s) { return s.rfind(s_ab); }, 2},
    {"rfind(s, 1)", B("abab"), [](const string& s) { return s.rfind(s_ab, 1u); }, 0},
    {"rfind(c)", B("abcabc"), [](const string& s) { return s.rfind('a'); }, 3},
    {"rfind(c, 2)", B("abcabc"), [](const string& s) { return s.rfind('a', 2u); }, 0},
    {"rfind(c, 0) missing", B("abc"), [](const string& s) { return s.rfind('b', 0u); }, npos},
    {"rfind(NUL)", B("\0a\0b"), [](const string& s) { return s.rfind('\0'); }, 2},
    {"rfind(0x80)", B("\x80\x80z"), [](const string& s) { return s.rfind('\x80'); }, 1},
    {"rfind(c) blockless", nullptr, 0, [](const string& s) { return s.rfind('a'); }, npos},

    /* find_first_of */
    {"find_first_of(p, 10)", B("abc"), [](const string& s) { return s.find_first_of("abc", 10u); }, npos},
    {"find_first_of(\"\")", B("abc"), [](const string& s) { return s.find_first_of(""); }, npos},
    {"find_first_of(p)", B("abcdef"), [](const string& s) { return s.find_first_of("fed"); }, 3},
    {"find_first_of(p, pos)", B("abcabc"), [](const string& s) { return s.find_first_of("ab", 2u); }, 3},
    {"find_first_of(p, pos, n)", B("a\0b"), [](const string& s) { return s.find_first_of("x\0", 0u, 2u); }, 1},
    {"find_first_of(s) high bytes", B("ab\x80\xff"), [](const string& s) { return s.find_first_of(s_set); }, 2},
    {"find_first_of(c)", B("abc"), [](const string& s) { return s.find_first_of('c'); }, 2},
    {"find_first_of(c, pos)", B("abc"), [](const string& s) { return s.find_first_of('a', 1u); }, npos},
    {"find_first_of blockless", nullptr, 0, [](const string& s) { return s.find_first_of("a"); }, npos},

    /* find_last_of */
    {"find_last_of(p, npos)", B("abc"), [](const string& s) { return s.find_last_of("abc"); }, 2},
    {"find_last_of(p, 1)", B("abcabc"), [](const string& s) { return s.find_last_of("ca", 1u); }, 0},
    {"find_last_of(\"\")", B("abc"), [](const string& s) { return s.find_last_of(""); }, npos},
    {"find_last_of(p) missing", B("abc"), [](const string& s) { return s.find_last_of("xyz"); }, npos},
    {"find_last_of(p, pos, n)", B("\0ab"), [](const string& s) { return s.find_last_of("\0", npos, 1u); }, 0},
    {"find_last_of(s)", B("\xff" "a\x80" "b"), [](const string& s) { return s.find_last_of(s_set); }, 2},
    {"find_last_of(c)", B("abcabc"), [](const string& s) { return s.find_last_of('b'); }, 4},
    {"find_last_of(c, pos)", B("abcabc"), [](const string& s) { return s.find_last_of('b', 3u); }, 1},
    {"find_last_of blockless", nullptr, 0, [](const string& s) { return s.find_last_of("a"); }, npos},

    /* find_first_not_of */
    {"find_first_not_of(\"\", 1)", B("abc"), [](const string& s) { return s.find_first_not_of("", 1u); }, 1},
    {"find_first_not_of(\"\", 3)", B("abc"), [](const string& s) { return s.find_first_not_of("", 3u); }, npos},
    {"find_first_not_of(p)", B("abba\xfe"), [](const string& s) { return s.find_first_not_of("ab"); }, 4},
    {"find_first_not_of(p) none", B("abba"), [](const string& s) { return s.find_first_not_of("ba"); }, npos},
    {"find_first_not_of(p, pos, n)", B("\0\0x"), [](const string& s) { return s.find_first_not_of("\0", 0u, 1u); }, 2},
    {"find_first_not_of(s)", B("\x80\xff\x80" "a"), [](const string& s) { return s.find_first_not_of(s_set); }, 3},
    {"find_first_not_of(c)", B("aaab"), [](const string& s) { return s.find_first_not_of('a'); }, 3},
    {"find_first_not_of(c, pos)", B("abaa"), [](const string& s) { return s.find_first_not_of('a', 2u); }, npos},
    {"find_first_not_of blockless", nullptr, 0, [](const string& s) { return s.find_first_not_of(""); }, npos},

    /* find_last_not_of */
    {"find_last_not_of(\"\", npos)", B("abc"), [](const string& s) { return s.find_last_not_of(""); }, 2},
    {"find_last_not_of(\"\", 1)", B("abc"), [](const string& s) { return s.find_last_not_of("", 1u); }, 1},
    {"find_last_not_of(p)", B("xabba"), [](const string& s) { return s.find_last_not_of("ab"); }, 0},
    {"find_last_not_of(p) none", B("abba"), [](const string& s) { return s.find_last_not_of("ab"); }, npos},
    {"find_last_not_of(p, pos, n)", B("x\0\0"), [](const string& s) { return s.find_last_not_of("\0", npos, 1u); }, 0},
    {"find_last_not_of(s)", B("a\xff\x80"), [](const string& s) { return s.find_last_not_of(s_set); }, 0},
    {"find_last_not_of(c)", B("abcc"), [](const string& s) { return s.find_last_not_of('c'); }, 1},
    {"find_last_not_of(c, pos)", B("aabc"), [](const string& s) { return s.find_last_not_of('a', 1u); }, npos},
    {"find_last_not_of blockless", nullptr, 0, [](const string& s) { return s.find_last_not_of(""); }, npos},
};

TEST(searches) {
  for (const search& c : searches) {
    CONTEXT("%s", c.what);
    string s;
    // A null hay leaves s as constructed, which is how the blockless rows get their string.
    if (c.hay) s.assign(c.hay, c.hay_n);
    CHECK_EQ(c.op(s), c.want);
  }
}

TEST(every_byte_is_found_where_it_stands) {
  /* index i holds byte i: a byte tested through a signed char, or looked up
   * in a table by a negative index, shows up here. */
  string all;
  // Pushing the bytes in order makes each value equal to its index, so i serves both as the byte
  // to look for and as the expected result.
  for (unsigned int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  unsigned int wrong = 0;
  for (unsigned int i = 0; i < 256 && wrong < 5; ++i) {
    CONTEXT("byte 0x%02x", i);
    char c = static_cast<char>(i);
    // The same byte as a one-character string, to reach the overloads that take a text or a set.
    const string one(1u, c);
    string others;
    for (unsigned int j = 0; j < 256; ++j)
      if (j != i) others.push_back(static_cast<char>(j));
    // Each failed check adds 1, so wrong counts checks and not bytes. Using + instead of || lets
    // every check run even after a failure. Searching from i + 1 must find nothing, also at 255,
    // where the start equals the size. Backwards from i - 1 must fail as well, except for byte 0:
    // it has no earlier position, so that search starts at 0 and finds it. others lacks only byte
    // i, which makes i the sole answer for both "not of" searches.
    wrong += !CHECK_EQ(all.find(c), i) + !CHECK_EQ(all.rfind(c), i) +
             !CHECK_EQ(all.find(one), i) + !CHECK_EQ(all.rfind(one), i) +
             !CHECK_EQ(all.find(c, i + 1), npos) +
             !CHECK_EQ(all.rfind(c, i ? i - 1 : 0), i ? npos : 0u) +
             !CHECK_EQ(all.find_first_of(one), i) + !CHECK_EQ(all.find_last_of(one), i) +
             !CHECK_EQ(all.find_first_of(c), i) + !CHECK_EQ(all.find_last_of(c), i) +
             !CHECK_EQ(all.find_first_not_of(others), i) +
             !CHECK_EQ(all.find_last_not_of(others), i) +
             !CHECK_EQ(one.find_first_not_of(c), npos) + !CHECK_EQ(one.find_last_not_of(c), npos);
  }
}

// copy takes the count before the position and returns the number of bytes written. The whole
// buffer is compared after the writes, so a stray terminator or overrun within its 8 bytes shows
// up.
TEST(copy_writes_no_terminator) {
  const string s("a\0\x80z", 4), none;
  char dst[8];
  // The filler is neither NUL nor a byte of s, so untouched places can be told from written ones.
  __builtin_memset(dst, '#', sizeof dst);
  // A position equal to the size leaves nothing to copy: the result is 0 and the buffer keeps its
  // filler.
  CHECK_EQ(s.copy(dst, 5u, 4u), 0u);
  CHECK_EQ(none.copy(dst, 5u), 0u);
  CHECK_BYTES(dst, 8u, "########", 8u);
  CHECK_EQ(s.copy(dst, 2u, 1u), 2u);
  CHECK_BYTES(dst, 8u, "\0\x80######", 8u);
  CHECK_EQ(s.copy(dst, npos), 4u);
  CHECK_BYTES(dst, 8u, "a\0\x80z####", 8u);
  // Position 3 leaves only 'z', so the count of 100 is cut to 1. Writing at dst + 4 must leave the
  // four bytes of the previous copy alone.
  CHECK_EQ(s.copy(dst + 4, 100u, 3u), 1u);
  CHECK_BYTES(dst, 8u, "a\0\x80zz###", 8u);
}

TEST(substr) {
  // The literal is split after \xff because the following 'c' would otherwise be read as another
  // hex digit.
  const string s("ab\0\xff" "cd", 6), none;
  struct {
    unsigned int pos, n;
    const char* want;
    unsigned int wn;
  } const cases[] = {
      {0, npos, B("ab\0\xff" "cd")}, {2, 2, B("\0\xff")}, {3, 100, B("\xff" "cd")},
      {5, 1, B("d")},                {6, npos, B("")},     {1, 0, B("")},
  };
  // In {3, 100} three bytes remain and the count is cut to them; {6, npos} starts at the end and
  // gives an empty text.
  for (const auto& c : cases) {
    CONTEXT("substr(%u, %u)", c.pos, c.n);
    string r = s.substr(c.pos, c.n);
    CHECK_TEXT(r, c.want, c.wn);
    CHECK(r.begin() != nullptr); /* a block even when empty */
    // The result has storage of its own and does not point into s, even when it covers the whole
    // text.
    CHECK(r.begin() != s.begin());
  }
  CHECK_TEXT(s.substr(), B("ab\0\xff" "cd"));
  // With the count omitted the result runs to the end, here from index 4.
  CHECK_TEXT(s.substr(4), B("cd"));
  // The result owns a block although its source was constructed without text.
  string e = none.substr();
  CHECK_TEXT(e, B(""));
  CHECK(e.begin() != nullptr);
}
