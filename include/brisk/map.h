/* map<K, V> and multimap<K, V>: pairs of a const key and a value, ordered
 * by Cmp (default <) on the key in a red-black tree; the count is stored,
 * searches cost the height. Running out of memory ends the process;
 * eAbortCause names the operation. */
#ifndef BRISK_MAP_H
#define BRISK_MAP_H

#include <brisk/ordered_tree.h>

template <class K, class V, class Cmp = less<K>>
class map : public unique_tree<pair<const K, V>, K, Cmp, pair<const K, V>> {
  typedef unique_tree<pair<const K, V>, K, Cmp, pair<const K, V>> base;

 public:
  typedef V mapped_type;
  using base::base;
  map() {}

  /* The value of k, inserted value-initialised when k is new. */
  V& operator[](const K& k) { return slot(&k, &make_key_copy); }
  V& operator[](K&& k) { return slot(&k, &make_key_move); }

 private:
  V& slot(const K* k, tree_base::maker_fn maker) {
    return (*this->put(k, maker).first).second;
  }
  /* The tree hands the makers the caller's pointer: here a key. */
  static tree_node_base* make_key_copy(void* k) { return base::build(*static_cast<const K*>(k), V()); }
  static tree_node_base* make_key_move(void* k) { return base::build(move(*static_cast<K*>(k)), V()); }
};

template <class K, class V, class Cmp = less<K>>
class multimap : public equal_tree<pair<const K, V>, K, Cmp, pair<const K, V>> {
 public:
  typedef V mapped_type;
  using equal_tree<pair<const K, V>, K, Cmp, pair<const K, V>>::equal_tree;
  multimap() {}
};

#endif
