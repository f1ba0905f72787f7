/* The vectors' contents: vector_base, the byte vector, the typed vector and
 * svector against a plain array, element lifetimes, values that are
 * elements of the vector itself; sort and its gap table. */
#include <string.h>

#include <brisk/algorithm.h>
#include <brisk/svector.h>
#include <brisk/vector.h>
#include "check.h"
#include "counted.h"
#include "huge_requests.h"
#include "rng.h"

// Drives the vectors from the raw byte-level cores up to the typed containers, comparing sizes,
// contents and block addresses after each step. The function templates take the container as a
// parameter, so the same steps run over vector, svector and, in some, the byte vector. In the
// random edits an array and a count mirror the container, and both must change together in every
// operation. Those edits also read the static counted::live, so no other counted object may be
// alive while they run.
typedef vector<unsigned char> bytes;

// Takes a string literal or a char array, not a pointer: sizeof(text) - 1 drops the closing zero
// yet counts zeros inside, so "\0\0\0\0\0" compares five bytes.
#define CHECK_CONTENT(v, text) CHECK_BYTES((v).data(), (v).size(), (text), sizeof(text) - 1)

static const unsigned char* u(const char* s) { return reinterpret_cast<const unsigned char*>(s); }

TEST(vector_base_opens_and_closes_gaps) {
  vector_base v;
  CHECK(!v.begin && !v.end);
  // Opening a gap of no elements in an empty vector allocates nothing and returns null.
  CHECK_EQ(v.insert_raw(v.begin, 0, 4), static_cast<char*>(nullptr));
  CHECK(!v.begin);
  // The count is in elements and the last argument is the element size: 3 * 4 gives a gap of 12
  // bytes, which the caller fills.
  char* gap = v.insert_raw(v.begin, 3, 4);
  CHECK_EQ(gap, v.begin);
  CHECK_EQ(v.end - v.begin, 12);
  memcpy(gap, "abcdefghijkl", 12);
  // Positions are byte addresses, whatever the element size. Growth may move the block, so the
  // returned gap is used from here on and v.begin is read again.
  gap = v.insert_raw(v.begin + 4, 2, 2);
  CHECK_EQ(gap, v.begin + 4);
  memcpy(gap, "WXYZ", 4);
  CHECK_BYTES(v.begin, 16u, "abcdWXYZefghijkl", 16u);
  char* first = v.begin + 2;
  // Bytes 2 to 5, "cdWX", go and the tail closes up behind "ab". The result is the position of the
  // first byte after the hole.
  CHECK_EQ(v.erase_raw(first, v.begin + 6), first);
  CHECK_BYTES(v.begin, static_cast<unsigned int>(v.end - v.begin), "abYZefghijkl", 12u);
  char* block = v.begin;
  CHECK_EQ(v.erase_raw(v.begin, v.end), block);
  CHECK_EQ(v.begin, block); /* the block stays */
  CHECK_EQ(v.end, block);
  vector_base w;
  v.swap_raw(w);
  CHECK(!v.begin && !v.end);
  CHECK_EQ(w.begin, block);
}

TEST(byte_vector_construction) {
  // A zero count, a copy of an empty vector and an empty range each give a vector without a block.
  CHECK(!bytes(0u).data());
  CHECK(!bytes(bytes()).data());
  CHECK(!bytes(u("x"), u("x")).data());
  bytes five(5u);
  CHECK_CONTENT(five, "\0\0\0\0\0");
  CHECK_CONTENT(bytes(3u, 'q'), "qqq");
  bytes abc(u("abcdef"), u("abcdef") + 6);
  CHECK_CONTENT(bytes(abc), "abcdef");
  CHECK_CONTENT(abc.substr(2, 3), "cde");
  // A length past the end is cut to what is left: from 4, only two of the 100 bytes asked for
  // exist. A start equal to the size gives an empty result.
  CHECK_CONTENT(abc.substr(4, 100), "ef");
  CHECK(!abc.substr(6, 5).data());
  CHECK(!abc.substr(1, 0).data());
  bytes list{1, 2, 3};
  CHECK_CONTENT(list, "\1\2\3");
}

