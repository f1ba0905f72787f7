/* string: both operands at their edges. Each side of every comparison,
 * search, copy, substr and modification is in turn a string without block,
 * an empty string with a block, or a text of bytes from 0x80 up and NULs
 * (which order before the ASCII range: signed 8-bit bytes). */
#include <brisk/string.h>
#include "check.h"
#include "support.h"

// Checks string operations on ten fixed operands, with expected results written out as literals or
// found by plain byte loops. The tables name operands by index and hold operations as lambdas
// without captures, so op() is evaluated only when a test calls the row, by which time the
// operands exist. The compare and concatenation tests take every ordered pair of operands; the
// search, copy and edit tests walk tables of chosen cases. The operands are shared and const, so
// an edit works on a string of its own. Where it matters, owning a block is checked besides the
// bytes.
static const unsigned int npos = string::npos;

// These values index operands and also the rows and columns of order and against_c, so a new or
// moved operand has to change at the same place in all of them. OPERANDS stands last and so is the
// number of operands, 10.
enum { NONE, EMPTY, HIGH, FF, NUL, A, A_NUL_B, MIX, MIX2, HAY, OPERANDS };

// B supplies a pointer and a count, so the text of A_NUL_B keeps three bytes instead of ending at
// its NUL. string() and string("") compare equal; what sets them apart is that the second owns a
// block.
static const struct {
  // Escaped spelling for failure messages, since the bytes themselves may be NULs or unprintable.
  const char* name;
  string s;
} operands[OPERANDS] = {
    {"none", string()},
    {"empty", string("")},
    {"\\x80\\xff", string(B("\x80\xff"))},
    {"\\xff", string(B("\xff"))},
    {"\\0", string(B("\0"))},
    {"a", string(B("a"))},
    {"a\\0b", string(B("a\0b"))},
    {"\\x80\\0\\xff", string(B("\x80\0\xff"))},
    {"\\x80\\0\\x7f", string(B("\x80\0\x7f"))},
    {"\\x80\\xff\\0\\x80\\xff", string(B("\x80\xff\0\x80\xff"))},
};

// Gives a reference to the shared operand, not a copy, so a blockless operand reaches the
// operation under test still blockless. The index is not checked and must be below OPERANDS.
static const string& op(unsigned int i) { return operands[i].s; }

// The other tests rest on these facts. If NONE had a block, or HAY ended at its NUL after two
// bytes, their rows would no longer test the edge they name.
TEST(the_operands_are_what_they_say) {
  CHECK(blockless(op(NONE)));
  CHECK(!blockless(op(EMPTY)));
  CHECK_TEXT(op(EMPTY), B(""));
  CHECK_TEXT(op(HAY), B("\x80\xff\0\x80\xff"));
}

/* order[i][j]: operand i compared with operand j. */
static const int order[OPERANDS][OPERANDS] = {
    {0, 0, -1, -1, -1, -1, -1, -1, -1, -1}, /* none */
    {0, 0, -1, -1, -1, -1, -1, -1, -1, -1}, /* empty */
    {1, 1, 0, -1, -1, -1, -1, -1, -1, -1},  /* \x80\xff */
    {1, 1, 1, 0, -1, -1, -1, 1, 1, 1},      /* \xff */
    {1, 1, 1, 1, 0, -1, -1, 1, 1, 1},       /* \0 */
    {1, 1, 1, 1, 1, 0, -1, 1, 1, 1},        /* a */
    {1, 1, 1, 1, 1, 1, 0, 1, 1, 1},         /* a\0b */
    {1, 1, 1, -1, -1, -1, -1, 0, -1, 1},    /* \x80\0\xff */
    {1, 1, 1, -1, -1, -1, -1, 1, 0, 1},     /* \x80\0\x7f */
    {1, 1, 1, -1, -1, -1, -1, -1, -1, 0},   /* \x80\xff\0\x80\xff */
};

/* against_c[i][j]: operand i compared with the C string of operand j,
 * which ends at j's first NUL. */
