/* A sample of the vector cores, the byte vector and the gap table. */
#include <string.h>

#include "decl_vectors.h"
#include "expect.h"
#include "guarded.h"

// Drives the raw, byte and in-block-end vector cores directly through their fields, so each step
// can be checked for both contents and pointers. Raw calls take a position, a count and an element
// size and leave opened gaps unfilled; the tests write the bytes themselves before comparing.
// Positions may go stale when a block grows, so results are compared with begin_ read again after
// the call.
TEST(vector_base_opens_and_closes_gaps) {
  guarded<vector_base> g;
  vector_base* v = new (g.place()) vector_base;
  EXPECT(g.tail_intact());
  EXPECT_EQ(v->begin_, nullptr);
  EXPECT_EQ(v->end_, nullptr);
  char* gap = v->insert_raw(v->begin_, 3, 4);
  EXPECT(gap != nullptr);
  EXPECT_EQ(gap, v->begin_);
  EXPECT_EQ(v->end_ - v->begin_, 12);
  memcpy(gap, "abcdefghijkl", 12);
  char* at = v->insert_raw(v->begin_ + 4, 1, 2);
  EXPECT_EQ(at, v->begin_ + 4);
  memcpy(at, "XY", 2);
  EXPECT_TEXT(v->begin_, 14, "abcdXYefghijkl");
  // Erasing bytes 2 to 5 takes "cdXY" out of "abcdXYefghijkl", across the edge of the earlier
  // insertion, and leaves 10 of 14 bytes.
  EXPECT_EQ(v->erase_raw(v->begin_ + 2, v->begin_ + 6), v->begin_ + 2);
  EXPECT_TEXT(v->begin_, 10, "abefghijkl");
  EXPECT_EQ(v->end_ - v->begin_, 10);
  v->reserve_raw(200, 4);
  EXPECT(sizeOfAllocatedMem(v->begin_) >= 200u);
  EXPECT_TEXT(v->begin_, 10, "abefghijkl");
  vector_base w;
  char* block = v->begin_;
  v->swap_raw(w);
  EXPECT_EQ(v->begin_, nullptr);
  EXPECT_EQ(w.begin_, block);
  EXPECT_EQ(w.end_ - w.begin_, 10);
  // The object was built by placement new, so its destructor must be called by hand. The swap left
  // it empty; w now holds the block.
  v->~vector_base();
}

namespace {

// Names v twice, so pass a plain variable, not an expression with side effects.
#define EXPECT_BYTES(v, lit) EXPECT_TEXT(reinterpret_cast<const char*>((v).begin_), (v).size(), lit)

}  // namespace

TEST(byte_vector_sample) {
  const unsigned char bang = '!';
  const unsigned char* abc = reinterpret_cast<const unsigned char*>("abc");
  vector<unsigned char> zeros(5u);
  EXPECT_EQ(zeros.size(), 5u);
  // Comparing bytes 0-3 with bytes 1-4 makes each byte equal the one before it; with byte 0 zero,
  // all five are.
  EXPECT(zeros.begin_[0] == 0 && memcmp(zeros.begin_, zeros.begin_ + 1, 4) == 0);
  vector<unsigned char> none(0u);
  EXPECT_EQ(none.begin_, nullptr);
  vector<unsigned char> bangs(3u, bang);
  EXPECT_BYTES(bangs, "!!!");
  vector<unsigned char> v(abc, abc + 3);
  EXPECT_BYTES(v, "abc");
  vector<unsigned char> copy(v);
  EXPECT_BYTES(copy, "abc");
  EXPECT(copy.begin_ != v.begin_);
  // The 5 reaches past the three bytes, so the result stops at the end of v.
  vector<unsigned char> sub = v.substr(1, 5);
  EXPECT_BYTES(sub, "bc");

  unsigned char* opened = v.insert(v.begin_ + 1, 2u, bang);
  EXPECT_EQ(opened, v.begin_ + 1);
  EXPECT_BYTES(v, "a!!bc");
  unsigned char* tail = v.insert(v.end_, abc, abc + 2);
  EXPECT_EQ(tail, v.end_ - 2);
  EXPECT_BYTES(v, "a!!bcab");
  EXPECT_EQ(v.erase(v.begin_ + 1, v.begin_ + 3), v.begin_ + 1);
  EXPECT_BYTES(v, "abcab");
  v.resize(7, bang);
  EXPECT_BYTES(v, "abcab!!");
  v.resize(2, bang);
  EXPECT_BYTES(v, "ab");
  v.assign(2u, bang);
  EXPECT_BYTES(v, "!!");
  v.assign(abc + 1, abc + 3);
  EXPECT_BYTES(v, "bc");
  v.swap(bangs);
  EXPECT_BYTES(v, "!!!");
  EXPECT_BYTES(bangs, "bc");

  vector<unsigned char> r;
  r.reserve(10);
  unsigned int cap = sizeOfAllocatedMem(r.begin_);
  EXPECT(cap >= 16u);
  unsigned int zero = 0;
  // Counts zero bytes over the whole block, beyond the 10 requested, so the sum equals cap only if
  // none is nonzero.
  for (unsigned int i = 0; i < cap; ++i) zero += r.begin_[i] == 0;
  EXPECT_EQ(zero, cap);
  EXPECT_EQ(r.size(), 0u);
}