TEST(byte_vector_editing) {
  bytes v;
  unsigned char dot = '.';
  CHECK_EQ(v.insert(v.begin(), 0u, dot), static_cast<unsigned char*>(nullptr));
  CHECK(!v.data());
  v.insert(v.end(), u("hello"), u("hello") + 5);
  unsigned char* p = v.insert(v.begin() + 2, 2u, dot);
  CHECK_EQ(p, v.begin() + 2);
  CHECK_CONTENT(v, "he..llo");
  // Removes "e.." from "he..llo", leaving "h" and "llo".
  CHECK_EQ(v.erase(v.begin() + 1, v.begin() + 4), v.begin() + 1);
  CHECK_EQ(*(v.begin() + 1), 'l');
  CHECK_CONTENT(v, "hllo");
  unsigned char* block = v.data();
  v.resize(2, dot);
  CHECK_CONTENT(v, "hl");
  CHECK_EQ(v.data(), block);
  // The bytes behind "hl" still belong to the block kept by the shrink, so growing again has to
  // write the fill value over them.
  v.resize(5, dot);
  CHECK_CONTENT(v, "hl...");
  v.assign(3u, dot);
  CHECK_CONTENT(v, "...");
  v.assign(u("xyz"), u("xyz") + 3);
  CHECK_CONTENT(v, "xyz");
  // Three bytes plus twenty make 23. Dropping the last and the first, 'x', then leaves 'y' in
  // front.
  for (unsigned char c = 'a'; c < 'a' + 20; ++c) v.push_back(c);
  CHECK_EQ(v.size(), 23u);
  CHECK_EQ(v.back(), 'a' + 19);
  v.pop_back();
  v.erase(v.begin());
  CHECK_EQ(v.front(), 'y');
  bytes w;
  w = v;
  CHECK(w == v);
  v.swap(w);
  CHECK(w == v);
  bytes moved(move(w));
  CHECK(!w.data() && moved == v);
  v.clear();
  CHECK(v.empty());
}

TEST(byte_vector_reserve_zeroes_what_it_gains) {
  bytes v;
  v.reserve(40);
  CHECK(v.capacity() >= 40u);
  CHECK_EQ(v.size(), 0u);
  // Reads past size() on purpose: the whole capacity must be zero, not just the elements.
  for (unsigned int i = 0; i < v.capacity(); ++i) CHECK_EQ(v.data()[i], 0);
  v.insert(v.end(), u("abc"), u("abc") + 3);
  unsigned char* block = v.data();
  v.reserve(10); /* no growth, nothing zeroed */
  CHECK_EQ(v.data(), block);
  CHECK_CONTENT(v, "abc");
  unsigned int had = v.capacity();
  // Dirties the spare room of the old block. After the growth only bytes from the old capacity on
  // are required to be zero; nothing is asked of those between the size and that point.
  memset(v.data() + 3, 0xEE, had - 3);
  v.reserve(had + 1);
  CHECK_CONTENT(v, "abc");
  for (unsigned int i = had; i < v.capacity(); ++i) CHECK_EQ(v.data()[i], 0);
}

