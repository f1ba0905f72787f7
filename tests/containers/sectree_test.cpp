/* The intrusive tree: removal zeroes nodes, refused nodes stay untouched,
 * the spare bit, and the typed sectree<T> against a sorted array. */
#include <string.h>

#include <brisk/sectree.h>
#include "check.h"
#include "rb_check.h"
#include "rng.h"

namespace {

// Drives the tree through sectree_base with node pointers and through the typed sectree with
// items. The nodes are the test's own objects and carry their links in their base, so results are
// compared by address and a node can sit in one tree at a time. Both node_less and item's
// operator< look at key alone, which makes items with equal keys duplicates whatever their ids.
// After changes, zeroed examines single nodes and the red-black checker the whole structure.
struct item : sectree_node {
  int key = 0;
  int id = 0;
  item() {}
  item(int k, int i) : key(k), id(i) {}
  bool operator<(const item& o) const { return key < o.key; }
};

// The downcast holds only if every node handed to the tree or to a lookup is an item.
bool node_less(tree_node_base* a, tree_node_base* b) {
  return static_cast<item*>(a)->key < static_cast<item*>(b)->key;
}

// The parent word also carries the spare bit, so a bit left behind there fails this too.
bool zeroed(const tree_node_base& n) { return n.parent == 0 && !n.left && !n.right; }

template <class T>
bool tree_valid(const sectree<T>& t) {
  // The end position's node is the header, where the checker starts.
  return rb::valid(t.end().pos.node, t.size(),
                   [](tree_node_base* a, tree_node_base* b) { return node_less(a, b); });
}

}  // namespace

TEST(erased_nodes_are_zeroed_and_can_go_back) {
  sectree_base a(&node_less), b(&node_less);
  item n[5];
  for (int i = 0; i < 5; ++i) {
    n[i].key = i;
    a.insert_equal(&n[i]);
  }
  a.erase(tree_iterator_base{&n[2]});
  CHECK(zeroed(n[2]));
  CHECK_EQ(a.node_count, 4u);
  CHECK(rb::valid(&a.header, a.node_count, node_less));
  a.insert_unique(&n[2]);
  CHECK_EQ(a.find(&n[2]).node, static_cast<tree_node_base*>(&n[2]));
  a.erase(tree_iterator_base{&n[2]});
  b.insert_unique(&n[2]);
  CHECK_EQ(b.header.left, static_cast<tree_node_base*>(&n[2]));

  a.clear();
  // n[2] is left out because it is now linked in b, which clearing a must not touch.
  for (int i : {0, 1, 3, 4}) CHECK(zeroed(n[i]));
  CHECK(rb::valid(&a.header, a.node_count, node_less));
  tree_node_base before = a.header;
  a.clear();
  CHECK(memcmp(&before, &a.header, sizeof before) == 0);
  CHECK_EQ(a.node_count, 0u);
  b.clear();
}

TEST(a_refused_node_keeps_its_words) {
  sectree_base t(&node_less);
  item in(7, 1), dup(7, 2);
  t.insert_unique(&in);
  // Only the base is filled, so the key stays 7 and the node is still a duplicate; any write to
  // its links would show against the pattern.
  memset(static_cast<tree_node_base*>(&dup), 0xA5, sizeof(tree_node_base));
  tree_node_base before = dup;
  pair<tree_iterator_base, bool> r = t.insert_unique(&dup);
  CHECK(!r.second);
  CHECK_EQ(r.first.node, static_cast<tree_node_base*>(&in));
  CHECK(memcmp(&before, static_cast<tree_node_base*>(&dup), sizeof before) == 0);
  CHECK_EQ(t.insert_unique(tree_iterator_base{&t.header}, &dup).node, static_cast<tree_node_base*>(&in));
  CHECK(memcmp(&before, static_cast<tree_node_base*>(&dup), sizeof before) == 0);
  CHECK_EQ(t.node_count, 1u);
  t.clear();
}

TEST(spare_bit_stays_while_linked_and_goes_with_removal) {
  sectree_base t(&node_less);
  item n[64];
  for (int i = 0; i < 64; ++i) {
    // 37 is odd, so the keys are a permutation of 0 to 63: 0, 37, 10, 47 and so on, without
    // duplicates.
    n[i].key = (i * 37) % 64;
    // The low byte 0x58 has bit 1 clear, so those nodes must start without the spare bit despite
    // the other set bits.
    n[i].parent = i % 5 == 0 ? 2 : 0x5A5A5A58; /* only bit 1 is carried in */
    t.insert_equal(&n[i]);
  }
  for (int i = 1; i < 64; i += 2) t.erase(tree_iterator_base{&n[i]});
  CHECK(rb::valid(&t.header, t.node_count, node_less));
  for (int i = 0; i < 64; i += 2) CHECK_EQ(n[i].spare(), i % 5 == 0);
  // Node 10 is a multiple of 5 and has its spare bit set, so zeroed shows that removal drops the
  // bit as well.
  t.erase(tree_iterator_base{&n[10]});
  CHECK(zeroed(n[10]));
  t.clear();
  for (int i = 0; i < 64; ++i) CHECK(zeroed(n[i]));
}