static const int against_c[OPERANDS][OPERANDS] = {
    {0, 0, -1, -1, 0, -1, -1, -1, -1, -1}, /* none */
    {0, 0, -1, -1, 0, -1, -1, -1, -1, -1}, /* empty */
    {1, 1, 0, -1, 1, -1, -1, 1, 1, 0},     /* \x80\xff */
    {1, 1, 1, 0, 1, -1, -1, 1, 1, 1},      /* \xff */
    {1, 1, 1, 1, 1, -1, -1, 1, 1, 1},      /* \0 */
    {1, 1, 1, 1, 1, 0, 0, 1, 1, 1},        /* a */
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},        /* a\0b */
    {1, 1, 1, -1, 1, -1, -1, 1, 1, 1},     /* \x80\0\xff */
    {1, 1, 1, -1, 1, -1, -1, 1, 1, 1},     /* \x80\0\x7f */
    {1, 1, 1, -1, 1, -1, -1, 1, 1, 1},     /* \x80\xff\0\x80\xff */
};

TEST(every_compare_overload_and_operator_between_strings) {
  // Both orders of a pair are visited, so order[i][j] is -order[j][i]. HIGH against FF gives -1,
  // since 0x80 is -128 and 0xff is -1 as signed bytes, and FF against HIGH gives 1.
  for (unsigned int i = 0; i < OPERANDS; ++i)
    for (unsigned int j = 0; j < OPERANDS; ++j) {
      CONTEXT("%s against %s", operands[i].name, operands[j].name);
      const string &a = op(i), &b = op(j);
      int want = order[i][j];
      // The value is compared exactly, so compare has to return -1, 0 or 1 and not just a number
      // of the right sign. MIX against MIX2 is decided at the third byte, -1 against 127, after an
      // equal NUL: the result is -1.
      CHECK_EQ(string::compare(a.begin(), a.end(), b.begin(), b.end()), want);
      CHECK_EQ(a.compare(b), want);
      // npos as a count means up to the end of the text, and position 0 is valid even where the
      // size is 0.
      CHECK_EQ(a.compare(0u, npos, b), want);
      CHECK_EQ(a.compare(0u, a.size(), b, 0u, npos), want);
      CHECK_EQ(a.compare(0u, npos, b.data(), b.size()), want);
      /* An empty range on either side. */
      CHECK_EQ(a.compare(a.size(), npos, b), order[NONE][j]);
      // A position equal to the size is allowed and leaves zero bytes, so b counts as empty here
      // and the column of NONE applies: 1 for HIGH, 0 for EMPTY.
      CHECK_EQ(a.compare(0u, npos, b, b.size(), npos), order[i][NONE]);
      CHECK_EQ(a.compare(0u, 0u, b.data(), b.size()), order[NONE][j]);
      // The operators must agree with the sign of the same table entry, which ties them to
      // compare.
      CHECK_EQ(a == b, want == 0);
      CHECK_EQ(a != b, want != 0);
      CHECK_EQ(a < b, want < 0);
      CHECK_EQ(a <= b, want <= 0);
      CHECK_EQ(a > b, want > 0);
      CHECK_EQ(a >= b, want >= 0);
    }
}

// Only p stops at a NUL; a keeps its full size. So the diagonal of against_c is not all zero:
// A_NUL_B against its own C string, "a", is 1 because two bytes are left over.
TEST(every_compare_overload_and_operator_against_c_strings) {
  for (unsigned int i = 0; i < OPERANDS; ++i)
    for (unsigned int j = 0; j < OPERANDS; ++j) {
      CONTEXT("%s against the C string of %s", operands[i].name, operands[j].name);
      const string& a = op(i);
      // For NONE this has to be a readable empty C string although there is no block behind it.
      const char* p = op(j).c_str();
      int want = against_c[i][j];
      CHECK_EQ(a.compare(p), want);
      CHECK_EQ(a.compare(0u, npos, p), want);
      // The empty tail of a must compare like NONE: 0 against the C strings of NONE, EMPTY and
      // NUL, -1 against the others.
      CHECK_EQ(a.compare(a.size(), npos, p), against_c[NONE][j]);
      CHECK_EQ(a == p, want == 0);
      CHECK_EQ(p == a, want == 0);
      CHECK_EQ(a != p, want != 0);
      CHECK_EQ(p != a, want != 0);
      CHECK_EQ(a < p, want < 0);
      // With the C string on the left the sign turns round: p < a holds when a compared with p is
      // positive. Equality has no direction, so == and != use the same condition on both sides.
      CHECK_EQ(p < a, want > 0);
      CHECK_EQ(a <= p, want <= 0);
      CHECK_EQ(p <= a, want >= 0);
      CHECK_EQ(a > p, want > 0);
      CHECK_EQ(p > a, want < 0);
      CHECK_EQ(a >= p, want >= 0);
      CHECK_EQ(p >= a, want <= 0);
    }
}

