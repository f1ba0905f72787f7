/* <brisk/algorithm.h> against simple models over seeded random inputs, on
 * plain arrays (pointers), vectors and lists (bidirectional iterators that
 * cannot jump): min, max and clamp, copying and filling, searching and
 * counting, reverse, rotate, remove and unique, the binary searches, sort
 * and stable_sort (stability seen through tags), back_inserter; unique
 * with a test that is not symmetric, for list and seclist too. */
#include <brisk/algorithm.h>
#include <brisk/list.h>
#include <brisk/seclist.h>
#include <brisk/set.h>
#include <brisk/string.h>
#include <brisk/vector.h>
#include "check.h"
#include "counted.h"
#include "rng.h"

namespace {

/* Ordered and compared by key alone; id tells equal keys apart. */
struct tagged {
  int key;
  unsigned int id;
  bool operator<(const tagged& o) const { return key < o.key; }
  bool operator==(const tagged& o) const { return key == o.key; }
};

/* A type malloc gives no room for: stable_sort merges it in place. */
struct alignas(4 * alignof(max_align_t)) overaligned {
  int key;
  unsigned int id;
  bool operator<(const overaligned& o) const { return key < o.key; }
};

template <class It>
It step(It i, unsigned int n) {
  while (n--) ++i;
  return i;
}

template <class It>
unsigned int offset(It first, It i) {
  unsigned int n = 0;
  for (; first != i; ++first) ++n;
  return n;
}

template <class C>
bool holds(const C& c, const int* want, unsigned int n) {
  unsigned int i = 0;
  for (auto it = c.begin(); it != c.end(); ++it, ++i)
    if (i >= n || !CHECK_EQ(*it, want[i])) return false;
  return CHECK_EQ(i, n);
}

}  // namespace

static_assert(min(1, 2) == 1 && max(1, 2) == 2 && clamp(7, 0, 5) == 5, "constant expressions");

TEST(min_max_and_clamp) {
  CHECK_EQ(min(2, 1), 1);
  CHECK_EQ(max(2, 1), 2);
  CHECK_EQ(min(-3, 4), -3);
  /* Equal values: both give their first argument. */
  int a = 5, b = 5;
  CHECK_EQ(&min(a, b), &a);
  CHECK_EQ(&max(a, b), &a);
  /* An ordering of its own: by distance from 0. */
  auto by_size = [](int x, int y) { return (x < 0 ? -x : x) < (y < 0 ? -y : y); };
  CHECK_EQ(min(-7, 3, by_size), 3);
  CHECK_EQ(max(-7, 3, by_size), -7);
  int c = -2, d = 2;
  CHECK_EQ(&min(c, d, by_size), &c);
  CHECK_EQ(&max(c, d, by_size), &c);

  static const struct {
    int v, lo, hi, want;
  } clamps[] = {{5, 1, 3, 3}, {0, 1, 3, 1}, {2, 1, 3, 2}, {1, 1, 3, 1}, {3, 1, 3, 3}, {-9, -9, -9, -9}};
  for (const auto& k : clamps) {
    CONTEXT("clamp(%d, %d, %d)", k.v, k.lo, k.hi);
    CHECK_EQ(clamp(k.v, k.lo, k.hi), k.want);
  }
  /* Descending: lo is the larger bound. */
  auto greater = [](int x, int y) { return x > y; };
  CHECK_EQ(clamp(0, 3, 1, greater), 1);
  CHECK_EQ(clamp(5, 3, 1, greater), 3);
  CHECK_EQ(clamp(2, 3, 1, greater), 2);

  CHECK_EQ(min({4, 1, 3, 1}), 1);
  CHECK_EQ(max({4, 1, 3, 4}), 4);
  CHECK_EQ(min({7}), 7);
  CHECK_EQ(max({-7, 3}, by_size), -7);
  CHECK_STR(min({string("pear"), string("apple"), string("fig")}), "apple");
}

TEST(min_and_max_element_give_the_first_of_equals) {
  const tagged t[] = {{2, 0}, {1, 1}, {3, 2}, {1, 3}, {3, 4}};
  CHECK_EQ(min_element(t, t + 5)->id, 1u);
  CHECK_EQ(max_element(t, t + 5)->id, 2u);
  CHECK_EQ(min_element(t, t), t);
  CHECK_EQ(max_element(t + 5, t + 5), t + 5);
  auto by_id = [](const tagged& x, const tagged& y) { return x.id < y.id; };
  CHECK_EQ(max_element(t, t + 5, by_id)->id, 4u);
  list<int> l{5, 9, 2, 9, 2};
  CHECK_EQ(offset(l.begin(), min_element(l.begin(), l.end())), 2u);
  CHECK_EQ(offset(l.begin(), max_element(l.begin(), l.end())), 1u);
}

