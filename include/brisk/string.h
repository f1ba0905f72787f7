/* string: a byte string of two pointers.
 *
 * No capacity is stored: it is read back from the allocator, and growth is
 * exact (the new length plus the terminator, rounded up to 8 bytes, at least
 * 16), so a string built byte by byte moves whenever the allocator's slack
 * runs out; reserve() first when the final size is known. A default string
 * owns no memory. Running out of memory ends the process (eAbortCause names
 * the operation). Bytes compare as signed 8-bit values.
 *
 * Counts given with a position stop at the end of the text; positions are
 * not checked. A source may lie in the text it is put into (s += s,
 * s.insert(0, s.c_str() + 1)): it is read as it stood before the call. */
#ifndef BRISK_STRING_H
#define BRISK_STRING_H

#include <brisk/iterator.h>
#include <brisk/new.h>

class string;
template <class T> struct allocator;

/* The character operations that generic text code reaches through
 * char_traits<char> (string's traits_type): on bytes, compared as string
 * compares them, as signed values. There are no others: code over another
 * character type names char_traits<C> and fails on it. */
template <class C>
struct char_traits {
  static_assert(sizeof(C) == 0, "char_traits: libbrisk has char_traits<char> only");
};
template <>
struct char_traits<char> {
  typedef char char_type;
  typedef int int_type;

  static void assign(char& a, const char& b) noexcept { a = b; }
  static char* assign(char* p, size_t n, char c) {
    return static_cast<char*>(__builtin_memset(p, c, n));
  }
  static constexpr bool eq(char a, char b) noexcept { return a == b; }
  static constexpr bool lt(char a, char b) noexcept {
    return static_cast<signed char>(a) < static_cast<signed char>(b);
  }
  /* string's own comparison (defined after it). */
  static int compare(const char* a, const char* b, size_t n);
  static constexpr size_t length(const char* p) { return __builtin_strlen(p); }
  static const char* find(const char* p, size_t n, const char& c) {
    return static_cast<const char*>(__builtin_memchr(p, c, n));
  }
  static char* move(char* to, const char* from, size_t n) {
    return static_cast<char*>(__builtin_memmove(to, from, n));
  }
  static char* copy(char* to, const char* from, size_t n) {
    return static_cast<char*>(__builtin_memcpy(to, from, n));
  }
  static constexpr int eof() noexcept { return -1; }
  static constexpr int not_eof(int c) noexcept { return c == -1 ? 0 : c; }
  static constexpr char to_char_type(int c) noexcept { return static_cast<char>(c); }
  static constexpr int to_int_type(char c) noexcept { return static_cast<unsigned char>(c); }
  static constexpr bool eq_int_type(int a, int b) noexcept { return a == b; }
};

/* Names the result type only for an int argument: a literal 0 position
 * converts to a pointer as well as to unsigned int, and the overloads that
 * take this win over both. */
template <class T> struct brisk_string_int_pos {};
template <> struct brisk_string_int_pos<int> { typedef string& type; };

class BRISK_API string {
 public:
  static constexpr unsigned int npos = 4294967295u;

  /* The member types generic code names. */
  typedef char value_type;
  typedef unsigned int size_type;
  typedef ptrdiff_t difference_type;
  typedef char& reference;
  typedef const char& const_reference;
  typedef char* iterator;
  typedef const char* const_iterator;
  typedef ::reverse_iterator<char*> reverse_iterator;
  typedef ::reverse_iterator<const char*> const_reverse_iterator;
  typedef char_traits<char> traits_type;
  typedef ::allocator<char> allocator_type;

  string();
  string(unsigned int n, char c);
  string(const string& s);
  string(const string& s, unsigned int pos, unsigned int n = npos);
  string(const char* p, unsigned int n);
  string(const char* p);
  string(const char* first, const char* last);
  ~string();
  string(std::initializer_list<char> l) : string(l.begin(), l.end()) {}
  /* Any other range of chars (an input stream's, a list's), read once;
   * the block doubles as it fills, a copy of the range's length at most
   * in slack. */
  template <class It, enable_if_iterator<It> = 0,
            typename enable_if<!brisk_converts<It, const char*>::value, int>::type = 0>
  string(It first, It last) : string() {
    for (; first != last; ++first) {
      if (size() == capacity()) reserve(2 * size() + 15);
      push_back(*first);
    }
  }