/* One search on an operand, and what it must find. HAY holds 80 ff 00 80 ff. */
struct search {
  // Printed when a row fails: the operand and the call as they are written in the table.
  const char* what;
  // Index of the operand to search, looked up through op() when the test runs.
  unsigned int hay;
  // Takes the string by const reference, so rows can share one operand without a copy.
  unsigned int (*run)(const string&);
  unsigned int want;
};

// Commas inside the call's own parentheses do not split the macro argument, so a call with several
// arguments passes as one code. The lambda captures nothing, which lets it convert to the plain
// function pointer in search; op() and npos can still be used in it because they are not locals.
#define FIND(hay, code, want) {#hay ": " #code, hay, [](const string& s) { return code; }, want}

// An empty needle shows how the directions differ. find answers its start only while that lies
// below the size: in HAY 4 gives 4 and 5 gives npos, so an empty text gives npos. rfind can answer
// the size itself, 5. An empty set matches no byte for the _of searches and excludes none for the
// _not_of ones, hence npos against 0 and 4. Backward starts are inclusive:
// find_last_not_of("\xff\0", 2u, 2u) skips 00 at 2 and ff at 1 and answers 0.
static const search searches[] = {
    /* find */
    FIND(NONE, s.find(op(NONE)), npos),
    FIND(NONE, s.find(op(EMPTY)), npos),
    FIND(NONE, s.find("", 0u), npos),
    FIND(NONE, s.find("\x80", 0u, 1u), npos),
    FIND(NONE, s.find('\0'), npos),
    FIND(EMPTY, s.find(op(NONE)), npos),
    FIND(EMPTY, s.find(op(EMPTY), 0u), npos),
    FIND(EMPTY, s.find('\x80'), npos),
    FIND(HAY, s.find(op(NONE)), 0),
    FIND(HAY, s.find(op(NONE), 4u), 4),
    FIND(HAY, s.find(op(NONE), 5u), npos),
    FIND(HAY, s.find(op(EMPTY), 2u), 2),
    FIND(HAY, s.find(op(HIGH)), 0),
    FIND(HAY, s.find(op(HIGH), 1u), 3),
    FIND(HAY, s.find(op(HAY)), 0),
    FIND(HAY, s.find(op(HAY), 1u), npos),
    FIND(HAY, s.find(op(MIX)), npos),
    FIND(HAY, s.find("\xff\0", 0u, 2u), 1),
    FIND(HAY, s.find("\0\x80", 0u, 2u), 2),
    FIND(HAY, s.find("\x80\xff", 1u), 3),
    FIND(HAY, s.find("\xff\x80"), npos),
    FIND(HAY, s.find('\0'), 2),
    FIND(HAY, s.find('\xff', 2u), 4),
    FIND(HAY, s.find('\x7f'), npos),

    /* rfind */
    FIND(NONE, s.rfind(op(NONE)), npos),
    FIND(NONE, s.rfind(op(HIGH)), npos),
    FIND(NONE, s.rfind("", 0u), npos),
    FIND(NONE, s.rfind("\0", npos, 1u), npos),
    FIND(NONE, s.rfind('\0'), npos),
    FIND(EMPTY, s.rfind(op(EMPTY)), npos),
    FIND(EMPTY, s.rfind('\xff'), npos),
    FIND(HAY, s.rfind(op(NONE)), 5),
    FIND(HAY, s.rfind(op(EMPTY), 2u), 2),
    FIND(HAY, s.rfind(op(HIGH)), 3),
    FIND(HAY, s.rfind(op(HIGH), 2u), 0),
    FIND(HAY, s.rfind(op(FF)), 4),
    FIND(HAY, s.rfind(op(HAY)), 0),
    FIND(HAY, s.rfind("\xff\0", npos, 2u), 1),
    FIND(HAY, s.rfind("\x80\xff"), 3),
    FIND(HAY, s.rfind('\x80', 2u), 0),
    FIND(HAY, s.rfind('\0', 1u), npos),

    /* find_first_of */
    FIND(NONE, s.find_first_of(op(NONE)), npos),
    FIND(NONE, s.find_first_of(op(HIGH)), npos),
    FIND(NONE, s.find_first_of("\x80"), npos),
    FIND(NONE, s.find_first_of("\0", 0u, 1u), npos),
    FIND(NONE, s.find_first_of('\0'), npos),
    FIND(EMPTY, s.find_first_of(op(HAY)), npos),
    FIND(EMPTY, s.find_first_of('\xff'), npos),
    FIND(HAY, s.find_first_of(op(NONE)), npos),
    FIND(HAY, s.find_first_of(op(EMPTY)), npos),
    FIND(HAY, s.find_first_of(op(NUL)), 2),
    FIND(HAY, s.find_first_of(op(FF), 2u), 4),
    FIND(HAY, s.find_first_of("\0", 0u, 1u), 2),
    FIND(HAY, s.find_first_of("\x7f\xff"), 1),
    FIND(HAY, s.find_first_of("\x01\x7f"), npos),
    FIND(HAY, s.find_first_of('\x80', 1u), 3),

    /* find_last_of */
    FIND(NONE, s.find_last_of(op(NONE)), npos),
    FIND(NONE, s.find_last_of(op(HIGH)), npos),
    FIND(NONE, s.find_last_of("\xff"), npos),
    FIND(NONE, s.find_last_of('\0'), npos),
    FIND(EMPTY, s.find_last_of("\xff", npos, 1u), npos),
    FIND(EMPTY, s.find_last_of('\x80'), npos),
    FIND(HAY, s.find_last_of(op(NONE)), npos),
    FIND(HAY, s.find_last_of(op(EMPTY)), npos),
    FIND(HAY, s.find_last_of(op(NUL), 3u), 2),
    FIND(HAY, s.find_last_of("\0\x80", npos, 2u), 3),
    FIND(HAY, s.find_last_of("\x80"), 3),
    FIND(HAY, s.find_last_of('\xff', 3u), 1),
    FIND(HAY, s.find_last_of('\0'), 2),

    /* find_first_not_of */
    FIND(NONE, s.find_first_not_of(op(NONE)), npos),
    FIND(NONE, s.find_first_not_of(""), npos),
    FIND(NONE, s.find_first_not_of("\0", 0u, 1u), npos),
    FIND(NONE, s.find_first_not_of('\0'), npos),
    FIND(EMPTY, s.find_first_not_of(op(EMPTY)), npos),
    FIND(EMPTY, s.find_first_not_of('x'), npos),
    FIND(HAY, s.find_first_not_of(op(NONE)), 0),
    FIND(HAY, s.find_first_not_of(op(EMPTY), 3u), 3),
    FIND(HAY, s.find_first_not_of(op(HIGH)), 2),
    FIND(HAY, s.find_first_not_of(op(HAY)), npos),
    FIND(HAY, s.find_first_not_of("\x80\xff\0", 0u, 3u), npos),
    FIND(HAY, s.find_first_not_of("\xff\0", 1u, 2u), 3),
    FIND(HAY, s.find_first_not_of("\x80"), 1),
    FIND(HAY, s.find_first_not_of('\x80'), 1),

    /* find_last_not_of */
    FIND(NONE, s.find_last_not_of(op(NONE)), npos),
    FIND(NONE, s.find_last_not_of(""), npos),
    FIND(NONE, s.find_last_not_of("\0", npos, 1u), npos),
    FIND(NONE, s.find_last_not_of('\0'), npos),
    FIND(EMPTY, s.find_last_not_of(op(EMPTY)), npos),
    FIND(EMPTY, s.find_last_not_of('x'), npos),
    FIND(HAY, s.find_last_not_of(op(NONE)), 4),
    FIND(HAY, s.find_last_not_of(op(EMPTY), 1u), 1),
    FIND(HAY, s.find_last_not_of(op(HIGH)), 2),
    FIND(HAY, s.find_last_not_of(op(HAY)), npos),
    FIND(HAY, s.find_last_not_of("\0\xff", npos, 2u), 3),
    FIND(HAY, s.find_last_not_of("\xff\0", 2u, 2u), 0),
    FIND(HAY, s.find_last_not_of("\x80\xff"), 2),
    FIND(HAY, s.find_last_not_of('\xff'), 3),
};