TEST(copy_fill_and_transform) {
  /* Shifting within one array: copy towards the front, copy_backward
   * towards the back. */
  int a[10];
  for (int i = 0; i < 10; ++i) a[i] = i;
  CHECK_EQ(copy(a + 3, a + 10, a), a + 7);
  const int left[] = {3, 4, 5, 6, 7, 8, 9, 7, 8, 9};
  for (int i = 0; i < 10; ++i) CHECK_EQ(a[i], left[i]);
  for (int i = 0; i < 10; ++i) a[i] = i;
  CHECK_EQ(copy_backward(a, a + 7, a + 10), a + 3);
  const int right[] = {0, 1, 2, 0, 1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 10; ++i) CHECK_EQ(a[i], right[i]);
  CHECK_EQ(copy(a, a, a + 5), a + 5);
  CHECK_EQ(copy_backward(a, a, a + 5), a + 5);

  /* Between containers of other kinds. */
  list<int> l{1, 2, 3};
  vector<int> v(5, 0);
  CHECK_EQ(copy(l.begin(), l.end(), v.begin() + 1), v.begin() + 4);
  const int copied[] = {0, 1, 2, 3, 0};
  CHECK(holds(v, copied, 5));
  CHECK(copy_backward(v.begin(), v.begin() + 3, l.end()) == l.begin());
  const int back[] = {0, 1, 2};
  CHECK(holds(l, back, 3));

  fill(l.begin(), l.end(), 8);
  const int eights[] = {8, 8, 8};
  CHECK(holds(l, eights, 3));
  CHECK_EQ(fill_n(a, 4, -1), a + 4);
  CHECK_EQ(fill_n(a + 4, 0, 5), a + 4);
  CHECK_EQ(fill_n(a + 4, -3, 5), a + 4);
  const int filled[] = {-1, -1, -1, -1, 1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 10; ++i) CHECK_EQ(a[i], filled[i]);

  string word("brisk");
  string upper;
  transform(word.begin(), word.end(), back_inserter(upper),
            [](char c) { return static_cast<char>(c - 'a' + 'A'); });
  CHECK_STR(upper, "BRISK");
  const int x[] = {1, 2, 3}, y[] = {10, 20, 30};
  vector<int> sums;
  transform(x, x + 3, y, back_inserter(sums), [](int p, int q) { return p + q; });
  const int want[] = {11, 22, 33};
  CHECK(holds(sums, want, 3));
  /* Transform in place. */
  CHECK_EQ(transform(a, a + 10, a, [](int p) { return p * 2; }), a + 10);
  CHECK_EQ(a[9], 12);

  struct summer {
    int sum;
    void operator()(int p) { sum += p; }
  };
  CHECK_EQ(for_each(x, x + 3, summer{100}).sum, 106);
  CHECK_EQ(for_each(x, x, summer{100}).sum, 100);
  for_each(l.begin(), l.end(), [](int& p) { ++p; });
  const int nines[] = {9, 9, 9};
  CHECK(holds(l, nines, 3));
}

/* find, count, equal and mismatch against a walk over the same random
 * data, on a vector and on a list. */
