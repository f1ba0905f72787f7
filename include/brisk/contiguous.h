/* The typed layer shared by vector<T> and svector<T>: elements constructed
 * and destroyed in place over an untyped core that only moves bytes.
 *
 * Elements are relocated as raw bytes (growth, insertion, erase), so T must
 * survive being moved by memcpy: no pointers into the object itself. A value
 * passed to push_back, insert or resize may be an element of the same
 * vector; a source range must not be.
 *
 * The core (vector_base or svector_base) provides first(), last(),
 * capacity_bytes(), insert_raw, erase_raw, reserve_raw and swap_raw. */
#ifndef BRISK_CONTIGUOUS_H
#define BRISK_CONTIGUOUS_H

#include <brisk/new.h>
#include <brisk/utility.h>

template <class T, class Core>
class contiguous {
  static_assert(is_relocatable<T>::value,
                "vector elements are moved as raw bytes, and this type holds its own address: "
                "keep such objects in a list, or hold pointers to them");

 public:
  typedef T value_type;
  typedef T& reference;
  typedef const T& const_reference;
  typedef T* iterator;
  typedef const T* const_iterator;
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

  void reserve(unsigned int n) { c_.reserve_raw(saturated(1ull * n * sizeof(T)), sizeof(T)); }

  template <class... A>
  T* emplace(T* pos, A&&... a) {
    /* Built before the block may move: an argument may be an element. */
    alignas(T) unsigned char made[sizeof(T)];
    ::new (static_cast<void*>(made)) T(forward<A>(a)...);
    T* p = open(pos, 1);
    __builtin_memcpy(static_cast<void*>(p), made, sizeof(T));
    return p;
  }
  template <class... A>
  T& emplace_back(A&&... a) { return *emplace(end(), forward<A>(a)...); }
  void push_back(const T& v) { emplace(end(), v); }
  void push_back(T&& v) { emplace(end(), move(v)); }
  void pop_back() { erase(end() - 1); }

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
    unsigned long long n = 0;
    for (It i = first; i != last; ++i) ++n;
    T* p = open(pos, saturated(n));
    for (T* q = p; first != last; ++first, ++q) ::new (static_cast<void*>(q)) T(*first);
    return p;
  }
  T* insert(T* pos, std::initializer_list<T> l) { return insert(pos, l.begin(), l.end()); }

  T* erase(T* pos) { return erase(pos, pos + 1); }
  T* erase(T* first, T* last) {
    destroy(first, last);
    return reinterpret_cast<T*>(
        c_.erase_raw(reinterpret_cast<char*>(first), reinterpret_cast<char*>(last)));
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

 private:
  Core c_;

  T* first() const { return reinterpret_cast<T*>(c_.first()); }
  T* last() const { return reinterpret_cast<T*>(c_.last()); }
  T* open(T* pos, unsigned int n) {
    return reinterpret_cast<T*>(c_.insert_raw(reinterpret_cast<char*>(pos), n, sizeof(T)));
  }
  /* Past 32 bits a count becomes ~0u, which no block can hold: the core's
   * out-of-memory stop fires rather than a wrapped, smaller request. */
  static unsigned int saturated(unsigned long long n) {
    return n >> 32 ? ~0u : static_cast<unsigned int>(n);
  }
  static void destroy(T* first, T* last) {
    for (; first != last; ++first) first->~T();
  }
};

template <class T, class C>
bool operator==(const contiguous<T, C>& a, const contiguous<T, C>& b) {
  if (a.size() != b.size()) return false;
  for (const T *p = a.begin(), *q = b.begin(); p != a.end(); ++p, ++q)
    if (!(*p == *q)) return false;
  return true;
}
template <class T, class C>
bool operator!=(const contiguous<T, C>& a, const contiguous<T, C>& b) { return !(a == b); }

#endif
