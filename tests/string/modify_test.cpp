/* string: append, push_back, insert, erase, replace, resize, assign(n, c),
 * and the operators built on them. */
#include <brisk/string.h>
#include "check.h"
#include "support.h"

// Applies single edits from a table and compares the resulting bytes, then checks what edits do to
// the block and how longer sequences of edits behave. The table edits stores an expected text per
// row, while nothing_added and not_lengthening hold bare operations, because their loops look at
// the block and not at the resulting text. The rows share the const sources s_src and s_none and
// each starts from a fresh string, so their order does not matter. The last tests chain edits that
// undo one another and must end with the bytes they began with.
static const unsigned int npos = string::npos;

/* One edit: applied to base (null: a blockless string), it must give want. */
struct edit {
  const char* what;
  const char* base;
  // B(...) fills base and base_n together; rows that start without a block write nullptr and 0 by
  // hand.
  unsigned int base_n;
  // The edit works in place on the string it is given. Whatever the string method itself returns
  // is dropped, so the table checks only the text left behind.
  void (*op)(string&);
  const char* want;
  unsigned int n;
};

// Positions: 0 is the high byte, 1 to 3 are "src", 4 is the NUL and 5 is '!'. So (s_src, 1, 3)
// selects "src", (s_src, 3) selects "c\0!" and position 6 is the empty end.
static const string s_src("\xf0src\0!", 6);
static const string s_none;