TEST(searches_at_the_edges) {
  for (const search& c : searches) {
    CONTEXT("%s", c.what);
    // Text and needle can be one object: s.find(op(HAY)) on HAY searches the operand for itself.
    CHECK_EQ(c.run(op(c.hay)), c.want);
  }
}

TEST(copy_and_substr_at_the_edges) {
  // A count past the end is cut to what is left: HAY from 1 with 100 gives 4 bytes. A position
  // equal to the size is valid and gives none, as HIGH from 2 shows.
  static const struct {
    unsigned int from, pos, n;
    const char* want;
    // Length of want, needed because the wanted bytes may contain NULs.
    unsigned int wn;
  } cases[] = {
      {NONE, 0, 0, B("")},         {NONE, 0, npos, B("")},
      {EMPTY, 0, 5, B("")},        {HIGH, 0, npos, B("\x80\xff")},
      {HIGH, 2, npos, B("")},      {HAY, 2, 2, B("\0\x80")},
      {HAY, 1, 100, B("\xff\0\x80\xff")}, {A_NUL_B, 1, 1, B("\0")},
  };
  for (const auto& c : cases) {
    const string& s = op(c.from);
    CONTEXT("%s at %u, %u bytes", operands[c.from].name, c.pos, c.n);
    // The longest wanted text is 4 bytes, so the byte just after the copy is still inside dst and
    // can be examined.
    char dst[8];
    // The filler appears in no wanted text, so a terminator written after the copied bytes shows
    // up.
    for (char& d : dst) d = '#';
    // copy takes the count before the position, substr the position before the count. The return
    // value is the count after cutting, not the one asked for.
    CHECK_EQ(s.copy(dst, c.n, c.pos), c.wn);
    CHECK_BYTES(dst, c.wn, c.want, c.wn);
    CHECK_EQ(dst[c.wn], '#'); /* no terminator */
    string r = s.substr(c.pos, c.n);
    CHECK_TEXT(r, c.want, c.wn);
    // Even an empty result has a block, also when taken from NONE: substr does not hand on the
    // blockless state.
    CHECK(!blockless(r));
  }
}

