/*
 * Checks the ios base class by itself: its memory layout, constants, state bits, format flags,
 * manipulators and the growing array of user words. Tests drive a bare stream through public calls
 * and compare the results with fixed numbers. Where an accessor does not tell enough, image()
 * copies the raw object so that the word array and its count can be read as well. Most tests build
 * fresh streams and are independent of each other, but xalloc hands out numbers that run on from
 * call to call.
 */
#include <limits.h>
#include <string.h>

#include <brisk/ios.h>
#include <brisk/streambuf.h>
#include "check.h"

/* An ios on its own: the class is only ever a base. */
struct bare : ios {};

/* The fields after the virtual-table pointer, in their order: flags,
 * precision, width, fill, state, buffer, words, word count. */
struct ios_image {
  void* vptr;
  unsigned int flags, precision, width;
  char fill;
  unsigned int state;
  streambuf* buffer;
  void* words;
  int count;
};

// Copies the bytes instead of casting the pointer, since reading an ios through an unrelated
// struct type would break the aliasing rules. The result is a snapshot: its words pointer goes
// stale once the array is reallocated.
static ios_image image(const ios& s) {
  ios_image m;
  memcpy(&m, static_cast<const void*>(&s), sizeof m);
  return m;
}

TEST(layout_and_defaults) {
  // image() relies on this: with a smaller ios its memcpy would read past the object.
  CHECK_EQ(sizeof(ios), sizeof(ios_image));
  bare s;
  ios_image m = image(s);
  CHECK_EQ(m.flags, 2u);
  CHECK_EQ(m.precision, 6u);
  CHECK_EQ(m.width, 0u);
  CHECK_EQ(m.fill, ' ');
  CHECK_EQ(m.state, 0u);
  CHECK_EQ(m.buffer, nullptr);
  CHECK_EQ(m.words, nullptr);
  CHECK_EQ(m.count, 0);

  streambuf sb;
  // Each field gets a different value, so two fields in swapped places would show. init comes
  // before setstate because it sets the state anew, while flags, precision, width and fill survive
  // it.
  s.flags(0x10203u);
  s.precision(17);
  s.width(9);
  s.fill('#');
  s.init(&sb);
  s.setstate(ios::eofbit);
  // Index 2 needs three words, hence the count of 3 below.
  s.iword(2) = 5;
  m = image(s);
  CHECK_EQ(m.flags, 0x10203u);
  CHECK_EQ(m.precision, 17u);
  CHECK_EQ(m.width, 9u);
  CHECK_EQ(m.fill, '#');
  CHECK_EQ(m.state, 2u);
  CHECK_EQ(m.buffer, &sb);
  CHECK(m.words != nullptr);
  CHECK_EQ(m.count, 3);
  CHECK_EQ(static_cast<long*>(m.words)[2], 5L);
}

TEST(constants) {
  // The masks are the sums of their choices: basefield is 2 + 4 + 8 = 14, adjustfield 16 + 32 + 64
  // = 112.
  static const struct {
    const char* name;
    unsigned int value, want;
  } rows[] = {
      {"boolalpha", ios::boolalpha, 1},   {"dec", ios::dec, 2},
      {"hex", ios::hex, 4},               {"oct", ios::oct, 8},
      {"basefield", ios::basefield, 14},  {"left", ios::left, 16},
      {"internal", ios::internal, 32},    {"right", ios::right, 64},
      {"adjustfield", ios::adjustfield, 112}, {"showbase", ios::showbase, 128},
      {"scientific", ios::scientific, 512}, {"goodbit", ios::goodbit, 0},
      {"badbit", ios::badbit, 1},         {"eofbit", ios::eofbit, 2},
      {"failbit", ios::failbit, 4},       {"app", ios::app, 1},
      {"in", ios::in, 8},                 {"out", ios::out, 16},
      {"beg", ios::beg, 0},               {"cur", ios::cur, 1},
      {"end", ios::end, 2},
  };
  for (const auto& r : rows) {
    CONTEXT("ios::%s", r.name);
    CHECK_EQ(r.value, r.want);
  }
}

