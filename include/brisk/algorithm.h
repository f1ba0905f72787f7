/* Algorithms over iterator ranges: plain templates that use only the
 * operations they need, so pointers, the vectors' and string's positions
 * and the lists' and trees' iterators all serve (sort, stable_sort and the
 * bounds step by jumps where the iterator can jump; sort and stable_sort
 * need random access). Nothing allocates but stable_sort, and it does
 * without when malloc fails.
 *
 * sort: a Shell sort on the library's gap table, in place, not stable.
 * stable_sort: a merge sort; see there. */
#ifndef BRISK_ALGORITHM_H
#define BRISK_ALGORITHM_H

#include <brisk/iterator.h>
#include <brisk/new.h>
#include <brisk/utility.h>

/* Shell-sort gaps, largest first, ended by 0: Ciura's sequence up to 1750,
 * then each next as floor(2.2 * g) + 1. */
extern BRISK_API const unsigned int shellSortGapSequence[17];

/* The tests the forms without a predicate hand to their cores; those that
 * order hand less<>. */
struct brisk_equal_to {
  template <class A, class B>
  constexpr bool operator()(const A& a, const B& b) const { return a == b; }
};
template <class T>
struct brisk_is_value {
  const T& v;
  template <class E>
  bool operator()(const E& e) const { return e == v; }
};

/* min, max, clamp. Equal values give the first argument (max too). */
template <class T, class Less>
constexpr const T& min(const T& a, const T& b, Less less) { return less(b, a) ? b : a; }
template <class T>
constexpr const T& min(const T& a, const T& b) { return min(a, b, less<>()); }
template <class T, class Less>
constexpr const T& max(const T& a, const T& b, Less less) { return less(a, b) ? b : a; }
template <class T>
constexpr const T& max(const T& a, const T& b) { return max(a, b, less<>()); }
template <class T, class Less>
constexpr const T& clamp(const T& v, const T& lo, const T& hi, Less less) {
  return less(v, lo) ? lo : less(hi, v) ? hi : v;
}
template <class T>
constexpr const T& clamp(const T& v, const T& lo, const T& hi) {
  return clamp(v, lo, hi, less<>());
}

template <class It, class Less>
It min_element(It first, It last, Less less) {
  It best = first;
  if (first != last)
    while (++first != last)
      if (less(*first, *best)) best = first;
  return best;
}
template <class It>
It min_element(It first, It last) { return min_element(first, last, less<>()); }
/* The first of equal largest elements. */
template <class It, class Less>
It max_element(It first, It last, Less less) {
  It best = first;
  if (first != last)
    while (++first != last)
      if (less(*best, *first)) best = first;
  return best;
}
template <class It>
It max_element(It first, It last) { return max_element(first, last, less<>()); }

/* The list must not be empty. */
template <class T, class Less>
T min(std::initializer_list<T> l, Less less) { return *min_element(l.begin(), l.end(), less); }
template <class T>
T min(std::initializer_list<T> l) { return *min_element(l.begin(), l.end()); }
template <class T, class Less>
T max(std::initializer_list<T> l, Less less) { return *max_element(l.begin(), l.end(), less); }
template <class T>
T max(std::initializer_list<T> l) { return *max_element(l.begin(), l.end()); }

/* The smaller and the larger: (a, b) unless b < a. */
template <class T, class Less>
constexpr pair<const T&, const T&> minmax(const T& a, const T& b, Less less) {
  return less(b, a) ? pair<const T&, const T&>(b, a) : pair<const T&, const T&>(a, b);
}
template <class T>
constexpr pair<const T&, const T&> minmax(const T& a, const T& b) {
  return minmax(a, b, less<>());
}
/* The first smallest and the last largest element, in one pass. */
template <class It, class Less>
pair<It, It> minmax_element(It first, It last, Less less) {
  It lo = first, hi = first;
  if (first != last)
    while (++first != last) {
      if (less(*first, *lo)) lo = first;
      if (!less(*first, *hi)) hi = first;
    }
  return pair<It, It>(lo, hi);
}
template <class It>
pair<It, It> minmax_element(It first, It last) { return minmax_element(first, last, less<>()); }
/* The list must not be empty. */
template <class T, class Less>
pair<T, T> minmax(std::initializer_list<T> l, Less less) {
  pair<const T*, const T*> p = minmax_element(l.begin(), l.end(), less);
  return pair<T, T>(*p.first, *p.second);
}
template <class T>
pair<T, T> minmax(std::initializer_list<T> l) { return minmax(l, less<>()); }

