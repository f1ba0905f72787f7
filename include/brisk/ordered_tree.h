/* The typed layer of set, multiset, map and multimap over tree_base.
 *
 * A node is the three-word tree_node_base with the value right behind it
 * (a leading pad, when the value needs more alignment, keeps it aligned).
 * Searches and placements run the rules of <brisk/tree_rules.h> here, with
 * the ordering inline on the keys; the core links the new node (its
 * insert_node) and erases. The core's own comparator, which insert_node's side rule
 * calls, reads a key at every pointer it gets: a value's address is its
 * key's (a map's pair holds its key first). A stateless ordering costs no
 * memory; another is kept in the container and reached through the tree's
 * context. An ordering that declares is_transparent (less<>) compares keys
 * with other types too, and the lookups then take any of them. */
#ifndef BRISK_ORDERED_TREE_H
#define BRISK_ORDERED_TREE_H

#include <brisk/iterator.h>
#include <brisk/node_alloc.h>
#include <brisk/tree.h>
#include <brisk/tree_rules.h>

/* How a position reaches its element: the value right behind the node
 * (owning trees), or the object the node is a base of (intrusive ones). */
struct tree_value_behind {
  template <class V>
  static V* of(tree_node_base* n) { return reinterpret_cast<V*>(n + 1); }
};
struct tree_value_derived {
  template <class V>
  static V* of(tree_node_base* n) { return static_cast<V*>(n); }
};

/* The key of an element: the element itself (sets), or its first (maps). */
template <class K, class V>
struct tree_key_of {
  static const K& of(const V& v) { return v.first; }
};
template <class K>
struct tree_key_of<K, K> {
  static const K& of(const K& v) { return v; }
};

/* The ordering the placement rules run with in the typed trees: Cmp (the
 * ordering, or a reference to the one a container keeps) called inline on
 * the keys of the elements that Access finds at the nodes, and on the keys
 * looked up. */
template <class V, class K, class Access, class Cmp>
struct tree_typed_order {
  Cmp c;
  static const K& key(tree_node_base* n) { return tree_key_of<K, V>::of(*Access::template of<const V>(n)); }
  template <class A, class B>
  bool less(const A& a, const B& b) const { return c(a, b); }
};

/* Names int when the ordering C compares keys with other types. */
template <class T>
struct tree_void {
  typedef void type;
};
template <class C, class = void>
struct tree_transparent {};
template <class C>
struct tree_transparent<C, typename tree_void<typename C::is_transparent>::type> {
  typedef int type;
};
template <class C>
using enable_if_transparent = typename tree_transparent<C>::type;

/* Bidirectional position over a tree; V is the element type seen. */
template <class V, class Access>
class tree_iter {
 public:
  typedef bidirectional_iterator_tag iterator_category;
  typedef V value_type;
  typedef ptrdiff_t difference_type;
  typedef V& reference;
  typedef V* pointer;

  tree_iterator_base pos;

  tree_iter() : pos{nullptr} {}
  explicit tree_iter(tree_node_base* n) : pos{n} {}
  template <class W, enable_if_const_of<V, W> = 0>
  tree_iter(const tree_iter<W, Access>& i) : pos(i.pos) {}

  V& operator*() const { return *Access::template of<V>(pos.node); }
  V* operator->() const { return Access::template of<V>(pos.node); }
  tree_iter& operator++() {
    pos.incr();
    return *this;
  }
  tree_iter& operator--() {
    pos.decr();
    return *this;
  }
  tree_iter operator++(int) {
    tree_iter i(*this);
    pos.incr();
    return i;
  }
  tree_iter operator--(int) {
    tree_iter i(*this);
    pos.decr();
    return i;
  }
};

template <class A, class B, class X>
bool operator==(const tree_iter<A, X>& a, const tree_iter<B, X>& b) { return a.pos.node == b.pos.node; }
template <class A, class B, class X>
bool operator!=(const tree_iter<A, X>& a, const tree_iter<B, X>& b) { return a.pos.node != b.pos.node; }

/* Where the ordering lives: nowhere when it is an empty class. */
template <class C, bool stateless = __is_empty(C)>
class tree_ordering {
 public:
  typedef const C& ref;
  explicit tree_ordering(const C& c) : c_(c) {}
  void* context() { return &c_; }
  const C& cmp() const { return c_; }
  static const C& of(void* context) { return *static_cast<const C*>(context); }
  C key_comp() const { return c_; }
  void swap_ordering(tree_ordering& o) { ::swap(c_, o.c_); }

 private:
  C c_;
};

template <class C>
class tree_ordering<C, true> {
 public:
  typedef C ref;
  explicit tree_ordering(const C&) {}
  void* context() { return nullptr; }
  C cmp() const { return C(); }
  static C of(void*) { return C(); }
  C key_comp() const { return C(); }
  void swap_ordering(tree_ordering&) {}
};

