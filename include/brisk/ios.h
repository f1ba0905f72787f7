/* ios: the common base of every stream. It holds the formatting parameters
 * (flags, precision, width, fill), the state word, the buffer pointer (not
 * owned) and an array of user words reached through iword and pword.
 * istream and ostream derive from it virtually, so an iostream holds one.
 *
 * Nothing here reads or writes characters. Operations on a stream without a
 * buffer fail through the state rule alone: clear, init, rdbuf and setstate
 * keep ios::badbit set while the buffer is null. */
#ifndef BRISK_IOS_H
#define BRISK_IOS_H

#include <brisk/config.h>

/* Members that the header gives inline for speed and the library still
 * exports out of line. */
#ifdef BRISK_BUILDING
#define BRISK_INLINE_API inline __attribute__((visibility("default"), used))
#else
#define BRISK_INLINE_API inline
#endif
/* Those whose body costs no more than a call to it: always inline, also
 * where -Os would rather call. */
#define BRISK_FORWARD_API BRISK_INLINE_API __attribute__((always_inline))

class streambuf;

class BRISK_API ios {
 public:
  typedef unsigned int fmtflags;
  typedef unsigned int iostate;
  typedef unsigned int openmode;
  typedef unsigned int seekdir;

  /* Format flags. The base is 8 with oct, else 16 with hex, else 10.
   * fixed, showpoint, showpos and uppercase, and internal, act only in the
   * standard text (standard_text below); the library's own text reads the
   * others alone. */
  enum : unsigned int {
    boolalpha = 1,
    dec = 2,
    hex = 4,
    oct = 8,
    basefield = 14,
    left = 16,
    internal = 32,
    right = 64,
    adjustfield = 112,
    showbase = 128,
    fixed = 256,
    scientific = 512,
    floatfield = 768,
    showpoint = 1024,
    showpos = 2048,
    uppercase = 4096,
  };
  /* State bits. */
  enum : unsigned int { goodbit = 0, badbit = 1, eofbit = 2, failbit = 4 };
  /* Open modes. */
  enum : unsigned int { app = 1, in = 8, out = 16 };
  /* Seek directions: the values of SEEK_SET, SEEK_CUR, SEEK_END. */
  enum : unsigned int { beg = 0, cur = 1, end = 2 };

  ios();
  virtual ~ios();
  ios(const ios&) = delete;
  ios& operator=(const ios&) = delete;

  /* Which text the inserters write, for every stream of the process. The
   * library's own (the default): floating point fixed unless scientific,
   * a base prefix padded as an item of its own, and each item resets the
   * width and the adjustment. The standard's (what the GNU C++ library
   * writes, turned on by the compatibility headers): %g-like floating point
   * by default, fixed, scientific and both (hexadecimal); showpoint,
   * showpos, uppercase and internal; the prefix part of the number; the
   * adjustment lasts until changed and only the width resets. Returns the
   * previous choice. */
  static bool standard_text(bool on);

  void init(streambuf* sb);
  /* Attaches sb, resets the state and returns the previous buffer. */
  streambuf* rdbuf(streambuf* sb);

  BRISK_INLINE_API void clear(unsigned int s = goodbit) { state_ = buf_ ? s : s | badbit; }
  BRISK_INLINE_API void setstate(unsigned int s) { clear(state_ | s); }

  /* Setters return the previous value. */
  BRISK_INLINE_API unsigned int flags(unsigned int f) {
    unsigned int old = flags_;
    flags_ = f;
    return old;
  }
  BRISK_INLINE_API unsigned int setf(unsigned int f) { return flags(flags_ | f); }
  BRISK_INLINE_API unsigned int setf(unsigned int f, unsigned int mask) {
    return flags((flags_ & ~mask) | (f & mask));
  }
  BRISK_INLINE_API unsigned int precision(unsigned int p) {
    unsigned int old = precision_;
    precision_ = p;
    return old;
  }
  BRISK_INLINE_API unsigned int width(unsigned int w) {
    unsigned int old = width_;
    width_ = w;
    return old;
  }
  BRISK_INLINE_API char fill(char c) {
    char old = fill_;
    fill_ = c;
    return old;
  }

  /* User words: xalloc hands out indices, iword and pword see word i as an
   * integer or a pointer. The array grows to exactly the index used. */
  static int xalloc();
  long& iword(int i);
  void*& pword(int i);
  void reserve_words(int i);

  unsigned int rdstate() const { return state_; }
  bool good() const { return state_ == 0; }
  bool eof() const { return (state_ & eofbit) != 0; }
  bool fail() const { return (state_ & (failbit | badbit)) != 0; }
  bool bad() const { return (state_ & badbit) != 0; }
  explicit operator bool() const { return !fail(); }
  bool operator!() const { return fail(); }

