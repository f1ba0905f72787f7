/* deque<T>: a double-ended queue as a ring over one heap block.
 *
 * Four words: the block, the index of the first element in it, the size
 * and the capacity (a power of two, so that an index wraps by a mask). No
 * block while empty. push_back and push_front are constant time; a full
 * block doubles (from 4 elements), moving the elements to its start, and
 * the block is never shrunk but by shrink_to_fit(). Element access is an
 * add and a mask; iterators are random access.
 *
 * Unlike the standard's deque, which keeps its elements in fixed chunks,
 * a growth moves every element: push_back and push_front that grow the
 * block invalidate references and pointers to the elements as well as
 * iterators. Without growth, push_back and pop_front (and pop_back) keep
 * references and iterators to the other elements; push_front keeps
 * references. insert and erase in the middle move the elements behind the
 * position (insert at the front is push_front, erase of a front range pops
 * it). Elements that are not relocatable move by move construction.
 *
 * Running out of memory is the fatal stop "deque out of memory"; at() past
 * the end is "deque::at out of range". */
#ifndef BRISK_DEQUE_H
#define BRISK_DEQUE_H

#include <stdlib.h>

#include <brisk/algorithm.h>
#include <brisk/iterator.h>
#include <brisk/new.h>
#include <brisk/utility.h>

/* A position: the block, the unwrapped index of the element (first +
 * offset) and the mask. V is T or const T. */
template <class V>
class deque_iter {
 public:
  typedef random_access_iterator_tag iterator_category;
  typedef typename remove_const<V>::type value_type;
  typedef ptrdiff_t difference_type;
  typedef V& reference;
  typedef V* pointer;

  deque_iter() : b_(nullptr), i_(0), mask_(0) {}
  deque_iter(V* b, unsigned int i, unsigned int mask) : b_(b), i_(i), mask_(mask) {}
  template <class W, enable_if_const_of<V, W> = 0>
  deque_iter(const deque_iter<W>& o) : b_(o.b_), i_(o.i_), mask_(o.mask_) {}

  V& operator*() const { return b_[i_ & mask_]; }
  V* operator->() const { return &**this; }
  V& operator[](ptrdiff_t n) const { return *(*this + n); }

  deque_iter& operator++() {
    ++i_;
    return *this;
  }
  deque_iter& operator--() {
    --i_;
    return *this;
  }
  deque_iter operator++(int) {
    deque_iter r(*this);
    ++i_;
    return r;
  }
  deque_iter operator--(int) {
    deque_iter r(*this);
    --i_;
    return r;
  }
  deque_iter& operator+=(ptrdiff_t n) {
    i_ += static_cast<unsigned int>(n);
    return *this;
  }
  deque_iter& operator-=(ptrdiff_t n) {
    i_ -= static_cast<unsigned int>(n);
    return *this;
  }
  deque_iter operator+(ptrdiff_t n) const { return deque_iter(b_, i_ + static_cast<unsigned int>(n), mask_); }
  deque_iter operator-(ptrdiff_t n) const { return deque_iter(b_, i_ - static_cast<unsigned int>(n), mask_); }
  friend deque_iter operator+(ptrdiff_t n, const deque_iter& p) { return p + n; }
  template <class W>
  ptrdiff_t operator-(const deque_iter<W>& o) const {
    return static_cast<ptrdiff_t>(static_cast<int>(i_ - o.i_));
  }

  template <class W>
  bool operator==(const deque_iter<W>& o) const { return i_ == o.i_; }
  template <class W>
  bool operator!=(const deque_iter<W>& o) const { return i_ != o.i_; }
  template <class W>
  bool operator<(const deque_iter<W>& o) const { return static_cast<int>(i_ - o.i_) < 0; }
  template <class W>
  bool operator>(const deque_iter<W>& o) const { return o < *this; }
  template <class W>
  bool operator<=(const deque_iter<W>& o) const { return !(o < *this); }
  template <class W>
  bool operator>=(const deque_iter<W>& o) const { return !(*this < o); }

 private:
  template <class W>
  friend class deque_iter;
  V* b_;
  unsigned int i_;
  unsigned int mask_;
};

template <class T>
class deque {
  /* Asked only in the members, where T is complete. */
  static constexpr bool bytewise() { return is_relocatable<T>::value; }

 public:
  typedef T value_type;
  typedef T& reference;
  typedef const T& const_reference;
  typedef T* pointer;
  typedef const T* const_pointer;
  typedef unsigned int size_type;
  typedef ptrdiff_t difference_type;
  typedef deque_iter<T> iterator;
  typedef deque_iter<const T> const_iterator;
  typedef ::reverse_iterator<iterator> reverse_iterator;
  typedef ::reverse_iterator<const_iterator> const_reverse_iterator;
  typedef deque relocatable;