TEST(searching_and_counting) {
  rng r(7);
  for (unsigned int round = 0; round < 200; ++round) {
    unsigned int n = r.below(20);
    CONTEXT("round %u, %u elements", round, n);
    vector<int> v;
    for (unsigned int i = 0; i < n; ++i) v.push_back(static_cast<int>(r.below(6)));
    list<int> l(v.begin(), v.end());
    for (int want = -1; want <= 6; ++want) {
      unsigned int first = n, many = 0;
      for (unsigned int i = 0; i < n; ++i)
        if (v[i] == want) {
          if (first == n) first = i;
          ++many;
        }
      CHECK_EQ(static_cast<unsigned int>(find(v.begin(), v.end(), want) - v.begin()), first);
      CHECK_EQ(offset(l.begin(), find(l.begin(), l.end(), want)), first);
      CHECK_EQ(count(v.begin(), v.end(), want), many);
      CHECK_EQ(count(l.begin(), l.end(), want), many);
      auto above = [want](int e) { return e > want; };
      unsigned int first_above = n, above_many = 0;
      for (unsigned int i = 0; i < n; ++i)
        if (v[i] > want) {
          if (first_above == n) first_above = i;
          ++above_many;
        }
      CHECK_EQ(offset(l.begin(), find_if(l.begin(), l.end(), above)), first_above);
      CHECK_EQ(count_if(v.begin(), v.end(), above), above_many);
    }

    /* A copy differing at one place, or nowhere (at == n). */
    unsigned int at = r.below(n + 1);
    vector<int> w(v);
    if (at < n) w[at] += 1;
    auto m = mismatch(l.begin(), l.end(), w.begin());
    CHECK_EQ(offset(l.begin(), m.first), at);
    CHECK_EQ(static_cast<unsigned int>(m.second - w.begin()), at);
    CHECK_EQ(equal(v.begin(), v.end(), w.begin()), at == n);
    CHECK(equal(v.begin(), v.end(), l.begin()));
    /* With a test of its own: equal within 1. */
    auto near = [](int p, int q) { return p - q <= 1 && q - p <= 1; };
    CHECK(equal(v.begin(), v.end(), w.begin(), near));
    CHECK(mismatch(v.begin(), v.end(), w.begin(), near).first == v.end());
  }
}

TEST(reverse_and_rotate_every_split) {
  for (unsigned int n = 0; n <= 12; ++n) {
    CONTEXT("%u elements", n);
    int a[12];
    for (unsigned int i = 0; i < n; ++i) a[i] = static_cast<int>(i);
    reverse(a, a + n);
    for (unsigned int i = 0; i < n; ++i) CHECK_EQ(a[i], static_cast<int>(n - 1 - i));
    list<int> l(a, a + n);
    reverse(l.begin(), l.end());
    unsigned int k = 0;
    for (int e : l) CHECK_EQ(e, static_cast<int>(k++));

    for (unsigned int mid = 0; mid <= n; ++mid) {
      CONTEXT("rotate at %u", mid);
      int b[12];
      for (unsigned int i = 0; i < n; ++i) b[i] = static_cast<int>(i);
      int* p = rotate(b, b + mid, b + n);
      CHECK_EQ(p, b + (n - mid));
      for (unsigned int i = 0; i < n; ++i) CHECK_EQ(b[i], static_cast<int>((i + mid) % n));
      list<int> m;
      for (unsigned int i = 0; i < n; ++i) m.push_back(static_cast<int>(i));
      auto q = rotate(m.begin(), step(m.begin(), mid), m.end());
      CHECK_EQ(offset(m.begin(), q), n - mid);
      unsigned int i = 0;
      for (int e : m) CHECK_EQ(e, static_cast<int>((i++ + mid) % n));
    }
  }
}

/* remove, remove_if and unique keep the order of what stays, against a
 * filtering model; the elements are counted, so moves leak nothing. */
TEST(remove_and_unique_against_a_model) {
  rng r(11);
  for (unsigned int round = 0; round < 300; ++round) {
    unsigned int n = r.below(40);
    int v = static_cast<int>(r.below(4));
    CONTEXT("round %u, %u elements, value %d", round, n, v);
    int src[40];
    for (unsigned int i = 0; i < n; ++i) src[i] = static_cast<int>(r.below(4));
    {
      vector<counted> c;
      for (unsigned int i = 0; i < n; ++i) c.push_back(counted(src[i]));
      int kept[40];
      unsigned int k = 0;
      for (unsigned int i = 0; i < n; ++i)
        if (src[i] != v) kept[k++] = src[i];
      counted* end = remove(c.begin(), c.end(), counted(v));
      CHECK_EQ(static_cast<unsigned int>(end - c.begin()), k);
      for (unsigned int i = 0; i < k && i < n; ++i) CHECK_EQ(c[i].v, kept[i]);

      list<int> l(src, src + n);
      auto odd = [](int e) { return e % 2 != 0; };
      k = 0;
      for (unsigned int i = 0; i < n; ++i)
        if (!odd(src[i])) kept[k++] = src[i];
      auto lend = remove_if(l.begin(), l.end(), odd);
      CHECK_EQ(offset(l.begin(), lend), k);
      unsigned int i = 0;
      for (auto it = l.begin(); it != lend; ++it) CHECK_EQ(*it, kept[i++]);

      vector<counted> u;
      for (unsigned int j = 0; j < n; ++j) u.push_back(counted(src[j]));
      k = 0;
      for (unsigned int j = 0; j < n; ++j)
        if (j == 0 || src[j] != src[j - 1]) kept[k++] = src[j];
      counted* uend = unique(u.begin(), u.end());
      CHECK_EQ(static_cast<unsigned int>(uend - u.begin()), k);
      for (unsigned int j = 0; j < k && j < n; ++j) CHECK_EQ(u[j].v, kept[j]);

      /* With a test: neighbours of the same parity are one run. */
      list<int> p(src, src + n);
      k = 0;
      for (unsigned int j = 0; j < n; ++j)
        if (j == 0 || (src[j] - src[j - 1]) % 2 != 0) kept[k++] = src[j];
      auto pend = unique(p.begin(), p.end(), [](int x, int y) { return (x - y) % 2 == 0; });
      CHECK_EQ(offset(p.begin(), pend), k);
      i = 0;
      for (auto it = p.begin(); it != pend; ++it) CHECK_EQ(*it, kept[i++]);
    }
    CHECK_EQ(counted::live, 0);
  }
}

