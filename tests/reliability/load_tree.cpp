/* Load run (scripts/load.sh): random operations on a set, a multiset and an
 * intrusive tree with equal placement, each beside a table of what it must
 * hold. Every result is checked as it comes; every 65536 operations and at
 * the end the whole structure (red-black invariants, order, count) and the
 * contents are compared.
 *   load_tree [operations (10000000)] [seed] */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <brisk/set.h>
#include <brisk/tree.h>
#include "tests/reliability/rb_verify.h"

namespace {

// The key ranges are small against the number of operations, so hits, misses and duplicates all
// come up often. With every item linked, 8192 items share 2048 keys, about four to a key.
enum { SET_KEYS = 8192, MULTI_KEYS = 4096, MULTI_MAX = 20000, ITEMS = 8192, ITEM_KEYS = 2048 };

// State of a xorshift generator. It must not be zero, since zero would only ever yield zero; the
// upper 32 bits are handed out.
unsigned long long rng = 0x2545F4914F6CDD1Dull;
unsigned int next() {
  rng ^= rng << 13, rng ^= rng >> 7, rng ^= rng << 17;
  return static_cast<unsigned int>(rng >> 32);
}

bool present[SET_KEYS];
unsigned int set_size;
unsigned int multiplicity[MULTI_KEYS];
unsigned int multi_size;

// The node has to stay the first member: of() turns a node pointer straight back into its item by
// a cast.
struct item {
  tree_node_base node;
  unsigned int key;
  bool linked;
};
item items[ITEMS];
unsigned int linked_count;
item* of(tree_node_base* n) { return reinterpret_cast<item*>(n); }
bool item_less(tree_node_base* a, tree_node_base* b) { return of(a)->key < of(b)->key; }
// Order for the nodes of the set and the multiset, whose value is read directly behind the node
// base.
bool value_less(tree_node_base* a, tree_node_base* b) {
  return *reinterpret_cast<unsigned int*>(a + 1) < *reinterpret_cast<unsigned int*>(b + 1);
}

// Counts every failure but prints only the first 20, so one broken link does not flood the output.
unsigned long long failures;
bool expect(bool ok, const char* what, unsigned long long op) {
  if (!ok && failures++ < 20) fprintf(stderr, "load_tree: operation %llu: %s\n", op, what);
  return ok;
}

/* The whole of each structure against its table. */
void verify(const set<unsigned int>& s, const multiset<unsigned int>& ms, const sectree_base& t,
            unsigned long long op) {
  // end() stands on the header node, which is where check starts; it returns null for a sound
  // tree.
  expect(!rb_verify::check(s.end().pos.node, s.size(), value_less), "set structure", op);
  expect(!rb_verify::check(ms.end().pos.node, ms.size(), value_less), "multiset structure", op);
  expect(!rb_verify::check(&t.header, t.node_count, item_less), "intrusive structure", op);
  expect(s.size() == set_size && ms.size() == multi_size && t.node_count == linked_count,
         "sizes", op);
  // k runs along the table beside the set. If the table holds 3 and 7 but the set yields 3 and 8,
  // k stops at 7 and the comparison fails. Keys missing from the end of the set show only in the
  // size comparison above.
  unsigned int k = 0;
  for (unsigned int v : s) {
    while (k < SET_KEYS && !present[k]) ++k;
    if (!expect(v == k, "set contents", op)) break;
    ++k;
  }
  unsigned int seen[MULTI_KEYS] = {};
  // A value out of range is counted under 0 to keep the index inside the array.
  for (unsigned int v : ms) ++seen[v < MULTI_KEYS ? v : 0];
  expect(memcmp(seen, multiplicity, sizeof seen) == 0, "multiset contents", op);
  unsigned int walked = 0;
  // The bound on walked ends the loop should linked items form a cycle.
  for (tree_iterator_base i = {t.header.left}; i.node != &t.header && walked <= ITEMS; i.incr()) {
    item* x = of(i.node);
    walked += expect(x >= items && x < items + ITEMS && x->linked, "a stranger in the intrusive tree", op);
    // Items at odd indexes were inserted with the spare bit set, and rebalancing must carry it
    // along while it rewrites parents and colours.
    expect(i.node->spare() == ((x - items) % 2 == 1), "a node lost its spare bit", op);
  }
  expect(walked == linked_count, "intrusive contents", op);
}

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long ops = argc > 1 ? strtoull(argv[1], nullptr, 0) : 10000000ull;
  // Setting the low bit keeps the state from being zero; seeds 4 and 5 therefore give the same
  // run.
  if (argc > 2) rng = strtoull(argv[2], nullptr, 0) | 1;
  set<unsigned int> s;
  multiset<unsigned int> ms;
  sectree_base t(item_less);
  double start = now();
  for (unsigned long long op = 1; op <= ops; ++op) {
    // The low four bits choose the operation: 6 in 16 go to the set, 5 to the multiset, 5 to the
    // intrusive tree. Further choices use bits from 8 up, independent of these.
    unsigned int r = next(), what = r % 16;
    unsigned int k = next();
    if (what < 6) { /* the set */
      k %= SET_KEYS;
      if (what < 2) {
        pair<set<unsigned int>::iterator, bool> p = s.insert(k);
        expect(p.second == !present[k] && *p.first == k, "set insert", op);
        // The size is adjusted before the flag changes, because the old flag tells whether the key
        // was new.
        set_size += !present[k];
        present[k] = true;
      } else if (what < 3) { /* hinted, at the right place or anywhere */
        // begin() is usually a wrong hint, and the key must still land in its sorted place.
        set<unsigned int>::iterator h = (r >> 8) & 1 ? s.lower_bound(k) : s.begin();
        expect(*s.insert(h, k) == k, "set hinted insert", op);
        set_size += !present[k];
        present[k] = true;
      } else if (what < 5) {
        expect(s.erase(k) == (present[k] ? 1u : 0u), "set erase", op);
        set_size -= present[k];
        present[k] = false;
      } else {
        set<unsigned int>::iterator i = s.find(k), lb = s.lower_bound(k);
        expect(present[k] ? i != s.end() && *i == k : i == s.end(), "set find", op);
        expect(lb == s.end() || *lb >= k, "set lower_bound", op);
        if (lb != s.begin()) {
          set<unsigned int>::iterator p = lb;
          --p;
          expect(*p < k, "set lower_bound is not the first", op);
        }
        if (i != s.end() && ((r >> 8) & 1)) {
          s.erase(i);
          --set_size;
          present[k] = false;
        }
      }
    } else if (what < 11) { /* the multiset */
      k %= MULTI_KEYS;
      // A full multiset sends draws 6 and 7 on to the erasing branch. Without the cap it would
      // tend to grow, as an insertion always adds one while an erasure may find nothing.
      if (what < 8 && multi_size < MULTI_MAX) {
        multiset<unsigned int>::iterator i =
            what == 6 ? ms.insert(k) : ms.insert(ms.upper_bound(k), k);
        expect(*i == k, "multiset insert", op);
        ++multiplicity[k];
        ++multi_size;
      } else if (what < 10) {
        multiset<unsigned int>::iterator i = ms.find(k);
        expect((i != ms.end()) == (multiplicity[k] != 0), "multiset find", op);
        if (i != ms.end()) {
          ms.erase(i);
          --multiplicity[k];
          --multi_size;
        }
      } else if ((r >> 8) % 8 == 0) {
        // Removes all equal keys at once, in about one of eight draws of 10.
        expect(ms.erase(k) == multiplicity[k], "multiset erase(k)", op);
        multi_size -= multiplicity[k];
        multiplicity[k] = 0;
      } else {
        expect(ms.count(k) == multiplicity[k], "multiset count", op);
      }
    } else { /* the intrusive tree, equal placement */
      item& x = items[k % ITEMS];
      if (!x.linked) {
        // The key changes only while the item is unlinked; changing it inside the tree would break
        // the order.
        x.key = next() % ITEM_KEYS;
        x.node.parent = (k % ITEMS) % 2 ? 2 : 0; /* the spare bit it carries */
        tree_iterator_base r2 = what < 13 ? t.insert_equal(&x.node)
                                          : t.insert_equal(t.upper_bound(&x.node), &x.node);
        expect(r2.node == &x.node, "intrusive insert", op);
        x.linked = true;
        ++linked_count;
      } else {
        t.erase(tree_iterator_base{&x.node});
        // Erasing clears the spare bit too, so each insertion sets it anew.
        expect(!x.node.parent && !x.node.left && !x.node.right, "an erased node is not zeroed", op);
        x.linked = false;
        --linked_count;
      }
    }
    // The second condition covers a last partial stretch: 100000 operations are verified at 65536
    // and at 100000.
    if (op % 65536 == 0 || op == ops) verify(s, ms, t, op);
  }
  double secs = now() - start;
  // The items are static, so clearing has only to unlink them. linked_count keeps its value for
  // the report below.
  t.clear();
  for (const item& x : items)
    expect(!x.node.parent && !x.node.left && !x.node.right, "clear leaves a node linked", ops);
  printf("load_tree: %llu operations in %.1f s (%.0f per second), last sizes %u, %u, %u: %s\n", ops,
         secs, ops / (secs > 0 ? secs : 1e-9), set_size, multi_size, linked_count,
         failures ? "FAILED" : "invariants kept");
  return failures ? 1 : 0;
}