// Most positions carry a u suffix so that they match the unsigned parameter exactly. A bare 0 also
// converts to a null pointer, which is what an iterator is here; the rows named "literal 0" make
// sure such calls still compile and mean a position. Some expected texts are split in two because
// a following hex digit would be read into the \x escape. As an example of the arithmetic,
// replace(1, 3, 1, c) on "abcdef" drops "bcd", puts one byte in its place and leaves four bytes.
static const edit edits[] = {
    /* append */
    {"append(3, c) to blockless", nullptr, 0, [](string& s) { s.append(3, 'c'); }, B("ccc")},
    {"append(2, 0x80)", B("ab"), [](string& s) { s.append(2, '\x80'); }, B("ab\x80\x80")},
    {"append(1, NUL)", B("ab"), [](string& s) { s.append(1, '\0'); }, B("ab\0")},
    {"append(first, last)", B("ab"),
     [](string& s) { const char* t = "x\0y\xff"; s.append(t + 1, t + 4); }, B("ab\0y\xff")},
    {"append(s, 1, 3)", B("ab"), [](string& s) { s.append(s_src, 1, 3); }, B("absrc")},
    {"append(s, 3)", B("ab"), [](string& s) { s.append(s_src, 3); }, B("abc\0!")},
    {"append(s, 4, 100) clamps", B("ab"), [](string& s) { s.append(s_src, 4, 100); }, B("ab\0!")},
    {"append(p, n)", B("ab"), [](string& s) { s.append("\0\xfe", 2); }, B("ab\0\xfe")},
    {"append(p)", B("a\0b"), [](string& s) { s.append("cd"); }, B("a\0bcd")},
    {"append(s)", B("ab"), [](string& s) { s.append(s_src); }, B("ab\xf0src\0!")},
    {"push_back(0xff)", B("ab"), [](string& s) { s.push_back('\xff'); }, B("ab\xff")},
    {"push_back(NUL) to blockless", nullptr, 0, [](string& s) { s.push_back('\0'); }, B("\0")},
    {"+= s", B("ab"), [](string& s) { s += s_src; }, B("ab\xf0src\0!")},
    {"+= p", B("ab"), [](string& s) { s += "\x81"; }, B("ab\x81")},
    {"+= c", B("ab"), [](string& s) { s += '\0'; }, B("ab\0")},

    /* insert */
    {"insert(0, p)", B("abc"), [](string& s) { s.insert(0u, "xy"); }, B("xyabc")},
    {"insert(size, p)", B("abc"), [](string& s) { s.insert(3u, "xy"); }, B("abcxy")},
    {"insert(1, 2, 0xfe)", B("abc"), [](string& s) { s.insert(1u, 2u, '\xfe'); }, B("a\xfe\xfe" "bc")},
    {"insert(0, 3, c) with a literal 0", B("abc"), [](string& s) { s.insert(0, 3, '-'); },
     B("---abc")},
    {"insert(p, 2, c)", B("abc"), [](string& s) { s.insert(s.begin() + 1, 2, 'z'); }, B("azzbc")},
    {"insert(end, 1, c)", B("abc"), [](string& s) { s.insert(s.end(), 1, 'z'); }, B("abcz")},
    {"insert(p, first, last)", B("abc"),
     [](string& s) { const char* t = "\x80\0\x7f"; s.insert(s.begin() + 2, t, t + 3); },
     B("ab\x80\0\x7f" "c")},
    {"insert(pos, p, n)", B("abc"), [](string& s) { s.insert(1u, "\0\0\x90", 3u); },
     B("a\0\0\x90" "bc")},
    {"insert(pos, s, spos, npos)", B("abc"), [](string& s) { s.insert(1u, s_src, 2u, npos); },
     B("arc\0!bc")},
    {"insert(pos, s, spos)", B("abc"), [](string& s) { s.insert(1u, s_src, 4u); }, B("a\0!bc")},
    {"insert(pos, s, spos, 1)", B("abc"), [](string& s) { s.insert(1u, s_src, 0u, 1u); },
     B("a\xf0" "bc")},
    {"insert(pos, s)", B("abc"), [](string& s) { s.insert(3u, s_src); }, B("abc\xf0src\0!")},
    {"insert into blockless", nullptr, 0, [](string& s) { s.insert(0u, "new"); }, B("new")},
    {"insert before a NUL", B("a\0b"), [](string& s) { s.insert(1u, "-"); }, B("a-\0b")},

    /* erase */
    {"erase(pos, npos)", B("abcdef"), [](string& s) { s.erase(2u, npos); }, B("ab")},
    {"erase(pos)", B("abcdef"), [](string& s) { s.erase(4u); }, B("abcd")},
    {"erase(size, n)", B("abcdef"), [](string& s) { s.erase(6u, 3u); }, B("abcdef")},
    {"erase(0, npos)", B("abcdef"), [](string& s) { s.erase(0u, npos); }, B("")},
    {"erase()", B("abcdef"), [](string& s) { s.erase(); }, B("")},
    {"erase(0) with a literal 0", B("abcdef"), [](string& s) { s.erase(0); }, B("")},
    {"erase(1, 2)", B("abcdef"), [](string& s) { s.erase(1u, 2u); }, B("adef")},
    {"erase(3, 100) clamps", B("abcdef"), [](string& s) { s.erase(3u, 100u); }, B("abc")},
    {"erase(p)", B("abcdef"), [](string& s) { s.erase(s.begin() + 2); }, B("abdef")},
    {"erase(p) of the last byte", B("abcdef"), [](string& s) { s.erase(s.end() - 1); }, B("abcde")},
    {"erase(p) of a NUL", B("a\0b"), [](string& s) { s.erase(s.begin() + 1); }, B("ab")},
    {"erase(first, last)", B("a\x80\xff" "d"),
     [](string& s) { s.erase(s.begin() + 1, s.begin() + 3); }, B("ad")},
    {"erase(p, p)", B("abc"), [](string& s) { s.erase(s.begin() + 1, s.begin() + 1); }, B("abc")},
    {"pop_back", B("ab\xff"), [](string& s) { s.pop_back(); }, B("ab")},

    /* replace */
    {"replace(2, npos, p)", B("abcdef"), [](string& s) { s.replace(2u, npos, "XY"); }, B("abXY")},
    {"replace(1, 2, 4, c)", B("abcdef"), [](string& s) { s.replace(1u, 2u, 4u, 'c'); },
     B("accccdef")},
    {"replace(1, 3, 1, c)", B("abcdef"), [](string& s) { s.replace(1u, 3u, 1u, '\x80'); },
     B("a\x80" "ef")},
    {"replace(1, 2, 2, c)", B("abcdef"), [](string& s) { s.replace(1u, 2u, 2u, '\0'); },
     B("a\0\0def")},
    {"replace(4, 100, 1, c) clamps", B("abcdef"), [](string& s) { s.replace(4u, 100u, 1u, 'z'); },
     B("abcdz")},
    {"replace(first, last, 0, c) erases", B("abcdef"),
     [](string& s) { s.replace(s.begin() + 1, s.begin() + 4, 0u, 'c'); }, B("aef")},
    {"replace(first, last, 3, c)", B("abcdef"),
     [](string& s) { s.replace(s.begin(), s.begin() + 1, 3u, '\xff'); }, B("\xff\xff\xff" "bcdef")},
    {"replace(1, 2, p) shorter", B("abcdef"), [](string& s) { s.replace(1u, 2u, "X"); }, B("aXdef")},
    {"replace(1, 2, p) equal", B("abcdef"), [](string& s) { s.replace(1u, 2u, "XY"); },
     B("aXYdef")},
    {"replace(1, 2, p) longer", B("abcdef"), [](string& s) { s.replace(1u, 2u, "XYZW"); },
     B("aXYZWdef")},
    {"replace(1, 2, p) empty", B("abcdef"), [](string& s) { s.replace(1u, 2u, ""); }, B("adef")},
    {"replace(0, 0, p) with literal 0s", B("abc"), [](string& s) { s.replace(0, 0, "<"); },
     B("<abc")},
    {"replace(pos, n, p, pn)", B("abcdef"), [](string& s) { s.replace(2u, 1u, "\0\x80\0", 3u); },
     B("ab\0\x80\0" "def")},
    {"replace(pos, n, s, spos, sn)", B("abcdef"),
     [](string& s) { s.replace(0u, 3u, s_src, 1u, 2u); }, B("srdef")},
    {"replace(pos, n, s, spos)", B("abcdef"), [](string& s) { s.replace(5u, 1u, s_src, 3u); },
     B("abcdec\0!")},
    {"replace(pos, n, s, spos, 100) clamps", B("abcdef"),
     [](string& s) { s.replace(1u, 4u, s_src, 5u, 100u); }, B("a!f")},
    {"replace(pos, n, s)", B("abcdef"), [](string& s) { s.replace(6u, 0u, s_src); },
     B("abcdef\xf0src\0!")},
    {"replace(pos, n, blockless s)", B("abcdef"), [](string& s) { s.replace(1u, 1u, s_none); },
     B("acdef")},
    {"replace(first, last, sfirst, slast)", B("abcdef"),
     [](string& s) { const char* t = "123"; s.replace(s.begin() + 1, s.end() - 1, t, t + 3); },
     B("a123f")},
    {"replace(first, last, p)", B("abcdef"),
     [](string& s) { s.replace(s.begin() + 1, s.begin() + 2, "\xe2\x82\xac"); },
     B("a\xe2\x82\xac" "cdef")},
    {"replace(first, last, p, n)", B("abcdef"),
     [](string& s) { s.replace(s.begin(), s.end(), "\0z", 2u); }, B("\0z")},
    {"replace(first, last, s)", B("abcdef"),
     [](string& s) { s.replace(s.begin() + 3, s.begin() + 3, s_src); }, B("abc\xf0src\0!def")},
    {"replace in blockless", nullptr, 0, [](string& s) { s.replace(0u, npos, "x"); }, B("x")},

    /* resize and assign(n, c) */
    {"resize(size)", B("abc"), [](string& s) { s.resize(3, 'x'); }, B("abc")},
    {"resize(0)", B("abc"), [](string& s) { s.resize(0, 'x'); }, B("")},
    {"resize(1)", B("abc"), [](string& s) { s.resize(1); }, B("a")},
    {"resize(6, c)", B("abc"), [](string& s) { s.resize(6, '\xee'); }, B("abc\xee\xee\xee")},
    {"resize(5) pads with NUL", B("abc"), [](string& s) { s.resize(5); }, B("abc\0\0")},
    {"resize(2) of blockless", nullptr, 0, [](string& s) { s.resize(2, 'q'); }, B("qq")},
    {"assign(3, c)", B("abcdef"), [](string& s) { s.assign(3u, '\x80'); }, B("\x80\x80\x80")},
    {"assign(0, c)", B("abcdef"), [](string& s) { s.assign(0u, 'c'); }, B("")},
    {"assign(9, c) grows", B("ab"), [](string& s) { s.assign(9u, 'c'); }, B("ccccccccc")},
};

