/* set, multiset, map and multimap: randomized runs against a sorted array,
 * element lifetimes, comparators with state, copies, moves and swaps,
 * hints, value alignment. */
#include <brisk/map.h>
#include <brisk/set.h>
#include "check.h"
#include "counted.h"
#include "rb_check.h"
#include "rng.h"

namespace {


/* The invariants of a typed tree, through its end position (the header). */
template <class C>
bool tree_valid(const C& c) {
  // Each value is read at the address just past its node, `a + 1`. For a map that address holds
  // the pair, whose first member is the key, so one cast serves sets and maps alike. The
  // comparator is made afresh here instead of being taken from `c`, so this fits only orderings
  // that need no state from the container.
  typedef typename C::key_type K;
  return rb::valid(c.end().pos.node, c.size(), [](tree_node_base* a, tree_node_base* b) {
    return typename C::key_compare()(*reinterpret_cast<const K*>(a + 1), *reinterpret_cast<const K*>(b + 1));
  });
}

/* A sorted array of (key, tag); equal keys in insertion order. */
struct model {
  // The arrays have a fixed size and insert_at checks no bound, so callers must stop adding before
  // n reaches N.
  enum { N = 512 };
  int key[N], tag[N];
  unsigned int n = 0;
  // The first index whose key is not less than k, or n when every key is smaller. With keys 1 3 3
  // 5, lower(3) is 1 and upper(3) is 3, so the difference is the count, 2; for the absent 4 both
  // give 3.
  unsigned int lower(int k) const {
    unsigned int i = 0;
    while (i < n && key[i] < k) ++i;
    return i;
  }
  unsigned int upper(int k) const {
    unsigned int i = lower(k);
    while (i < n && key[i] == k) ++i;
    return i;
  }
  void insert_at(unsigned int at, int k, int t) {
    // Runs from the end down so that each slot is copied before it is overwritten. With `at` equal
    // to n nothing moves and the entry is appended.
    for (unsigned int i = n; i > at; --i) {
      key[i] = key[i - 1];
      tag[i] = tag[i - 1];
    }
    key[at] = k;
    tag[at] = t;
    ++n;
  }
  void erase(unsigned int from, unsigned int to) {
    // Removes the half-open range [from, to). With five entries, erase(1, 3) gives d = 2, copies 3
    // to 1 and 4 to 2, and leaves n at 3. An empty range changes nothing.
    unsigned int d = to - from;
    for (unsigned int i = from; i + d < n; ++i) {
      key[i] = key[i + d];
      tag[i] = tag[i + d];
    }
    n -= d;
  }
};

/* Keys of a set-like container against the model, and the invariants. */
template <class C, class Key, class Tag>
bool matches(const C& c, const model& m, Key key_of, Tag tag_of, bool tags) {
  // Size and structure come first: when either fails, ok is false and the loop never walks a
  // damaged tree.
  bool ok = CHECK_EQ(c.size(), m.n) && tree_valid(c);
  unsigned int i = 0;
  for (auto it = c.begin(); it != c.end() && ok; ++it, ++i) {
    ok &= i < m.n && CHECK_EQ(key_of(*it), m.key[i]);
    if (tags) ok &= CHECK_EQ(tag_of(*it), m.tag[i]);
  }
  // Catches a walk that reached the end before visiting as many elements as the model holds.
  return ok && CHECK_EQ(i, m.n);
}

}  // namespace

