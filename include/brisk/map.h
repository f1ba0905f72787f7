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
  V& operator[](const K& k) {
    return (*this->put(k, [&] { return base::build(k, V()); }).first).second;
  }
  V& operator[](K&& k) {
    return (*this->put(k, [&] { return base::build(move(k), V()); }).first).second;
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