/* V the stored value, K its key (at the value's address), IV the element
 * type iterators give (const for sets); multi: equal keys allowed. */
template <class V, class K, class Cmp, class IV, bool multi>
class ordered_tree : private tree_ordering<Cmp> {
  typedef tree_ordering<Cmp> ordering;
  static_assert(alignof(V) <= brisk_malloc_alignment,
                "values need more alignment than malloc gives (2 * sizeof(size_t))");

 public:
  typedef K key_type;
  typedef V value_type;
  typedef Cmp key_compare;
  typedef unsigned int size_type;
  typedef tree_iter<IV, tree_value_behind> iterator;
  typedef tree_iter<const V, tree_value_behind> const_iterator;
  typedef ::reverse_iterator<iterator> reverse_iterator;
  typedef ::reverse_iterator<const_iterator> const_reverse_iterator;

  ordered_tree() : ordered_tree(Cmp()) {}
  explicit ordered_tree(const Cmp& c) : ordering(c), t_(&compare, ordering::context()) {}
  template <class It, enable_if_iterator<It> = 0>
  ordered_tree(It first, It last, const Cmp& c = Cmp()) : ordered_tree(c) { insert(first, last); }
  ordered_tree(std::initializer_list<V> l, const Cmp& c = Cmp()) : ordered_tree(c) {
    insert(l.begin(), l.end());
  }
  ordered_tree(const ordered_tree& o) : ordering(o), t_(&compare, ordering::context()) {
    t_.assign(o.t_, &clone, &destroy);
  }
  ordered_tree(ordered_tree&& o) : ordering(o), t_(&compare, ordering::context()) { t_.swap(o.t_); }
  ~ordered_tree() { t_.clear(&destroy); }

  ordered_tree& operator=(const ordered_tree& o) {
    if (this != &o) {
      static_cast<ordering&>(*this) = o;
      t_.assign(o.t_, &clone, &destroy);
    }
    return *this;
  }
  ordered_tree& operator=(ordered_tree&& o) {
    ordered_tree old(move(*this));
    swap(o);
    return *this;
  }