TEST(set_and_multiset_match_a_sorted_array) {
  for (unsigned int seed : {5u, 6u}) {
    CONTEXT("seed %u", seed);
    rng r(seed);
    set<counted> s;
    multiset<counted> ms;
    model ms_model, s_model;
    bool ok = true;
    for (unsigned int op = 0; op < 3000 && ok; ++op) {
      CONTEXT("operation %u", op);
      // Only 80 different keys over 3000 operations, so repeated inserts and successful erases are
      // both frequent.
      int k = static_cast<int>(r.below(80));
      switch (r.below(8)) {
        case 0:
        case 1:
        case 2: {
          // Leaves the switch only, so the comparison below still runs. Testing the multiset's
          // model is enough, since the set's model can never hold more than 80 keys.
          if (ms_model.n >= model::N - 1) break;
          pair<set<counted>::iterator, bool> p = s.insert(counted(k));
          // Equal bounds mean the key is absent. The model has not been changed yet, so it still
          // shows the state before the insert.
          bool fresh = s_model.lower(k) == s_model.upper(k);
          ok &= CHECK_EQ(p.second, fresh) && CHECK_EQ(p.first->v, k);
          if (fresh) s_model.insert_at(s_model.lower(k), k, 0);
          ms.insert(counted(k));
          ms_model.insert_at(ms_model.upper(k), k, 0);
          break;
        }
        case 3: { /* hinted, hint anywhere */
          if (ms_model.n >= model::N - 1) break;
          auto hint = s.begin();
          // The + 1 lets the hint be the end position too, and keeps the bound above zero when the
          // set is empty.
          for (unsigned int i = r.below(s.size() + 1); i; --i) ++hint;
          counted c(k);
          ok &= CHECK_EQ(s.insert(hint, c)->v, k);
          if (s_model.lower(k) == s_model.upper(k)) s_model.insert_at(s_model.lower(k), k, 0);
          auto mhint = ms.lower_bound(counted(k)); /* fits: goes before the equal ones */
          ok &= CHECK_EQ(ms.insert(mhint, c)->v, k);
          ms_model.insert_at(ms_model.lower(k), k, 0);
          break;
        }
        case 4:
        case 5: {
          // The expected count has to be read from the model before the next line removes those
          // entries.
          ok &= CHECK_EQ(s.erase(counted(k)), s_model.upper(k) - s_model.lower(k));
          s_model.erase(s_model.lower(k), s_model.upper(k));
          ok &= CHECK_EQ(ms.erase(counted(k)), ms_model.upper(k) - ms_model.lower(k));
          ms_model.erase(ms_model.lower(k), ms_model.upper(k));
          break;
        }
        case 6: {
          if (!ms.size()) break;
          unsigned int at = r.below(ms.size());
          auto it = ms.begin();
          for (unsigned int i = at; i; --i) ++it;
          auto next = ms.erase(it);
          ms_model.erase(at, at + 1);
          // After the model has closed the gap, the follower sits at the erased index. From 2 4 7,
          // erasing index 1 leaves 7 there; erasing index 2 leaves n at 2, so the end is expected.
          ok &= CHECK(at == ms_model.n ? next == ms.end() : next->v == ms_model.key[at]);
          break;
        }
        default: {
          ok &= CHECK_EQ(ms.count(counted(k)), ms_model.upper(k) - ms_model.lower(k));
          ok &= CHECK_EQ(s.contains(counted(k)), s_model.upper(k) > s_model.lower(k));
          auto lb = ms.lower_bound(counted(k));
          auto range = ms.equal_range(counted(k));
          ok &= CHECK(range.first == lb);
          unsigned int lo = ms_model.lower(k), hi = ms_model.upper(k);
          ok &= CHECK(lo == ms_model.n ? lb == ms.end() : lb->v == ms_model.key[lo]);
          ok &= CHECK(hi == ms_model.n ? range.second == ms.end() : range.second->v == ms_model.key[hi]);
          ok &= CHECK(lo == hi ? ms.find(counted(k)) == ms.end() : ms.find(counted(k)) == lb);
        }
      }
      auto key = [](const counted& c) { return c.v; };
      ok &= matches(s, s_model, key, key, false);
      ok &= matches(ms, ms_model, key, key, false);
      // The models hold plain ints and the temporaries of the operation are gone by now, so each
      // live object must belong to one element of the two containers.
      ok &= CHECK_EQ(counted::live, static_cast<int>(s.size() + ms.size()));
    }
  }
  CHECK_EQ(counted::live, 0);
}

