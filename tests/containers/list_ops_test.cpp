/* The ordering operations of list<T> and seclist<T>: sort, merge, unique,
 * remove, remove_if, the comparisons and the reverse positions, against
 * models. Every element carries a tag that gives its original place, so
 * that a stable order can be told from an unstable one; sort and merge must
 * keep each element at its address (nodes relinked, nothing copied). */
#include <brisk/list.h>
#include <brisk/seclist.h>

#include "check.h"
#include "rng.h"

namespace {

/* key is what the comparisons see; tag tells equal keys apart. Copies and
 * moves are counted: sort and merge must make none. */
struct item {
  static int live, copies;
  int key;
  unsigned int tag;
  item(int k, unsigned int t) : key(k), tag(t) { ++live; }
  item(const item& o) : key(o.key), tag(o.tag) { ++live, ++copies; }
  item(item&& o) : key(o.key), tag(o.tag) { ++live, ++copies; }
  item& operator=(const item& o) {
    key = o.key, tag = o.tag, ++copies;
    return *this;
  }
  ~item() {
    *static_cast<volatile int*>(&key) = -999; /* a destroyed item reads as none */
    --live;
  }
  bool operator<(const item& o) const { return key < o.key; }
  bool operator==(const item& o) const { return key == o.key; }
};
int item::live, item::copies;

struct greater_key {
  bool operator()(const item& a, const item& b) const { return a.key > b.key; }
};

typedef list<item> L;

enum { MAX = 4100 };

/* Where each tag's element lives, and the tags of a walk. */
const item* where[MAX];
unsigned int walked[MAX];

/* Walks l forward into walked[] (bounded, so a broken ring fails rather
 * than loops), then backward against it; false unless both see n items. */
template <class List>
bool walk_both_ways(const List& l, unsigned int n) {
  unsigned int i = 0;
  typename List::const_iterator it = l.begin();
  for (; it != l.end() && i <= n && i < MAX; ++it) walked[i++] = it->tag;
  if (!CHECK_EQ(i, n)) return false;
  for (it = l.end(); i > 0 && it != l.begin();)
    if (!CHECK_EQ((--it)->tag, walked[--i])) return false;
  return CHECK_EQ(i, 0u) && CHECK(it == l.begin());
}

/* The stably sorted order of items tagged by their original place: each
 * tag once, every neighbour in key order, equal keys in tag order. */
template <class List>
bool stably_ordered(const List& l, unsigned int n, bool descending) {
  if (!walk_both_ways(l, n)) return false;
  static bool seen[MAX];
  for (unsigned int t = 0; t < n; ++t) seen[t] = false;
  const item* prev = nullptr;
  unsigned int i = 0;
  for (const item& x : l) {
    CONTEXT("place %u, tag %u", i++, x.tag);
    if (!CHECK(x.tag < n) || !CHECK(!seen[x.tag])) return false;
    seen[x.tag] = true;
    if (!CHECK_EQ(&x, where[x.tag])) return false; /* relinked, not copied */
    if (prev) {
      bool before = descending ? prev->key > x.key : prev->key < x.key;
      if (!CHECK(before || (prev->key == x.key && prev->tag < x.tag))) return false;
    }
    prev = &x;
  }
  return true;
}

/* Key shapes of the inputs: random in a range of a few values up to
 * nearly all different, already sorted, reversed, and sawtooth. */
int key_for(rng& r, unsigned int shape, unsigned int i, unsigned int n) {
  switch (shape) {
    case 0:
      return 0;
    case 1:
      return static_cast<int>(r.below(2));
    case 2:
      return static_cast<int>(r.below(7));
    case 3:
      return static_cast<int>(r.below(n + 1));
    case 4:
      return static_cast<int>(r.below(1u << 30)) - (1 << 29);
    case 5:
      return static_cast<int>(i / 3);
    case 6:
      return static_cast<int>(n - i / 2);
    default:
      return static_cast<int>(i % 5);
  }
}
enum { SHAPES = 8 };

void fill(L& l, rng& r, unsigned int shape, unsigned int n) {
  for (unsigned int i = 0; i < n; ++i) where[i] = &l.emplace_back(key_for(r, shape, i, n), i);
}

/* Comparisons a merge sort of n needs at most: n * ceil(log2 n). */
unsigned int merge_bound(unsigned int n) {
  unsigned int lg = 0;
  while ((1u << lg) < n) ++lg;
  return n * lg;
}

struct counting_less {
  unsigned int* count;
  bool operator()(const item& a, const item& b) const {
    ++*count;
    return a.key < b.key;
  }
};

}  // namespace