  deque() : b_(nullptr), first_(0), size_(0), cap_(0) {}
  explicit deque(unsigned int n) : deque() { resize(n); }
  deque(unsigned int n, const T& v) : deque() { assign(n, v); }
  template <class It, enable_if_iterator<It> = 0>
  deque(It first, It last) : deque() {
    assign(first, last);
  }
  deque(std::initializer_list<T> l) : deque() { assign(l.begin(), l.end()); }
  deque(const deque& d) : deque() { assign(d.begin(), d.end()); }
  deque(deque&& d) noexcept : deque() { swap(d); }
  ~deque() {
    clear();
    free(b_);
  }

  deque& operator=(const deque& d) {
    if (this != &d) assign(d.begin(), d.end());
    return *this;
  }
  deque& operator=(deque&& d) noexcept {
    deque old(move(*this));
    swap(d);
    return *this;
  }
  deque& operator=(std::initializer_list<T> l) {
    assign(l.begin(), l.end());
    return *this;
  }

  void assign(unsigned int n, const T& v) {
    T keep(v); /* v may be an element */
    clear();
    while (size_ < n) emplace_back(keep);
  }
  template <class It, enable_if_iterator<It> = 0>
  void assign(It first, It last) {
    clear();
    for (; first != last; ++first) emplace_back(*first);
  }
  void assign(std::initializer_list<T> l) { assign(l.begin(), l.end()); }