TEST(map_and_multimap_match_a_sorted_array) {
  rng r(9);
  map<int, counted> m;
  multimap<int, counted> mm;
  model m_model, mm_model;
  bool ok = true;
  for (int op = 0; op < 3000 && ok; ++op) {
    CONTEXT("operation %d", op);
    int k = static_cast<int>(r.below(60));
    switch (r.below(6)) {
      case 0:
      case 1: {
        if (mm_model.n >= model::N - 1) break;
        /* operator[] inserts value-initialised, then the value is set. */
        bool fresh = m_model.lower(k) == m_model.upper(k);
        if (fresh) {
          ok &= CHECK_EQ(m[k].v, 0);
          m_model.insert_at(m_model.lower(k), k, 0);
        }
        m[k].v = op;
        // The key is present in either case by now, so lower(k) is its index.
        m_model.tag[m_model.lower(k)] = op;
        mm.insert(pair<const int, counted>(k, counted(op)));
        mm_model.insert_at(mm_model.upper(k), k, op);
        break;
      }
      case 2: {
        if (mm_model.n >= model::N - 1) break;
        // A refused emplace must leave the old value alone. The model keeps its old tag then, so
        // the tag comparison below would show an overwrite.
        pair<map<int, counted>::iterator, bool> p = m.emplace(k, counted(op));
        bool fresh = m_model.lower(k) == m_model.upper(k);
        ok &= CHECK_EQ(p.second, fresh) && CHECK_EQ(p.first->first, k);
        if (fresh) m_model.insert_at(m_model.lower(k), k, op);
        mm.emplace(k, counted(op));
        mm_model.insert_at(mm_model.upper(k), k, op);
        break;
      }
      case 3: {
        ok &= CHECK_EQ(m.erase(k), m_model.upper(k) - m_model.lower(k));
        m_model.erase(m_model.lower(k), m_model.upper(k));
        /* A range of a multimap: the first equal one to the end of them. */
        auto range = mm.equal_range(k);
        // Keeps the oldest of the equal elements. When there is just one, `after` equals
        // range.second and both erases get an empty range.
        if (range.first != range.second) {
          auto after = range.first;
          ++after;
          mm.erase(after, range.second);
          mm_model.erase(mm_model.lower(k) + 1, mm_model.upper(k));
        }
        break;
      }
      default: {
        auto f = m.find(k);
        unsigned int lo = m_model.lower(k);
        bool there = lo < m_model.upper(k);
        ok &= CHECK(there ? f != m.end() && f->second.v == m_model.tag[lo] : f == m.end());
        ok &= CHECK_EQ(mm.count(k), mm_model.upper(k) - mm_model.lower(k));
      }
    }
    auto key = [](const pair<const int, counted>& p) { return p.first; };
    auto tag = [](const pair<const int, counted>& p) { return p.second.v; };
    ok &= matches(m, m_model, key, tag, true);
    // Tags are operation numbers, so they differ between equal keys and this also checks that
    // those stay in insertion order.
    ok &= matches(mm, mm_model, key, tag, true);
    ok &= CHECK_EQ(counted::live, static_cast<int>(m.size() + mm.size()));
  }
  m.clear();
  mm.clear();
  CHECK_EQ(counted::live, 0);
}

TEST(unique_insert_of_a_present_key_makes_nothing) {
  set<counted> s{counted(1), counted(2)};
  int before = counted::live;
  counted two(2);
  CHECK(!s.insert(two).second);
  CHECK_EQ(counted::live, before + 1); /* only two itself */
  CHECK(!s.emplace(2).second);         /* built, refused, released */
  CHECK_EQ(counted::live, before + 1);
  CHECK_EQ(s.size(), 2u);
}

