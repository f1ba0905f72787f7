/* deque<T>: a ring over one block. The same random operations on a deque
 * and on a vector model, for an element that moves as bytes and for ones
 * that move by their constructors (one of them checks that it lives at
 * the address it was built at); then what the ring does at its edges:
 * wrapping, growing from either end with an element of its own as the
 * argument, the positions, and the fatal stop of at(). */
#include <brisk/deque.h>
#include <brisk/list.h>
#include <brisk/string.h>
#include <brisk/vector.h>

#include "check.h"
#include "counted.h"
#include "rng.h"

/* Knows its own address: a copy of its bytes to elsewhere (a relocation
 * the deque must not make of it) shows as a wrong address. */
struct anchored {
  static int live, misplaced;
  anchored* self;
  int v;
  anchored(int x = 0) : self(this), v(x) { ++live; }
  anchored(const anchored& a) : self(this), v(a.check().v) { ++live; }
  anchored(anchored&& a) : self(this), v(a.check().v) {
    a.v = -1;
    ++live;
  }
  anchored& operator=(const anchored& a) {
    check().v = a.check().v;
    return *this;
  }
  ~anchored() {
    check();
    --live;
  }
  const anchored& check() const {
    if (self != this) ++misplaced;
    return *this;
  }
  anchored& check() {
    if (self != this) ++misplaced;
    return *this;
  }
};
int anchored::live, anchored::misplaced;

static int value_of(int v) { return v; }
static int value_of(const counted& c) { return c.v; }
static int value_of(const anchored& a) { return a.check().v; }

template <class T>
static bool same(const deque<T>& d, const vector<int>& m) {
  if (d.size() != m.size()) return false;
  unsigned int i = 0;
  for (const T& e : d)
    if (value_of(e) != m[i++]) return false;
  for (i = 0; i < m.size(); ++i)
    if (value_of(d[i]) != m[i]) return false;
  return d.empty() || (value_of(d.front()) == m.front() && value_of(d.back()) == m.back());
}

template <class T>
static void model_run(unsigned int seed) {
  rng r(seed);
  deque<T> d;
  vector<int> m;
  for (int step = 0; step < 3000; ++step) {
    CONTEXT("seed %u, step %d, size %u", seed, step, m.size());
    int v = static_cast<int>(r.below(1000));
    unsigned int pos = m.empty() ? 0 : r.below(m.size() + 1);
    switch (r.below(12)) {
      case 0:
      case 1:
        d.push_back(T(v));
        m.push_back(v);
        break;
      case 2:
      case 3:
        d.push_front(T(v));
        m.insert(m.begin(), v);
        break;
      case 4:
        if (!m.empty()) {
          d.pop_back();
          m.pop_back();
        }
        break;
      case 5:
        if (!m.empty()) {
          d.pop_front();
          m.erase(m.begin());
        }
        break;
      case 6: {
        auto it = d.insert(d.begin() + pos, T(v));
        m.insert(m.begin() + pos, v);
        CHECK_EQ(it - d.begin(), static_cast<ptrdiff_t>(pos));
        break;
      }
      case 7: {
        unsigned int n = r.below(5);
        d.insert(d.begin() + pos, n, T(v));
        m.insert(m.begin() + pos, n, v);
        break;
      }
      case 8: {
        unsigned int n = m.empty() ? 0 : r.below(m.size() - (pos == m.size() ? 0 : pos) + 1);
        if (pos + n > m.size()) n = m.size() - pos;
        auto it = d.erase(d.begin() + pos, d.begin() + pos + n);
        m.erase(m.begin() + pos, m.begin() + pos + n);
        CHECK_EQ(it - d.begin(), static_cast<ptrdiff_t>(pos));
        break;
      }
      case 9: {
        int range[3] = {v, v + 1, v + 2};
        d.insert(d.begin() + pos, range, range + 3);
        m.insert(m.begin() + pos, range, range + 3);
        break;
      }
      case 10: {
        unsigned int n = r.below(40);
        d.resize(n, T(v));
        m.resize(n, v);
        break;
      }
      case 11:
        if (r.below(4) == 0) {
          d.shrink_to_fit();
        } else {
          deque<T> copy(d);
          d = move(copy);
        }
        break;
    }
    if (!CHECK(same(d, m))) return;
  }
}