  iterator begin() { return iterator(b_, first_, cap_ - 1); }
  iterator end() { return iterator(b_, first_ + size_, cap_ - 1); }
  const_iterator begin() const { return const_iterator(b_, first_, cap_ - 1); }
  const_iterator end() const { return const_iterator(b_, first_ + size_, cap_ - 1); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const { return rbegin(); }
  const_reverse_iterator crend() const { return rend(); }

  unsigned int size() const { return size_; }
  bool empty() const { return size_ == 0; }
  unsigned int max_size() const { return 0x80000000u / sizeof(T); }

  T& operator[](unsigned int i) { return slot(i); }
  const T& operator[](unsigned int i) const { return slot(i); }
  T& at(unsigned int i) {
    if (i >= size_) brisk_stop("deque::at out of range");
    return slot(i);
  }
  const T& at(unsigned int i) const { return const_cast<deque*>(this)->at(i); }
  T& front() { return slot(0); }
  const T& front() const { return slot(0); }
  T& back() { return slot(size_ - 1); }
  const T& back() const { return slot(size_ - 1); }

  template <class... A>
  T& emplace_back(A&&... a) {
    if (size_ == cap_) return *place(grown(false, forward<A>(a)...), false);
    return *place(new (raw(size_)) T(forward<A>(a)...), false);
  }
  template <class... A>
  T& emplace_front(A&&... a) {
    if (size_ == cap_) return *place(grown(true, forward<A>(a)...), true);
    return *place(new (raw(cap_ - 1)) T(forward<A>(a)...), true);
  }
  void push_back(const T& v) { emplace_back(v); }
  void push_back(T&& v) { emplace_back(move(v)); }
  void push_front(const T& v) { emplace_front(v); }
  void push_front(T&& v) { emplace_front(move(v)); }
  void pop_back() {
    slot(size_ - 1).~T();
    --size_;
  }
  void pop_front() {
    slot(0).~T();
    first_ = (first_ + 1) & (cap_ - 1);
    --size_;
  }

  /* Before pos: built at the back (or the front) and rotated into place. */
  template <class... A>
  iterator emplace(const_iterator pos, A&&... a) {
    unsigned int i = index(pos);
    if (i == 0) {
      emplace_front(forward<A>(a)...);
      return begin();
    }
    emplace_back(forward<A>(a)...);
    return settle(i, size_ - 1);
  }
  iterator insert(const_iterator pos, const T& v) { return emplace(pos, v); }
  iterator insert(const_iterator pos, T&& v) { return emplace(pos, move(v)); }
  iterator insert(const_iterator pos, unsigned int n, const T& v) {
    unsigned int i = index(pos), old = size_;
    T keep(v);
    while (size_ - old < n) emplace_back(keep);
    return settle(i, old);
  }
  template <class It, enable_if_iterator<It> = 0>
  iterator insert(const_iterator pos, It first, It last) {
    unsigned int i = index(pos), old = size_;
    for (; first != last; ++first) emplace_back(*first);
    return settle(i, old);
  }
  iterator insert(const_iterator pos, std::initializer_list<T> l) {
    return insert(pos, l.begin(), l.end());
  }

  iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
  iterator erase(const_iterator first, const_iterator last) {
    unsigned int i = index(first), n = index(last) - i;
    if (i == 0) {
      while (n--) pop_front();
      return begin();
    }
    for (unsigned int j = i; j + n < size_; ++j) slot(j) = move(slot(j + n));
    while (n--) pop_back();
    return begin() + i;
  }
  void clear() {
    while (size_) pop_back();
    first_ = 0;
  }

  void resize(unsigned int n) {
    while (size_ > n) pop_back();
    while (size_ < n) emplace_back();
  }
  void resize(unsigned int n, const T& v) {
    if (size_ < n) {
      insert(end(), n - size_, v);
      return;
    }
    while (size_ > n) pop_back();
  }
  /* A block of the smallest power of two that holds the elements, none
   * for none. */
  void shrink_to_fit() {
    unsigned int cap = fitting(size_);
    if (cap < cap_) move_to(cap);
  }
  void swap(deque& d) noexcept {
    ::swap(b_, d.b_);
    ::swap(first_, d.first_);
    ::swap(size_, d.size_);
    ::swap(cap_, d.cap_);
  }

 private:
  T* b_;
  unsigned int first_; /* index of the first element in the block */
  unsigned int size_;
  unsigned int cap_; /* 0 or a power of two */

  T& slot(unsigned int i) const {
    static_assert(alignof(T) <= brisk_malloc_alignment,
                  "deque elements need more alignment than malloc gives (2 * sizeof(size_t))");
    return b_[(first_ + i) & (cap_ - 1)];
  }
  void* raw(unsigned int i) const { return static_cast<void*>(&slot(i)); }
  unsigned int index(const_iterator p) const { return static_cast<unsigned int>(p - begin()); }

  /* Counts the element built at p (the new last, or the new first). */
  T* place(T* p, bool front) {
    if (front) first_ = (first_ - 1) & (cap_ - 1);
    ++size_;
    return p;
  }
  /* The element built aside first (an argument may be an element), then
   * the block doubled and the element moved to the slot after the last
   * one, or before the first; place() then counts it. */
  template <class... A>
  __attribute__((noinline)) T* grown(bool front, A&&... a) {
    alignas(T) unsigned char made[sizeof(T)];
    T* m = new (static_cast<void*>(made)) T(forward<A>(a)...);
    move_to(cap_ ? 2 * cap_ : 4);
    T* p = static_cast<T*>(raw(front ? cap_ - 1 : size_));
    relocate(m, p);
    return p;
  }
  /* The smallest power of two that holds n, 0 for 0. */
  static unsigned int fitting(unsigned int n) {
    unsigned int cap = n ? 1 : 0;
    while (cap && cap < n) cap *= 2;
    return cap;
  }
  /* The elements into a new block of cap (none for 0), from its start. */
  void move_to(unsigned int cap) {
    T* b = nullptr;
    if (cap) {
      unsigned long long bytes = 1ull * cap * sizeof(T);
      if (cap > max_size() || !(b = static_cast<T*>(malloc(static_cast<size_t>(bytes)))))
        brisk_stop("deque out of memory");
    }
    for (unsigned int i = 0; i < size_; ++i) relocate(&slot(i), b + i);
    free(b_);
    b_ = b;
    first_ = 0;
    cap_ = cap;
  }
  static void relocate(T* from, T* to) {
    if (bytewise()) {
      __builtin_memcpy(static_cast<void*>(to), static_cast<void*>(from), sizeof(T));
      return;
    }
    new (static_cast<void*>(to)) T(move(*from));
    from->~T();
  }
  /* The elements from index old on, just appended, moved to index i. */
  iterator settle(unsigned int i, unsigned int old) {
    iterator at = begin() + i;
    ::rotate(at, begin() + old, end());
    return at;
  }
};

template <class T>
bool operator==(const deque<T>& a, const deque<T>& b) {
  return brisk_range_equal(a.begin(), a.end(), a.size(), b.begin(), b.size());
}
template <class T>
bool operator!=(const deque<T>& a, const deque<T>& b) { return !(a == b); }
template <class T>
bool operator<(const deque<T>& a, const deque<T>& b) {
  return brisk_range_less(a.begin(), a.end(), b.begin(), b.end());
}
template <class T>
bool operator>(const deque<T>& a, const deque<T>& b) { return b < a; }
template <class T>
bool operator<=(const deque<T>& a, const deque<T>& b) { return !(b < a); }
template <class T>
bool operator>=(const deque<T>& a, const deque<T>& b) { return !(a < b); }
template <class T>
void swap(deque<T>& a, deque<T>& b) noexcept { a.swap(b); }

#endif