/* One modification of an operand (a string without block for NONE, else a
 * copy) and the text it leaves; block: whether the result owns one. */
struct edit {
  const char* what;
  unsigned int base;
  // Returns nothing, so a row is judged by the string it leaves and not by what the operation
  // returned.
  void (*run)(string&);
  const char* want;
  // Counted because the text may hold NULs; B in EDIT supplies it together with want.
  unsigned int n;
  bool block;
};

// code is expanded as a statement, so an assignment fits as well as a call, and its value is
// dropped. B(text) fills both want and n: for s += '\0' the text counts 1 byte, not 0.
#define EDIT(base, code, text, block) \
  {#base ": " #code, base, [](string& s) { code; }, B(text), block}

// Two rules run through the block column. A string without block stays so while the result is
// empty, even when the source is EMPTY, which has one. A string that has a block keeps it, even
// when emptied or assigned from NONE. For the bytes, take s.insert(1u, op(HIGH)) on HAY: 80, then
// 80 ff, then the rest ff 00 80 ff, seven in all. A source named HAY is the shared operand and not
// s, so no row reads from the string it changes.
static const edit edits[] = {
    /* onto a string without block */
    EDIT(NONE, s.append(op(NONE)), "", false),
    EDIT(NONE, s.append(op(EMPTY)), "", false),
    EDIT(NONE, s.append(op(EMPTY), 0u, npos), "", false),
    EDIT(NONE, s.append(op(HAY)), "\x80\xff\0\x80\xff", true),
    EDIT(NONE, s.append(op(HAY), 2u, npos), "\0\x80\xff", true),
    EDIT(NONE, s.append(""), "", false),
    EDIT(NONE, s.append("\x80\xff"), "\x80\xff", true),
    EDIT(NONE, s.append("\0\xff", 2u), "\0\xff", true),
    EDIT(NONE, s.append(op(NONE).begin(), op(NONE).end()), "", false),
    EDIT(NONE, s.append(2u, '\x80'), "\x80\x80", true),
    EDIT(NONE, s += op(NONE), "", false),
    EDIT(NONE, s += op(HIGH), "\x80\xff", true),
    EDIT(NONE, s += "\xff", "\xff", true),
    EDIT(NONE, s += '\0', "\0", true),
    EDIT(NONE, s.push_back('\x80'), "\x80", true),
    EDIT(NONE, s.insert(0u, op(NONE)), "", false),
    EDIT(NONE, s.insert(0u, op(EMPTY)), "", false),
    EDIT(NONE, s.insert(0u, op(HAY)), "\x80\xff\0\x80\xff", true),
    EDIT(NONE, s.insert(0u, op(HAY), 3u, npos), "\x80\xff", true),
    EDIT(NONE, s.insert(0u, "\x80"), "\x80", true),
    EDIT(NONE, s.insert(0u, "\0\x80", 2u), "\0\x80", true),
    EDIT(NONE, s.insert(0, 0u, '\xff'), "", false),
    EDIT(NONE, s.insert(0, 2u, '\xff'), "\xff\xff", true),
    EDIT(NONE, s.insert(s.begin(), op(MIX).begin(), op(MIX).end()), "\x80\0\xff", true),
    EDIT(NONE, s.replace(0u, npos, op(NONE)), "", false),
    EDIT(NONE, s.replace(0u, 0u, op(EMPTY)), "", false),
    EDIT(NONE, s.replace(0u, npos, op(HAY)), "\x80\xff\0\x80\xff", true),
    EDIT(NONE, s.replace(0u, npos, op(HAY), 1u, 2u), "\xff\0", true),
    EDIT(NONE, s.replace(0u, 0u, "\x80\0", 2u), "\x80\0", true),
    EDIT(NONE, s.replace(0u, 0u, "\xff"), "\xff", true),
    EDIT(NONE, s.replace(0u, npos, 0u, 'c'), "", false),
    EDIT(NONE, s.replace(0u, 0u, 2u, '\xff'), "\xff\xff", true),
    EDIT(NONE, s.replace(s.begin(), s.end(), op(A_NUL_B)), "a\0b", true),
    EDIT(NONE, s.assign(op(NONE)), "", false),
    EDIT(NONE, s.assign(op(EMPTY)), "", false),
    EDIT(NONE, s.assign(op(HAY)), "\x80\xff\0\x80\xff", true),
    EDIT(NONE, s.assign(op(HAY), 4u, npos), "\xff", true),
    EDIT(NONE, s.assign(""), "", false),
    EDIT(NONE, s.assign("\xff\x80"), "\xff\x80", true),
    EDIT(NONE, s.assign("\0\0", 2u), "\0\0", true),
    EDIT(NONE, s.assign(0u, '\x80'), "", false),
    EDIT(NONE, s = op(NONE), "", false),
    EDIT(NONE, s = op(EMPTY), "", false),
    EDIT(NONE, s = op(MIX), "\x80\0\xff", true),
    EDIT(NONE, s = '\x80', "\x80", true),
    EDIT(NONE, s = "", "", false),
    EDIT(NONE, s.erase(), "", false),
    EDIT(NONE, s.erase(0u, 0u), "", false),
    EDIT(NONE, s.resize(0), "", false),
    EDIT(NONE, s.resize(2, '\xff'), "\xff\xff", true),

    /* onto an empty string with a block, which it keeps */
    EDIT(EMPTY, s.append(op(NONE)), "", true),
    EDIT(EMPTY, s.append(op(HAY), 0u, 1u), "\x80", true),
    EDIT(EMPTY, s += op(EMPTY), "", true),
    EDIT(EMPTY, s.insert(0u, op(NONE), 0u, npos), "", true),
    EDIT(EMPTY, s.insert(0u, op(A_NUL_B)), "a\0b", true),
    EDIT(EMPTY, s.replace(0u, npos, op(NONE)), "", true),
    EDIT(EMPTY, s.replace(0u, 0u, op(MIX), 1u, npos), "\0\xff", true),
    EDIT(EMPTY, s.assign(op(NONE)), "", true),
    EDIT(EMPTY, s = op(NONE), "", true),
    EDIT(EMPTY, s.assign("\x80\0\x80", 3u), "\x80\0\x80", true),
    EDIT(EMPTY, s.erase(), "", true),
    EDIT(EMPTY, s.resize(0), "", true),
    EDIT(EMPTY, s.resize(1, '\x80'), "\x80", true),

    /* onto bytes from 0x80 up and NULs */
    EDIT(HAY, s.append(op(NONE)), "\x80\xff\0\x80\xff", true),
    EDIT(HAY, s.append(op(EMPTY)), "\x80\xff\0\x80\xff", true),
    EDIT(HAY, s.append(op(NONE), 0u, npos), "\x80\xff\0\x80\xff", true),
    EDIT(HAY, s.append(op(NUL)), "\x80\xff\0\x80\xff\0", true),
    EDIT(HAY, s.append("\x80"), "\x80\xff\0\x80\xff\x80", true),
    EDIT(HAY, s += op(NONE), "\x80\xff\0\x80\xff", true),
    EDIT(HAY, s += op(HIGH), "\x80\xff\0\x80\xff\x80\xff", true),
    EDIT(HAY, s.insert(2u, op(NONE)), "\x80\xff\0\x80\xff", true),
    EDIT(HAY, s.insert(5u, op(EMPTY)), "\x80\xff\0\x80\xff", true),
    EDIT(HAY, s.insert(0u, op(NONE), 0u, npos), "\x80\xff\0\x80\xff", true),
    EDIT(HAY, s.insert(2u, "\xff\0", 2u), "\x80\xff\xff\0\0\x80\xff", true),
    EDIT(HAY, s.insert(1u, op(HIGH)), "\x80\x80\xff\xff\0\x80\xff", true),
    EDIT(HAY, s.insert(s.begin() + 3, 1u, '\0'), "\x80\xff\0\0\x80\xff", true),
    EDIT(HAY, s.replace(1u, 2u, op(NONE)), "\x80\x80\xff", true),
    EDIT(HAY, s.replace(0u, npos, op(EMPTY)), "", true),
    EDIT(HAY, s.replace(2u, 1u, "\x7f"), "\x80\xff\x7f\x80\xff", true),
    EDIT(HAY, s.replace(0u, 5u, op(HAY), 2u, npos), "\0\x80\xff", true),
    EDIT(HAY, s.replace(s.begin() + 1, s.begin() + 3, op(NONE)), "\x80\x80\xff", true),
    EDIT(HAY, s.replace(s.begin(), s.begin() + 1, op(MIX).begin(), op(MIX).end()),
         "\x80\0\xff\xff\0\x80\xff", true),
    EDIT(HAY, s.assign(op(NONE)), "", true),
    EDIT(HAY, s = op(NONE), "", true),
    EDIT(HAY, s.assign(op(EMPTY)), "", true),
    EDIT(HAY, s.assign(op(NONE), 0u, npos), "", true),
    EDIT(HAY, s.assign("\x80\0\x80", 3u), "\x80\0\x80", true),
    EDIT(HAY, s.erase(2u, 1u), "\x80\xff\x80\xff", true),
    EDIT(HAY, s.erase(s.begin() + 2), "\x80\xff\x80\xff", true),
    EDIT(HAY, s.resize(7, '\x80'), "\x80\xff\0\x80\xff\x80\x80", true),
    EDIT(HAY, s.resize(3), "\x80\xff\0", true),
    EDIT(HAY, s.pop_back(), "\x80\xff\0\x80", true),
};

TEST(modifications_at_the_edges) {
  for (const edit& e : edits) {
    CONTEXT("%s", e.what);
    // A fresh string per row keeps the rows independent and the shared operand unchanged. NONE is
    // built directly, so its missing block does not depend on what the copy constructor does.
    string s = e.base == NONE ? string() : string(op(e.base));
    e.run(s);
    CHECK_TEXT(s, e.want, e.n);
    // The bytes alone could not tell NONE from EMPTY; this catches a block made for an empty
    // result or one given up.
    CHECK_EQ(!blockless(s), e.block);
  }
}

/* Concatenation of every pair, in every form: the bytes of one and then
 * of the other (a C string up to its first NUL). */
static bool concatenates(const string& r, const char* a, unsigned int an, const char* b,
                         unsigned int bn) {
  // The size is checked first, which keeps the indexes below in range. The terminator has to stand
  // at the full size, whatever NULs the text holds before it.
  if (r.size() != an + bn || r.c_str()[r.size()] != '\0') return false;
  for (unsigned int k = 0; k < an; ++k)
    if (r[k] != a[k]) return false;
  // The second part starts at an, the counted length, so a NUL inside the first part does not
  // shift it.
  for (unsigned int k = 0; k < bn; ++k)
    if (r[an + k] != b[k]) return false;
  return true;
}

// Counts with its own loop, so the expected length does not come from the string under test. p
// must be NUL-terminated; the C string of HAY gives 2 and that of NUL gives 0.
static unsigned int c_length(const char* p) {
  unsigned int n = 0;
  while (p[n]) ++n;
  return n;
}

TEST(concatenation_at_the_edges) {
  for (unsigned int i = 0; i < OPERANDS; ++i)
    for (unsigned int j = 0; j < OPERANDS; ++j) {
      CONTEXT("%s + %s", operands[i].name, operands[j].name);
      const string &a = op(i), &b = op(j);
      // These are read up to their first NUL, while data() goes with the full size. For A_NUL_B
      // and MIX, a + b has 3 + 3 bytes but a + q has 3 + 1.
      const char *p = a.c_str(), *q = b.c_str();
      CHECK(concatenates(a + b, a.data(), a.size(), b.data(), b.size()));
      // A temporary on the left instead of a const string, which may select a different overload;
      // being a copy, it also keeps the operand out of reach.
      CHECK(concatenates(string(a) + b, a.data(), a.size(), b.data(), b.size()));
      // A blockless left side must still give b's bytes and a terminator, also when b is empty.
      CHECK(concatenates(string() + b, "", 0u, b.data(), b.size()));
      CHECK(concatenates(a + q, a.data(), a.size(), q, c_length(q)));
      CHECK(concatenates(string(a) + q, a.data(), a.size(), q, c_length(q)));
      CHECK(concatenates(p + b, p, c_length(p), b.data(), b.size()));
      CHECK(concatenates(a + '\x80', a.data(), a.size(), "\x80", 1u));
      // An appended NUL is an ordinary byte: the size grows by one and the terminator comes after
      // it.
      CHECK(concatenates(string(a) + '\0', a.data(), a.size(), "\0", 1u));
      CHECK(concatenates('\xff' + b, "\xff", 1u, b.data(), b.size()));
      CHECK_TEXT(a, a.data(), a.size());
      // Concatenation must leave its operands as they were: NONE still without a block, the others
      // still with theirs.
      CHECK_EQ(blockless(a), i == NONE);
    }
}