TEST(edits) {
  for (const edit& e : edits) {
    CONTEXT("%s", e.what);
    string s;
    // The test is on the pointer and not the length: a null base must leave s as default
    // constructed, so that the edit itself has to take the first block.
    if (e.base) s.assign(e.base, e.base_n);
    e.op(s);
    CHECK_TEXT(s, e.want, e.n);
  }
}

/* Each no-op must leave a blockless string without block. */
static void (*const nothing_added[])(string&) = {
    [](string& s) { s.append(0u, 'c'); },
    [](string& s) { const char* t = "x"; s.append(t, t); },
    [](string& s) { s.append(""); },
    [](string& s) { s.append("abc", 0u); },
    [](string& s) { s.append(s_none); },
    [](string& s) { s.append(s_src, 6u, 1u); },
    [](string& s) { s += ""; },
    [](string& s) { s.insert(0u, ""); },
    [](string& s) { s.insert(0u, 0u, 'c'); },
    [](string& s) { s.insert(0u, s_none); },
    [](string& s) { s.insert(0u, s_src, 6u, npos); },
    [](string& s) { s.insert(s.begin(), 0u, 'c'); },
    [](string& s) { s.erase(0u, npos); },
    [](string& s) { s.erase(); },
    [](string& s) { s.replace(0u, npos, ""); },
    [](string& s) { s.replace(0u, 0u, 0u, 'c'); },
    [](string& s) { s.replace(0u, 0u, s_none); },
    [](string& s) { s.resize(0, 'c'); },
    [](string& s) { s.assign(0u, 'c'); },
};