TEST(state_follows_the_buffer) {
  streambuf sb;
  bare s;
  CHECK_EQ(s.rdstate(), 0u); /* no buffer yet, but no init either */
  s.init(nullptr);
  CHECK_EQ(s.rdstate(), unsigned(ios::badbit));
  // Without a buffer, clear cannot remove badbit: asking for state 0 still gives badbit.
  s.clear(0);
  CHECK_EQ(s.rdstate(), unsigned(ios::badbit));
  s.clear();
  CHECK_EQ(s.rdstate(), unsigned(ios::badbit));
  s.init(&sb);
  CHECK_EQ(s.rdstate(), 0u);
  CHECK(s.good());

  s.setstate(ios::eofbit);
  // setstate adds to the bits already there: 2 | 4 = 6.
  s.setstate(ios::failbit);
  CHECK_EQ(s.rdstate(), 6u);
  CHECK(s.eof());
  CHECK(s.fail());
  CHECK(!s.bad());
  CHECK(!s);
  CHECK(!static_cast<bool>(s));

  streambuf other;
  // Changing the buffer returns the old one and resets the state, here from 6 to 0. A null buffer
  // gives badbit instead, as checked below.
  CHECK_EQ(s.rdbuf(&other), &sb);
  CHECK_EQ(s.rdstate(), 0u);
  CHECK_EQ(s.rdbuf(), &other);
  CHECK(static_cast<bool>(s));
  CHECK_EQ(s.rdbuf(nullptr), &other);
  CHECK_EQ(s.rdstate(), unsigned(ios::badbit));
  CHECK(s.bad());
  CHECK(s.fail());
  s.setstate(ios::eofbit);
  CHECK_EQ(s.rdstate(), 3u);
}

TEST(flag_setters) {
  bare s;
  // With a mask, setf first clears the masked bits: dec (2) goes and hex (4) comes, leaving 4. The
  // return value is the old flags.
  CHECK_EQ(s.setf(ios::hex, ios::basefield), 2u);
  CHECK_EQ(s.flags(), 4u);

  bare t;
  // Without a mask nothing is cleared, so dec and hex are both set: 2 | 4 = 6.
  CHECK_EQ(t.setf(ios::hex), 2u);
  CHECK_EQ(t.flags(), 6u);

  bare u;
  // Only the bits inside the mask are taken: 255 & 112 = 112, plus the untouched dec bit 2 makes
  // 114.
  u.setf(255, ios::adjustfield);
  CHECK_EQ(u.flags(), 114u);
  CHECK_EQ(u.flags(7), 114u);
  CHECK_EQ(u.flags(), 7u);
  u.unsetf(3);
  CHECK_EQ(u.flags(), 4u);
  /* Bits nothing reads stay. */
  u.flags(0x80000000u);
  CHECK_EQ(u.setf(1), 0x80000000u);
  CHECK_EQ(u.flags(), 0x80000001u);

  CHECK_EQ(u.precision(3), 6u);
  CHECK_EQ(u.precision(), 3u);
  CHECK_EQ(u.width(12), 0u);
  CHECK_EQ(u.width(0), 12u);
  CHECK_EQ(u.fill('*'), ' ');
  CHECK_EQ(u.fill(), '*');
}

TEST(manipulators) {
  bare s;
  CHECK_EQ(&showbase(s), &s);
  CHECK_EQ(s.flags(), unsigned(ios::dec | ios::showbase));
  CHECK_EQ(&hex(s), &s);
  CHECK_EQ(s.flags(), unsigned(ios::hex | ios::showbase));

  // Starting flags carry bits the manipulator must clear or keep. For left, 66 is right (64) plus
  // dec (2); the result 18 is left (16) with dec kept. hexfloat sets both float bits, 256 + 512,
  // and defaultfloat clears both.
  static const struct {
    const char* name;
    ios& (*f)(ios&);
    unsigned int from, want;
  } rows[] = {
      {"showbase", showbase, 2, 130},     {"noshowbase", noshowbase, 130, 2},
      {"hex", hex, 10, 4},                {"dec", dec, 12, 2},
      {"oct", oct, 6, 8},                 {"left", left, 66, 18},
      {"right", right, 50, 66},           {"boolalpha", boolalpha, 2, 3},
      {"noboolalpha", noboolalpha, 3, 2}, {"internal", internal, 82, 34},
      {"scientific", scientific, 258, 514}, {"fixed", fixed, 514, 258},
      {"defaultfloat", defaultfloat, 770, 2}, {"hexfloat", hexfloat, 258, 770},
      {"showpoint", showpoint, 2, 1026},  {"noshowpoint", noshowpoint, 1026, 2},
      {"showpos", showpos, 2, 2050},      {"noshowpos", noshowpos, 2050, 2},
      {"uppercase", uppercase, 2, 4098},  {"nouppercase", nouppercase, 4098, 2},
  };
  for (const auto& r : rows) {
    CONTEXT("%s on flags %u", r.name, r.from);
    bare t;
    t.flags(r.from);
    CHECK_EQ(&r.f(t), &t);
    CHECK_EQ(t.flags(), r.want);
  }
}

