/* Elements that hold their own address (a map or a set inside them, or a
 * pointer to themselves) through every operation of vector<T> and
 * svector<T> that moves elements: growth by appends and by reserve,
 * insertion in the middle, erase, resize, shrink_to_fit, copy, move and
 * swap. Each step is checked against a plain array of keys, each element
 * by walking it whole; a tracking element sees any move that bypasses its
 * constructors and counts that every object made is destroyed once. */
#include <stdio.h>

#include <brisk/list.h>
#include <brisk/map.h>
#include <brisk/set.h>
#include <brisk/string.h>
#include <brisk/svector.h>
#include <brisk/vector.h>
#include "check.h"
#include "rng.h"

namespace {

/* Knows its own address: an object copied by its bytes to another place
 * no longer does, and says so when next used. */
struct tracked {
  static int live, moves, strays;
  const tracked* self;
  int key;
  tracked(int k = -1) : self(this), key(k) { ++live; }
  tracked(const tracked& t) : self(this), key(t.at()) { ++live; }
  tracked(tracked&& t) : self(this), key(t.at()) {
    t.key = -2;
    ++live;
    ++moves;
  }
  tracked& operator=(const tracked& t) {
    at();
    key = t.at();
    return *this;
  }
  ~tracked() {
    at();
    self = nullptr;
    --live;
  }
  int at() const {
    if (self != this) ++strays;
    return key;
  }
};
int tracked::live, tracked::moves, tracked::strays;

/* The structure that motivated it all: a name and a map of ports. */
struct host {
  string name;
  map<string, int> ports;
};

string text(const char* prefix, int k) {
  char buf[32];
  snprintf(buf, sizeof buf, "%s%d", prefix, k);
  return string(buf);
}

/* Each kind of element made from a key, and checked whole against it;
 * key -1 stands for a value-initialised element. */
host make(int k, host*) {
  host h;
  if (k < 0) return h;
  h.name = text("host", k);
  for (int i = 0; i <= k % 4; ++i) h.ports[text("port", k * 10 + i)] = k * 10 + i;
  return h;
}
bool is(const host& h, int k) {
  if (k < 0) return CHECK(h.name.empty()) && CHECK(h.ports.empty()) && CHECK(h.ports.begin() == h.ports.end());
  if (!CHECK(h.name == text("host", k)) || !CHECK_EQ(h.ports.size(), static_cast<unsigned int>(k % 4 + 1)))
    return false;
  int i = 0;
  /* Bounded: a tree whose head moved as bytes walks off into the old one. */
  for (map<string, int>::const_iterator p = h.ports.begin(); p != h.ports.end() && i <= 4; ++p, ++i)
    if (!CHECK(p->first == text("port", k * 10 + i)) || !CHECK_EQ(p->second, k * 10 + i)) return false;
  map<string, int>::const_iterator last = h.ports.end();
  --last;
  return CHECK_EQ(i, k % 4 + 1) && CHECK_EQ(last->second, k * 10 + k % 4) &&
         CHECK(h.ports.find(text("port", k * 10)) == h.ports.begin());
}

set<int> make(int k, set<int>*) {
  set<int> s;
  for (int i = 0; k >= 0 && i <= k % 5; ++i) s.insert(k + 3 * i);
  return s;
}
bool is(const set<int>& s, int k) {
  int n = k < 0 ? 0 : k % 5 + 1, i = 0;
  if (!CHECK_EQ(s.size(), static_cast<unsigned int>(n))) return false;
  for (set<int>::const_iterator p = s.begin(); p != s.end() && i <= n; ++p, ++i)
    if (!CHECK_EQ(*p, k + 3 * i)) return false;
  if (!CHECK_EQ(i, n)) return false;
  if (!n) return CHECK(s.begin() == s.end());
  set<int>::const_iterator last = s.end();
  --last;
  return CHECK_EQ(*last, k + 3 * (n - 1)) && CHECK(s.find(k) == s.begin());
}

list<int> make(int k, list<int>*) {
  list<int> l;
  for (int i = 0; k >= 0 && i <= k % 3; ++i) l.push_back(k - i);
  return l;
}
bool is(const list<int>& l, int k) {
  int n = k < 0 ? 0 : k % 3 + 1, i = 0;
  for (list<int>::const_iterator p = l.begin(); p != l.end() && i <= n; ++p, ++i)
    if (!CHECK_EQ(*p, k - i)) return false;
  return CHECK_EQ(i, n) && (!n || CHECK_EQ(l.back(), k - (n - 1)));
}

tracked make(int k, tracked*) { return tracked(k); }
bool is(const tracked& t, int k) { return CHECK_EQ(t.at(), k); }

template <class E>
E make(int k) {
  return make(k, static_cast<E*>(nullptr));
}

template <class V>
bool same(const V& v, const int* m, unsigned int n) {
  if (!CHECK_EQ(v.size(), n) || !CHECK(v.capacity() >= n)) return false;
  for (unsigned int i = 0; i < n; ++i) {
    CONTEXT("element %u", i);
    if (!is(v[i], m[i])) return false;
  }
  return true;
}

/* Random edits of a V of E against an array of keys. */
template <class V, class E>
void edits(const char* what, unsigned int seed) {
  CONTEXT("%s", what);
  tracked::live = tracked::moves = tracked::strays = 0;
  rng r(seed);
  enum { N = 120 };
  int m[N];
  unsigned int n = 0;
  {
    V v;
    bool ok = true;
    for (int op = 0; op < 1500 && ok; ++op) {
      CONTEXT("operation %d", op);
      unsigned int at = r.below(n + 1);
      int x = static_cast<int>(r.below(1000));
      switch (r.below(12)) {
        case 0:
        case 1:
          if (n < N) {
            v.push_back(make<E>(x));
            m[n++] = x;
          }
          break;
        case 2: /* an element of the vector itself, copied in as it grows */
          if (n && n < N) {
            unsigned int from = r.below(n);
            v.push_back(v[from]);
            m[n] = m[from];
            ++n;
          }
          break;
        case 3:
          if (n < N) {
            E* made = v.insert(v.begin() + at, make<E>(x));
            ok &= CHECK_EQ(made, v.begin() + at);
            for (unsigned int i = n; i > at; --i) m[i] = m[i - 1];
            m[at] = x;
            ++n;
          }
          break;
        case 4: {
          unsigned int k = r.below(4);
          if (n && n + k < N) {
            unsigned int from = r.below(n);
            int val = m[from];
            E* first = v.insert(v.begin() + at, k, v[from]);
            ok &= CHECK_EQ(first, v.begin() + at);
            for (unsigned int i = n; i-- > at;) m[i + k] = m[i];
            for (unsigned int i = 0; i < k; ++i) m[at + i] = val;
            n += k;
          }
          break;
        }
        case 5:
          if (at < n) {
            unsigned int to = at + r.below(n - at + 1);
            E* next = v.erase(v.begin() + at, v.begin() + to);
            ok &= CHECK_EQ(next, v.begin() + at);
            for (unsigned int i = to; i < n; ++i) m[i - (to - at)] = m[i];
            n -= to - at;
          }
          break;
        case 6:
          if (n && r.below(2)) {
            v.pop_back();
            --n;
          } else if (at < n) {
            v.erase(v.begin() + at);
            for (unsigned int i = at + 1; i < n; ++i) m[i - 1] = m[i];
            --n;
          }
          break;
        case 7: {
          unsigned int k = r.below(n + 6);
          if (k < N) {
            v.resize(k);
            for (unsigned int i = n; i < k; ++i) m[i] = -1;
            n = k;
          }
          break;
        }
        case 8: {
          unsigned int k = n + r.below(20);
          v.reserve(k);
          ok &= CHECK(v.capacity() >= k);
          break;
        }
        case 9:
          v.shrink_to_fit();
          if (!n) ok &= CHECK(!v.data());
          break;
        case 10: {
          V copy(v);
          ok &= same(copy, m, n);
          V other;
          other = copy;
          other.swap(v);
          ok &= same(v, m, n) && same(other, m, n);
          V moved(move(other));
          ok &= CHECK(other.empty()) && same(moved, m, n);
          v = move(moved);
          break;
        }
        default:
          if (!r.below(8)) {
            v.clear();
            n = 0;
          }
      }
      ok &= same(v, m, n);
      if (is_same<E, tracked>::value) ok &= CHECK_EQ(tracked::live, static_cast<int>(n));
      ok &= CHECK_EQ(tracked::strays, 0);
    }
  }
  CHECK_EQ(tracked::live, 0);
  CHECK_EQ(tracked::strays, 0);
}

}  // namespace