  iterator begin() { return iterator(t_.header.left); }
  iterator end() { return iterator(t_.end_node()); }
  const_iterator begin() const { return const_iterator(t_.header.left); }
  const_iterator end() const { return const_iterator(t_.end_node()); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const { return rbegin(); }
  const_reverse_iterator crend() const { return rend(); }

  unsigned int size() const { return t_.node_count; }
  bool empty() const { return t_.node_count == 0; }
  Cmp key_comp() const { return ordering::key_comp(); }

  iterator find(const K& k) { return iterator(find_node(k)); }
  const_iterator find(const K& k) const { return const_iterator(find_node(k)); }
  unsigned int count(const K& k) const { return count_of(k); }
  bool contains(const K& k) const { return find_node(k) != head(); }
  iterator lower_bound(const K& k) { return iterator(bound<false>(k)); }
  const_iterator lower_bound(const K& k) const { return const_iterator(bound<false>(k)); }
  iterator upper_bound(const K& k) { return iterator(bound<true>(k)); }
  const_iterator upper_bound(const K& k) const { return const_iterator(bound<true>(k)); }
  pair<iterator, iterator> equal_range(const K& k) { return range_of<iterator>(k); }
  pair<const_iterator, const_iterator> equal_range(const K& k) const { return range_of<const_iterator>(k); }

  /* The same by a key of another type, with a transparent ordering: no K
   * is built for the search. */
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0>
  iterator find(const Q& k) { return iterator(find_node(k)); }
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0>
  const_iterator find(const Q& k) const { return const_iterator(find_node(k)); }
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0>
  unsigned int count(const Q& k) const { return count_of(k); }
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0>
  bool contains(const Q& k) const { return find_node(k) != head(); }
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0>
  iterator lower_bound(const Q& k) { return iterator(bound<false>(k)); }
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0>
  const_iterator lower_bound(const Q& k) const { return const_iterator(bound<false>(k)); }
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0>
  iterator upper_bound(const Q& k) { return iterator(bound<true>(k)); }
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0>
  const_iterator upper_bound(const Q& k) const { return const_iterator(bound<true>(k)); }
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0>
  pair<iterator, iterator> equal_range(const Q& k) { return range_of<iterator>(k); }
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0>
  pair<const_iterator, const_iterator> equal_range(const Q& k) const { return range_of<const_iterator>(k); }

  /* The hint is taken when v belongs right before it (so a sorted run
   * inserted at the end costs no search). */
  iterator insert(const_iterator hint, const V& v) {
    return put(hint, key_of(v), [&] { return build(v); }).first;
  }
  iterator insert(const_iterator hint, V&& v) {
    return put(hint, key_of(v), [&] { return build(move(v)); }).first;
  }
  template <class It, enable_if_iterator<It> = 0>
  void insert(It first, It last) {
    for (; first != last; ++first) insert(cend(), *first);
  }
  void insert(std::initializer_list<V> l) { insert(l.begin(), l.end()); }

  /* Builds first, to have the key; a node a unique tree refuses is
   * released. */
  template <class... A>
  iterator emplace_hint(const_iterator hint, A&&... a) {
    tree_node_base* n = build(forward<A>(a)...);
    pair<iterator, bool> r = put(hint, key_of(*value(n)), [n] { return n; });
    if (!r.second) destroy(n);
    return r.first;
  }

  /* Returns the position after the erased one. */
  iterator erase(const_iterator pos) {
    iterator next(pos.pos.node);
    ++next;
    t_.erase(pos.pos, &destroy);
    return next;
  }
  iterator erase(const_iterator first, const_iterator last) {
    t_.erase(first.pos, last.pos, &destroy);
    return iterator(last.pos.node);
  }
  /* By key: a unique tree erases k's element and returns 1, or 0 when k is
   * not there; a multi tree erases every element equal to k and returns how
   * many. */
  unsigned int erase(const K& k) { return erase_key(k); }
  template <class Q, class C = Cmp, enable_if_transparent<C> = 0,
            typename enable_if<!is_same<Q, iterator>::value && !is_same<Q, const_iterator>::value, int>::type = 0>
  unsigned int erase(const Q& k) {
    return erase_key(k);
  }
  void clear() { t_.clear(&destroy); }

  void swap(ordered_tree& o) {
    t_.swap(o.t_);
    ordering::swap_ordering(o);
  }

 protected:
  tree_base t_;

  typedef tree_typed_order<V, K, tree_value_behind, typename ordering::ref> order_type;
  order_type order() const { return order_type{ordering::cmp()}; }
  tree_node_base* head() const { return t_.end_node(); }
  static const K& key_of(const V& v) { return tree_key_of<K, V>::of(v); }
  static V* value(tree_node_base* n) { return reinterpret_cast<V*>(n + 1); }

  template <class Q>
  tree_node_base* find_node(const Q& k) const { return tree_find(order(), head(), k); }
  template <bool upper, class Q>
  tree_node_base* bound(const Q& k) const { return tree_bound<upper>(order(), head(), k); }
  /* Unique keys: there or not, no walk. */
  template <class Q>
  unsigned int count_of(const Q& k) const {
    return multi ? tree_count(order(), head(), k) : find_node(k) != head();
  }
  template <class It, class Q>
  pair<It, It> range_of(const Q& k) const {
    tree_node_base* upper;
    tree_node_base* lower = tree_bounds(order(), head(), k, &upper);
    return pair<It, It>(It(lower), It(upper));
  }

  /* Links the node that make() builds (called once, after the search) in
   * the slot the rules chose. (insert_node asks the comparator for the
   * side: telling it a left side found by the search saves no time here,
   * as the search then has to carry it.) */
  template <class Make>
  iterator link(tree_slot s, Make make) {
    return iterator(t_.insert_node(s.x, s.y, make()).node);
  }
  /* The element equal to the key with false, or the new one with true. */
  template <class Make>
  pair<iterator, bool> place(tree_placement p, Make make) {
    if (p.equal) return pair<iterator, bool>(iterator(p.equal), false);
    return pair<iterator, bool>(link(p.s, make), true);
  }
  /* By the hint's rules; a multi tree always inserts. */
  template <class Make>
  pair<iterator, bool> put(const_iterator hint, const K& k, Make make) {
    if (multi) return pair<iterator, bool>(link(tree_equal_hint_slot(order(), head(), hint.pos.node, k), make), true);
    return place(tree_unique_hint_slot(order(), head(), hint.pos.node, k), make);
  }

  /* Bytes before the node that align the value behind its three words. */
  static constexpr size_t lead =
      alignof(V) > alignof(tree_node_base) ? (alignof(V) - sizeof(tree_node_base) % alignof(V)) % alignof(V)
                                           : 0;

  /* A node whose value the caller constructs at value(n). */
  static tree_node_base* new_node() {
    char* m = static_cast<char*>(
        brisk_node_alloc(lead + sizeof(tree_node_base) + sizeof(V), "tree::make_node out of memory"));
    tree_node_base* n = reinterpret_cast<tree_node_base*>(m + lead);
    n->parent = 0; /* spare bit clear */
    return n;
  }
  template <class... A>
  static tree_node_base* build(A&&... a) {
    tree_node_base* n = new_node();
    ::new (static_cast<void*>(value(n))) V(forward<A>(a)...);
    return n;
  }
  static void destroy(tree_node_base* n) {
    value(n)->~V();
    brisk_node_free(reinterpret_cast<char*>(n) - lead);
  }

 private:
  static bool compare(void* context, void* a, void* b) {
    return ordering::of(context)(*static_cast<const K*>(a), *static_cast<const K*>(b));
  }
  static tree_node_base* clone(tree_node_base* s) {
    tree_node_base* n = build(*value(s));
    n->parent = s->parent & 3;
    n->left = n->right = nullptr;
    return n;
  }
  /* Unique keys: the one found, no range. Equal keys: the count drops by as
   * many as go, so they need no walk of their own. */
  template <class Q>
  unsigned int erase_key(const Q& k) {
    if (!multi) {
      tree_node_base* j = find_node(k);
      if (j == head()) return 0;
      t_.erase(tree_iterator_base{j}, &destroy);
      return 1;
    }
    pair<iterator, iterator> r = range_of<iterator>(k);
    unsigned int before = size();
    erase(r.first, r.second);
    return before - size();
  }
};

/* Equal size and equal elements in order (==), or the first difference in
 * order by < (or the shorter first), as the standard compares containers. */
template <class V, class K, class C, class IV, bool m>
bool operator==(const ordered_tree<V, K, C, IV, m>& a, const ordered_tree<V, K, C, IV, m>& b) {
  return brisk_range_equal(a.begin(), a.end(), a.size(), b.begin(), b.size());
}
template <class V, class K, class C, class IV, bool m>
bool operator<(const ordered_tree<V, K, C, IV, m>& a, const ordered_tree<V, K, C, IV, m>& b) {
  return brisk_range_less(a.begin(), a.end(), b.begin(), b.end());
}
template <class V, class K, class C, class IV, bool m>
bool operator!=(const ordered_tree<V, K, C, IV, m>& a, const ordered_tree<V, K, C, IV, m>& b) {
  return !(a == b);
}
template <class V, class K, class C, class IV, bool m>
bool operator>(const ordered_tree<V, K, C, IV, m>& a, const ordered_tree<V, K, C, IV, m>& b) {
  return b < a;
}
template <class V, class K, class C, class IV, bool m>
bool operator<=(const ordered_tree<V, K, C, IV, m>& a, const ordered_tree<V, K, C, IV, m>& b) {
  return !(b < a);
}
template <class V, class K, class C, class IV, bool m>
bool operator>=(const ordered_tree<V, K, C, IV, m>& a, const ordered_tree<V, K, C, IV, m>& b) {
  return !(a < b);
}

/* Unique keys: set and map. */
template <class V, class K, class Cmp, class IV>
class unique_tree : public ordered_tree<V, K, Cmp, IV, false> {
  typedef ordered_tree<V, K, Cmp, IV, false> base;

