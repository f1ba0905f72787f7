/* next, prev, advance and distance of <brisk/iterator.h> over every kind of
 * position: pointers, the lists' and the trees' (each step a walk), the
 * intrusive containers', their const and reverse forms. From every
 * position, every step that stays in [begin, end] both ways must land where
 * that many single steps land; the default steps are one; a post-step
 * returns where it was. The trees are filled in a scrambled order, so that
 * the steps climb and descend subtrees of every shape. Positions that jump
 * (pointers, reverse pointers) also add, subtract, index and compare as the
 * distance between them says. */
#include <brisk/iterator.h>
#include <brisk/list.h>
#include <brisk/map.h>
#include <brisk/sechlist.h>
#include <brisk/seclist.h>
#include <brisk/sectree.h>
#include <brisk/set.h>
#include <brisk/vector.h>
#include "check.h"

namespace {

enum { MOST = 24 };
const unsigned int lengths[] = {0, 1, 2, 3, 7, MOST};

/* 0, 1, ..., n - 1 in a scrambled order (5 is prime to every length). */
int scrambled(unsigned int i, unsigned int n) { return static_cast<int>((i * 5 + 3) % n); }

template <class It>
unsigned int walked(It begin, It end, It (&at)[MOST + 1]) {
  unsigned int n = 0;
  for (It i = begin; n <= MOST; ++i) {
    at[n] = i;
    if (i == end) break;
    ++n;
  }
  return n;
}

/* Forward steps: what every position has. */
template <class It>
void forward_steps(It begin, It end, unsigned int n) {
  It at[MOST + 1];
  if (!CHECK_EQ(walked(begin, end, at), n)) return;
  for (unsigned int i = 0; i <= n; ++i) {
    if (i < n) {
      CONTEXT("from %u, one step on", i);
      CHECK(next(at[i]) == at[i + 1]);
      It j = at[i];
      CHECK(j++ == at[i]);
      CHECK(j == at[i + 1]);
    }
    for (unsigned int k = 0; i + k <= n; ++k) {
      CONTEXT("from %u, %u on", i, k);
      CHECK(next(at[i], static_cast<int>(k)) == at[i + k]);
      It j = at[i];
      advance(j, k);
      CHECK(j == at[i + k]);
      j = at[i];
      advance(j, static_cast<long long>(k));
      CHECK(j == at[i + k]);
      CHECK_EQ(distance(at[i], at[i + k]), static_cast<int>(k));
    }
  }
}

/* And back: a bidirectional position. */
template <class It>
void steps(It begin, It end, unsigned int n) {
  forward_steps(begin, end, n);
  It at[MOST + 1];
  if (walked(begin, end, at) != n) return;
  for (unsigned int i = 0; i <= n; ++i) {
    if (i > 0) {
      CONTEXT("from %u, one step back", i);
      CHECK(prev(at[i]) == at[i - 1]);
      It j = at[i];
      CHECK(j-- == at[i]);
      CHECK(j == at[i - 1]);
      j = at[i];
      CHECK(--j == at[i - 1]);
    }
    for (unsigned int t = 0; t <= n; ++t) {
      int k = static_cast<int>(t) - static_cast<int>(i);
      CONTEXT("from %u to %u: %d", i, t, k);
      CHECK(next(at[i], k) == at[t]);
      CHECK(prev(at[i], -k) == at[t]);
      It j = at[i];
      advance(j, k);
      CHECK(j == at[t]);
      j = at[i];
      advance(j, static_cast<long>(k));
      CHECK(j == at[t]);
    }
  }
}

/* Jumps between every two positions of a random-access range; B is the
 * const form, compared with It as mixed positions are. */
template <class It, class B>
void jumps(It begin, B cbegin, unsigned int n) {
  for (unsigned int i = 0; i <= n; ++i)
    for (unsigned int t = 0; t <= n; ++t) {
      int k = static_cast<int>(t) - static_cast<int>(i);
      CONTEXT("from %u to %u: %d", i, t, k);
      It a = begin + static_cast<int>(i), z = begin + static_cast<int>(t);
      B cz = cbegin + static_cast<int>(t);
      CHECK(a + k == z);
      CHECK(k + a == z);
      CHECK(z - k == a);
      It j = a;
      CHECK(&(j += k) == &j);
      CHECK(j == z);
      CHECK(&(j -= k) == &j);
      CHECK(j == a);
      CHECK_EQ(static_cast<int>(z - a), k);
      CHECK_EQ(static_cast<int>(cz - a), k);
      if (t < n) CHECK(&a[k] == &*z);
      CHECK_EQ(a < z, i < t);
      CHECK_EQ(a > z, i > t);
      CHECK_EQ(a <= z, i <= t);
      CHECK_EQ(a >= z, i >= t);
      CHECK_EQ(a < cz, i < t);
      CHECK_EQ(a >= cz, i >= t);
      CHECK_EQ(a == cz, i == t);
      CHECK_EQ(a != cz, i != t);
    }
}

/* The container's own positions, const and reverse ones too. */
template <class C>
void every_form(C& c, unsigned int n) {
  const C& k = c;
  {
    CONTEXT("iterator");
    steps(c.begin(), c.end(), n);
  }
  {
    CONTEXT("const_iterator");
    steps(k.begin(), k.end(), n);
  }
  {
    CONTEXT("reverse_iterator");
    steps(c.rbegin(), c.rend(), n);
  }
  {
    CONTEXT("const_reverse_iterator");
    steps(k.rbegin(), k.rend(), n);
  }
}

struct linked : seclist_node {
  int v = 0;
};
struct hlinked : sechlist_node {
  int v = 0;
};
struct tnode : sectree_node {
  int v = 0;
  bool operator<(const tnode& o) const { return v < o.v; }
};

}  // namespace