TEST(count_and_find_with_a_probe) {
  sectree_base t(&node_less);
  item one(1, 1), two_a(2, 2), two_b(2, 3), three(3, 4);
  for (item* p : {&one, &two_a, &two_b, &three}) t.insert_equal(p);
  item probe(2, 0);
  CHECK_EQ(t.count(&probe), 2u);
  // Of two equal keys find gives the first in order, and two_a went in before two_b.
  CHECK_EQ(t.find(&probe).node, static_cast<tree_node_base*>(&two_a));
  CHECK(zeroed(probe));
  item none(5, 0);
  CHECK_EQ(t.find(&none).node, &t.header);
  CHECK_EQ(t.lower_bound(&none).node, &t.header);
  CHECK_EQ(t.upper_bound(&probe).node, static_cast<tree_node_base*>(&three));
  t.clear();
}

TEST(typed_tree_basics) {
  item a(5, 1), b(3, 2), c(5, 3), d(9, 4);
  {
    sectree<item> t;
    CHECK(t.insert_unique(a).second);
    CHECK(t.insert_unique(b).second);
    pair<sectree<item>::iterator, bool> r = t.insert_unique(c);
    CHECK(!r.second);
    CHECK_EQ(&*r.first, &a);
    CHECK(!c.is_linked());
    t.insert_equal(c);
    t.insert_equal(t.end(), d);
    int keys[4], n = 0;
    for (item& x : t) keys[n++] = x.key;
    CHECK_EQ(n, 4);
    CHECK(keys[0] == 3 && keys[1] == 5 && keys[2] == 5 && keys[3] == 9);
    CHECK_EQ(t.count(item(5, 0)), 2u);
    CHECK_EQ(&*t.find(item(5, 0)), &a);
    // The order is b, a, c, d, so erasing a returns the position of c, its equal.
    CHECK_EQ(&*t.erase(t.iterator_to(a)), &c);
    CHECK(!a.is_linked());
    CHECK(tree_valid(t));
  }
  /* The tree's end leaves its nodes unlinked. */
  for (item* p : {&a, &b, &c, &d}) CHECK(zeroed(*p));
}

TEST(typed_tree_matches_a_sorted_array) {
  enum { N = 300, OPS = 4000 };
  for (unsigned int seed : {11u, 12u}) {
    CONTEXT("seed %u", seed);
    rng r(seed);
    item pool[N];
    // A node is entered at most once, so N slots are enough.
    item* model[N];
    unsigned int n = 0;
    // Declared after pool and so destroyed before it, while the nodes still linked exist.
    sectree<item> t;
    for (int i = 0; i < N; ++i) pool[i].id = i;
    bool ok = true;
    for (unsigned int op = 0; op < OPS && ok; ++op) {
      CONTEXT("operation %u", op);
      item& x = pool[r.below(N)];
      if (!x.is_linked()) {
        // The key changes only while the node is unlinked; changing it in the tree would break the
        // order.
        x.key = static_cast<int>(r.below(50));
        // Ends at the first larger key, past any equals, as insert_equal places it: for key 5 in
        // 3, 5, 5, 9 it is 3.
        unsigned int at = 0;
        while (at < n && !(x.key < model[at]->key)) ++at;
        bool unique = r.below(2);
        bool has_equal = false;
        for (unsigned int i = 0; i < n; ++i) has_equal |= model[i]->key == x.key;
        if (unique) {
          ok &= CHECK_EQ(t.insert_unique(x).second, !has_equal);
          // A refused node stays out of the model.
          if (has_equal) continue;
        } else {
          t.insert_equal(x);
        }
        for (unsigned int i = n; i > at; --i) model[i] = model[i - 1];
        model[at] = &x;
        ++n;
      } else {
        t.erase(x);
        ok &= CHECK(zeroed(x));
        // The search has no bound of its own: it relies on a linked node being in the model.
        unsigned int i = 0;
        while (model[i] != &x) ++i;
        for (; i + 1 < n; ++i) model[i] = model[i + 1];
        --n;
      }
      ok &= CHECK_EQ(t.size(), n);
      ok &= tree_valid(t);
      unsigned int i = 0;
      // Comparing addresses also checks the order among equal keys. The test of i comes first so
      // that a tree with too many nodes fails without reading past the model's entries.
      for (item& y : t) ok &= i < n && CHECK_EQ(&y, model[i++]);
      // Catches a walk that ends early.
      ok &= CHECK_EQ(i, n);
    }
  }
}