/* unique with a test that is not symmetric and not transitive: an element
 * goes when it is the kept one or up to two above it. The test (or ==, for
 * the forms without one) must be asked as (the element last kept, the
 * current one), the standard's order and the GNU library's: swapped, or
 * asked of the neighbour just removed, other elements stay. Every call is
 * logged by the elements' ids. */
namespace {

struct keyed : seclist_node {
  int key;
  unsigned int id;
  keyed() : key(0), id(0) {}
  keyed(int k, unsigned int i) : key(k), id(i) {}
  keyed(const keyed& o) : seclist_node(), key(o.key), id(o.id) {}
  keyed& operator=(const keyed& o) {
    key = o.key, id = o.id;
    return *this;
  }
};

enum { MOST = 40 };

struct call_log {
  unsigned int n;
  unsigned int kept[MOST], current[MOST];
  bool operator()(const keyed& a, const keyed& b) {
    if (n < MOST) kept[n] = a.id, current[n] = b.id;
    ++n;
    return b.key - a.key >= 0 && b.key - a.key <= 2;
  }
};
/* The test as the containers take it, by value. */
struct logged {
  call_log* log;
  bool operator()(const keyed& a, const keyed& b) const { return (*log)(a, b); }
};
/* And as ==, for the forms without a test. */
call_log* eq_log;
bool operator==(const keyed& a, const keyed& b) { return (*eq_log)(a, b); }

/* What unique must do: its calls and the ids that stay. */
struct unique_model {
  call_log calls;
  unsigned int stays[MOST], k;
  unique_model(const int* keys, unsigned int n) : calls(), k(0) {
    for (unsigned int i = 0; i < n; ++i)
      if (!k || !calls(keyed(keys[stays[k - 1]], stays[k - 1]), keyed(keys[i], i))) stays[k++] = i;
  }
  template <class It>
  bool kept(const call_log& seen, It first, It last) const {
    bool ok = CHECK_EQ(seen.n, calls.n);
    for (unsigned int i = 0; ok && i < calls.n; ++i) {
      CONTEXT("call %u", i);
      ok &= CHECK_EQ(seen.kept[i], calls.kept[i]) & CHECK_EQ(seen.current[i], calls.current[i]);
    }
    unsigned int j = 0;
    for (; ok && first != last; ++first, ++j) ok &= j < k && CHECK_EQ(first->id, stays[j]);
    return ok && CHECK_EQ(j, k);
  }
};

}  // namespace

