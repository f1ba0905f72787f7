/* Contiguous vectors.
 *
 * vector<T>: two pointers, no stored capacity (it is read back from the
 * allocator), no block while empty. An append without room (push_back,
 * emplace_back, a single-element insert) takes half the size again, so a
 * vector built by appends carries at most a third of slack; reserve(),
 * resize() and the other inserts grow exactly, and shrink_to_fit() gives the
 * slack back. To spend only one pointer per object use svector<T>. Elements
 * that are not relocatable move by move construction (see
 * <brisk/contiguous.h>). The elements start a malloc block, so T may need
 * no more alignment than malloc gives, 2 * sizeof(size_t) (8 bytes on
 * 32-bit MIPS, 16 on x86_64): a vector of an alignas(16) type does not
 * compile on MIPS.
 *
 * vector<unsigned char> is a byte vector of its own, with doubling growth
 * (from 16 bytes) and the same interface.
 *
 * Running out of memory ends the process; eAbortCause names the operation. */
#ifndef BRISK_VECTOR_H
#define BRISK_VECTOR_H

#include <brisk/contiguous.h>

/* Untyped core: knows elements only as bytes. */
class BRISK_API vector_base {
 public:
  char* begin;
  char* end;

  vector_base();
  ~vector_base();
  vector_base(const vector_base&) = delete;
  vector_base& operator=(const vector_base&) = delete;

  void swap_raw(vector_base& v);
  /* Removes [first, last); the block stays. Returns first. */
  char* erase_raw(char* first, char* last);
  /* Capacity at least bytes; growth asks for exactly bytes rounded to 8. */
  void reserve_raw(unsigned int bytes, unsigned int elemSize);
  /* Opens count * elemSize uninitialised bytes before pos; returns them. */
  char* insert_raw(char* pos, unsigned int count, unsigned int elemSize);

  char* first() const { return begin; }
  char* last() const { return end; }
  void set_last(char* p) { end = p; }
  /* The query answers 0 for null: no test of a block here. */
  unsigned int capacity_bytes() const { return brisk_usable_size(begin); }
  /* Whether bytes more fit after the elements: one query, and the pointers
   * read after it, so that nothing is kept across the call. */
  bool room(unsigned int bytes) const {
    size_t usable = brisk_usable_size(begin);
    return usable - static_cast<size_t>(end - begin) >= bytes;
  }
  /* The capacity a growth to bytes asks for: exactly that. */
  unsigned int grown_capacity(unsigned int bytes, unsigned int) const { return bytes; }
};

/* The elements start a malloc block. */
template <>
struct brisk_block_alignment<vector_base> {
  static constexpr size_t value = brisk_malloc_alignment;
};

template <class T>
class vector : public contiguous<T, vector_base> {
 public:
  typedef vector relocatable;
  using contiguous<T, vector_base>::contiguous;
  using contiguous<T, vector_base>::operator=;
  vector() {}

  T& at(unsigned int i) { return this->checked(i, "vector::at out of range"); }
  const T& at(unsigned int i) const { return this->checked(i, "vector::at out of range"); }
};

template <>
class BRISK_API vector<unsigned char> {
 public:
  typedef unsigned char value_type;
  typedef unsigned char& reference;
  typedef const unsigned char& const_reference;
  typedef unsigned char* iterator;
  typedef const unsigned char* const_iterator;
  typedef ::reverse_iterator<unsigned char*> reverse_iterator;
  typedef ::reverse_iterator<const unsigned char*> const_reverse_iterator;
  typedef unsigned int size_type;
  typedef vector relocatable;

  vector();
  vector(const unsigned char* first, const unsigned char* last);
  vector(const vector<unsigned char>& v);
  explicit vector(unsigned int n); /* n zero bytes */
  vector(unsigned int n, const unsigned char& v);
  ~vector();
  vector(std::initializer_list<unsigned char> l) : vector(l.begin(), l.end()) {}
  vector(vector&& v) noexcept : b_(v.b_), e_(v.e_) { v.b_ = v.e_ = nullptr; }

  vector& operator=(const vector& v) {
    if (this != &v) assign(v.b_, v.e_);
    return *this;
  }
  vector& operator=(vector&& v) noexcept {
    vector old(move(*this));
    swap(v);
    return *this;
  }

  void swap(vector<unsigned char>& v);
  unsigned char* erase(unsigned char* first, unsigned char* last);
  unsigned char* erase(unsigned char* pos) { return erase(pos, pos + 1); }
  /* Bytes [pos, pos + n), clamped to the end. */
  vector<unsigned char> substr(unsigned int pos, unsigned int n) const;