// Nothing is added in several forms: a count of 0, an empty range, an empty C string, a source
// without a block, and s_src read from position 6, its end. Erasing and replacing up to npos are
// here too, since on an empty string they clamp to nothing.
TEST(adding_nothing_to_a_blockless_string_takes_nothing) {
  unsigned int i = 0;
  for (auto op : nothing_added) {
    // The operations have no names, so a failure is found by counting entries of nothing_added
    // from 0.
    CONTEXT("no-op %u", i++);
    string s;
    op(s);
    CHECK(blockless(s));
  }
}

/* Operations that shorten or keep the length never move the text. */
static void (*const not_lengthening[])(string&) = {
    [](string& s) { s.erase(3u, 2u); },
    [](string& s) { s.erase(0u, npos); },
    [](string& s) { s.erase(s.begin()); },
    [](string& s) { s.erase(s.begin() + 1, s.end()); },
    [](string& s) { s.replace(1u, 3u, "xyz"); },
    [](string& s) { s.replace(1u, 3u, "x"); },
    [](string& s) { s.replace(0u, npos, 2u, 'c'); },
    [](string& s) { s.replace(s.begin(), s.end(), s_src); },
    [](string& s) { s.resize(4, 'c'); },
    [](string& s) { s.resize(0); },
    [](string& s) { s.resize(8, 'c'); },
    [](string& s) { s.assign(2u, 'c'); },
    [](string& s) { s.assign("ab"); },
    [](string& s) { s.append(""); },
    [](string& s) { s.insert(2u, ""); },
    [](string& s) { s.clear(); },
};

// Each operation gets a new string, so one that moves the text cannot disturb the next. Both
// address and capacity are compared, because a block may be resized without changing its address.
TEST(shrinking_keeps_the_block) {
  unsigned int i = 0;
  for (auto op : not_lengthening) {
    CONTEXT("operation %u", i++);
    // Eight bytes put some operations right on the limit: resize(8, 'c') keeps the length,
    // replace(1, 3, "xyz") swaps three bytes for three, and the six bytes of s_src fit in place of
    // all eight.
    string s("01234567");
    const char* before = s.begin();
    unsigned int cap = s.capacity();
    op(s);
    CHECK(s.begin() == before);
    CHECK_EQ(s.capacity(), cap);
    CHECK(sound(s));
  }
}

TEST(growth_moves_the_text_once_and_keeps_it) {
  /* Far past any first block: the text must move, whole. */
  string s("\x80head\0", 6);
  // The fill goes in after the first byte, so the text is split around it: the high byte stays at
  // 0, the fill takes 1 to 200, 'h' lands on 201 and the final NUL on 205, which gives 6 + 200 =
  // 206 bytes.
  s.insert(1u, 200u, '\xaa');
  CHECK_EQ(s.size(), 206u);
  CHECK(s.capacity() >= 206u);
  CHECK_EQ(s[0], '\x80');
  CHECK_EQ(s[200], '\xaa');
  CHECK_EQ(s[201], 'h');
  CHECK_EQ(s[205], '\0');
  CHECK_EQ(s.capacity(), sizeOfAllocatedMem(s.begin()) - 1);
  CHECK(sound(s));
  // Taking the same 200 bytes out again has to bring the tail back to position 1, its closing NUL
  // included.
  s.replace(1u, 200u, "");
  CHECK_TEXT(s, B("\x80head\0"));
}