TEST(unique_asks_its_test_of_the_kept_then_the_current) {
  static const struct {
    const char* keys; /* one digit a key */
  } cases[] = {
      {""}, {"5"}, {"55"}, {"13250441"}, {"54321"}, {"12345"}, {"0369"}, {"3434343"}, {"2024680"},
      {"31415926535897932384"},
  };
  rng r(21);
  for (unsigned int round = 0; round < 60; ++round) {
    int keys[MOST];
    unsigned int n = 0;
    if (round < sizeof cases / sizeof cases[0]) {
      for (const char* c = cases[round].keys; *c; ++c) keys[n++] = *c - '0';
    } else {
      n = r.below(MOST);
      for (unsigned int i = 0; i < n; ++i) keys[i] = static_cast<int>(r.below(6));
    }
    CONTEXT("round %u, %u elements", round, n);
    const unique_model m(keys, n);
    keyed src[MOST];
    for (unsigned int i = 0; i < n; ++i) src[i] = keyed(keys[i], i);
    /* The forms with a test, and without one, where == is asked alike. */
    for (bool by_eq : {false, true}) {
      CONTEXT("%s", by_eq ? "by ==" : "by a test");
      call_log seen{};
      eq_log = &seen;
      {
        CONTEXT("unique over pointers");
        keyed a[MOST];
        for (unsigned int i = 0; i < n; ++i) a[i] = src[i];
        keyed* end = by_eq ? unique(a, a + n) : unique(a, a + n, logged{&seen});
        m.kept(seen, a, end);
      }
      seen = call_log{};
      {
        CONTEXT("unique over list positions");
        list<keyed> l(src, src + n);
        auto end = by_eq ? unique(l.begin(), l.end()) : unique(l.begin(), l.end(), logged{&seen});
        m.kept(seen, l.begin(), end);
      }
      seen = call_log{};
      {
        CONTEXT("list::unique");
        list<keyed> l(src, src + n);
        CHECK_EQ(by_eq ? l.unique() : l.unique(logged{&seen}), n - m.k);
        m.kept(seen, l.begin(), l.end());
      }
      seen = call_log{};
      {
        CONTEXT("seclist::unique");
        keyed pool[MOST];
        seclist<keyed> l;
        for (unsigned int i = 0; i < n; ++i) l.push_back(pool[i] = src[i]);
        CHECK_EQ(by_eq ? l.unique() : l.unique(logged{&seen}), n - m.k);
        m.kept(seen, l.begin(), l.end());
      }
      eq_log = nullptr;
    }
  }
}

/* Every probe value from below the smallest to above the largest, over
 * sorted data with runs of equals: pointers jump, list and set iterators
 * step; a descending order and keys of another type than the elements. */
TEST(binary_searches_against_a_walk) {
  rng r(3);
  for (unsigned int round = 0; round < 150; ++round) {
    unsigned int n = r.below(30);
    CONTEXT("round %u, %u elements", round, n);
    int a[30];
    for (unsigned int i = 0; i < n; ++i) a[i] = static_cast<int>(r.below(10)) * 2;
    sort(a, a + n);
    list<int> l(a, a + n);
    set<int> s(a, a + n);
    for (int v = -1; v <= 20; ++v) {
      CONTEXT("value %d", v);
      unsigned int below = 0, upto = 0;
      for (unsigned int i = 0; i < n; ++i) {
        if (a[i] < v) ++below;
        if (a[i] <= v) ++upto;
      }
      CHECK_EQ(lower_bound(a, a + n, v), a + below);
      CHECK_EQ(upper_bound(a, a + n, v), a + upto);
      pair<int*, int*> range = equal_range(a, a + n, v);
      CHECK_EQ(range.first, a + below);
      CHECK_EQ(range.second, a + upto);
      CHECK_EQ(binary_search(a, a + n, v), below != upto);
      CHECK_EQ(offset(l.begin(), lower_bound(l.begin(), l.end(), v)), below);
      CHECK_EQ(offset(l.begin(), upper_bound(l.begin(), l.end(), v)), upto);
      CHECK_EQ(binary_search(l.begin(), l.end(), v), below != upto);
      CHECK(lower_bound(s.begin(), s.end(), v) == s.lower_bound(v));
      CHECK(upper_bound(s.begin(), s.end(), v) == s.upper_bound(v));

      /* The same data descending, under a descending order. */
      int d[30];
      for (unsigned int i = 0; i < n; ++i) d[i] = a[n - 1 - i];
      auto greater = [](int x, int y) { return x > y; };
      unsigned int above = n - upto, from = n - below;
      CHECK_EQ(lower_bound(d, d + n, v, greater), d + above);
      CHECK_EQ(upper_bound(d, d + n, v, greater), d + from);
      CHECK_EQ(equal_range(d, d + n, v, greater).second, d + from);
      CHECK_EQ(binary_search(d, d + n, v, greater), below != upto);

      /* Elements against a bare key: the key is the second argument of
       * lower_bound's test and the first of upper_bound's. */
      tagged t[30];
      for (unsigned int i = 0; i < n; ++i) t[i] = tagged{a[i], i};
      CHECK_EQ(lower_bound(t, t + n, v, [](const tagged& e, int k) { return e.key < k; }),
               t + below);
      CHECK_EQ(upper_bound(t, t + n, v, [](int k, const tagged& e) { return k < e.key; }),
               t + upto);
    }
  }
}