  string(string&& s) noexcept : b_(s.b_), e_(s.e_) { s.b_ = s.e_ = nullptr; }
  string& operator=(string&& s) noexcept {
    if (this != &s) {
      string old(static_cast<string&&>(*this));
      b_ = s.b_;
      e_ = s.e_;
      s.b_ = s.e_ = nullptr;
    }
    return *this;
  }

  void allocateBlock(unsigned int n);
  void rangeInitialize(const char* first, const char* last);

  void reserve(unsigned int n);
  void clear();
  void swap(string& s);

  string& assign(const char* first, const char* last);
  string& assign(const string& s, unsigned int pos, unsigned int n = npos);
  string& assign(const char* p, unsigned int n);
  string& assign(const char* p);
  string& assign(const string& s);
  string& assign(unsigned int n, char c);
  string& operator=(const string& s);
  string& operator=(const char* p) { return assign(p); }
  string& operator=(char c) { return assign(1u, c); }

  string& append(unsigned int n, char c);
  string& append(const char* first, const char* last);
  string& append(const string& s, unsigned int pos, unsigned int n = npos);
  string& append(const char* p, unsigned int n);
  string& append(const char* p);
  string& append(const string& s);
  void push_back(char c);

  string& insert(char* p, unsigned int n, char c);
  string& insert(unsigned int pos, unsigned int n, char c);
  string& insert(char* p, const char* first, const char* last);
  string& insert(unsigned int pos, const char* p);
  string& insert(unsigned int pos, const char* p, unsigned int n);
  string& insert(unsigned int pos, const string& s, unsigned int spos, unsigned int n = npos);
  string& insert(unsigned int pos, const string& s);

  string& erase(char* p);
  string& erase(const char* first, const char* last);
  string& erase(unsigned int pos = 0, unsigned int n = npos);

  string& replace(const char* first, const char* last, unsigned int n, char c);
  string& replace(unsigned int pos, unsigned int n, unsigned int count, char c);
  string& replace(const char* first, const char* last, const char* sfirst, const char* slast);
  string& replace(const char* first, const char* last, const char* p);
  string& replace(const char* first, const char* last, const char* p, unsigned int n);
  string& replace(const char* first, const char* last, const string& s);
  string& replace(unsigned int pos, unsigned int n, const char* p, unsigned int pn);
  string& replace(unsigned int pos, unsigned int n, const char* p);
  string& replace(unsigned int pos, unsigned int n, const string& s, unsigned int spos,
                  unsigned int sn = npos);
  string& replace(unsigned int pos, unsigned int n, const string& s);

  void resize(unsigned int n, char c = '\0');

  /* The same with an int position, so that s.insert(0, 3, c) or s.erase(0)
   * is not ambiguous with the pointer forms. */
  template <class I>
  typename brisk_string_int_pos<I>::type insert(I pos, unsigned int n, char c) {
    return insert(static_cast<unsigned int>(pos), n, c);
  }
  template <class I>
  typename brisk_string_int_pos<I>::type erase(I pos, unsigned int n = npos) {
    return erase(static_cast<unsigned int>(pos), n);
  }
  template <class I>
  typename brisk_string_int_pos<I>::type replace(I pos, unsigned int n, unsigned int count, char c) {
    return replace(static_cast<unsigned int>(pos), n, count, c);
  }
  template <class I>
  typename brisk_string_int_pos<I>::type replace(I pos, unsigned int n, const char* p) {
    return replace(static_cast<unsigned int>(pos), n, p);
  }
  template <class I>
  typename brisk_string_int_pos<I>::type replace(I pos, unsigned int n, const char* p,
                                                  unsigned int pn) {
    return replace(static_cast<unsigned int>(pos), n, p, pn);
  }
  template <class I>
  typename brisk_string_int_pos<I>::type replace(I pos, unsigned int n, const string& s) {
    return replace(static_cast<unsigned int>(pos), n, s);
  }