TEST(sort_is_stable_and_relinks_every_length) {
  static const unsigned int edges[] = {127,  128,  129,  255,  256,  257,  1000, 1023,
                                       1024, 1025, 2047, 2048, 2049, 3001, 4095, 4096};
  unsigned int lengths[70 + sizeof edges / sizeof *edges];
  unsigned int count = 0;
  for (unsigned int n = 0; n < 70; ++n) lengths[count++] = n;
  for (unsigned int n : edges) lengths[count++] = n;
  rng r(20240611);
  for (unsigned int c = 0; c < count; ++c)
    for (unsigned int shape = 0; shape < SHAPES; ++shape) {
      unsigned int n = lengths[c];
      CONTEXT("length %u, shape %u", n, shape);
      int before = item::live;
      {
        L l;
        fill(l, r, shape, n);
        item::copies = 0;
        unsigned int compared = 0;
        if (shape % 2) {
          l.sort();
        } else {
          l.sort(counting_less{&compared});
          CHECK(compared <= merge_bound(n));
        }
        CHECK(stably_ordered(l, n, false));
        CHECK_EQ(item::copies, 0);
        /* Sorting again, the other way, starts from a sorted list. */
        l.sort(greater_key());
        CHECK(stably_ordered(l, n, true));
        CHECK_EQ(item::copies, 0);
        CHECK_EQ(item::live, before + static_cast<int>(n));
      }
      CHECK_EQ(item::live, before);
    }
}

TEST(merge_is_stable_and_empties_the_other) {
  rng r(77);
  for (unsigned int round = 0; round < 400; ++round) {
    unsigned int n = r.below(round < 40 ? 4 : 300), m = r.below(round < 40 ? 4 : 300);
    bool descending = round % 2;
    CONTEXT("round %u: %u and %u, %s", round, n, m, descending ? "descending" : "ascending");
    L a, b;
    /* Ordered runs with many equal keys; a's tags come before b's, so the
     * stable result is again ordered by key, then tag. */
    int k = 0;
    for (unsigned int i = 0; i < n;
         ++i, k += descending ? -static_cast<int>(r.below(3)) : static_cast<int>(r.below(3)))
      where[i] = &a.emplace_back(k, i);
    k = static_cast<int>(r.below(5)) - 2;
    for (unsigned int i = n; i < n + m;
         ++i, k += descending ? -static_cast<int>(r.below(3)) : static_cast<int>(r.below(3)))
      where[i] = &b.emplace_back(k, i);
    item::copies = 0;
    if (descending)
      a.merge(b, greater_key());
    else if (round % 4 == 0)
      a.merge(move(b));
    else
      a.merge(b);
    CHECK(b.empty());
    CHECK(b.begin() == b.end());
    CHECK(stably_ordered(a, n + m, descending));
    CHECK_EQ(item::copies, 0);
    /* The emptied list works on. */
    b.emplace_back(1, 0u);
    CHECK_EQ(b.size(), 1u);
  }
}

TEST(merge_with_itself_changes_nothing) {
  L a;
  rng r(5);
  fill(a, r, 5, 9);
  a.merge(a);
  CHECK(stably_ordered(a, 9, false));
  a.merge(a, greater_key());
  CHECK(stably_ordered(a, 9, false));
}

/* unique keeps the first of every run of elements equal to the last one
 * kept: with a relation that is not transitive (keys within 1), a rising
 * run 0 1 2 keeps 0 and 2, as the GNU and LLVM libraries do. */