TEST(vector_of_hosts) { edits<vector<host>, host>("vector<host>", 11); }
TEST(svector_of_hosts) { edits<svector<host>, host>("svector<host>", 12); }
TEST(vector_of_sets) { edits<vector<set<int>>, set<int>>("vector<set<int>>", 13); }
TEST(svector_of_sets) { edits<svector<set<int>>, set<int>>("svector<set<int>>", 14); }
TEST(vector_of_lists) { edits<vector<list<int>>, list<int>>("vector<list<int>>", 15); }
TEST(svector_of_lists) { edits<svector<list<int>>, list<int>>("svector<list<int>>", 16); }
TEST(vector_of_self_pointers) { edits<vector<tracked>, tracked>("vector<tracked>", 17); }
TEST(svector_of_self_pointers) { edits<svector<tracked>, tracked>("svector<tracked>", 18); }

namespace {

/* The same element, once declared relocatable and once not. */
template <bool declared>
struct counting {
  static int copies, moves;
  int v;
  counting(int x) : v(x) {}
  counting(const counting& c) : v(c.v) { ++copies; }
  counting(counting&& c) : v(c.v) { ++moves; }
  ~counting() {}
};
template <bool d>
int counting<d>::copies;
template <bool d>
int counting<d>::moves;
typedef counting<true> bytes_elem;
typedef counting<false> moved_elem;

}  // namespace