/* Copies forward: the target may overlap the source only by starting
 * before it (copy_backward is for the other way). */
template <class It, class Out>
Out copy(It first, It last, Out out) {
  for (; first != last; ++first, ++out) *out = *first;
  return out;
}
/* Copies from the back, ending at out_last; returns the first written. */
template <class It, class Out>
Out copy_backward(It first, It last, Out out_last) {
  while (first != last) *--out_last = *--last;
  return out_last;
}
template <class It, class T>
void fill(It first, It last, const T& v) {
  for (; first != last; ++first) *first = v;
}
template <class Out, class N, class T>
Out fill_n(Out out, N n, const T& v) {
  for (; n > 0; --n, ++out) *out = v;
  return out;
}

template <class It, class Pred>
It find_if(It first, It last, Pred pred) {
  while (first != last && !pred(*first)) ++first;
  return first;
}
template <class It, class T>
It find(It first, It last, const T& v) { return find_if(first, last, brisk_is_value<T>{v}); }
/* Whether some, every or no element passes: one search for the first that
 * decides. */
template <class It, class Pred>
bool any_of(It first, It last, Pred pred) { return find_if(first, last, pred) != last; }
template <class It, class Pred>
bool none_of(It first, It last, Pred pred) { return !any_of(first, last, pred); }
template <class It, class Pred>
bool all_of(It first, It last, Pred pred) {
  for (; first != last; ++first)
    if (!pred(*first)) return false;
  return true;
}
template <class It, class Pred>
unsigned int count_if(It first, It last, Pred pred) {
  unsigned int n = 0;
  for (; first != last; ++first)
    if (pred(*first)) ++n;
  return n;
}
template <class It, class T>
unsigned int count(It first, It last, const T& v) {
  return count_if(first, last, brisk_is_value<T>{v});
}

/* The first place where [first1, last1) and the range from first2 differ;
 * the second range is at least as long. */
template <class It1, class It2, class Eq>
pair<It1, It2> mismatch(It1 first1, It1 last1, It2 first2, Eq eq) {
  while (first1 != last1 && eq(*first1, *first2)) ++first1, ++first2;
  return pair<It1, It2>(first1, first2);
}
template <class It1, class It2>
pair<It1, It2> mismatch(It1 first1, It1 last1, It2 first2) {
  return mismatch(first1, last1, first2, brisk_equal_to());
}
template <class It1, class It2, class Eq>
bool equal(It1 first1, It1 last1, It2 first2, Eq eq) {
  return mismatch(first1, last1, first2, eq).first == last1;
}
template <class It1, class It2>
bool equal(It1 first1, It1 last1, It2 first2) {
  return equal(first1, last1, first2, brisk_equal_to());
}

/* Whether [first1, last1) orders before [first2, last2): the first
 * difference decides, else the shorter range is the lesser. */
template <class It1, class It2, class Less>
bool lexicographical_compare(It1 first1, It1 last1, It2 first2, It2 last2, Less less) {
  return brisk_range_less(first1, last1, first2, last2, less);
}
template <class It1, class It2>
bool lexicographical_compare(It1 first1, It1 last1, It2 first2, It2 last2) {
  return brisk_range_less(first1, last1, first2, last2);
}

template <class It, class F>
F for_each(It first, It last, F f) {
  for (; first != last; ++first) f(*first);
  return f;
}
template <class It, class Out, class Op>
Out transform(It first, It last, Out out, Op op) {
  for (; first != last; ++first, ++out) *out = op(*first);
  return out;
}
template <class It1, class It2, class Out, class Op>
Out transform(It1 first1, It1 last1, It2 first2, Out out, Op op) {
  for (; first1 != last1; ++first1, ++first2, ++out) *out = op(*first1, *first2);
  return out;
}

