/* set<K> and multiset<K>: ordered by Cmp (default <) in a red-black tree
 * whose nodes hold the keys right behind a three-word header; the count is
 * stored, searches cost the height. Iterators are bidirectional and give
 * const keys. With Cmp = less<> the lookups take any key that compares with
 * K. Running out of memory ends the process; eAbortCause names the
 * operation. */
#ifndef BRISK_SET_H
#define BRISK_SET_H

#include <brisk/ordered_tree.h>

template <class K, class Cmp = less<K>>
class set : public unique_tree<K, K, Cmp, const K> {
 public:
  using unique_tree<K, K, Cmp, const K>::unique_tree;
  set() {}
};

template <class K, class Cmp = less<K>>
class multiset : public equal_tree<K, K, Cmp, const K> {
 public:
  using equal_tree<K, K, Cmp, const K>::equal_tree;
  multiset() {}
};

#endif