  /* Three-way comparison of [first1, last1) and [first2, last2): -1, 0 or 1,
   * bytes taken as signed 8-bit values, a proper prefix first. */
  static int compare(const char* first1, const char* last1, const char* first2, const char* last2);
  int compare(const string& s) const;
  int compare(unsigned int pos, unsigned int n, const string& s) const;
  int compare(unsigned int pos, unsigned int n, const string& s, unsigned int spos,
              unsigned int sn = npos) const;
  int compare(const char* p) const;
  int compare(unsigned int pos, unsigned int n, const char* p, unsigned int pn) const;
  int compare(unsigned int pos, unsigned int n, const char* p) const;
  /* All of this string with the n bytes at p, which need no terminator:
   * nothing is built. */
  int compare(const char* p, unsigned int n) const { return compare(b_, e_, p, p + n); }

  unsigned int find(const char* s, unsigned int pos, unsigned int n) const;
  unsigned int find(const char* s, unsigned int pos = 0) const;
  unsigned int find(const string& s, unsigned int pos = 0) const;
  unsigned int find(char c, unsigned int pos = 0) const;
  unsigned int rfind(const char* s, unsigned int pos, unsigned int n) const;
  unsigned int rfind(const char* s, unsigned int pos = npos) const;
  unsigned int rfind(const string& s, unsigned int pos = npos) const;
  unsigned int rfind(char c, unsigned int pos = npos) const;
  unsigned int find_first_of(const char* s, unsigned int pos, unsigned int n) const;
  unsigned int find_first_of(const char* s, unsigned int pos = 0) const;
  unsigned int find_first_of(const string& s, unsigned int pos = 0) const;
  unsigned int find_first_of(char c, unsigned int pos = 0) const;
  unsigned int find_last_of(const char* s, unsigned int pos, unsigned int n) const;
  unsigned int find_last_of(const char* s, unsigned int pos = npos) const;
  unsigned int find_last_of(const string& s, unsigned int pos = npos) const;
  unsigned int find_last_of(char c, unsigned int pos = npos) const;
  unsigned int find_first_not_of(const char* s, unsigned int pos, unsigned int n) const;
  unsigned int find_first_not_of(const char* s, unsigned int pos = 0) const;
  unsigned int find_first_not_of(const string& s, unsigned int pos = 0) const;
  unsigned int find_first_not_of(char c, unsigned int pos = 0) const;
  unsigned int find_last_not_of(const char* s, unsigned int pos, unsigned int n) const;
  unsigned int find_last_not_of(const char* s, unsigned int pos = npos) const;
  unsigned int find_last_not_of(const string& s, unsigned int pos = npos) const;
  unsigned int find_last_not_of(char c, unsigned int pos = npos) const;

  unsigned int copy(char* dst, unsigned int n, unsigned int pos = 0) const;
  string substr(unsigned int pos = 0, unsigned int n = npos) const;

  /* Whether the text begins with, ends with or holds the n bytes at p; an
   * empty needle always matches (contains too, unlike find). */
  bool starts_with(const char* p, unsigned int n) const {
    return n <= size() && __builtin_memcmp(c_str(), p, n) == 0;
  }
  bool ends_with(const char* p, unsigned int n) const {
    return n <= size() && __builtin_memcmp(c_str() + (size() - n), p, n) == 0;
  }
  bool contains(const char* p, unsigned int n) const { return n == 0 || find(p, 0, n) != npos; }
  bool starts_with(const string& s) const { return starts_with(s.c_str(), s.size()); }
  bool starts_with(const char* p) const {
    return starts_with(p, static_cast<unsigned int>(__builtin_strlen(p)));
  }
  bool starts_with(char c) const { return starts_with(&c, 1); }
  bool ends_with(const string& s) const { return ends_with(s.c_str(), s.size()); }
  bool ends_with(const char* p) const {
    return ends_with(p, static_cast<unsigned int>(__builtin_strlen(p)));
  }
  bool ends_with(char c) const { return ends_with(&c, 1); }
  bool contains(const string& s) const { return contains(s.c_str(), s.size()); }
  bool contains(const char* p) const {
    return contains(p, static_cast<unsigned int>(__builtin_strlen(p)));
  }
  bool contains(char c) const { return find(c, 0) != npos; }