TEST(unique_against_a_model) {
  rng r(31337);
  for (unsigned int round = 0; round < 300; ++round) {
    unsigned int n = round < 20 ? round % 5 : r.below(200);
    bool near = round % 2;
    CONTEXT("round %u, length %u, %s", round, n, near ? "keys within 1" : "equal keys");
    int before = item::live;
    L l;
    int keys[MAX];
    for (unsigned int i = 0; i < n; ++i) {
      keys[i] = static_cast<int>(r.below(round % 3 ? 3 : 40));
      l.emplace_back(keys[i], i);
    }
    unsigned int kept[MAX], k = 0;
    for (unsigned int i = 0; i < n; ++i) {
      bool same = k && (near ? keys[i] - keys[kept[k - 1]] <= 1 && keys[kept[k - 1]] - keys[i] <= 1
                             : keys[i] == keys[kept[k - 1]]);
      if (!same) kept[k++] = i;
    }
    unsigned int removed = near ? l.unique([](const item& a, const item& b) {
      return a.key - b.key <= 1 && b.key - a.key <= 1;
    })
                                : l.unique();
    CHECK_EQ(removed, n - k);
    CHECK(walk_both_ways(l, k));
    for (unsigned int i = 0; i < k; ++i) CHECK_EQ(walked[i], kept[i]);
    CHECK_EQ(item::live, before + static_cast<int>(k));
  }
}

TEST(remove_if_against_a_model) {
  rng r(4242);
  for (unsigned int round = 0; round < 300; ++round) {
    unsigned int n = round < 20 ? round % 5 : r.below(200);
    int mod = static_cast<int>(1 + r.below(4));
    CONTEXT("round %u, length %u, keys divisible by %d", round, n, mod);
    int before = item::live;
    L l;
    int keys[MAX];
    for (unsigned int i = 0; i < n; ++i) l.emplace_back(keys[i] = static_cast<int>(r.below(10)), i);
    unsigned int kept[MAX], k = 0;
    for (unsigned int i = 0; i < n; ++i)
      if (keys[i] % mod) kept[k++] = i;
    unsigned int removed = l.remove_if([mod](const item& x) { return x.key % mod == 0; });
    CHECK_EQ(removed, n - k);
    CHECK(walk_both_ways(l, k));
    for (unsigned int i = 0; i < k; ++i) CHECK_EQ(walked[i], kept[i]);
    CHECK_EQ(item::live, before + static_cast<int>(k));
  }
}

/* The value may be one of the elements removed, and so may what the
 * predicate reads: they are destroyed only after the walk. */
TEST(remove_by_an_element_of_the_list) {
  static const struct {
    const char* keys;
    unsigned int at; /* the element whose key is removed */
    const char* left;
  } cases[] = {
      {"1", 0, ""},       {"121", 0, "2"},  {"121", 1, "11"},    {"1213", 3, "121"},
      {"3121", 0, "121"}, {"22222", 2, ""}, {"12312", 4, "131"}, {"123", 1, "13"},
  };
  for (const auto& c : cases) {
    for (int form = 0; form < 2; ++form) {
      CONTEXT("\"%s\", the key of element %u, %s", c.keys, c.at, form ? "remove_if" : "remove");
      int before = item::live;
      L l;
      unsigned int n = 0;
      for (const char* p = c.keys; *p; ++p) l.emplace_back(*p - '0', n++);
      const item* x = nullptr;
      unsigned int i = 0;
      for (const item& e : l)
        if (i++ == c.at) x = &e;
      const item& ref = *x;
      unsigned int removed =
          form ? l.remove_if([&ref](const item& e) { return e.key == ref.key; }) : l.remove(ref);
      char text[16];
      unsigned int k = 0;
      for (const item& e : l) text[k++] = static_cast<char>('0' + e.key);
      CHECK_BYTES(text, k, c.left, __builtin_strlen(c.left));
      CHECK_EQ(removed, n - k);
      CHECK_EQ(item::live, before + static_cast<int>(k));
    }
  }
  /* By a value from outside, and one that matches nothing. */
  L l;
  for (unsigned int i = 0; i < 6; ++i) l.emplace_back(static_cast<int>(i % 3), i);
  CHECK_EQ(l.remove(item(1, 0)), 2u);
  CHECK_EQ(l.remove(item(7, 0)), 0u);
  CHECK_EQ(l.size(), 4u);
}

