/* The placement rules of the red-black trees: where a key is found and
 * where a new node goes, written once over an ordering O:
 *   o.key(n)     what the ordering sees of a node of the tree,
 *   o.less(a, b) the strict ordering test between keys and o.key results.
 * The library runs them with its comparator pointers (tree_base and
 * sectree_base); the typed containers run them inline with their own
 * ordering, then link the new node through the core's insert_node and erase
 * through the core, so both place every node alike.
 * The rules only read the tree; h is its header (the end position). The
 * ordering is taken by value: a copy whose address goes nowhere stays in
 * registers across the comparator's calls. */
#ifndef BRISK_TREE_RULES_H
#define BRISK_TREE_RULES_H

#include <brisk/tree.h>

/* Where a new node z goes: insert_node(x, y, z), x being the force-left
 * flag the rules name; left is the side they found (the library's own
 * insertions link there without asking the comparator again). */
struct tree_slot {
  tree_node_base* x;
  tree_node_base* y;
  bool left;
};

/* Unique placement leaves either a slot or the equal node already there. */
struct tree_placement {
  tree_slot s;
  tree_node_base* equal;
};

/* A key as a walk holds it: a small trivially copyable one (a number, a
 * pointer, a view) by value, which no call of a comparator can change, so
 * it stays in a register; any other key by reference, never copied. */
template <class K>
struct tree_is_array {
  static constexpr bool value = false;
};
template <class T, size_t N>
struct tree_is_array<T[N]> {
  static constexpr bool value = true;
};
template <class K, bool by_value = !tree_is_array<K>::value && __is_trivially_copyable(K) &&
                                   sizeof(K) <= 2 * sizeof(void*)>
struct tree_key_hold {
  typedef const K& type;
};
template <class K>
struct tree_key_hold<K, true> {
  typedef K type;
};

/* The walks test at the bottom and choose the next node by selection, not
 * by branches: straight loops, also as -Os (the library's programs) lays
 * them out. */

/* The bound walk from x down, y the bound found so far. */
template <bool upper, class O, class K>
tree_node_base* tree_bound_below(O o, tree_node_base* x, tree_node_base* y, const K& key) {
  typename tree_key_hold<K>::type k = key;
  if (x) do {
      bool bound = upper ? o.less(k, o.key(x)) : !o.less(o.key(x), k);
      tree_node_base* next = bound ? x->left : x->right;
      y = bound ? x : y;
      x = next;
    } while (x);
  return y;
}

/* The first node not before k (upper: the first after k), or h. */
template <bool upper, class O, class K>
tree_node_base* tree_bound(O o, tree_node_base* h, const K& k) {
  return tree_bound_below<upper>(o, h->parent_node(), h, k);
}

/* Both bounds at once: the two walks are one down to the first node equal
 * to k, and part there (the lower one to its left, the upper one to its
 * right). */
template <class O, class K>
tree_node_base* tree_bounds(O o, tree_node_base* h, const K& key, tree_node_base** upper) {
  typename tree_key_hold<K>::type k = key;
  tree_node_base* y = h;
  tree_node_base* x = h->parent_node();
  if (x) do {
      if (o.less(o.key(x), k)) {
        x = x->right;
      } else if (o.less(k, o.key(x))) {
        y = x;
        x = x->left;
      } else {
        *upper = tree_bound_below<true>(o, x->right, y, k);
        return tree_bound_below<false>(o, x->left, x, k);
      }
    } while (x);
  *upper = y;
  return y;
}

/* The first node equal to k, or h. */
template <class O, class K>
tree_node_base* tree_find(O o, tree_node_base* h, const K& key) {
  typename tree_key_hold<K>::type k = key;
  tree_node_base* j = tree_bound<false>(o, h, k);
  return j == h || o.less(k, o.key(j)) ? h : j;
}

/* The steps from the lower bound of k to its upper bound (two plain walks:
 * less code than the shared descent of tree_bounds). */
template <class O, class K>
unsigned int tree_count(O o, tree_node_base* h, const K& k) {
  tree_iterator_base i = {tree_bound<false>(o, h, k)};
  tree_node_base* last = tree_bound<true>(o, h, k);
  unsigned int n = 0;
  for (; i.node != last; i.incr()) ++n;
  return n;
}

/* The side rule of insert_node(x, y, z): x is a force-left flag. */
template <class O>
bool tree_hangs_left(O o, tree_node_base* h, tree_node_base* x, tree_node_base* y, tree_node_base* z) {
  return y == h || x || o.less(o.key(z), o.key(y));
}

/* After the elements equal to v. */
template <class O, class K>
tree_slot tree_equal_slot(O o, tree_node_base* h, const K& key) {
  typename tree_key_hold<K>::type v = key;
  tree_node_base* y = h->parent_node();
  if (!y) return tree_slot{nullptr, h, true};
  bool went_left;
  for (;;) {
    went_left = o.less(v, o.key(y));
    tree_node_base* x = went_left ? y->left : y->right;
    if (!x) break;
    y = x;
  }
  return tree_slot{nullptr, y, went_left};
}

template <class O, class K>
tree_placement tree_unique_slot(O o, tree_node_base* h, const K& key) {
  typename tree_key_hold<K>::type v = key;
  tree_node_base* y = h->parent_node();
  bool went_left = true;
  if (!y) {
    y = h;
  } else {
    for (;;) {
      went_left = o.less(v, o.key(y));
      tree_node_base* x = went_left ? y->left : y->right;
      if (!x) break;
      y = x;
    }
  }
  tree_iterator_base j = {y};
  if (went_left) {
    if (y == h->left) return tree_placement{tree_slot{nullptr, y, true}, nullptr};
    j.decr();
  }
  if (!o.less(o.key(j.node), v)) return tree_placement{tree_slot{nullptr, nullptr, false}, j.node};
  return tree_placement{tree_slot{nullptr, y, went_left}, nullptr};
}

/* Before b's successor n: as b's right child when that is free, else as
 * n's left child (then free, since b is n's predecessor). */
inline tree_slot tree_between(tree_node_base* b, tree_node_base* n) {
  return b->right ? tree_slot{n, n, true} : tree_slot{nullptr, b, false};
}

/* A hint is taken only when v fits right before it (or after the last
 * node, for the end); otherwise the search from the root decides. */
template <class O, class K>
tree_slot tree_equal_hint_slot(O o, tree_node_base* h, tree_node_base* hint, const K& v) {
  if (hint == h->left) {
    if (h->parent_node() && !o.less(o.key(hint), v)) return tree_slot{hint, hint, true};
  } else if (hint == h) {
    if (!o.less(v, o.key(h->right))) return tree_slot{nullptr, h->right, false};
  } else {
    tree_iterator_base b = {hint};
    b.decr();
    if (!o.less(v, o.key(b.node)) && !o.less(o.key(hint), v)) return tree_between(b.node, hint);
  }
  return tree_equal_slot(o, h, v);
}

template <class O, class K>
tree_placement tree_unique_hint_slot(O o, tree_node_base* h, tree_node_base* hint, const K& v) {
  if (hint == h->left) {
    if (h->parent_node() && o.less(v, o.key(hint)))
      return tree_placement{tree_slot{hint, hint, true}, nullptr};
  } else if (hint == h) {
    if (o.less(o.key(h->right), v)) return tree_placement{tree_slot{nullptr, h->right, false}, nullptr};
  } else {
    tree_iterator_base b = {hint};
    b.decr();
    if (o.less(o.key(b.node), v) && o.less(v, o.key(hint)))
      return tree_placement{tree_between(b.node, hint), nullptr};
  }
  return tree_unique_slot(o, h, v);
}

#endif
