/* string: sources that are the string's own text, or part of it. Each
 * operation must give what it gives with the same bytes taken from
 * elsewhere, whether the text grows, has room, or fills its block. */
#include <brisk/string.h>
#include "check.h"
#include "support.h"

// Runs each operation that lengthens, rewrites or replaces text with the string itself as the
// source. A table pairs every operation with its expected text, and two tests run the whole table
// under three conditions: a string as constructed, one with reserved room, and one whose block is
// full. Besides the text, they compare the address of the first byte before and after, which shows
// whether the string moved. The danger covered is that growing or shifting the text displaces the
// source bytes before they have been read.
static const unsigned int npos = string::npos;

/* One operation on s whose source is src; src is s itself here, except
 * where a copy serves as the reference. */
struct self_source {
  const char* what;
  // The target and the source are separate parameters so that the same operation can run with one
  // string as both, or with a copy as the source.
  void (*op)(string& s, const string& src);
  const char* want; /* applied to base, with src being s */
  // Length of want, stored because two rows expect a NUL as their last byte.
  unsigned int n;
};

// Makes a row from one statement: its spelling becomes the label, its body a lambda without
// captures, and B fills both want and n. Commas in the statement must stand inside parentheses, or
// the preprocessor would split it into further arguments.
#define SELF(code, text) {#code, [](string& s, const string& src) { code; }, B(text)}

// All 26 letters differ, so a byte read from the wrong place is visible, and the offsets are easy
// to check: position 6 is 'g'.
static const char base[] = "abcdefghijklmnopqrstuvwxyz";