TEST(byte_vector_internal_steps) {
  vector<unsigned char> v;
  v.alloc_int(5);
  EXPECT(v.begin_ != nullptr);
  EXPECT_EQ(v.end_, v.begin_);
  v.reserve_int(100);
  EXPECT(sizeOfAllocatedMem(v.begin_) >= 100u);
  // Opens three bytes without a fill value, so only position and size are checked.
  unsigned char* gap = v.insert_int(v.begin_, 3);
  EXPECT_EQ(gap, v.begin_);
  EXPECT_EQ(v.size(), 3u);
}

TEST(svector_keeps_its_end_in_the_block) {
  guarded<svector_base> g;
  svector_base* s = new (g.place()) svector_base;
  s->reserve_raw(0, 4);
  EXPECT_EQ(s->begin_, nullptr);
  EXPECT_EQ(s->insert_raw(nullptr, 0, 4), nullptr);
  char* at = s->insert_raw(s->begin_, 2, 4);
  EXPECT(at != nullptr);
  EXPECT_EQ(at, s->begin_);
  EXPECT_EQ(s->end(), s->begin_ + 8);
  memcpy(at, "abcdefgh", 8);
  s->reserve_raw(64, 4);
  // The block starts one word before begin_, so that word is taken off before comparing the room
  // left for elements.
  EXPECT(sizeOfAllocatedMem(s->begin_ - word) - word >= 64u);
  EXPECT_TEXT(s->begin_, 8, "abcdefgh");
  EXPECT_EQ(s->erase_raw(s->begin_, s->begin_ + 4), s->begin_);
  EXPECT_EQ(s->end(), s->begin_ + 4);
  EXPECT_TEXT(s->begin_, 4, "efgh");
  // Erasing everything returns null and leaves begin_ null, unlike the partial erase above, which
  // keeps the block.
  EXPECT_EQ(s->erase_raw(s->begin_, s->end()), nullptr);
  EXPECT_EQ(s->begin_, nullptr);
  // Gives the destructor a block to deal with; after the full erase it would otherwise see only
  // null.
  s->insert_raw(nullptr, 1, 8);
  s->~svector_base();
  EXPECT(g.tail_intact());
}

TEST(gap_table) {
  // The gaps must fall to 1, the pass that compares neighbours; 0 comes after it.
  static const unsigned int want[17] = {436692, 198496, 90225, 41011, 18641, 8473, 3851, 1750, 701,
                                        301,    132,    57,    23,    10,    4,    1,    0};
  for (unsigned int i = 0; i < 17; ++i) EXPECT_EQ(shellSortGapSequence[i], want[i]);
}
