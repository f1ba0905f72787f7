/* sectree<T, Cmp>: an intrusive red-black tree. The caller's objects carry
 * the nodes (T derives from sectree_node, or from tree_node_base) and stay
 * the caller's; the tree links them, and zeroes every node it removes.
 * Cmp (default <) compares two T and must be stateless. Searches take a
 * probe object holding the key, which need not be in the tree. The tree
 * cannot be copied or moved (its nodes point at it). Searches and
 * placements run inline with Cmp; sectree_base links and unlinks. */
#ifndef BRISK_SECTREE_H
#define BRISK_SECTREE_H

#include <brisk/ordered_tree.h>

/* A tree node that starts out (and is copied) unlinked. */
struct sectree_node : tree_node_base {
  sectree_node() { parent = 0, left = right = nullptr; }
  sectree_node(const sectree_node&) : sectree_node() {}
  sectree_node& operator=(const sectree_node&) { return *this; }
  /* Tells for nodes that were zeroed or never linked. */
  bool is_linked() const { return parent != 0; }
};

template <class T, class Cmp = less<T>>
class sectree {
 public:
  typedef T value_type;
  typedef unsigned int size_type;
  typedef tree_iter<T, tree_value_derived> iterator;
  typedef tree_iter<const T, tree_value_derived> const_iterator;
  typedef ::reverse_iterator<iterator> reverse_iterator;
  typedef ::reverse_iterator<const_iterator> const_reverse_iterator;

  sectree() : t_(&compare) {}
  /* Leaves every node unlinked. */
  ~sectree() { t_.clear(); }

  iterator begin() { return at(t_.header.left); }
  iterator end() { return at(t_.end_node()); }
  const_iterator begin() const { return const_iterator(t_.header.left); }
  const_iterator end() const { return const_iterator(t_.end_node()); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  iterator iterator_to(T& x) { return at(node(x)); }

  unsigned int size() const { return t_.node_count; }
  bool empty() const { return t_.node_count == 0; }

  /* x must be in no tree. When an equal object is there, x is left as it
   * was and the result is the other's position with false. */
  pair<iterator, bool> insert_unique(T& x) {
    tree_placement p = tree_unique_slot(order(), head(), x);
    if (p.equal) return pair<iterator, bool>(at(p.equal), false);
    return pair<iterator, bool>(link(p.s, x), true);
  }
  iterator insert_unique(const_iterator hint, T& x) {
    tree_placement p = tree_unique_hint_slot(order(), head(), hint.pos.node, x);
    return p.equal ? at(p.equal) : link(p.s, x);
  }
  /* After the equal ones. */
  iterator insert_equal(T& x) { return link(tree_equal_slot(order(), head(), x), x); }
  iterator insert_equal(const_iterator hint, T& x) {
    return link(tree_equal_hint_slot(order(), head(), hint.pos.node, x), x);
  }

  /* Unlinks and zeroes; returns the following position. */
  iterator erase(const_iterator pos) {
    iterator next = at(pos.pos.node);
    ++next;
    t_.erase(pos.pos);
    return next;
  }
  void erase(T& x) { t_.erase(tree_iterator_base{node(x)}); }
  void clear() { t_.clear(); }

  iterator find(const T& probe) { return at(tree_find(order(), head(), probe)); }
  const_iterator find(const T& probe) const { return const_iterator(tree_find(order(), head(), probe)); }
  unsigned int count(const T& probe) const { return tree_count(order(), head(), probe); }
  iterator lower_bound(const T& probe) { return at(tree_bound<false>(order(), head(), probe)); }
  iterator upper_bound(const T& probe) { return at(tree_bound<true>(order(), head(), probe)); }
  pair<iterator, iterator> equal_range(const T& probe) {
    tree_node_base* upper;
    tree_node_base* lower = tree_bounds(order(), head(), probe, &upper);
    return pair<iterator, iterator>(at(lower), at(upper));
  }

 private:
  sectree_base t_;

  static tree_node_base* node(const T& x) {
    return const_cast<tree_node_base*>(static_cast<const tree_node_base*>(&x));
  }
  static iterator at(tree_node_base* n) { return iterator(n); }
  static tree_typed_order<T, T, tree_value_derived, Cmp> order() { return {Cmp()}; }
  tree_node_base* head() const { return t_.end_node(); }
  iterator link(tree_slot s, T& x) { return at(t_.insert_node(s.x, s.y, node(x)).node); }
  static bool compare(tree_node_base* a, tree_node_base* b) {
    return Cmp()(static_cast<const T&>(*a), static_cast<const T&>(*b));
  }
};

#endif