TEST(copies_moves_and_swaps) {
  map<int, counted> a;
  for (int k = 0; k < 20; ++k) a[k] = counted(k * 10);
  map<int, counted> b(a);
  CHECK_EQ(b.size(), 20u);
  CHECK(tree_valid(b));
  a[3].v = -3;
  CHECK_EQ(b[3].v, 30);
  map<int, counted> c;
  // Gives c an element of its own, so the assignment must replace the contents: 20 elements
  // afterwards, not 21.
  c[100] = counted(1);
  c = a;
  CHECK_EQ(c.size(), 20u);
  CHECK_EQ(c[3].v, -3);
  map<int, counted>& self = c;
  c = self;
  CHECK_EQ(c.size(), 20u);
  map<int, counted> d(move(c));
  CHECK_EQ(c.size(), 0u);
  CHECK(tree_valid(c));
  CHECK_EQ(d.size(), 20u);
  CHECK(tree_valid(d));
  map<int, counted> e;
  e.swap(d);
  CHECK_EQ(d.size(), 0u);
  CHECK_EQ(e.size(), 20u);
  CHECK(tree_valid(d) && tree_valid(e));
  e = map<int, counted>();
  CHECK_EQ(e.size(), 0u);
  // c, d and e are empty by this point, so a and b own the last live objects.
  a.clear();
  b.clear();
  CHECK_EQ(counted::live, 0);
}

namespace {
/* An ordering with state: by distance from a centre. */
struct by_distance {
  int centre;
  bool operator()(int a, int b) const {
    int da = a > centre ? a - centre : centre - a, db = b > centre ? b - centre : centre - b;
    // The tie-break keeps keys at the same distance distinct. Around 10, both 0 and 20 are 10 away
    // and 0 goes first; without it the set would take them for the same key.
    return da < db || (da == db && a < b);
  }
};
}  // namespace

TEST(comparator_with_state_travels_with_the_container) {
  set<int, by_distance> s(by_distance{10});
  for (int k : {0, 9, 12, 20, 10}) s.insert(k);
  const int want[] = {10, 9, 12, 0, 20};
  int i = 0;
  for (int k : s) CHECK_EQ(k, want[i++]);
  set<int, by_distance> t(by_distance{0});
  t.insert(-1);
  t.insert(5);
  s.swap(t);
  CHECK_EQ(s.key_comp().centre, 0);
  // Around 0 the distances of -1, -3 and 5 are 1, 3 and 5. Had the swap left the centre at 10, 5
  // would come first.
  s.insert(-3);
  int j = 0;
  const int want_s[] = {-1, -3, 5};
  for (int k : s) CHECK_EQ(k, want_s[j++]);
  set<int, by_distance> u(t);
  CHECK_EQ(u.key_comp().centre, 10);
  CHECK(u.find(12) != u.end());
  CHECK(sizeof(set<int>) < sizeof(set<int, by_distance>)); /* a stateless one costs nothing */
}

TEST(values_are_aligned) {
  struct alignas(8) wide {
    double d;
  };
  map<char, wide> m;
  multiset<long long> s;
  for (int k = 0; k < 10; ++k) {
    m[static_cast<char>(k)].d = k;
    s.insert(k);
  }
  for (auto& p : m) CHECK_EQ(reinterpret_cast<size_t>(&p.second) % alignof(wide), static_cast<size_t>(0));
  for (const long long& v : s) CHECK_EQ(reinterpret_cast<size_t>(&v) % alignof(long long), static_cast<size_t>(0));
  double sum = 0;
  for (auto& p : m) sum += p.second.d;
  CHECK_EQ(sum, 45.0);
}

TEST(iteration_both_ways) {
  multiset<int> s{5, 1, 4, 1, 3};
  const int up[] = {1, 1, 3, 4, 5};
  int i = 0;
  for (int k : s) CHECK_EQ(k, up[i++]);
  i = 5;
  // Both sides step back before they are read, so the walk starts at the last element and the end
  // itself is never dereferenced.
  for (auto it = s.end(); it != s.begin();) CHECK_EQ(*--it, up[--i]);
  const multiset<int>& c = s;
  multiset<int>::const_iterator ci = c.begin();
  CHECK_EQ(*ci, 1);
  CHECK(s.erase(s.begin(), s.end()) == s.end());
  CHECK(s.empty());
  CHECK(tree_valid(s));
}
