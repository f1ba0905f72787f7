/* The typed layer shared by vector<T> and svector<T>: elements constructed
 * and destroyed in place over an untyped core that only moves bytes.
 *
 * A T that is relocatable (<brisk/utility.h>: trivially copyable, or
 * declared so) is moved as raw bytes by the core (growth, insertion,
 * erase). Any other T is moved one element at a time, by move construction
 * at the new place and destruction at the old, so that objects which hold
 * their own address (a map, a set) come through. A value passed to
 * push_back, insert or resize may be an element of the same vector; a
 * source range must not be.
 *
 * Appends (push_back, emplace_back, a single-element insert or emplace)
 * that find no room take half the size again; the cores themselves, and so
 * reserve, resize and the other inserts, grow as their own rules say.
 *
 * An append with room builds the element in its place, at the caller: one
 * call of the usable-size query and a test; the rest is out of line.
 *
 * The core (vector_base or svector_base) provides first(), last(),
 * set_last(), capacity_bytes(), room(), grown_capacity(), insert_raw,
 * erase_raw, reserve_raw and swap_raw. */
#ifndef BRISK_CONTIGUOUS_H
#define BRISK_CONTIGUOUS_H

#include <brisk/algorithm.h>
#include <brisk/iterator.h>
#include <brisk/new.h>
#include <brisk/utility.h>

/* Byte counts are worked out in 64 bits (count * size, size + k, doubling,
 * the header word); past 32 bits one becomes ~0u, which no block can hold,
 * so that the request is refused and the out-of-memory stop fires instead
 * of a wrapped, smaller block being taken. */
inline unsigned int brisk_saturated(unsigned long long n) {
  return n >> 32 ? ~0u : static_cast<unsigned int>(n);
}

/* The usable size of a malloc block, 0 for null, asked by the name the
 * library asks it by (malloc_usable_size, bound at run time: the program's
 * own definition, the C library's or a sanitizer's answers), without the
 * call of sizeOfAllocatedMem around it. */
extern "C" size_t brisk_usable_size(void* block) __asm__("malloc_usable_size");

/* What a core's block gives its elements: T may need no more. */
template <class Core>
struct brisk_block_alignment;

template <class T, class Core>
class contiguous {
  /* Asked only in the members, where T is complete: a T may hold a vector
   * of itself. */
  static constexpr bool bytewise() { return is_relocatable<T>::value; }

 public:
  typedef T value_type;
  typedef T& reference;
  typedef const T& const_reference;
  typedef T* iterator;
  typedef const T* const_iterator;
  typedef ::reverse_iterator<T*> reverse_iterator;
  typedef ::reverse_iterator<const T*> const_reverse_iterator;
  typedef unsigned int size_type;

  contiguous() {}
  explicit contiguous(unsigned int n) { resize(n); }
  contiguous(unsigned int n, const T& v) { insert(end(), n, v); }
  template <class It, enable_if_iterator<It> = 0>
  contiguous(It first, It last) { insert(end(), first, last); }
  contiguous(std::initializer_list<T> l) { insert(end(), l.begin(), l.end()); }
  contiguous(const contiguous& v) { insert(end(), v.begin(), v.end()); }
  contiguous(contiguous&& v) noexcept { c_.swap_raw(v.c_); }
  ~contiguous() { destroy(begin(), end()); }

  contiguous& operator=(const contiguous& v) {
    if (this != &v) assign(v.begin(), v.end());
    return *this;
  }
  contiguous& operator=(contiguous&& v) noexcept {
    contiguous old(move(*this));
    c_.swap_raw(v.c_);
    return *this;
  }
  contiguous& operator=(std::initializer_list<T> l) {
    assign(l.begin(), l.end());
    return *this;
  }

  void assign(unsigned int n, const T& v) {
    T keep(v); /* v may be an element */
    clear();
    insert(end(), n, keep);
  }
  template <class It, enable_if_iterator<It> = 0>
  void assign(It first, It last) {
    clear();
    insert(end(), first, last);
  }