template <>
struct is_relocatable<bytes_elem> {
  static constexpr bool value = true;
};

/* A relocatable element is moved by the core as bytes, never by its
 * constructors: appends, middle insertions and erasures copy only what is
 * put in. Any other is moved one by one. */
template <template <class> class V, class E>
static void moves_of(const char* what, bool by_bytes) {
  CONTEXT("%s", what);
  E::copies = E::moves = 0;
  V<E> v;
  E one(7);
  for (int i = 0; i < 300; ++i) v.push_back(one);
  v.insert(v.begin() + 10, one);
  v.erase(v.begin(), v.begin() + 5);
  v.reserve(1000);
  CHECK_EQ(E::copies, 301);
  if (by_bytes)
    CHECK_EQ(E::moves, 0);
  else
    CHECK(E::moves >= 300 + 290 + 295); /* growths, the shifts of insert and erase, reserve */
  CHECK_EQ(v.size(), 296u);
}

TEST(relocatable_elements_move_as_bytes) {
  moves_of<vector, bytes_elem>("vector, declared", true);
  moves_of<svector, bytes_elem>("svector, declared", true);
  moves_of<vector, moved_elem>("vector, not declared", false);
  moves_of<svector, moved_elem>("svector, not declared", false);
}

namespace {
/* Declares itself relocatable: its subclass, with a set, is not. */
struct named {
  typedef named relocatable;
  string name;
};
struct named_set : named {
  set<int> keys;
};
}  // namespace

TEST(a_subclass_of_a_relocatable_type_is_moved) {
  vector<named_set> v;
  for (int i = 0; i < 50; ++i) {
    named_set e;
    e.name = text("n", i);
    e.keys = make<set<int>>(i);
    v.push_back(move(e));
  }
  v.erase(v.begin());
  v.insert(v.begin() + 3, v[7]);
  CHECK_EQ(v.size(), 50u);
  for (unsigned int i = 0; i < v.size(); ++i) {
    CONTEXT("element %u", i);
    int k = i < 3 ? static_cast<int>(i) + 1 : i == 3 ? 8 : static_cast<int>(i);
    CHECK(v[i].name == text("n", k));
    is(v[i].keys, k);
  }
}

/* Pairs are as relocatable as both halves. */
TEST(pairs_with_a_set) {
  svector<pair<string, set<int>>> v;
  for (int i = 0; i < 40; ++i) v.emplace_back(text("k", i), make<set<int>>(i));
  v.insert(v.begin(), pair<string, set<int>>(text("k", 99), make<set<int>>(99)));
  v.erase(v.begin() + 1, v.begin() + 3);
  CHECK_EQ(v.size(), 39u);
  for (unsigned int i = 0; i < v.size(); ++i) {
    CONTEXT("element %u", i);
    int k = i ? static_cast<int>(i) + 1 : 99;
    CHECK(v[i].first == text("k", k));
    is(v[i].second, k);
  }
}

namespace {
/* An element that holds vectors of its own type, incomplete where they are
 * declared. */
struct node {
  int key;
  vector<node> kids;
  svector<int> marks;
};
int sum(const node& n) {
  int s = n.key;
  for (const node& k : n.kids) s += sum(k);
  for (int m : n.marks) s += m;
  return s;
}
}  // namespace

TEST(elements_holding_vectors_of_themselves) {
  node root{1, {}, {}};
  for (int i = 0; i < 30; ++i) {
    root.kids.push_back(node{i, {}, {}});
    root.kids.back().marks.push_back(i);
    root.kids.front().kids.insert(root.kids.front().kids.begin(), node{100, {}, {}});
  }
  root.kids.erase(root.kids.begin() + 1, root.kids.begin() + 11);
  root.kids.shrink_to_fit();
  CHECK_EQ(root.kids.size(), 20u);
  CHECK_EQ(root.kids.front().kids.size(), 30u);
  /* 1 + the first kid (0, marked 0, with 30 of 100) + kids 11 to 29, each marked with its key */
  int want = 1 + 3000;
  for (int i = 11; i < 30; ++i) want += 2 * i;
  CHECK_EQ(sum(root), want);
}