  /* Read access. Without a block the text is a static empty one: s[size()]
   * reads its NUL, and data() is never null. */
  unsigned int size() const { return static_cast<unsigned int>(e_ - b_); }
  unsigned int length() const { return size(); }
  unsigned int capacity() const { return b_ ? sizeOfAllocatedMem(b_) - 1 : 0; }
  bool empty() const { return b_ == e_; }
  const char* c_str() const { return b_ ? b_ : ""; }
  const char* data() const { return c_str(); }
  char* data() { return const_cast<char*>(c_str()); }
  /* Without a block only s[0] is valid: the NUL, whatever the index. */
  char& operator[](unsigned int i) { return b_ ? b_[i] : *const_cast<char*>(""); }
  const char& operator[](unsigned int i) const { return b_ ? b_[i] : *""; }
  /* An index past the text is the fatal stop "string::at out of range". */
  char& at(unsigned int i) {
    if (i >= size()) brisk_stop("string::at out of range");
    return b_[i];
  }
  const char& at(unsigned int i) const { return const_cast<string*>(this)->at(i); }
  char* begin() { return b_; }
  char* end() { return e_; }
  const char* begin() const { return b_; }
  const char* end() const { return e_; }
  const char* cbegin() const { return b_; }
  const char* cend() const { return e_; }
  reverse_iterator rbegin() { return reverse_iterator(e_); }
  reverse_iterator rend() { return reverse_iterator(b_); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(e_); }
  const_reverse_iterator rend() const { return const_reverse_iterator(b_); }
  const_reverse_iterator crbegin() const { return rbegin(); }
  const_reverse_iterator crend() const { return rend(); }
  char& front() { return *b_; }
  char& back() { return e_[-1]; }
  const char& front() const { return *b_; }
  const char& back() const { return e_[-1]; }
  void pop_back() { erase(e_ - 1); }

  string& operator+=(const string& s) { return append(s); }
  string& operator+=(const char* p) { return append(p); }
  string& operator+=(char c) {
    push_back(c);
    return *this;
  }

 private:
  /* Makes room for k more bytes before p (one growth at most) and returns
   * where they go; the caller fills them. */
  __attribute__((visibility("hidden"))) char* open_gap(char* p, unsigned int k);

  char* b_; /* first byte of the text and of the block; null without block */
  char* e_; /* one past the text, where a NUL stands; null without block */
};

inline void swap(string& a, string& b) { a.swap(b); }

inline bool operator==(const string& a, const string& b) {
  return a.size() == b.size() && __builtin_memcmp(a.data(), b.data(), a.size()) == 0;
}
inline bool operator==(const string& a, const char* p) {
  unsigned int n = static_cast<unsigned int>(__builtin_strlen(p));
  return a.size() == n && __builtin_memcmp(a.data(), p, n) == 0;
}
inline bool operator==(const char* p, const string& a) { return a == p; }
inline bool operator!=(const string& a, const string& b) { return !(a == b); }
inline bool operator!=(const string& a, const char* p) { return !(a == p); }
inline bool operator!=(const char* p, const string& a) { return !(a == p); }
inline int char_traits<char>::compare(const char* a, const char* b, size_t n) {
  return string::compare(a, a + n, b, b + n);
}

/* The ordered containers' test on two texts: decided here when one of the
 * first two bytes differs (most tests of a tree descent: the keys near a
 * node share a short prefix with it, if any), else by the comparison
 * core. */