/* Bidirectional. */
template <class It>
void reverse(It first, It last) {
  for (; first != last && first != --last; ++first) swap(*first, *last);
}

/* [middle, last) comes first, then [first, middle), by swaps going forward
 * only; returns where the old first element went. */
template <class It>
It rotate(It first, It middle, It last) {
  if (first == middle) return last;
  if (middle == last) return first;
  It next = middle;
  do {
    swap(*first++, *next++);
    if (first == middle) middle = next;
  } while (next != last);
  It result = first;
  next = middle;
  while (next != last) {
    swap(*first++, *next++);
    if (first == middle)
      middle = next;
    else if (next == last)
      next = middle;
  }
  return result;
}

/* Keep the order of what stays; the elements past the returned end are
 * valid but unspecified (moved from). */
template <class It, class Pred>
It remove_if(It first, It last, Pred pred) {
  first = find_if(first, last, pred);
  if (first != last)
    for (It i = first; ++i != last;)
      if (!pred(*i)) *first++ = move(*i);
  return first;
}
template <class It, class T>
It remove(It first, It last, const T& v) { return remove_if(first, last, brisk_is_value<T>{v}); }
/* Keeps the first of each run of equal neighbours. */
template <class It, class Eq>
It unique(It first, It last, Eq eq) {
  if (first == last) return last;
  It kept = first;
  while (++first != last)
    if (!eq(*kept, *first) && ++kept != first) *kept = move(*first);
  return ++kept;
}
template <class It>
It unique(It first, It last) { return unique(first, last, brisk_equal_to()); }

/* Binary searches over a range ordered by less (partitioned for v is
 * enough): the first element for which goes_right is false. Iterators that
 * can jump halve the range in constant time, the others step through it,
 * with O(log n) comparisons either way. */
template <class It, class GoesRight>
It brisk_partition_point(It first, It last, GoesRight goes_right) {
  int n = ::distance(first, last);
  while (n > 0) {
    int half = n / 2;
    It mid = first;
    ::advance(mid, half);
    if (goes_right(*mid)) {
      first = ++mid;
      n -= half + 1;
    } else {
      n = half;
    }
  }
  return first;
}
template <class T, class Less>
struct brisk_below {
  const T& v;
  Less less;
  template <class E> bool operator()(const E& e) { return less(e, v); }
};
template <class T, class Less>
struct brisk_not_above {
  const T& v;
  Less less;
  template <class E> bool operator()(const E& e) { return !less(v, e); }
};
template <class It, class T, class Less>
It lower_bound(It first, It last, const T& v, Less less) {
  return brisk_partition_point(first, last, brisk_below<T, Less>{v, less});
}
template <class It, class T>
It lower_bound(It first, It last, const T& v) {
  return lower_bound(first, last, v, less<>());
}
template <class It, class T, class Less>
It upper_bound(It first, It last, const T& v, Less less) {
  return brisk_partition_point(first, last, brisk_not_above<T, Less>{v, less});
}
template <class It, class T>
It upper_bound(It first, It last, const T& v) {
  return upper_bound(first, last, v, less<>());
}
template <class It, class T, class Less>
pair<It, It> equal_range(It first, It last, const T& v, Less less) {
  It lo = lower_bound(first, last, v, less);
  return pair<It, It>(lo, upper_bound(lo, last, v, less));
}
template <class It, class T>
pair<It, It> equal_range(It first, It last, const T& v) {
  return equal_range(first, last, v, less<>());
}
template <class It, class T, class Less>
bool binary_search(It first, It last, const T& v, Less less) {
  first = lower_bound(first, last, v, less);
  return first != last && !less(v, *first);
}
template <class It, class T>
bool binary_search(It first, It last, const T& v) {
  return binary_search(first, last, v, less<>());
}

/* One insertion pass over the elements gap apart: Shell sort's step, and
 * with gap 1 an insertion sort, stable. */
