/* sort: a Shell sort over random-access ranges (pointers, vector and
 * svector iterators) on the library's gap table. In place, no allocation,
 * not stable. */
#ifndef BRISK_ALGORITHM_H
#define BRISK_ALGORITHM_H

#include <brisk/utility.h>

/* Shell-sort gaps, largest first, ended by 0: Ciura's sequence up to 1750,
 * then each next as floor(2.2 * g) + 1. */
extern BRISK_API const unsigned int shellSortGapSequence[17];

template <class It, class Less>
void sort(It first, It last, Less less) {
  typedef typename remove_reference<decltype(*first)>::type value;
  unsigned int n = static_cast<unsigned int>(last - first);
  for (const unsigned int* g = shellSortGapSequence; *g; ++g) {
    unsigned int gap = *g;
    for (unsigned int i = gap; i < n; ++i) {
      value v(move(first[i]));
      unsigned int j = i;
      for (; j >= gap && less(v, first[j - gap]); j -= gap) first[j] = move(first[j - gap]);
      first[j] = move(v);
    }
  }
}

template <class It>
void sort(It first, It last) {
  typedef typename remove_reference<decltype(*first)>::type value;
  sort(first, last, less<value>());
}

#endif