namespace {

// Compares the member v of each element with m. A wrong size clears ok first, so the loop never
// indexes past a vector that came out too short.
template <class V>
bool same(const V& v, const int* m, unsigned int n) {
  bool ok = CHECK_EQ(v.size(), n) && CHECK(v.capacity() >= v.size());
  for (unsigned int i = 0; ok && i < n; ++i) ok &= CHECK_EQ(v[i].v, m[i]);
  return ok;
}

/* Random edits against a plain array. */
template <class V>
void random_edits(unsigned int seed) {
  rng r(seed);
  enum { N = 300 };
  // The first n entries of m are the expected values. Each growing case checks against N first,
  // because m has no room beyond it.
  int m[N];
  unsigned int n = 0;
  V v;
  bool ok = true;
  // Ends at the first mismatch, since v and m no longer correspond after it.
  for (int op = 0; op < 4000 && ok; ++op) {
    CONTEXT("operation %d", op);
    // May equal n, which is a valid place to insert but not to erase, hence the at < n test in the
    // erase case.
    unsigned int at = r.below(n + 1);
    int x = static_cast<int>(r.below(1000));
    switch (r.below(9)) {
      case 0:
      case 1:
        if (n < N) {
          v.push_back(counted(x));
          m[n++] = x;
        }
        break;
      case 2: /* a value that is an element of the vector */
        if (n && n < N) {
          unsigned int from = r.below(n);
          // The argument refers into the block that growth may replace, so the vector has to
          // secure the value before it lets the old block go.
          v.push_back(v[from]);
          m[n] = m[from];
          ++n;
        }
        break;
      case 3: {
        unsigned int k = r.below(4);
        if (n + k < N) {
          unsigned int from = n ? r.below(n) : 0;
          // Read before m is shifted, as the shift may overwrite m[from]. An empty vector has no
          // element to refer to and gets a fresh value.
          int val = n ? m[from] : x;
          if (n)
            v.insert(v.begin() + at, k, v[from]);
          else
            v.insert(v.begin() + at, k, counted(x));
          // Runs from the back so that no entry is overwritten before it is copied. With n 5, at 2
          // and k 2, entry 4 goes to 6, 3 to 5 and 2 to 4.
          for (unsigned int i = n; i-- > at;) m[i + k] = m[i];
          for (unsigned int i = 0; i < k; ++i) m[at + i] = val;
          n += k;
        }
        break;
      }
      case 4:
        if (at < n) {
          // Ranges from at to n inclusive, so empty erasures and erasures up to the end both
          // occur.
          unsigned int to = at + r.below(n - at + 1);
          counted* next = v.erase(v.begin() + at, v.begin() + to);
          ok &= CHECK_EQ(next, v.begin() + at); /* null once an svector gave its block back */
          for (unsigned int i = to; i < n; ++i) m[i - (to - at)] = m[i];
          n -= to - at;
        }
        break;
      case 5:
        if (n < N) {
          v.emplace(v.begin() + at, x);
          for (unsigned int i = n; i > at; --i) m[i] = m[i - 1];
          m[at] = x;
          ++n;
        }
        break;
      case 6: {
        // At most n + 4, so most calls shrink and the rest add up to four elements, whose v must
        // be 0.
        unsigned int k = r.below(n + 5);
        if (k < N) {
          v.resize(k);
          for (unsigned int i = n; i < k; ++i) m[i] = 0;
          n = k;
        }
        break;
      }
      case 7:
        if (n) {
          v.pop_back();
          --n;
        }
        break;
      default: {
        V copy(v);
        ok &= CHECK(copy == v);
        V other;
        other = copy;
        // Leaves v with the block of the assigned copy, so the edits that follow also exercise
        // storage obtained by assignment.
        other.swap(v);
        ok &= CHECK(copy == v);
      }
    }
    ok &= same(v, m, n);
    // Temporaries and the copies of the default case are gone by now, so only the elements of v
    // may be alive.
    ok &= CHECK_EQ(counted::live, static_cast<int>(n));
  }
  v.clear();
  CHECK(v.empty());
  CHECK_EQ(counted::live, 0);
}
}  // namespace

TEST(typed_vector_matches_an_array) { random_edits<vector<counted>>(31); }
TEST(typed_svector_matches_an_array) { random_edits<svector<counted>>(32); }

TEST(typed_vectors_in_use) {
  vector<int> v{3, 1, 2};
  int sum = 0;
  for (int x : v) sum += x;
  CHECK_EQ(sum, 6);
  // The value is an element of the vector being overwritten: v[1] is 1 and must survive until all
  // four copies are made.
  v.assign(4u, v[1]);
  CHECK(v == vector<int>({1, 1, 1, 1}));
  v = {5, 6};
  CHECK_EQ(v.front(), 5);
  CHECK_EQ(v.back(), 6);
  v.reserve(100);
  CHECK(v.capacity() >= 100u);
  int* block = v.data();
  // Two elements plus 98 fill exactly the 100 reserved, so no append may reallocate.
  for (int i = 0; i < 98; ++i) v.push_back(i);
  CHECK_EQ(v.data(), block); /* reserved: no move */
  vector<int> moved(move(v));
  CHECK(v.empty() && !v.data());
  CHECK_EQ(moved.size(), 100u);

  svector<int> s(3u, 7);
  // The object is a single pointer, so size and capacity cannot be stored in it beside the block
  // address.
  CHECK_EQ(sizeof s, sizeof(void*));
  CHECK(s == svector<int>({7, 7, 7}));
  s.erase(s.begin(), s.end());
  CHECK(!s.data()); /* erasing everything gives the block back */
  CHECK_EQ(s.capacity(), 0u);
  s.push_back(1);
  s.clear();
  CHECK(!s.data());
}