TEST(comparisons_are_lexicographic) {
  static const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"", "", 0},        {"", "1", -1},     {"1", "", 1},        {"12", "12", 0},
      {"12", "123", -1},  {"123", "12", 1},  {"13", "123", 1},    {"2", "123", 1},
      {"111", "112", -1}, {"211", "112", 1}, {"1121", "1112", 1}, {"9", "9", 0},
  };
  for (const auto& c : cases) {
    CONTEXT("\"%s\" against \"%s\"", c.a, c.b);
    list<int> a, b;
    for (const char* p = c.a; *p; ++p) a.push_back(*p - '0');
    for (const char* p = c.b; *p; ++p) b.push_back(*p - '0');
    CHECK_EQ(a == b, c.order == 0);
    CHECK_EQ(a != b, c.order != 0);
    CHECK_EQ(a < b, c.order < 0);
    CHECK_EQ(a > b, c.order > 0);
    CHECK_EQ(a <= b, c.order <= 0);
    CHECK_EQ(a >= b, c.order >= 0);
    CHECK_EQ(b<a, c.order> 0);
    CHECK_EQ(b >= a, c.order <= 0);
  }
}

/* Only operator< orders the elements, as the standard's lists ask. */
TEST(comparisons_need_only_less) {
  struct only_less {
    int v;
    bool operator<(const only_less& o) const { return v < o.v; }
  };
  list<only_less> a{{1}, {2}}, b{{1}, {3}};
  CHECK(a < b);
  CHECK(!(b < a));
  CHECK(a <= b);
  CHECK(b > a);
  CHECK(b >= a);
  CHECK(a <= a);
  CHECK(!(a < a));
}

TEST(list_reverse_positions_at_the_edges) {
  list<int> none;
  const list<int>& cnone = none;
  CHECK(none.rbegin() == none.rend());
  CHECK(none.crbegin() == none.crend());
  CHECK(cnone.rbegin() == cnone.rend());
  CHECK(none.rbegin().base() == none.end());

  list<int> one{7};
  CHECK_EQ(*one.rbegin(), 7);
  CHECK(one.rbegin() != one.rend());
  CHECK(++one.rbegin() == one.rend());
  CHECK(--one.rend() == one.rbegin());
  CHECK(one.rbegin().base() == one.end());
  CHECK(one.rend().base() == one.begin());

  list<int> l{1, 2, 3, 4};
  int seen[8], k = 0;
  for (list<int>::reverse_iterator i = l.rbegin(); i != l.rend() && k < 8; ++i) seen[k++] = *i;
  CHECK_EQ(k, 4);
  for (int i = 0; i < k; ++i) CHECK_EQ(seen[i], 4 - i);
  *l.rbegin() = 40; /* writes through to the last element */
  CHECK_EQ(l.back(), 40);

  /* A reverse position converts to its const form and compares with it. */
  list<int>::const_reverse_iterator c = l.rbegin();
  CHECK(c == l.crbegin());
  CHECK(l.rbegin() == c);
  CHECK(l.rend() != c);
  ++c;
  CHECK_EQ(*c, 3);
  const list<int>& cl = l;
  list<int>::const_reverse_iterator e = cl.rend();
  CHECK(e == l.crend());
  CHECK_EQ(*--e, 1);
  CHECK_EQ(distance(l.crbegin(), l.crend()), 4);

  list<item> items;
  items.emplace_back(5, 0u);
  items.emplace_back(6, 1u);
  CHECK_EQ(items.rbegin()->key, 6);
  CHECK_EQ(items.crbegin()->tag, 1u);
}

namespace {

struct node : seclist_node {
  int key;
  unsigned int tag;
  bool operator<(const node& o) const { return key < o.key; }
  bool operator==(const node& o) const { return key == o.key; }
};
typedef seclist<node> S;

node pool[MAX];

/* The intrusive list's stably sorted order: as stably_ordered, by the
 * nodes' places in the pool. */
bool pool_ordered(const S& l, unsigned int n, bool descending) {
  if (!walk_both_ways(l, n)) return false;
  static bool seen[MAX];
  for (unsigned int t = 0; t < n; ++t) seen[t] = false;
  const node* prev = nullptr;
  for (const node& x : l) {
    CONTEXT("tag %u", x.tag);
    if (!CHECK(x.tag < n) || !CHECK(!seen[x.tag]) || !CHECK_EQ(&x, &pool[x.tag])) return false;
    seen[x.tag] = true;
    if (prev) {
      bool before = descending ? prev->key > x.key : prev->key < x.key;
      if (!CHECK(before || (prev->key == x.key && prev->tag < x.tag))) return false;
    }
    prev = &x;
  }
  return true;
}

}  // namespace