  unsigned int flags() const { return flags_; }
  void unsetf(unsigned int f) { flags_ &= ~f; }
  unsigned int precision() const { return precision_; }
  unsigned int width() const { return width_; }
  char fill() const { return fill_; }
  streambuf* rdbuf() const { return buf_; }

 private:
  union word {
    long i;
    void* p;
  };

  /* istream keeps its gcount() here. */
  friend class istream;
  enum : unsigned int { gcount_escape = 0xFFFFFF };

  unsigned int flags_;
  unsigned int precision_;
  unsigned int width_;
  char fill_;
  /* In the padding after fill_: the count below gcount_escape, or the
   * escape, and then the count is a hidden word after the user words,
   * words_[nwords_]. */
  unsigned int gcount_ : 24;
  unsigned int state_;
  streambuf* buf_;
  word* words_;
  int nwords_;

  /* reserve_words to index i, for the user words or the hidden word;
   * cause names the operation for the fatal stop. */
  __attribute__((visibility("hidden"))) void grow_words(unsigned int i, const char* cause);
};

/* Manipulators, applied with << and >>. */
BRISK_API ios& showbase(ios& s);
BRISK_API ios& hex(ios& s);

inline ios& noshowbase(ios& s) {
  s.unsetf(ios::showbase);
  return s;
}
inline ios& dec(ios& s) {
  s.setf(ios::dec, ios::basefield);
  return s;
}
inline ios& oct(ios& s) {
  s.setf(ios::oct, ios::basefield);
  return s;
}
inline ios& left(ios& s) {
  s.setf(ios::left, ios::adjustfield);
  return s;
}
inline ios& right(ios& s) {
  s.setf(ios::right, ios::adjustfield);
  return s;
}
inline ios& boolalpha(ios& s) {
  s.setf(ios::boolalpha);
  return s;
}
inline ios& noboolalpha(ios& s) {
  s.unsetf(ios::boolalpha);
  return s;
}
inline ios& internal(ios& s) {
  s.setf(ios::internal, ios::adjustfield);
  return s;
}
/* The library's own text is fixed unless scientific is set; the standard
 * text is %g-like with neither (defaultfloat), hexadecimal with both. */
inline ios& scientific(ios& s) {
  s.setf(ios::scientific, ios::floatfield);
  return s;
}
inline ios& fixed(ios& s) {
  s.setf(ios::fixed, ios::floatfield);
  return s;
}
inline ios& defaultfloat(ios& s) {
  s.unsetf(ios::floatfield);
  return s;
}
inline ios& hexfloat(ios& s) {
  s.setf(ios::floatfield);
  return s;
}
inline ios& showpoint(ios& s) {
  s.setf(ios::showpoint);
  return s;
}
inline ios& noshowpoint(ios& s) {
  s.unsetf(ios::showpoint);
  return s;
}
inline ios& showpos(ios& s) {
  s.setf(ios::showpos);
  return s;
}
inline ios& noshowpos(ios& s) {
  s.unsetf(ios::showpos);
  return s;
}
inline ios& uppercase(ios& s) {
  s.setf(ios::uppercase);
  return s;
}
inline ios& nouppercase(ios& s) {
  s.unsetf(ios::uppercase);
  return s;
}

/* A field width as a value: is >> setw(n), os << setw(n). */
struct Setw {
  unsigned int width;
};
inline Setw setw(unsigned int n) {
  Setw s;
  s.width = n;
  return s;
}

/* The fill character, the precision and the base as values, applied
 * with << and >> like setw: os << setfill('0') << setw(4) << 7. They last
 * until set again. setbase takes 8, 10 or 16; any other value clears the
 * base bits, which reads and writes decimal. */
struct Setfill {
  char fill;
  void apply(ios& s) const { s.fill(fill); }
};
inline Setfill setfill(char c) { return Setfill{c}; }
struct Setprecision {
  unsigned int precision;
  void apply(ios& s) const { s.precision(precision); }
};
inline Setprecision setprecision(unsigned int n) { return Setprecision{n}; }
struct Setbase {
  int base;
  void apply(ios& s) const {
    s.setf(base == 8 ? ios::oct : base == 10 ? ios::dec : base == 16 ? ios::hex : 0u,
           ios::basefield);
  }
};
inline Setbase setbase(int b) { return Setbase{b}; }

/* A count of characters, as the stream operations take and return them:
 * numeric_limits<streamsize>::max() is the largest, in.ignore(it, '\n')
 * skips a line of any length. */
typedef unsigned int streamsize;

#endif
