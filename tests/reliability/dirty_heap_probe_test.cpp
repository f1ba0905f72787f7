/* Memory the library must clear or value-initialise, on a heap whose fresh
 * blocks are all dirty: the probe fills them, and in the sanitizer build
 * (dirty_heap.cmake) the sanitizer's allocator does, told the same byte.
 * A fresh heap is mostly zeros, so without the dirt a missing clear goes
 * unseen. ios's new user words, make_unique of arrays and of objects
 * without arguments, the value-initialising sizes of the vectors and lists,
 * map's operator[], the byte vector's gained capacity, string's
 * terminator. */
#include <stdlib.h>

#include <brisk/ios.h>
#include <brisk/list.h>
#include <brisk/map.h>
#include <brisk/memory.h>
#include <brisk/sstream.h>
#include <brisk/string.h>
#include <brisk/svector.h>
#include <brisk/vector.h>
#include "check.h"

#ifdef BRISK_DIRT
static const unsigned char DIRT = BRISK_DIRT;
#else
#include "probe.h"
static const unsigned char DIRT = probe::DIRT;
#endif

namespace {

/* No constructor: value-initialised, it is all zeros. Aligned as a pointer,
 * as svector's elements must be. */
struct plain {
  int i;
  char c;
  void* p;
  long l;
};

bool zero(const plain& x) { return x.i == 0 && x.c == 0 && x.p == nullptr && x.l == 0; }
bool zero(int x) { return x == 0; }

/* Keeps the optimiser from assuming what a fresh block holds. */
template <class T>
T* opaque(T* p) {
  __asm__ __volatile__("" : "+r"(p) : : "memory");
  return p;
}

template <class C>
bool all_zero(const C& c, unsigned int from, unsigned int n) {
  bool ok = CHECK_EQ(c.size(), n);
  unsigned int i = 0;
  for (auto it = c.begin(); ok && it != c.end(); ++it, ++i)
    if (i >= from) ok &= CHECK(zero(*it));
  return ok;
}

}  // namespace

/* The fixture: what malloc and new hand out is dirty. */
TEST(fresh_blocks_are_dirty) {
  for (unsigned int n : {1u, 8u, 24u, 100u, 1000u}) {
    CONTEXT("%u bytes", n);
    unsigned char* p = opaque(static_cast<unsigned char*>(malloc(n)));
    unsigned char* q = opaque(new unsigned char[n]);
    unsigned int clean = 0;
    for (unsigned int i = 0; i < n; ++i) clean += (p[i] != DIRT) + (q[i] != DIRT);
    CHECK_EQ(clean, 0u);
    delete[] q;
    free(p);
  }
}

TEST(new_user_words_are_zero) {
  ostringstream s;
  int last = 0;
  for (int k = 0; k < 12; ++k) last = ios::xalloc();
  CHECK_EQ(s.iword(3), 0L);
  for (int i = 0; i < 3; ++i) {
    CONTEXT("word %d", i);
    CHECK_EQ(s.iword(i), 0L);
    CHECK_EQ(s.pword(i), nullptr);
  }
  s.iword(3) = 33;
  /* Growing keeps the old words and clears every new one. */
  CHECK_EQ(s.pword(last), nullptr);
  CHECK_EQ(s.iword(3), 33L);
  for (int i = 4; i < last; ++i) {
    CONTEXT("word %d after growth", i);
    CHECK_EQ(s.iword(i), 0L);
    CHECK_EQ(s.pword(i), nullptr);
  }
}

TEST(make_unique_value_initialises) {
  for (unsigned int n : {1u, 5u, 64u}) {
    CONTEXT("%u elements", n);
    unique_ptr<int[]> a = make_unique<int[]>(n);
    unique_ptr<plain[]> b = make_unique<plain[]>(n);
    unique_ptr<unsigned char[]> c = make_unique<unsigned char[]>(n);
    if (!CHECK(a && b && c)) continue;
    unsigned int dirty = 0;
    for (unsigned int i = 0; i < n; ++i) dirty += !zero(a[i]) + !zero(b[i]) + (c[i] != 0);
    CHECK_EQ(dirty, 0u);
  }
  unique_ptr<int> i = make_unique<int>();
  unique_ptr<plain> p = make_unique<plain>();
  CHECK(i && *i == 0);
  CHECK(p && zero(*p));
}

namespace {

/* C(n), resize(n) and emplace_back() of a vector, an svector, a list. */
template <template <class> class C>
void sizes_of() {
  C<int> v(9);
  all_zero(v, 0, 9);
  *v.begin() = 1;
  v.resize(40);
  CHECK_EQ(*v.begin(), 1);
  all_zero(v, 1, 40);
  C<plain> w;
  w.emplace_back();
  w.resize(12);
  all_zero(w, 0, 12);
}

}  // namespace

TEST(value_initialising_sizes) {
  sizes_of<vector>();
  sizes_of<svector>();
  sizes_of<list>();
  map<int, plain> m;
  map<int, int> n;
  CHECK(zero(m[5]));
  CHECK(zero(n[7]));
  CHECK(zero(m.try_emplace(9).first->second));
}

TEST(byte_vector_clears) {
  vector<unsigned char> small(5);
  all_zero(small, 0, 5);
  vector<unsigned char> v(20);
  all_zero(v, 0, 20);
  v.resize(70);
  all_zero(v, 0, 70);
  vector<unsigned char> w;
  w.reserve(50);
  unsigned int dirty = 0;
  for (unsigned int i = 0; i < w.capacity(); ++i) dirty += w.data()[i] != 0;
  CHECK_EQ(dirty, 0u);
}

TEST(string_terminator_on_a_dirty_block) {
  string s;
  s.reserve(40);
  CHECK_EQ(s.c_str()[0], '\0');
  s.append("abc");
  CHECK_EQ(s.c_str()[3], '\0');
  s.resize(30);
  CHECK_EQ(s.size(), 30u);
  unsigned int dirty = 0;
  for (unsigned int i = 3; i <= 30; ++i) dirty += s.c_str()[i] != '\0';
  CHECK_EQ(dirty, 0u);
  s.erase(2);
  CHECK_EQ(s.c_str()[2], '\0');
  string t(s);
  CHECK_EQ(t.c_str()[2], '\0');
  string u("abcdefghijklmnopqrstuvwxyz");
  u += u;
  CHECK_EQ(u.c_str()[52], '\0');
}