/* at() checks its index: past the end it stops, naming the container. */
template <class V>
static void checked_access(const char* stop) {
  CONTEXT("%s", stop);
  V v;
  CHECK_FATAL(v.at(0), stop);
  for (unsigned char c = 1; c <= 5; ++c) v.push_back(c);
  const V& cv = v;
  // With five elements 4 is the last valid index and 5 the first to stop.
  v.at(4) = 9;
  CHECK_EQ(cv.at(4), 9);
  CHECK_EQ(&v.at(0), v.data());
  CHECK_EQ(&cv.at(2), v.data() + 2);
  CHECK_FATAL(v.at(5), stop);
  CHECK_FATAL(cv.at(5), stop);
  // The largest index would slip through a test that adds one to it or reads it as signed.
  CHECK_FATAL(v.at(0xFFFFFFFFu), stop);
  v.reserve(64); /* room past the end is not an element */
  CHECK_FATAL(v.at(6), stop);
}

TEST(at_stops_past_the_end) {
  checked_access<vector<int>>("vector::at out of range");
  checked_access<svector<int>>("svector::at out of range");
  checked_access<bytes>("vector<unsigned char>::at out of range");
}

/* Reverse positions walk the elements back to front, for writing and (the
 * const and the c forms) for reading. */
template <class V>
static void reverse_walk(const char* what) {
  CONTEXT("%s", what);
  V v;
  const V& cv = v;
  CHECK(v.rbegin() == v.rend());
  CHECK(cv.crbegin() == cv.crend());
  for (unsigned char c = 1; c <= 5; ++c) v.push_back(c);
  unsigned char k = 5;
  // Writes through the mutable form, so the constant walk below must see each value times ten; the
  // largest, 50, still fits a byte.
  for (typename V::reverse_iterator r = v.rbegin(); r != v.rend(); ++r, --k) {
    CHECK_EQ(*r, k);
    *r = static_cast<unsigned char>(*r * 10);
  }
  CHECK_EQ(k, 0);
  static const unsigned char want[] = {50, 40, 30, 20, 10};
  unsigned int i = 0;
  for (typename V::const_reverse_iterator r = cv.crbegin(); r != cv.crend(); ++r, ++i) CHECK_EQ(*r, want[i]);
  CHECK_EQ(i, 5u);
  typename V::const_reverse_iterator c = cv.rbegin();
  CHECK(c == v.rbegin()); /* the mutable form converts */
  CHECK_EQ(c[1], 40);
  CHECK_EQ(*(c + 4), 10);
  CHECK_EQ(cv.rend() - cv.rbegin(), 5);
  // base() lies one past the element a reverse position refers to, so the first reverse position
  // has end() as its base.
  CHECK_EQ(v.rbegin().base(), v.end());
  CHECK_EQ(v.rend().base(), v.begin());
}

TEST(reverse_positions) {
  reverse_walk<vector<unsigned char>>("vector<unsigned char>");
  reverse_walk<vector<int>>("vector<int>");
  reverse_walk<svector<short>>("svector<short>");
}

/* shrink_to_fit keeps the elements; emptied, it frees the block. */
template <class V>
static void shrinks(const char* what) {
  CONTEXT("%s", what);
  V v;
  for (int i = 0; i < 100; ++i) v.push_back(static_cast<typename V::value_type>(i));
  v.erase(v.begin() + 10, v.end());
  v.shrink_to_fit();
  CHECK_EQ(v.size(), 10u);
  // Capacity may be rounded above 10, but it must fall below the 100 elements once held.
  CHECK(v.capacity() >= 10u && v.capacity() < 100u);
  for (int i = 0; i < 10; ++i) CHECK_EQ(v[i], i);
  // An svector already frees its block here, so for it the next call runs on a vector without one.
  v.clear();
  v.shrink_to_fit();
  CHECK(!v.data());
  CHECK_EQ(v.capacity(), 0u);
  v.push_back(7);
  CHECK_EQ(v.front(), 7);
}

TEST(shrink_to_fit_keeps_the_elements) {
  shrinks<vector<int>>("vector<int>");
  shrinks<svector<int>>("svector<int>");
  shrinks<bytes>("vector<unsigned char>");
}