 public:
  typedef typename base::iterator iterator;
  typedef typename base::const_iterator const_iterator;
  using base::base;
  unique_tree() {}

  using base::insert;
  pair<iterator, bool> insert(const V& v) {
    return put(base::key_of(v), [&] { return base::build(v); });
  }
  pair<iterator, bool> insert(V&& v) {
    return put(base::key_of(v), [&] { return base::build(move(v)); });
  }

  /* Builds first, to have the key; a refused node is released. */
  template <class... A>
  pair<iterator, bool> emplace(A&&... a) {
    tree_node_base* n = base::build(forward<A>(a)...);
    pair<iterator, bool> r = put(base::key_of(*base::value(n)), [n] { return n; });
    if (!r.second) base::destroy(n);
    return r;
  }

 protected:
  /* make() runs only when k is new. */
  template <class Make>
  pair<iterator, bool> put(const K& k, Make make) {
    return base::place(tree_unique_slot(base::order(), base::head(), k), make);
  }
  using base::put;
};

/* Equal keys allowed: multiset and multimap. A new element goes after the
 * ones equal to it. */
template <class V, class K, class Cmp, class IV>
class equal_tree : public ordered_tree<V, K, Cmp, IV, true> {
  typedef ordered_tree<V, K, Cmp, IV, true> base;

 public:
  typedef typename base::iterator iterator;
  typedef typename base::const_iterator const_iterator;
  using base::base;
  equal_tree() {}

  using base::insert;
  iterator insert(const V& v) {
    return put(base::key_of(v), [&] { return base::build(v); });
  }
  iterator insert(V&& v) {
    return put(base::key_of(v), [&] { return base::build(move(v)); });
  }

  template <class... A>
  iterator emplace(A&&... a) {
    tree_node_base* n = base::build(forward<A>(a)...);
    return put(base::key_of(*base::value(n)), [n] { return n; });
  }

 private:
  template <class Make>
  iterator put(const K& k, Make make) {
    return base::link(tree_equal_slot(base::order(), base::head(), k), make);
  }
};

#endif