  /* Internal steps: a fresh block for n bytes (the old one is the caller's),
   * growth to at least max(n, 16, 2 * size), a gap of n bytes before pos. */
  void alloc_int(unsigned int n);
  void reserve_int(unsigned int n);
  unsigned char* insert_int(unsigned char* pos, unsigned int n);

  /* Grows to at least n; the capacity gained reads as zero bytes. */
  void reserve(unsigned int n);
  unsigned char* insert(unsigned char* pos, unsigned int n, const unsigned char& v);
  unsigned char* insert(unsigned char* pos, const unsigned char* first, const unsigned char* last);
  unsigned char* insert(unsigned char* pos, unsigned char v) { return insert(pos, 1u, v); }
  void resize(unsigned int n, const unsigned char& v);
  void resize(unsigned int n) { resize(n, 0); }
  void assign(unsigned int n, const unsigned char& v);
  void assign(const unsigned char* first, const unsigned char* last);

  vector& operator=(std::initializer_list<unsigned char> l) {
    assign(l.begin(), l.end());
    return *this;
  }

  void push_back(unsigned char v) { *insert_int(e_, 1) = v; }
  unsigned char& emplace_back(unsigned char v) {
    push_back(v);
    return e_[-1];
  }
  void pop_back() { --e_; }
  void clear() { e_ = b_; }
  /* A copy takes a block for its bytes alone (none for no bytes); it is
   * kept when the allocator gave no smaller one. */
  void shrink_to_fit() {
    if (capacity() == size()) return;
    vector exact(b_, e_);
    if (exact.capacity() < capacity()) swap(exact);
  }

  unsigned char* begin() { return b_; }
  unsigned char* end() { return e_; }
  const unsigned char* begin() const { return b_; }
  const unsigned char* end() const { return e_; }
  const unsigned char* cbegin() const { return b_; }
  const unsigned char* cend() const { return e_; }
  reverse_iterator rbegin() { return reverse_iterator(e_); }
  reverse_iterator rend() { return reverse_iterator(b_); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(e_); }
  const_reverse_iterator rend() const { return const_reverse_iterator(b_); }
  const_reverse_iterator crbegin() const { return rbegin(); }
  const_reverse_iterator crend() const { return rend(); }
  unsigned char* data() { return b_; }
  const unsigned char* data() const { return b_; }
  unsigned int size() const { return static_cast<unsigned int>(e_ - b_); }
  unsigned int capacity() const { return sizeOfAllocatedMem(b_); }
  bool empty() const { return b_ == e_; }
  unsigned char& operator[](unsigned int i) { return b_[i]; }
  const unsigned char& operator[](unsigned int i) const { return b_[i]; }
  unsigned char& at(unsigned int i) {
    if (i >= size()) brisk_stop("vector<unsigned char>::at out of range");
    return b_[i];
  }
  const unsigned char& at(unsigned int i) const { return const_cast<vector*>(this)->at(i); }
  unsigned char& front() { return *b_; }
  const unsigned char& front() const { return *b_; }
  unsigned char& back() { return e_[-1]; }
  const unsigned char& back() const { return e_[-1]; }

 private:
  unsigned char* b_;
  unsigned char* e_;
};

inline bool operator==(const vector<unsigned char>& a, const vector<unsigned char>& b) {
  return a.size() == b.size() && (a.empty() || __builtin_memcmp(a.data(), b.data(), a.size()) == 0);
}
inline bool operator!=(const vector<unsigned char>& a, const vector<unsigned char>& b) {
  return !(a == b);
}
/* Lexicographic over unsigned bytes: memcmp's order, the shorter first on a
 * common prefix. */
inline bool operator<(const vector<unsigned char>& a, const vector<unsigned char>& b) {
  unsigned int n = a.size() < b.size() ? a.size() : b.size();
  int c = n ? __builtin_memcmp(a.data(), b.data(), n) : 0;
  return c < 0 || (c == 0 && a.size() < b.size());
}
inline bool operator>(const vector<unsigned char>& a, const vector<unsigned char>& b) { return b < a; }
inline bool operator<=(const vector<unsigned char>& a, const vector<unsigned char>& b) {
  return !(b < a);
}
inline bool operator>=(const vector<unsigned char>& a, const vector<unsigned char>& b) {
  return !(a < b);
}

#endif
