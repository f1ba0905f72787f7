/* array<T, N>: N elements in place, a C array with the containers'
 * interface. An aggregate: array<int, 3> a = {1, 2, 3}; its size is N
 * elements (array<T, 0> holds one unused element, so that it has an
 * address). at() past the end is the fatal stop "array::at out of
 * range". */
#ifndef BRISK_ARRAY_H
#define BRISK_ARRAY_H

#include <brisk/iterator.h>
#include <brisk/new.h>
#include <brisk/utility.h>

/* Gives a fixed C array the containers' interface without a heap block or a constructor. Element
   access and iterators of both directions work on the one public member, with N as the bound, so
   the spare element of an empty array stays out of iteration, filling, swapping and comparison.
   The comparison operators pass the same pointers to shared range helpers. */
template <class T, size_t N>
struct array {
  typedef T value_type;
  typedef T& reference;
  typedef const T& const_reference;
  typedef T* pointer;
  typedef const T* const_pointer;
  typedef T* iterator;
  typedef const T* const_iterator;
  /* The leading :: reaches the global template, which this typedef's own name hides inside the
     struct. */
  typedef ::reverse_iterator<T*> reverse_iterator;
  typedef ::reverse_iterator<const T*> const_reverse_iterator;
  typedef unsigned int size_type;
  typedef ptrdiff_t difference_type;

  /* Public, as the aggregate's only member; not to be named. */
  T elems_[N ? N : 1];

  constexpr unsigned int size() const { return N; }
  constexpr unsigned int max_size() const { return N; }
  constexpr bool empty() const { return N == 0; }

  /* Unchecked: i must be below N. */
  T& operator[](unsigned int i) { return elems_[i]; }
  constexpr const T& operator[](unsigned int i) const { return elems_[i]; }
  T& at(unsigned int i) {
    /* The index is unsigned, so -1 arrives as 4294967295 and stops here too. */
    if (i >= N) brisk_stop("array::at out of range");
    return elems_[i];
  }
  /* Shares the one bounds test; the cast relies on the other at() writing nothing. */
  const T& at(unsigned int i) const { return const_cast<array*>(this)->at(i); }
  T& front() { return elems_[0]; }
  constexpr const T& front() const { return elems_[0]; }
  /* Needs N > 0, as N - 1 would wrap around. */
  T& back() { return elems_[N - 1]; }
  constexpr const T& back() const { return elems_[N - 1]; }
  T* data() { return elems_; }
  constexpr const T* data() const { return elems_; }

  T* begin() { return elems_; }
  T* end() { return elems_ + N; }
  constexpr const T* begin() const { return elems_; }
  constexpr const T* end() const { return elems_ + N; }
  constexpr const T* cbegin() const { return elems_; }
  constexpr const T* cend() const { return elems_ + N; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const { return rbegin(); }
  const_reverse_iterator crend() const { return rend(); }

  /* v may be an element: filling {1, 2, 3} from its own index 1 gives {2, 2, 2}, with one
     self-assignment on the way. */
  void fill(const T& v) {
    for (unsigned int i = 0; i < N; ++i) elems_[i] = v;
  }
  /* Takes N element swaps; pointers and iterators stay with their array and then see the other's
     values. */
  void swap(array& a) {
    for (unsigned int i = 0; i < N; ++i) ::swap(elems_[i], a.elems_[i]);
  }
};

template <class T, size_t N>
bool operator==(const array<T, N>& a, const array<T, N>& b) {
  return brisk_range_equal(a.begin(), a.end(), N, b.begin(), N);
}
template <class T, size_t N>
bool operator!=(const array<T, N>& a, const array<T, N>& b) { return !(a == b); }
template <class T, size_t N>
bool operator<(const array<T, N>& a, const array<T, N>& b) {
  return brisk_range_less(a.begin(), a.end(), b.begin(), b.end());
}
template <class T, size_t N>
bool operator>(const array<T, N>& a, const array<T, N>& b) { return b < a; }
template <class T, size_t N>
bool operator<=(const array<T, N>& a, const array<T, N>& b) { return !(b < a); }
template <class T, size_t N>
bool operator>=(const array<T, N>& a, const array<T, N>& b) { return !(a < b); }
template <class T, size_t N>
void swap(array<T, N>& a, array<T, N>& b) { a.swap(b); }

/* Lets vector and deque move an array as raw bytes exactly when its elements allow it. */
template <class T, size_t N>
struct is_relocatable<array<T, N>> : is_relocatable<T> {};

#endif
