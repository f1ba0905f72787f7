/* map<K, V> and multimap<K, V>: pairs of a const key and a value, ordered
 * by Cmp (default <) on the key in a red-black tree; the count is stored,
 * searches cost the height. With Cmp = less<> the lookups take any key that
 * compares with K (a map<string, V> finds by a string_view or a C string
 * without building a string). Running out of memory ends the process, and
 * so does at() of a missing key; eAbortCause names the operation. */
#ifndef BRISK_MAP_H
#define BRISK_MAP_H

#include <brisk/ordered_tree.h>

/* V direct-initialised from a... (value-initialised from none), never by a
 * cast as V(a) would be. */
template <class V>
V tree_mapped() {
  return V();
}
template <class V, class A, class... B>
V tree_mapped(A&& a, B&&... b) {
  V v(forward<A>(a), forward<B>(b)...);
  return v;
}

template <class K, class V, class Cmp = less<K>>
class map : public unique_tree<pair<const K, V>, K, Cmp, pair<const K, V>> {
  typedef unique_tree<pair<const K, V>, K, Cmp, pair<const K, V>> base;

 public:
  typedef V mapped_type;
  typedef typename base::iterator iterator;
  typedef typename base::const_iterator const_iterator;
  using base::base;
  map() {}

  /* The value of k, inserted value-initialised when k is new. */
  V& operator[](const K& k) { return try_emplace_at(nullptr, k).first->second; }
  V& operator[](K&& k) { return try_emplace_at(nullptr, move(k)).first->second; }

  /* The value of k, which must be there: otherwise the fatal stop. */
  V& at(const K& k) { return found(base::find_node(k)); }
  const V& at(const K& k) const { return found(base::find_node(k)); }

  /* Inserts (k, V(a...)) when k is new; otherwise builds nothing and leaves
   * a... as they are. */
  template <class... A>
  pair<iterator, bool> try_emplace(const K& k, A&&... a) {
    return try_emplace_at(nullptr, k, forward<A>(a)...);
  }
  template <class... A>
  pair<iterator, bool> try_emplace(K&& k, A&&... a) {
    return try_emplace_at(nullptr, move(k), forward<A>(a)...);
  }
  template <class... A>
  iterator try_emplace(const_iterator hint, const K& k, A&&... a) {
    return try_emplace_at(&hint, k, forward<A>(a)...).first;
  }
  template <class... A>
  iterator try_emplace(const_iterator hint, K&& k, A&&... a) {
    return try_emplace_at(&hint, move(k), forward<A>(a)...).first;
  }

  /* Inserts (k, m) when k is new, else assigns m to k's value; true when
   * inserted. */
  template <class M>
  pair<iterator, bool> insert_or_assign(const K& k, M&& m) {
    return assign_at(nullptr, k, forward<M>(m));
  }
  template <class M>
  pair<iterator, bool> insert_or_assign(K&& k, M&& m) {
    return assign_at(nullptr, move(k), forward<M>(m));
  }
  template <class M>
  iterator insert_or_assign(const_iterator hint, const K& k, M&& m) {
    return assign_at(&hint, k, forward<M>(m)).first;
  }
  template <class M>
  iterator insert_or_assign(const_iterator hint, K&& k, M&& m) {
    return assign_at(&hint, move(k), forward<M>(m)).first;
  }

 private:
  V& found(tree_node_base* n) const {
    if (n == base::head()) brisk_stop("map::at key not found");
    return base::value(n)->second;
  }
  /* Where k belongs, by the hint's rules when there is one. */
  tree_placement slot(const const_iterator* hint, const K& k) const {
    return hint ? tree_unique_hint_slot(base::order(), base::head(), hint->pos.node, k)
                : tree_unique_slot(base::order(), base::head(), k);
  }
  template <class KK, class... A>
  pair<iterator, bool> try_emplace_at(const const_iterator* hint, KK&& k, A&&... a) {
    return base::place(slot(hint, k), [&] { return base::build(forward<KK>(k), tree_mapped<V>(forward<A>(a)...)); });
  }
  template <class KK, class M>
  pair<iterator, bool> assign_at(const const_iterator* hint, KK&& k, M&& m) {
    tree_placement p = slot(hint, k);
    if (p.equal) base::value(p.equal)->second = forward<M>(m);
    return base::place(p, [&] { return base::build(forward<KK>(k), forward<M>(m)); });
  }
};

template <class K, class V, class Cmp = less<K>>
class multimap : public equal_tree<pair<const K, V>, K, Cmp, pair<const K, V>> {
 public:
  typedef V mapped_type;
  using equal_tree<pair<const K, V>, K, Cmp, pair<const K, V>>::equal_tree;
  multimap() {}
};

#endif