TEST(seclist_sort_and_merge) {
  rng r(99);
  static const unsigned int lengths[] = {0, 1, 2, 3, 5, 8, 31, 32, 33, 100, 257, 1000, 2500};
  for (unsigned int n : lengths)
    for (unsigned int shape = 0; shape < SHAPES; ++shape) {
      CONTEXT("length %u, shape %u", n, shape);
      S l;
      for (unsigned int i = 0; i < n; ++i) {
        pool[i].key = key_for(r, shape, i, n);
        pool[i].tag = i;
        l.push_back(pool[i]);
      }
      if (shape % 2)
        l.sort();
      else
        l.sort([](const node& a, const node& b) { return a.key < b.key; });
      CHECK(pool_ordered(l, n, false));
      l.sort([](const node& a, const node& b) { return a.key > b.key; });
      CHECK(pool_ordered(l, n, true));
    }
  /* Ordered runs merged; the first list's nodes first among equals. */
  for (unsigned int round = 0; round < 100; ++round) {
    unsigned int n = r.below(60), m = r.below(60);
    CONTEXT("merge round %u: %u and %u", round, n, m);
    S a, b;
    int k = 0;
    for (unsigned int i = 0; i < n + m; ++i) {
      if (i == n) k = static_cast<int>(r.below(3));
      pool[i].key = k += static_cast<int>(r.below(3));
      pool[i].tag = i;
      (i < n ? a : b).push_back(pool[i]);
    }
    if (round % 2)
      a.merge(b);
    else
      a.merge(b, [](const node& x, const node& y) { return x.key < y.key; });
    CHECK(b.empty());
    CHECK(pool_ordered(a, n + m, false));
    a.merge(a);
    CHECK(pool_ordered(a, n + m, false));
  }
}

/* The nodes taken out by unique and remove_if are unlinked and zeroed;
 * the others stay, in order. */
TEST(seclist_unique_and_remove_if) {
  rng r(7);
  for (unsigned int round = 0; round < 200; ++round) {
    unsigned int n = round < 10 ? round % 4 : r.below(150);
    bool by_unique = round % 2;
    CONTEXT("round %u, length %u, %s", round, n, by_unique ? "unique" : "remove_if");
    S l;
    for (unsigned int i = 0; i < n; ++i) {
      pool[i].key = static_cast<int>(r.below(4));
      pool[i].tag = i;
      l.push_back(pool[i]);
    }
    unsigned int kept[MAX], k = 0;
    for (unsigned int i = 0; i < n; ++i)
      if (by_unique ? !k || pool[kept[k - 1]].key != pool[i].key : pool[i].key != 2) kept[k++] = i;
    unsigned int removed =
        by_unique ? round % 4 == 1
                        ? l.unique()
                        : l.unique([](const node& a, const node& b) { return a.key == b.key; })
                  : l.remove_if([](const node& x) { return x.key == 2; });
    CHECK_EQ(removed, n - k);
    CHECK(walk_both_ways(l, k));
    for (unsigned int i = 0, j = 0; i < n; ++i) {
      bool stays = j < k && kept[j] == i;
      if (stays) CHECK_EQ(walked[j++], i);
      CHECK_EQ(S::is_linked(pool[i]), stays);
      if (!stays) CHECK(pool[i].next == nullptr && pool[i].prev == nullptr);
    }
  }
}

TEST(seclist_reverse_positions_at_the_edges) {
  node a, b;
  a.key = 1;
  b.key = 2;
  S l;
  const S& cl = l;
  CHECK(l.rbegin() == l.rend());
  CHECK(l.crbegin() == l.crend());
  CHECK(cl.rbegin() == cl.rend());
  l.push_back(a);
  CHECK_EQ(l.rbegin()->key, 1);
  CHECK(++l.rbegin() == l.rend());
  l.push_back(b);
  S::const_reverse_iterator c = l.rbegin();
  CHECK(c == l.crbegin());
  CHECK_EQ(c->key, 2);
  CHECK_EQ((++c)->key, 1);
  CHECK(++c == cl.rend());
  CHECK(l.rbegin().base() == l.end());
  l.rbegin()->key = 20;
  CHECK_EQ(b.key, 20);
  l.clear();
}