TEST(user_words) {
  bare s;
  CHECK_EQ(s.iword(5), 0L);
  CHECK_EQ(image(s).count, 6);
  for (int i = 0; i < 6; ++i) CHECK_EQ(s.iword(i), 0L);
  void* words = image(s).words;
  CHECK_EQ(s.iword(2), 0L);
  CHECK_EQ(image(s).words, words); /* no reallocation below the count */
  s.iword(5) = 7;
  CHECK_EQ(s.pword(5), reinterpret_cast<void*>(7));
  // One slot serves both views, so iword and pword with the same index overwrite each other.
  CHECK_EQ(&s.pword(5), reinterpret_cast<void**>(&s.iword(5)));
  s.pword(1) = &s;
  // Growing from 6 to 10 words must carry over the values at 5 and 1 and zero the new words 6 to
  // 9.
  CHECK_EQ(s.iword(9), 0L);
  CHECK_EQ(image(s).count, 10);
  CHECK_EQ(s.iword(5), 7L);
  CHECK_EQ(s.pword(1), static_cast<void*>(&s));
  for (int i = 6; i <= 9; ++i) CHECK_EQ(s.iword(i), 0L);
  // A request below the current count never shrinks the array.
  s.reserve_words(3);
  CHECK_EQ(image(s).count, 10);
}

/* An index whose count i + 1 is no positive int, or whose array would not
 * fit in the address space, must stop the process before any word is
 * touched: a wrapped byte size would put the reference before a small
 * block. Each row runs on a stream that already holds words. */
TEST(user_words_past_the_representable_count) {
  static const int both[] = {-1, -2, INT_MIN, INT_MIN + 1, INT_MAX};
  /* (i + 1) * 4 wraps to 0, 4, or a size no allocator gives. */
  static const int narrow[] = {0x3ffffffe, 0x3fffffff, 0x40000000, 0x40000001, 0x7ffffffe};
  unsigned int rows = sizeof both / sizeof both[0];
  // Has room for both tables, but only the first rows entries are filled; the loop must not go
  // beyond them.
  int index[sizeof both / sizeof both[0] + sizeof narrow / sizeof narrow[0]];
  memcpy(index, both, sizeof both);
  // With 8-byte words these indices ask for sizes of 8 GiB and more that do not wrap and might be
  // granted, so they are tried with 4-byte pointers only.
  if (sizeof(void*) == 4) {
    memcpy(index + rows, narrow, sizeof narrow);
    rows += sizeof narrow / sizeof narrow[0];
  }
  for (unsigned int r = 0; r < rows; ++r) {
    int i = index[r];
    CONTEXT("index %d", i);
    bare s;
    s.iword(3) = 11;
    CHECK_FATAL(s.iword(i) = 1, "ios::reserve_words out of memory");
    CHECK_FATAL(s.pword(i) = &s, "ios::reserve_words out of memory");
    CHECK_FATAL(s.reserve_words(i), "ios::reserve_words out of memory");
    /* The same on a stream without words yet. */
    bare t;
    CHECK_FATAL(t.iword(i) = 1, "ios::reserve_words out of memory");
  }
  /* Past 16 bits the growth is still exact. */
  bare s;
  s.iword(7) = 9;
  // 1 << 18 is 262144, so the count must be exactly 262145, with the old word 7 kept and the words
  // between zeroed.
  s.iword(1 << 18) = 5;
  CHECK_EQ(image(s).count, (1 << 18) + 1);
  CHECK_EQ(s.iword(7), 9L);
  CHECK_EQ(s.iword((1 << 18) - 1), 0L);
}

TEST(xalloc_counts_from_zero) {
  // Holds only while nothing else in the same process has called xalloc before this test.
  CHECK_EQ(ios::xalloc(), 0);
  CHECK_EQ(ios::xalloc(), 1);
  CHECK_EQ(ios::xalloc(), 2);
}

TEST(setw_makes_a_width) {
  Setw w = setw(17);
  CHECK_EQ(w.width, 17u);
  CHECK_EQ(sizeof(Setw), sizeof(unsigned int));
}