TEST(random_operations_match_a_vector) {
  for (unsigned int seed = 1; seed <= 8; ++seed) {
    model_run<int>(seed);
    model_run<counted>(seed);
    model_run<anchored>(seed);
  }
  CHECK_EQ(counted::live, 0);
  CHECK_EQ(anchored::live, 0);
  CHECK_EQ(anchored::misplaced, 0);
}

TEST(four_words_and_no_block_while_empty) {
  CHECK_EQ(sizeof(deque<int>), sizeof(void*) == 8 ? 24u : 16u);
  deque<counted> d;
  CHECK(d.empty());
  CHECK(d.begin() == d.end());
  d.shrink_to_fit();
  CHECK_EQ(d.size(), 0u);
}

/* The ring wraps: pushes at the front of a block that holds elements at its
 * start go to its end, and growth lays them out again from the start. */
TEST(the_ring_wraps_and_grows_from_either_end) {
  deque<int> d = {3, 4};
  d.push_front(2);
  d.push_front(1);  // four: the first block is full and wrapped
  CHECK_EQ(d.size(), 4u);
  d.push_front(0);  // growth from the front
  d.push_back(5);
  int want[] = {0, 1, 2, 3, 4, 5};
  CHECK(d.size() == 6 && brisk_range_equal(d.begin(), d.end(), d.size(), want, 6));
  for (int i = 0; i < 100; ++i) {
    d.push_back(i);
    d.pop_front();
  }
  CHECK_EQ(d.front(), 94);
  CHECK_EQ(d.back(), 99);
  CHECK_EQ(d[3], 97);
}

/* An argument that is an element of a full deque is read before the block
 * moves. */
TEST(an_element_as_the_argument_of_a_growth) {
  deque<string> d;
  for (int i = 0; i < 4; ++i) d.push_back(string(30, static_cast<char>('a' + i)));
  d.push_back(d.front());
  d.push_front(d.back());
  CHECK_EQ(d.size(), 6u);
  CHECK_EQ(d.front(), string(30, 'a'));
  CHECK_EQ(d.back(), string(30, 'a'));
  CHECK_EQ(d[1], string(30, 'a'));
  d.insert(d.begin() + 2, d[4]);
  CHECK_EQ(d[2], string(30, 'd'));
}

/* Without growth, push_back and pop_front keep the other elements where
 * they are. */
TEST(references_stay_without_growth) {
  deque<int> d = {1, 2, 3, 4, 5, 6, 7};  // a block of 8
  int* third = &d[2];
  d.push_back(8);
  d.pop_front();
  CHECK(third == &d[1]);
  CHECK_EQ(*third, 3);
}

TEST(positions_are_random_access) {
  deque<int> d;
  for (int i = 0; i < 10; ++i) d.push_front(i);
  deque<int>::iterator b = d.begin(), e = d.end();
  deque<int>::const_iterator cb = b;
  CHECK_EQ(e - b, 10);
  CHECK(cb == b);
  CHECK(b < e && e > cb && b <= cb && e >= b);
  CHECK_EQ(b[3], 6);
  CHECK_EQ(*(e - 1), 0);
  CHECK_EQ(*(2 + b), 7);
  b += 4;
  CHECK_EQ(*b--, 5);
  CHECK_EQ(*b, 6);
  int sum = 0, weight = 1;
  for (auto r = d.rbegin(); r != d.rend(); ++r) sum += *r * weight++;
  CHECK_EQ(sum, 330);  // 0*1 + 1*2 + ... + 9*10
}

TEST(copies_moves_swaps_and_comparisons) {
  deque<int> a = {1, 2, 3}, b(a), c;
  CHECK(a == b);
  c = move(b);
  CHECK(b.empty());
  CHECK(a == c);
  c.push_back(0);
  CHECK(a < c && c > a && a <= c && !(a >= c) && a != c);
  deque<int> d = {1, 3};
  CHECK(a < d);
  swap(a, d);
  CHECK_EQ(a.size(), 2u);
  CHECK_EQ(d.back(), 3);
  deque<int> n(3u);
  CHECK(n == deque<int>({0, 0, 0}));
  list<int> l = {7, 8};
  deque<int> from_list(l.begin(), l.end());
  CHECK_EQ(from_list.back(), 8);
  from_list.assign(2u, 5);
  CHECK(from_list == deque<int>({5, 5}));
}

TEST(at_past_the_end_is_the_fatal_stop) {
  deque<int> d = {1, 2, 3};
  CHECK_EQ(d.at(2), 3);
  CHECK_FATAL(d.at(3), "deque::at out of range");
}