TEST(push_back_every_byte) {
  string s;
  for (unsigned int i = 0; i < 256; ++i) {
    // The string starts without a block and gets one byte at a time, so the loop passes through
    // the first allocation and later growth. The very first byte is a NUL, which must count
    // towards the size.
    s.push_back(static_cast<char>(i));
    // Stopping at the first failure avoids piling up reports about the same broken string.
    if (!CHECK(sound(s))) break;
  }
  CHECK_EQ(s.size(), 256u);
  // The order is gathered into one flag, so a shifted text gives a single failure. The loop
  // compares through unsigned char because plain char may be signed, and bytes from 0x80 up would
  // then never equal their index.
  bool in_order = true;
  for (unsigned int i = 0; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) != i) in_order = false;
  CHECK(in_order);
}

TEST(concatenation) {
  // Lengths are given explicitly so that the NUL at the end of a is part of the text. In a + b it
  // must stay in the middle, giving five bytes.
  const string a("ab\0", 3), b("\xff" "c", 2), none;
  CHECK_TEXT(a + b, B("ab\0\xff" "c"));
  CHECK_TEXT(a + "xy", B("ab\0xy"));
  CHECK_TEXT("xy" + a, B("xyab\0"));
  CHECK_TEXT(a + '\x80', B("ab\0\x80"));
  CHECK_TEXT('\x80' + a, B("\x80" "ab\0"));
  CHECK_TEXT(none + none, B(""));
  // From the second + on, the left operand is a temporary, and the right one changes from a string
  // to a C string to a single character.
  CHECK_TEXT(string("12") + b + "3" + '4', B("12\xff" "c34"));
  string moved("left");
  const char* p = moved.begin();
  // The cast makes the left operand an rvalue, so its block can pass to the result. p was saved
  // beforehand, and moved is not read again.
  string r = static_cast<string&&>(moved) + "!";
  CHECK_TEXT(r, B("left!"));
  CHECK(r.begin() == p); /* room for one more byte: appended in place */
  /* Unchanged operands. */
  CHECK_TEXT(a, B("ab\0"));
  CHECK_TEXT(b, B("\xff" "c"));
}

/* All 256 byte values, moved around by every kind of edit, come back as
 * they were. */
TEST(every_byte_survives_the_edits) {
  char bytes[256];
  // Values run downwards so that a byte never equals its index. The last one is a NUL, which sits
  // directly before the terminator and would be lost if the length were found by searching.
  for (unsigned int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(255 - i);
  // bytes has no terminator of its own, so the count must be passed.
  const string all(bytes, 256u);

  // all goes between the two markers, making 1 + 256 + 1 = 258 bytes. Erasing the first by
  // position and the last by iterator must leave exactly all.
  string s("<>");
  s.insert(1u, all);
  CHECK_EQ(s.size(), 258u);
  s.erase(0u, 1u);
  s.erase(s.end() - 1);
  CHECK_TEXT(s, bytes, 256u);

  // Twenty bytes shrink to one, leaving 237. The next call swaps that placeholder for bytes 10 to
  // 29 of all, which restores the length of 256 and the original order.
  s.replace(10u, 20u, "x");
  s.replace(10u, 1u, all, 10u, 20u);
  CHECK_TEXT(s, bytes, 256u);

  // Growing adds 44 padding bytes; cutting back to 256 must remove just those and leave the NUL at
  // position 255 alone.
  s.resize(300, '\x80');
  s.resize(256);
  CHECK_TEXT(s, bytes, 256u);

  string t;
  // Sixteen pieces of 16 bytes, taken at positions 0, 16 and so on up to 240, join up to the whole
  // text.
  for (unsigned int i = 0; i < 256; i += 16) t.append(all, i, 16u);
  CHECK_TEXT(t, bytes, 256u);
  // t now holds the second half only, and the insert puts the first half in front. That has to
  // shift 128 bytes up without damage.
  t.assign(all.begin() + 128, all.end());
  t.insert(t.begin(), all.begin(), all.begin() + 128);
  CHECK_TEXT(t, bytes, 256u);
  // Equality and compare() are both asked, since the two must agree on a text that holds a NUL and
  // high bytes.
  CHECK(t == all);
  CHECK_EQ(t.compare(all), 0);
}