// The rows place the source before, behind and across the point of change. In insert(4u, src, 0u,
// 20u) the source straddles the gap: its first 4 bytes stay put while the other 16 shift with the
// tail, yet "abcd" must be followed by an unbroken "abcdefghijklmnopqrst". In replace(4u, 4u, src,
// 2u, 4u) the source "cdef" overlaps the bytes being overwritten. Appending size() + 1 bytes from
// c_str() takes in the terminator too, giving 53 bytes.
static const self_source self_sources[] = {
    SELF(s.append(src), "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"),
    SELF(s += src, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"),
    SELF(s.append(src, 0u, 20u), "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrst"),
    SELF(s.append(src, 6u, npos), "abcdefghijklmnopqrstuvwxyzghijklmnopqrstuvwxyz"),
    SELF(s.append(src, 3u, 18u), "abcdefghijklmnopqrstuvwxyzdefghijklmnopqrstu"),
    SELF(s.append(src, 26u, npos), "abcdefghijklmnopqrstuvwxyz"),
    SELF(s.append(src.c_str() + 1), "abcdefghijklmnopqrstuvwxyzbcdefghijklmnopqrstuvwxyz"),
    SELF(s.append(src.c_str() + 24), "abcdefghijklmnopqrstuvwxyzyz"),
    SELF(s.append(src.data() + 2, 20u), "abcdefghijklmnopqrstuvwxyzcdefghijklmnopqrstuv"),
    SELF(s.append(src.begin() + 5, src.end()), "abcdefghijklmnopqrstuvwxyzfghijklmnopqrstuvwxyz"),
    SELF(s.append(src.begin(), src.begin() + 1), "abcdefghijklmnopqrstuvwxyza"),
    SELF(s += src.c_str() + 8, "abcdefghijklmnopqrstuvwxyzijklmnopqrstuvwxyz"),
    SELF(s.append(src.c_str(), src.size() + 1),
         "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz\0"),
    SELF(s = static_cast<string&&>(s) + src,
         "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"),
    SELF(s = static_cast<string&&>(s) + (src.c_str() + 4),
         "abcdefghijklmnopqrstuvwxyzefghijklmnopqrstuvwxyz"),
    SELF(s.insert(0u, src), "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"),
    SELF(s.insert(13u, src), "abcdefghijklmabcdefghijklmnopqrstuvwxyznopqrstuvwxyz"),
    SELF(s.insert(26u, src), "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"),
    SELF(s.insert(4u, src, 0u, 20u), "abcdabcdefghijklmnopqrstefghijklmnopqrstuvwxyz"),
    SELF(s.insert(2u, src, 6u, npos), "abghijklmnopqrstuvwxyzcdefghijklmnopqrstuvwxyz"),
    SELF(s.insert(20u, src, 0u, 18u), "abcdefghijklmnopqrstabcdefghijklmnopqruvwxyz"),
    SELF(s.insert(10u, src, 5u, 16u), "abcdefghijfghijklmnopqrstuklmnopqrstuvwxyz"),
    SELF(s.insert(3u, src, 24u, 2u), "abcyzdefghijklmnopqrstuvwxyz"),
    SELF(s.insert(0u, src.c_str() + 9), "jklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"),
    SELF(s.insert(25u, src.c_str() + 3), "abcdefghijklmnopqrstuvwxydefghijklmnopqrstuvwxyzz"),
    SELF(s.insert(1u, src.c_str() + 25), "azbcdefghijklmnopqrstuvwxyz"),
    SELF(s.insert(7u, src.data() + 3, 18u), "abcdefgdefghijklmnopqrstuhijklmnopqrstuvwxyz"),
    SELF(s.insert(s.begin() + 1, src.begin() + 2, src.end()),
         "acdefghijklmnopqrstuvwxyzbcdefghijklmnopqrstuvwxyz"),
    SELF(s.insert(s.end(), src.begin() + 9, src.end()),
         "abcdefghijklmnopqrstuvwxyzjklmnopqrstuvwxyz"),
    SELF(s.replace(0, 1, src), "abcdefghijklmnopqrstuvwxyzbcdefghijklmnopqrstuvwxyz"),
    SELF(s.replace(0u, npos, src), "abcdefghijklmnopqrstuvwxyz"),
    SELF(s.replace(3u, 2u, src), "abcabcdefghijklmnopqrstuvwxyzfghijklmnopqrstuvwxyz"),
    SELF(s.replace(24u, 2u, src), "abcdefghijklmnopqrstuvwxabcdefghijklmnopqrstuvwxyz"),
    SELF(s.replace(5u, 3u, src, 2u, 20u), "abcdecdefghijklmnopqrstuvijklmnopqrstuvwxyz"),
    SELF(s.replace(2u, 10u, src, 6u, npos), "abghijklmnopqrstuvwxyzmnopqrstuvwxyz"),
    SELF(s.replace(10u, 2u, src, 0u, 22u), "abcdefghijabcdefghijklmnopqrstuvmnopqrstuvwxyz"),
    SELF(s.replace(20u, 2u, src, 8u, npos), "abcdefghijklmnopqrstijklmnopqrstuvwxyzwxyz"),
    SELF(s.replace(10u, 10u, src, 0u, 15u), "abcdefghijabcdefghijklmnouvwxyz"),
    SELF(s.replace(0u, 2u, src, 10u, 16u), "klmnopqrstuvwxyzcdefghijklmnopqrstuvwxyz"),
    SELF(s.replace(1u, 20u, src, 3u, 5u), "adefghvwxyz"),
    SELF(s.replace(0u, 10u, src, 16u, npos), "qrstuvwxyzklmnopqrstuvwxyz"),
    SELF(s.replace(20u, 6u, src, 0u, 4u), "abcdefghijklmnopqrstabcd"),
    SELF(s.replace(4u, 4u, src, 2u, 4u), "abcdcdefijklmnopqrstuvwxyz"),
    SELF(s.replace(4u, 4u, src, 6u, 4u), "abcdghijijklmnopqrstuvwxyz"),
    SELF(s.replace(6u, 1u, src.c_str() + 2), "abcdefcdefghijklmnopqrstuvwxyzhijklmnopqrstuvwxyz"),
    SELF(s.replace(2u, 3u, src.c_str() + 20), "abuvwxyzfghijklmnopqrstuvwxyz"),
    SELF(s.replace(3u, 5u, src.data() + 1, 24u), "abcbcdefghijklmnopqrstuvwxyijklmnopqrstuvwxyz"),
    SELF(s.replace(s.begin() + 2, s.begin() + 4, src),
         "ababcdefghijklmnopqrstuvwxyzefghijklmnopqrstuvwxyz"),
    SELF(s.replace(s.begin() + 8, s.end(), src.c_str() + 4), "abcdefghefghijklmnopqrstuvwxyz"),
    SELF(s.replace(s.begin(), s.begin() + 3, src.data() + 1, 20u),
         "bcdefghijklmnopqrstudefghijklmnopqrstuvwxyz"),
    SELF(s.replace(s.begin() + 10, s.begin() + 12, src.begin() + 5, src.end()),
         "abcdefghijfghijklmnopqrstuvwxyzmnopqrstuvwxyz"),
    SELF(s.replace(s.begin() + 1, s.end() - 1, src.begin() + 3, src.begin() + 6), "adefz"),
    SELF(s.assign(src, 1u, npos), "bcdefghijklmnopqrstuvwxyz"),
    SELF(s.assign(src), "abcdefghijklmnopqrstuvwxyz"),
    SELF(s = src, "abcdefghijklmnopqrstuvwxyz"),
    SELF(s.assign(src, 5u, 10u), "fghijklmno"),
    SELF(s.assign(src.c_str() + 3), "defghijklmnopqrstuvwxyz"),
    SELF(s.assign(src.data() + 2, 7u), "cdefghi"),
    SELF(s.assign(src.begin() + 20, src.end()), "uvwxyz"),
    SELF(s = src.c_str() + 13, "nopqrstuvwxyz"),
    SELF(s.assign(src.c_str(), src.size() + 1), "abcdefghijklmnopqrstuvwxyz\0"),
};

// Runs every row twice on a fresh string, since the operation changes it: first with the capacity
// the constructor chose, then with enough reserved for the result.
TEST(sources_inside_the_text) {
  for (const self_source& r : self_sources) {
    CONTEXT("%s", r.what);
    {
      CONTEXT("as constructed");
      string s(base);
      const char* before = s.begin();
      // Must be read before the operation, which may change the capacity.
      unsigned int cap = s.capacity();
      // Passing s twice is what makes the source alias the target.
      r.op(s, s);
      CHECK_TEXT(s, r.want, r.n);
      /* One growth exactly when the result does not fit. */
      CHECK_EQ(s.begin() != before, r.n > cap);
    }
    {
      CONTEXT("with room: only the tail moves");
      string s(base);
      s.reserve(r.n);
      // Taken after reserve, because reserve may itself move the text; only a move by the
      // operation counts.
      const char* before = s.begin();
      r.op(s, s);
      CHECK_TEXT(s, r.want, r.n);
      CHECK(s.begin() == before);
    }
  }
}

/* The text fills its block, so that every lengthening moves it; the same
 * operation with a copy as source gives the reference. */
TEST(sources_inside_a_full_block) {
  // The expected texts in the table do not apply here: the padding lengthens the string, and a
  // source that runs to the end takes it in. The expectation is computed by the same operation on
  // separate strings.
  for (const self_source& r : self_sources) {
    CONTEXT("%s", r.what);
    string s(base);
    // Dots are not in base, so padding can be told from the letters in a failed comparison.
    s.append(s.capacity() - s.size(), '.');
    // Confirms the precondition; with spare room left, the address check below would not hold for
    // small growth.
    CHECK_EQ(s.size(), s.capacity());
    const char* before = s.begin();
    // Has to be made before s is changed, since it keeps the original bytes as the source for the
    // reference.
    const string copy(s);
    string want(s);
    r.op(want, copy);
    r.op(s, s);
    CHECK_TEXT(s, want.data(), want.size());
    // copy still has the original size, which equals the full capacity. A longer result must
    // therefore move, and one of equal or smaller size must stay in place.
    CHECK_EQ(s.begin() != before, want.size() > copy.size());
  }
}
