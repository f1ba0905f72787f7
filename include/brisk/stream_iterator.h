/* Iterators over streams, for the algorithms and the containers' range
 * constructors:
 *   istreambuf_iterator<char>(is): the characters of is's buffer, as
 *     they are, to its end (string s(istreambuf_iterator<char>(f), {})
 *     reads a whole file); the default one is the end;
 *   istream_iterator<T>(is): the values is >> T reads, to the first that
 *     fails; the default one is the end;
 *   ostream_iterator<T>(os, delim): each value assigned is written with
 *     os << v, then delim when given.
 * There are no streams of other characters: another character type fails
 * to compile, naming the iterator. */
#ifndef BRISK_STREAM_ITERATOR_H
#define BRISK_STREAM_ITERATOR_H

#include <brisk/istream.h>
#include <brisk/iterator.h>
#include <brisk/string.h>

template <class C = char, class Tr = char_traits<C>>
class istreambuf_iterator {
  static_assert(is_same<C, char>::value, "istreambuf_iterator: libbrisk has streams of char only");

  /* What it++ gives: the character it was at. */
  struct taken {
    char c;
    char operator*() const { return c; }
  };

 public:
  typedef input_iterator_tag iterator_category;
  typedef char value_type;
  typedef ptrdiff_t difference_type;
  typedef const char* pointer;
  typedef char reference;
  typedef char char_type;
  typedef Tr traits_type;
  typedef int int_type;
  typedef ::streambuf streambuf_type;
  typedef ::istream istream_type;

  constexpr istreambuf_iterator() noexcept : sb_(nullptr) {}
  istreambuf_iterator(istream& is) noexcept : sb_(is.ios::rdbuf()) {}
  istreambuf_iterator(streambuf* sb) noexcept : sb_(sb) {}

  char operator*() const { return static_cast<char>(sb_->sgetc()); }
  istreambuf_iterator& operator++() {
    sb_->sbumpc();
    return *this;
  }
  taken operator++(int) { return taken{static_cast<char>(sb_->sbumpc())}; }
  /* Both at the end, or neither. */
  bool equal(const istreambuf_iterator& o) const { return at_end() == o.at_end(); }

 private:
  /* The buffer is forgotten at its end. */
  bool at_end() const {
    if (sb_ && sb_->sgetc() == EOF) sb_ = nullptr;
    return !sb_;
  }
  mutable streambuf* sb_;
};

template <class C, class Tr>
bool operator==(const istreambuf_iterator<C, Tr>& a, const istreambuf_iterator<C, Tr>& b) {
  return a.equal(b);
}
template <class C, class Tr>
bool operator!=(const istreambuf_iterator<C, Tr>& a, const istreambuf_iterator<C, Tr>& b) {
  return !a.equal(b);
}

template <class T, class C = char, class Tr = char_traits<C>, class D = ptrdiff_t>
class istream_iterator {
  static_assert(is_same<C, char>::value, "istream_iterator: libbrisk has streams of char only");

 public:
  typedef input_iterator_tag iterator_category;
  typedef T value_type;
  typedef D difference_type;
  typedef const T* pointer;
  typedef const T& reference;
  typedef char char_type;
  typedef Tr traits_type;
  typedef ::istream istream_type;

  constexpr istream_iterator() : is_(nullptr), v_() {}
  istream_iterator(istream& is) : is_(&is), v_() { read(); }

  const T& operator*() const { return v_; }
  const T* operator->() const { return &v_; }
  istream_iterator& operator++() {
    read();
    return *this;
  }
  istream_iterator operator++(int) {
    istream_iterator r(*this);
    read();
    return r;
  }
  /* Both at the end, or over the same stream. */
  bool equal(const istream_iterator& o) const { return is_ == o.is_; }

 private:
  void read() {
    if (!(*is_ >> v_)) is_ = nullptr;
  }
  istream* is_;
  T v_;
};

template <class T, class C, class Tr, class D>
bool operator==(const istream_iterator<T, C, Tr, D>& a, const istream_iterator<T, C, Tr, D>& b) {
  return a.equal(b);
}
template <class T, class C, class Tr, class D>
bool operator!=(const istream_iterator<T, C, Tr, D>& a, const istream_iterator<T, C, Tr, D>& b) {
  return !a.equal(b);
}

template <class T, class C = char, class Tr = char_traits<C>>
class ostream_iterator {
  static_assert(is_same<C, char>::value, "ostream_iterator: libbrisk has streams of char only");

 public:
  typedef output_iterator_tag iterator_category;
  typedef void value_type;
  typedef ptrdiff_t difference_type;
  typedef void pointer;
  typedef void reference;
  typedef char char_type;
  typedef Tr traits_type;
  typedef ::ostream ostream_type;

  ostream_iterator(ostream& os, const char* delim = nullptr) : os_(&os), delim_(delim) {}

  ostream_iterator& operator=(const T& v) {
    *os_ << v;
    if (delim_) *os_ << delim_;
    return *this;
  }
  ostream_iterator& operator*() { return *this; }
  ostream_iterator& operator++() { return *this; }
  ostream_iterator& operator++(int) { return *this; }

 private:
  ostream* os_;
  const char* delim_;
};

#endif