namespace {

/* Whether t[0, n) holds ids 0 to n-1 once each, ordered by key (descending
 * when down) and, when stable, equal keys by id. */
template <class T>
bool sorted(const T* t, unsigned int n, bool down, bool stable) {
  bool seen[1000] = {};
  for (unsigned int i = 0; i < n; ++i) {
    if (!CHECK(t[i].id < n && !seen[t[i].id])) return false;
    seen[t[i].id] = true;
    if (i == 0) continue;
    int a = t[i - 1].key, b = t[i].key;
    if (!CHECK(down ? a >= b : a <= b)) return false;
    if (stable && a == b && !CHECK(t[i - 1].id < t[i].id)) return false;
  }
  return true;
}

enum shape { RANDOM, FEW_KEYS, ASCENDING, DESCENDING, ALL_EQUAL, SHAPES };

template <class T>
void make(T* t, unsigned int n, shape s, rng& r) {
  for (unsigned int i = 0; i < n; ++i) {
    int k = s == RANDOM      ? static_cast<int>(r.below(1000))
            : s == FEW_KEYS  ? static_cast<int>(r.below(4))
            : s == ASCENDING ? static_cast<int>(i)
            : s == DESCENDING ? static_cast<int>(n - i)
                              : 7;
    t[i].key = k;
    t[i].id = i;
  }
}

}  // namespace

TEST(sort_and_stable_sort_against_their_promises) {
  static const unsigned int sizes[] = {0, 1, 2, 3, 15, 16, 17, 31, 32, 33, 63, 100, 257, 1000};
  static tagged t[1000];
  static overaligned o[1000];
  rng r(5);
  for (unsigned int n : sizes) {
    for (int s = 0; s < SHAPES; ++s) {
      CONTEXT("%u elements, shape %d", n, s);
      make(t, n, static_cast<shape>(s), r);
      stable_sort(t, t + n);
      CHECK(sorted(t, n, false, true));

      make(t, n, static_cast<shape>(s), r);
      stable_sort(t, t + n, [](const tagged& a, const tagged& b) { return a.key > b.key; });
      CHECK(sorted(t, n, true, true));

      make(o, n, static_cast<shape>(s), r);
      stable_sort(o, o + n);
      CHECK(sorted(o, n, false, true));

      make(t, n, static_cast<shape>(s), r);
      sort(t, t + n);
      CHECK(sorted(t, n, false, false));
      make(t, n, static_cast<shape>(s), r);
      sort(t, t + n, [](const tagged& a, const tagged& b) { return a.key > b.key; });
      CHECK(sorted(t, n, true, false));
    }
  }

  /* Objects with a life of their own, in a vector: every element moved into
   * the merge buffer is destroyed there again. */
  {
    vector<counted> v;
    for (unsigned int i = 0; i < 300; ++i) v.push_back(counted(static_cast<int>(r.below(50))));
    int live = counted::live;
    stable_sort(v.begin(), v.end());
    CHECK_EQ(counted::live, live);
    for (unsigned int i = 1; i < v.size(); ++i) CHECK(!(v[i] < v[i - 1]));
  }
  CHECK_EQ(counted::live, 0);
}

TEST(back_inserter_appends_to_any_container) {
  vector<string> words;
  auto out = back_inserter(words);
  *out = string("one");
  ++out;
  string two("two");
  *out++ = two;
  CHECK_EQ(words.size(), 2u);
  CHECK_STR(words[0], "one");
  CHECK_STR(words[1], "two");
  CHECK_STR(two, "two");

  /* Assigning the position itself appends nothing. */
  vector<string> other;
  auto out2 = back_inserter(other);
  out2 = out;
  *out2 = "three";
  CHECK_EQ(words.size(), 3u);
  CHECK_EQ(other.size(), 0u);

  list<int> l;
  const int src[] = {4, 5, 6};
  copy(src, src + 3, back_inserter(l));
  CHECK(holds(l, src, 3));
  string s("ab");
  fill_n(back_inserter(s), 3, 'z');
  CHECK_STR(s, "abzzz");
}