  T* begin() { return first(); }
  T* end() { return last(); }
  const T* begin() const { return first(); }
  const T* end() const { return last(); }
  const T* cbegin() const { return first(); }
  const T* cend() const { return last(); }
  reverse_iterator rbegin() { return reverse_iterator(last()); }
  reverse_iterator rend() { return reverse_iterator(first()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(last()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(first()); }
  const_reverse_iterator crbegin() const { return rbegin(); }
  const_reverse_iterator crend() const { return rend(); }
  T* data() { return first(); }
  const T* data() const { return first(); }

  unsigned int size() const { return static_cast<unsigned int>(last() - first()); }
  unsigned int capacity() const { return c_.capacity_bytes() / sizeof(T); }
  bool empty() const { return first() == last(); }

  T& operator[](unsigned int i) { return first()[i]; }
  const T& operator[](unsigned int i) const { return first()[i]; }
  T& front() { return *first(); }
  const T& front() const { return *first(); }
  T& back() { return last()[-1]; }
  const T& back() const { return last()[-1]; }

  void reserve(unsigned int n) {
    unsigned int want = bytes(n);
    if (bytewise())
      c_.reserve_raw(want, sizeof(T));
    else if (!fits(want))
      grow_to(want, size(), 0);
  }
  /* A block for the elements alone, or none when there are none; kept when
   * the allocator would give no smaller one. */
  void shrink_to_fit() {
    if (empty()) {
      Core none;
      c_.swap_raw(none);
      return;
    }
    if (capacity() == size()) return;
    Core fresh;
    fresh.reserve_raw(bytes(size()), sizeof(T));
    if (fresh.capacity_bytes() < c_.capacity_bytes()) move_to(fresh, size(), 0);
  }

  template <class... A>
  T* emplace(T* pos, A&&... a) {
    if (pos == last()) return append(forward<A>(a)...);
    return emplace_opening(pos, forward<A>(a)...);
  }
  template <class... A>
  T& emplace_back(A&&... a) { return *append(forward<A>(a)...); }
  void push_back(const T& v) { append(v); }
  void push_back(T&& v) { append(move(v)); }
  void pop_back() {
    /* Never empty: the compilers, told so, no longer see a null block. */
    if (empty()) __builtin_unreachable();
    erase(end() - 1);
  }

  T* insert(T* pos, const T& v) { return emplace(pos, v); }
  T* insert(T* pos, T&& v) { return emplace(pos, move(v)); }
  T* insert(T* pos, unsigned int n, const T& v) {
    T keep(v);
    T* p = open(pos, n);
    for (unsigned int i = 0; i < n; ++i) ::new (static_cast<void*>(p + i)) T(keep);
    return p;
  }
  template <class It, enable_if_iterator<It> = 0>
  T* insert(T* pos, It first, It last) {
    return insert_range(pos, first, last, typename brisk_category<It>::type());
  }
  T* insert(T* pos, std::initializer_list<T> l) { return insert(pos, l.begin(), l.end()); }

  T* erase(T* pos) { return erase(pos, pos + 1); }
  T* erase(T* first, T* last) {
    destroy(first, last);
    T* end = this->last();
    if (bytewise() || first == last || last == end)
      return typed(c_.erase_raw(raw(first), raw(last)));
    T* to = first;
    for (T* from = last; from != end; ++from, ++to) relocate(from, from + 1, to);
    /* Elements stay, so does the block: the core only drops the tail. */
    c_.erase_raw(raw(to), raw(end));
    return first;
  }
  void clear() { erase(begin(), end()); }

  void resize(unsigned int n) {
    unsigned int size = this->size();
    if (n <= size) {
      erase(begin() + n, end());
      return;
    }
    T* p = open(end(), n - size);
    for (unsigned int i = size; i < n; ++i, ++p) ::new (static_cast<void*>(p)) T();
  }
  void resize(unsigned int n, const T& v) {
    unsigned int size = this->size();
    if (n <= size)
      erase(begin() + n, end());
    else
      insert(end(), n - size, v);
  }

  void swap(contiguous& v) { c_.swap_raw(v.c_); }

 protected:
  /* at() of the derived vector, which names itself in the stop: an index
   * past the end ends the process. */
  T& checked(unsigned int i, const char* stop) const {
    if (i >= size()) brisk_stop(stop);
    return first()[i];
  }

 private:
  Core c_;

  T* first() const {
    /* Here, where every use passes and T is complete. */
    static_assert(alignof(T) <= brisk_block_alignment<Core>::value,
                  "the elements need more alignment than their block has: malloc's, "
                  "2 * sizeof(size_t), for vector, a pointer's for svector");
    return reinterpret_cast<T*>(c_.first());
  }
  T* last() const { return reinterpret_cast<T*>(c_.last()); }
  static char* raw(T* p) { return reinterpret_cast<char*>(p); }
  static T* typed(char* p) { return reinterpret_cast<T*>(p); }
  static unsigned int bytes(unsigned long long n) { return brisk_saturated(n * sizeof(T)); }
  bool fits(unsigned int want) const { return c_.capacity_bytes() >= want; }

  /* A range that can be walked twice is counted first: one opening. */
  template <class It>
  T* insert_range(T* pos, It first, It last, forward_iterator_tag) {
    unsigned long long n = 0;
    for (It i = first; i != last; ++i) ++n;
    T* p = open(pos, brisk_saturated(n));
    for (T* q = p; first != last; ++first, ++q) ::new (static_cast<void*>(q)) T(*first);
    return p;
  }
  /* One read once (a stream's) is appended as it comes, then turned into
   * place. */
  template <class It>
  T* insert_range(T* pos, It first, It last, input_iterator_tag) {
    unsigned int i = static_cast<unsigned int>(pos - begin()), old = size();
    for (; first != last; ++first) emplace_back(*first);
    ::rotate(begin() + i, begin() + old, end());
    return begin() + i;
  }

  /* With room no element moves, so an argument that is an element is
   * still there to build from. (Room implies a block, which the compilers
   * do not see.) */
  template <class... A>
  T* append(A&&... a) {
    if (c_.room(sizeof(T))) {
      T* end = last();
      if (!end) __builtin_unreachable();
      ::new (static_cast<void*>(end)) T(forward<A>(a)...);
      c_.set_last(raw(end + 1));
      return end;
    }
    return emplace_opening(last(), forward<A>(a)...);
  }
  /* One element before pos, built first: the block may move, and an
   * argument may be an element. A growth takes half the size again. Out of
   * line, so that an append costs its caller only the test for room. */
  template <class... A>
  __attribute__((noinline)) T* emplace_opening(T* pos, A&&... a) {
    alignas(T) unsigned char made[sizeof(T)];
    T* m = ::new (static_cast<void*>(made)) T(forward<A>(a)...);
    unsigned long long size = this->size();
    T* p = open(pos, 1, bytes(size + (size > 1 ? size / 2 : 1)));
    relocate(m, m + 1, p);
    return p;
  }

  /* n uninitialised elements before pos. A growth takes want bytes, or
   * with want 0 what the core's own rule gives for the new size. */
  T* open(T* pos, unsigned int n, unsigned int want = 0) {
    unsigned int need = bytes(1ull * size() + n);
    if (bytewise()) {
      if (want && !fits(need)) {
        unsigned int i = static_cast<unsigned int>(pos - first());
        c_.reserve_raw(want, sizeof(T));
        pos = first() + i;
      }
      return typed(c_.insert_raw(raw(pos), n, sizeof(T)));
    }
    if (!n) return pos;
    if (!fits(need))
      return grow_to(want > need ? want : need, static_cast<unsigned int>(pos - first()), n);
    T* end = last();
    c_.set_last(raw(end + n));
    for (T* from = end; from != pos;) {
      --from;
      relocate(from, from + 1, from + n);
    }
    return pos;
  }

  /* Growth of a T that is not moved as bytes: a new block as the core
   * would take it for want bytes, with n uninitialised elements at index
   * i; returns them. */
  T* grow_to(unsigned int want, unsigned int i, unsigned int n) {
    Core fresh;
    fresh.reserve_raw(c_.grown_capacity(want, sizeof(T)), sizeof(T));
    return move_to(fresh, i, n);
  }
  /* The elements into fresh's empty block, around n uninitialised ones at
   * index i; the old block leaves with fresh. */
  T* move_to(Core& fresh, unsigned int i, unsigned int n) {
    T* to = typed(fresh.first());
    fresh.set_last(raw(to + size() + n));
    relocate(first(), first() + i, to);
    relocate(first() + i, last(), to + i + n);
    c_.swap_raw(fresh);
    return to + i;
  }

  /* [first, last) into the free storage at to, which does not overlap it;
   * the old objects are gone after. */
  static void relocate(T* first, T* last, T* to) {
    if (bytewise()) {
      if (first != last)
        __builtin_memcpy(static_cast<void*>(to), static_cast<void*>(first),
                         (last - first) * sizeof(T));
      return;
    }
    for (; first != last; ++first, ++to) {
      ::new (static_cast<void*>(to)) T(move(*first));
      first->~T();
    }
  }
  static void destroy(T* first, T* last) {
    for (; first != last; ++first) first->~T();
  }
};

template <class T, class C>
bool operator==(const contiguous<T, C>& a, const contiguous<T, C>& b) {
  return brisk_range_equal(a.begin(), a.end(), a.size(), b.begin(), b.size());
}
template <class T, class C>
bool operator!=(const contiguous<T, C>& a, const contiguous<T, C>& b) { return !(a == b); }
/* Lexicographic, by the elements' < alone. */
template <class T, class C>
bool operator<(const contiguous<T, C>& a, const contiguous<T, C>& b) {
  return brisk_range_less(a.begin(), a.end(), b.begin(), b.end());
}
template <class T, class C>
bool operator>(const contiguous<T, C>& a, const contiguous<T, C>& b) { return b < a; }
template <class T, class C>
bool operator<=(const contiguous<T, C>& a, const contiguous<T, C>& b) { return !(b < a); }
template <class T, class C>
bool operator>=(const contiguous<T, C>& a, const contiguous<T, C>& b) { return !(a < b); }

#endif
