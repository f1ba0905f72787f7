/* The typed layer of set, multiset, map and multimap over tree_base.
 *
 * A node is the three-word tree_node_base with the value right behind it
 * (a leading pad, when the value needs more alignment, keeps it aligned).
 * The comparator reads a key at every pointer it gets: a value's address is
 * its key's (a map's pair holds its key first), so searches pass the key
 * itself. A stateless ordering costs no memory; another is kept in the
 * container and reached through the tree's context. */
#ifndef BRISK_ORDERED_TREE_H
#define BRISK_ORDERED_TREE_H

#include <brisk/node_alloc.h>
#include <brisk/tree.h>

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

/* Bidirectional position over a tree; V is the element type seen. */
template <class V, class Access>
class tree_iter {
 public:
  typedef V value_type;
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
  explicit tree_ordering(const C& c) : c_(c) {}
  void* context() { return &c_; }
  static const C& of(void* context) { return *static_cast<const C*>(context); }
  C key_comp() const { return c_; }
  void swap_ordering(tree_ordering& o) { ::swap(c_, o.c_); }

 private:
  C c_;
};

template <class C>
class tree_ordering<C, true> {
 public:
  explicit tree_ordering(const C&) {}
  void* context() { return nullptr; }
  static C of(void*) { return C(); }
  C key_comp() const { return C(); }
  void swap_ordering(tree_ordering&) {}
};

/* V the stored value, K its key (at the value's address), IV the element
 * type iterators give (const for sets); multi: equal keys allowed. */
template <class V, class K, class Cmp, class IV, bool multi>
class ordered_tree : private tree_ordering<Cmp> {
  typedef tree_ordering<Cmp> ordering;
  static_assert(alignof(V) <= 2 * sizeof(size_t), "values need more alignment than malloc gives");

 public:
  typedef void holds_own_address;
  typedef K key_type;
  typedef V value_type;
  typedef Cmp key_compare;
  typedef unsigned int size_type;
  typedef tree_iter<IV, tree_value_behind> iterator;
  typedef tree_iter<const V, tree_value_behind> const_iterator;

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

  unsigned int size() const { return t_.node_count; }
  bool empty() const { return t_.node_count == 0; }
  Cmp key_comp() const { return ordering::key_comp(); }

  iterator find(const K& k) { return at(t_.find(key(k))); }
  const_iterator find(const K& k) const { return at(t_.find(key(k))); }
  unsigned int count(const K& k) const { return t_.count(key(k)); }
  bool contains(const K& k) const { return t_.find(key(k)).node != t_.end_node(); }
  iterator lower_bound(const K& k) { return at(t_.lower_bound(key(k))); }
  const_iterator lower_bound(const K& k) const { return at(t_.lower_bound(key(k))); }
  iterator upper_bound(const K& k) { return at(t_.upper_bound(key(k))); }
  const_iterator upper_bound(const K& k) const { return at(t_.upper_bound(key(k))); }
  pair<iterator, iterator> equal_range(const K& k) {
    return pair<iterator, iterator>(lower_bound(k), upper_bound(k));
  }
  pair<const_iterator, const_iterator> equal_range(const K& k) const {
    return pair<const_iterator, const_iterator>(lower_bound(k), upper_bound(k));
  }

  /* The hint is taken when v belongs right before it (so a sorted run
   * inserted at the end costs no search). */
  iterator insert(const_iterator hint, const V& v) { return put(hint, const_cast<V*>(&v), &make_copy); }
  iterator insert(const_iterator hint, V&& v) { return put(hint, &v, &make_move); }
  template <class It, enable_if_iterator<It> = 0>
  void insert(It first, It last) {
    for (; first != last; ++first) insert(cend(), *first);
  }
  void insert(std::initializer_list<V> l) { insert(l.begin(), l.end()); }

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
  void clear() { t_.clear(&destroy); }

  void swap(ordered_tree& o) {
    t_.swap(o.t_);
    ordering::swap_ordering(o);
  }

 protected:
  tree_base t_;

  static V* value(tree_node_base* n) { return reinterpret_cast<V*>(n + 1); }
  static void* key(const K& k) { return const_cast<K*>(&k); }
  static iterator at(tree_iterator_base p) { return iterator(p.node); }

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

  /* Makers: from a value to copy or to move, or a node already built
   * (emplace builds first, to have the key). */
  static tree_node_base* make_copy(void* v) { return build(*static_cast<const V*>(v)); }
  static tree_node_base* make_move(void* v) { return build(move(*static_cast<V*>(v))); }
  static tree_node_base* adopt(void* v) { return static_cast<tree_node_base*>(v) - 1; }

 private:
  iterator put(const_iterator hint, void* v, tree_base::maker_fn maker) {
    return at(multi ? t_.insert_equal(hint.pos, v, maker) : t_.insert_unique(hint.pos, v, maker));
  }
  static bool compare(void* context, void* a, void* b) {
    return ordering::of(context)(*static_cast<const K*>(a), *static_cast<const K*>(b));
  }
  static tree_node_base* clone(tree_node_base* s) {
    tree_node_base* n = build(*value(s));
    n->parent = s->parent & 3;
    n->left = n->right = nullptr;
    return n;
  }
};

/* Unique keys: set and map. */
template <class V, class K, class Cmp, class IV>
class unique_tree : public ordered_tree<V, K, Cmp, IV, false> {
  typedef ordered_tree<V, K, Cmp, IV, false> base;

 public:
  typedef typename base::iterator iterator;
  using base::base;
  unique_tree() {}

  using base::insert;
  pair<iterator, bool> insert(const V& v) { return put(&v, &base::make_copy); }
  pair<iterator, bool> insert(V&& v) { return put(&v, &base::make_move); }

  template <class... A>
  pair<iterator, bool> emplace(A&&... a) {
    tree_node_base* n = base::build(forward<A>(a)...);
    pair<iterator, bool> r = put(base::value(n), &base::adopt);
    if (!r.second) base::destroy(n);
    return r;
  }

  using base::erase;
  /* Returns 1 when k was there, else 0. */
  unsigned int erase(const K& k) { return this->t_.erase(base::key(k), &base::destroy); }

 protected:
  pair<iterator, bool> put(const void* v, tree_base::maker_fn maker) {
    pair<tree_iterator_base, bool> r = this->t_.insert_unique(const_cast<void*>(v), maker);
    return pair<iterator, bool>(base::at(r.first), r.second);
  }
};

/* Equal keys allowed: multiset and multimap. A new element goes after the
 * ones equal to it. */
template <class V, class K, class Cmp, class IV>
class equal_tree : public ordered_tree<V, K, Cmp, IV, true> {
  typedef ordered_tree<V, K, Cmp, IV, true> base;

 public:
  typedef typename base::iterator iterator;
  using base::base;
  equal_tree() {}

  using base::insert;
  iterator insert(const V& v) { return put(&v, &base::make_copy); }
  iterator insert(V&& v) { return put(&v, &base::make_move); }

  template <class... A>
  iterator emplace(A&&... a) {
    tree_node_base* n = base::build(forward<A>(a)...);
    return put(base::value(n), &base::adopt);
  }

  using base::erase;
  /* Erases every element equal to k; returns how many. */
  unsigned int erase(const K& k) {
    pair<iterator, iterator> r = this->equal_range(k);
    unsigned int n = 0;
    for (iterator i = r.first; i != r.second; ++i) ++n;
    erase(r.first, r.second);
    return n;
  }

 private:
  iterator put(const void* v, tree_base::maker_fn maker) {
    return base::at(this->t_.insert_equal(const_cast<void*>(v), maker));
  }
};

#endif