TEST(pointer_and_vector_steps) {
  for (unsigned int n : lengths) {
    CONTEXT("%u elements", n);
    int a[MOST + 1] = {};
    steps(a, a + n, n);
    steps(static_cast<const int*>(a), static_cast<const int*>(a) + n, n);
    vector<int> v(n);
    every_form(v, n);
    const vector<int>& k = v;
    jumps(a, static_cast<const int*>(a), n);
    jumps(v.rbegin(), k.rbegin(), n);
    jumps(make_reverse_iterator(a + n), make_reverse_iterator(static_cast<const int*>(a) + n), n);
  }
}

TEST(list_steps) {
  for (unsigned int n : lengths) {
    CONTEXT("%u elements", n);
    list<int> l;
    for (unsigned int i = 0; i < n; ++i) l.push_back(static_cast<int>(i));
    every_form(l, n);
  }
}

TEST(tree_steps) {
  for (unsigned int n : lengths) {
    CONTEXT("%u elements", n);
    set<int> s;
    multiset<int> ms;
    map<int, int> m;
    multimap<int, int> mm;
    for (unsigned int i = 0; i < n; ++i) {
      int v = scrambled(i, n);
      s.insert(v);
      ms.insert(v / 2);
      m[v] = v;
      mm.insert(pair<const int, int>(v / 3, v));
    }
    {
      CONTEXT("set");
      every_form(s, n);
    }
    {
      CONTEXT("multiset");
      every_form(ms, n);
    }
    {
      CONTEXT("map");
      every_form(m, n);
    }
    {
      CONTEXT("multimap");
      every_form(mm, n);
    }
  }
}

TEST(intrusive_steps) {
  for (unsigned int n : lengths) {
    CONTEXT("%u elements", n);
    linked ln[MOST];
    hlinked hn[MOST];
    tnode tn[MOST];
    seclist<linked> l;
    sechlist<hlinked> h;
    sectree<tnode> t;
    for (unsigned int i = 0; i < n; ++i) {
      l.push_back(ln[i]);
      h.push_front(hn[i]);
      tn[i].v = scrambled(i, n);
      t.insert_equal(tn[i]);
    }
    {
      CONTEXT("seclist");
      every_form(l, n);
    }
    {
      CONTEXT("sectree");
      every_form(t, n);
    }
    {
      CONTEXT("sechlist");
      forward_steps(h.begin(), h.end(), n);
      const sechlist<hlinked>& k = h;
      forward_steps(k.begin(), k.end(), n);
    }
  }
}