TEST(svector_core_edges) {
  svector_base v;
  v.reserve_raw(0, 4);
  CHECK(!v.begin);
  CHECK_EQ(v.insert_raw(v.begin, 0, 4), static_cast<char*>(nullptr));
  CHECK(!v.begin);
  CHECK_EQ(v.erase_raw(nullptr, nullptr), static_cast<char*>(nullptr));
  char* p = v.insert_raw(v.begin, 2, 4);
  CHECK_EQ(p, v.begin);
  CHECK_EQ(v.last() - v.begin, 8);
  memcpy(p, "abcdefgh", 8);
  CHECK_EQ(v.erase_raw(v.begin + 2, v.begin + 4), v.begin + 2);
  CHECK_BYTES(v.begin, static_cast<unsigned int>(v.last() - v.begin), "abefgh", 6u);
  // Erasing everything frees the block and returns null, where vector_base keeps its block and
  // returns its start.
  CHECK_EQ(v.erase_raw(v.begin, v.last()), static_cast<char*>(nullptr));
  CHECK(!v.begin);
  /* A block with no elements: an empty erase at begin frees it. */
  v.reserve_raw(16, 4);
  CHECK(v.begin && v.last() == v.begin);
  CHECK_EQ(v.erase_raw(v.begin, v.begin), static_cast<char*>(nullptr));
  CHECK(!v.begin);
}

static void requests_from_here() {}

/* The probe test also sees that no malloc is made; here a real malloc might
 * grant the largest requests, which are left to it. */
TEST(requests_past_32_bits_stop) {
  for (const huge_request& c : huge_requests) {
    if (c.request) continue;
    CONTEXT("%s", c.what);
    CHECK_FATAL(c.op(), c.stop);
  }
}

TEST(gap_table) {
  // The division truncates: 41011 * 22 / 10 is 90224, and one more gives 90225.
  static const unsigned int want[17] = {436692, 198496, 90225, 41011, 18641, 8473, 3851, 1750, 701,
                                        301,    132,    57,    23,    10,    4,    1,    0};
  for (unsigned int i = 0; i < 17; ++i) CHECK_EQ(shellSortGapSequence[i], want[i]);
  /* Above Ciura's part each gap follows from the next smaller one. */
  for (unsigned int i = 0; i < 7; ++i)
    CHECK_EQ(shellSortGapSequence[i], shellSortGapSequence[i + 1] * 22 / 10 + 1);
}

TEST(sort_orders_ranges) {
  // Covers the empty and single-element ranges, and sizes equal to a gap (1, 10, 57), where that
  // gap has no pair to compare.
  static const unsigned int sizes[] = {0, 1, 2, 3, 10, 57, 1000, 5000};
  for (unsigned int n : sizes) {
    CONTEXT("%u elements", n);
    for (unsigned int shape = 0; shape < 4; ++shape) {
      CONTEXT("shape %u", shape);
      vector<int> v;
      rng r(n + shape);
      long long sum = 0;
      for (unsigned int i = 0; i < n; ++i) {
        // The shapes are random values of both signs, ascending, descending, and many duplicates
        // drawn from 0 to 2.
        int x = shape == 0 ? static_cast<int>(r.below(100000)) - 50000
                : shape == 1 ? static_cast<int>(i)
                : shape == 2 ? static_cast<int>(n - i)
                             : static_cast<int>(r.below(3));
        v.push_back(x);
        sum += x;
      }
      sort(v.begin(), v.end());
      bool ok = true;
      for (unsigned int i = 1; i < n && ok; ++i) ok = CHECK(!(v[i] < v[i - 1]));
      // Order alone would not notice a lost or doubled element; the sum returns to zero if the
      // values are unchanged.
      for (int x : v) sum -= x;
      CHECK_EQ(sum, 0LL);
    }
  }
  /* With an ordering, over a plain array and an svector of objects. */
  int a[] = {5, 3, 9, 1, 7};
  // The ordering tells whether x goes before y, so greater-than sorts downwards.
  sort(a, a + 5, [](int x, int y) { return x > y; });
  const int down[] = {9, 7, 5, 3, 1};
  for (int i = 0; i < 5; ++i) CHECK_EQ(a[i], down[i]);
  svector<counted> s;
  for (int x : {4, 2, 8, 6}) s.push_back(counted(x));
  sort(s.begin(), s.end(), [](const counted& x, const counted& y) { return x.v < y.v; });
  const int up[] = {2, 4, 6, 8};
  CHECK(same(s, up, 4));
}