template <class It, class Less>
void brisk_gap_insertion(It first, unsigned int n, unsigned int gap, Less& less) {
  typedef typename remove_reference<decltype(*first)>::type value;
  for (unsigned int i = gap; i < n; ++i) {
    value v(move(first[i]));
    unsigned int j = i;
    for (; j >= gap && less(v, first[j - gap]); j -= gap) first[j] = move(first[j - gap]);
    first[j] = move(v);
  }
}

template <class It, class Less>
void sort(It first, It last, Less less) {
  unsigned int n = static_cast<unsigned int>(last - first);
  for (const unsigned int* g = shellSortGapSequence; *g; ++g) brisk_gap_insertion(first, n, *g, less);
}

template <class It>
void sort(It first, It last) { sort(first, last, less<>()); }

/* Merges the ordered [first, middle) and [middle, last), n1 and n2 long,
 * equal elements of the first run first. With buf (room for n1) the first
 * run is moved out and merged back; without, the runs are cut where one's
 * middle element belongs in the other, the pieces between the cuts swapped
 * by a rotation, and both halves merged again. */
template <class It, class T, class Less>
void brisk_merge(It first, It middle, It last, unsigned int n1, unsigned int n2, T* buf,
                 Less& less) {
  if (n1 == 0 || n2 == 0 || !less(*middle, middle[-1])) return;
  if (buf) {
    T* end = buf;
    for (It i = first; i != middle; ++i, ++end) ::new (static_cast<void*>(end)) T(move(*i));
    T* b = buf;
    for (; b != end && middle != last; ++first)
      if (less(*middle, *b))
        *first = move(*middle++);
      else
        *first = move(*b++);
    for (; b != end; ++b, ++first) *first = move(*b);
    for (b = buf; b != end; ++b) b->~T();
    return;
  }
  if (n1 + n2 == 2) {
    swap(*first, *middle);
    return;
  }
  It cut1, cut2;
  unsigned int k1, k2;
  if (n1 > n2) {
    k1 = n1 / 2;
    cut1 = first + k1;
    cut2 = lower_bound(middle, last, *cut1, less);
    k2 = static_cast<unsigned int>(cut2 - middle);
  } else {
    k2 = n2 / 2;
    cut2 = middle + k2;
    cut1 = upper_bound(first, middle, *cut2, less);
    k1 = static_cast<unsigned int>(cut1 - first);
  }
  It mid = rotate(cut1, middle, cut2);
  brisk_merge(first, cut1, mid, k1, k2, buf, less);
  brisk_merge(mid, cut2, last, n1 - k1, n2 - k2, buf, less);
}

/* Runs this short are sorted by insertion. */
enum : unsigned int { brisk_insertion_run = 16 };

template <class It, class T, class Less>
void brisk_merge_sort(It first, unsigned int n, T* buf, Less& less) {
  if (n <= brisk_insertion_run) {
    brisk_gap_insertion(first, n, 1, less);
    return;
  }
  unsigned int half = n / 2;
  brisk_merge_sort(first, half, buf, less);
  brisk_merge_sort(first + half, n - half, buf, less);
  brisk_merge(first, first + half, first + n, half, n - half, buf, less);
}

/* Equal elements keep their order. A merge sort over a buffer of half the
 * range (n log n moves) from malloc, freed before returning; when malloc
 * gives none, or the element needs more alignment than malloc promises, the
 * merges work in place by rotations instead (n log^2 n moves, nothing
 * allocated), with the same result. Ranges of up to 16 elements never ask. */
template <class It, class Less>
void stable_sort(It first, It last, Less less) {
  typedef typename remove_reference<decltype(*first)>::type value;
  unsigned int n = static_cast<unsigned int>(last - first);
  value* buf = nullptr;
  if (n > brisk_insertion_run && alignof(value) <= alignof(max_align_t))
    buf = static_cast<value*>(__builtin_malloc(n / 2 * sizeof(value)));
  brisk_merge_sort(first, n, buf, less);
  __builtin_free(buf);
}

template <class It>
void stable_sort(It first, It last) { stable_sort(first, last, less<>()); }

#endif