inline __attribute__((always_inline)) bool brisk_text_less(const char* p, const char* pe, const char* q,
                                                     const char* qe) {
  if (p != pe && q != qe) {
    if (*p != *q) return static_cast<signed char>(*p) < static_cast<signed char>(*q);
    if (p + 1 != pe && q + 1 != qe && p[1] != q[1])
      return static_cast<signed char>(p[1]) < static_cast<signed char>(q[1]);
  }
  return string::compare(p, pe, q, qe) < 0;
}
inline bool operator<(const string& a, const string& b) {
  return brisk_text_less(a.begin(), a.end(), b.begin(), b.end());
}
inline bool operator<(const string& a, const char* p) { return a.compare(p) < 0; }
inline bool operator<(const char* p, const string& a) { return a.compare(p) > 0; }
inline bool operator>(const string& a, const string& b) { return b < a; }
inline bool operator>(const string& a, const char* p) { return p < a; }
inline bool operator>(const char* p, const string& a) { return a < p; }
inline bool operator<=(const string& a, const string& b) { return !(b < a); }
inline bool operator<=(const string& a, const char* p) { return !(p < a); }
inline bool operator<=(const char* p, const string& a) { return !(a < p); }
inline bool operator>=(const string& a, const string& b) { return !(a < b); }
inline bool operator>=(const string& a, const char* p) { return !(a < p); }
inline bool operator>=(const char* p, const string& a) { return !(p < a); }

/* n bytes at p, not owned and not terminated: text to compare with
 * strings, for instance a word of a larger buffer looked up in a
 * map<string, V, less<>> without building a string for it. Bytes order as
 * in string. */
class string_view {
 public:
  constexpr string_view() : p_(nullptr), n_(0) {}
  constexpr string_view(const char* p, unsigned int n) : p_(p), n_(n) {}
  string_view(const char* p) : p_(p), n_(static_cast<unsigned int>(__builtin_strlen(p))) {}
  string_view(const string& s) : p_(s.data()), n_(s.size()) {}

  constexpr const char* data() const { return p_; }
  constexpr unsigned int size() const { return n_; }
  constexpr unsigned int length() const { return n_; }
  constexpr bool empty() const { return n_ == 0; }
  constexpr const char* begin() const { return p_; }
  constexpr const char* end() const { return p_ + n_; }
  constexpr const char& operator[](unsigned int i) const { return p_[i]; }

 private:
  const char* p_;
  unsigned int n_;
};

/* Also a string with a view, either way round: the string converts. */
inline bool operator==(string_view a, string_view b) {
  return a.size() == b.size() && (a.empty() || __builtin_memcmp(a.data(), b.data(), a.size()) == 0);
}
inline bool operator!=(string_view a, string_view b) { return !(a == b); }
inline bool operator<(string_view a, string_view b) {
  return brisk_text_less(a.begin(), a.end(), b.begin(), b.end());
}
inline bool operator>(string_view a, string_view b) { return b < a; }
inline bool operator<=(string_view a, string_view b) { return !(b < a); }
inline bool operator>=(string_view a, string_view b) { return !(a < b); }


inline string operator+(const string& a, const string& b) {
  string r;
  r.reserve(a.size() + b.size());
  r.append(a);
  r.append(b);
  return r;
}
inline string operator+(const string& a, const char* p) {
  unsigned int n = static_cast<unsigned int>(__builtin_strlen(p));
  string r;
  r.reserve(a.size() + n);
  r.append(a);
  r.append(p, n);
  return r;
}
inline string operator+(const char* p, const string& a) {
  unsigned int n = static_cast<unsigned int>(__builtin_strlen(p));
  string r;
  r.reserve(n + a.size());
  r.append(p, n);
  r.append(a);
  return r;
}
inline string operator+(const string& a, char c) {
  string r;
  r.reserve(a.size() + 1);
  r.append(a);
  r.push_back(c);
  return r;
}
inline string operator+(char c, const string& a) {
  string r;
  r.reserve(a.size() + 1);
  r.push_back(c);
  r.append(a);
  return r;
}
inline string operator+(string&& a, const string& b) { return static_cast<string&&>(a.append(b)); }
inline string operator+(string&& a, const char* p) { return static_cast<string&&>(a.append(p)); }
inline string operator+(string&& a, char c) {
  a.push_back(c);
  return static_cast<string&&>(a);
}

#endif
