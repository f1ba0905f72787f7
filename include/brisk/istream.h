/* istream: the reading side of an ios, and iostream, both sides over one
 * ios. Member operations take characters from the buffer; extractors read
 * white-space separated tokens, numbers through a small token buffer and
 * the C library's strto* conversions.
 *
 * Once any state bit is set nothing more is read until clear(): the reads
 * and extractors add failbit (readsome, sync and positioning only answer
 * 0 or -1). The end of input sets eofbit, and failbit too where the read
 * got nothing of what it is for (a character, a token, a line, all n
 * characters of read); ignore, ws and peek add no failbit there. Only ws,
 * the extractors and sentry(is, false) skip white space. A number that
 * does not convert whole, does not fit its type (the type's limit is
 * stored) or is longer than the token buffer sets ios::failbit.
 *
 * The next character is looked at (sgetc) and taken only when it belongs
 * to the read, so nothing is put back. Tokens and lines are taken a run
 * of the get area at a time; into a string they take time in proportion
 * to their length. */
#ifndef BRISK_ISTREAM_H
#define BRISK_ISTREAM_H

#include <brisk/ostream.h>
#include <brisk/utility.h>

class istream;
/* Skips white space; the end of input sets eofbit. */
BRISK_API istream& ws(istream& is);

class BRISK_API istream : virtual public ios {
 public:
  /* ok exactly when the stream's state is 0; skips nothing. */
  class BRISK_API sentry {
   public:
    BRISK_FORWARD_API explicit sentry(istream& is) : ok(is.rdstate() == 0) {}
    /* With noskipws false, ws first, and its end of input fails as well
     * (eofbit and failbit); with true, the sentry above. */
    sentry(istream& is, bool noskipws) : ok(false) {
      if (!noskipws && ws(is).eof()) is.setstate(failbit);
      ok = is.rdstate() == 0;
    }
    explicit operator bool() const { return ok; }
    bool ok;
  };

  explicit istream(streambuf* sb);
  virtual ~istream();

  /* The characters the last unformatted read took (get, getline into an
   * array, read, readsome, ignore; 0 after peek, putback, unget).
   * Formatted extractors, getline into a string, sync and positioning
   * leave it as it is. */
  BRISK_INLINE_API unsigned int gcount() const {
    return gcount_ != gcount_escape ? gcount_ : static_cast<unsigned int>(words_[nwords_].i);
  }

  int get();
  istream& get(char& c);
  /* Line reads: the end of input sets eofbit, and failbit only when
   * nothing was stored, so while (getline(is, line)) takes a last line
   * without delim too; a stream that is not good gets failbit.
   *
   * get: up to n - 1 characters before delim, which stays in the stream; s
   * is terminated. A full array ends it without looking further; storing
   * nothing (delim first, or n = 1) sets failbit. */
  istream& get(char* s, unsigned int n, char delim = '\n');
  /* A line into s[n]; delim is consumed. A longer line sets failbit and
   * leaves its rest in the stream. */
  istream& getline(char* s, unsigned int n, char delim = '\n');
  istream& getline(string& s, char delim = '\n');
  istream& read(char* s, unsigned int n);
  unsigned int readsome(char* s, unsigned int n);
  istream& ignore(unsigned int n = 1, int delim = EOF);
  int peek();
  istream& putback(char c);
  istream& unget();
  int sync();
  /* Positioning needs a good stream: clear() after the end of input. */
  unsigned int tellg();
  istream& seekg(unsigned int off, unsigned int dir);
  istream& seekg(unsigned int pos);

 private:
  void count(unsigned int n) {
    if (n < gcount_escape)
      gcount_ = n;
    else
      count_wide(n);
  }
  __attribute__((visibility("hidden"))) void count_wide(unsigned int n);
};

class BRISK_API iostream : public istream, public ostream {
 public:
  explicit iostream(streambuf* sb);
  virtual ~iostream();
};

BRISK_API istream& operator>>(istream& is, string& s);
BRISK_API istream& operator>>(istream& is, char& c);
BRISK_API istream& operator>>(istream& is, signed char& c);
BRISK_API istream& operator>>(istream& is, unsigned char& c);
BRISK_API istream& operator>>(istream& is, short& v);
BRISK_API istream& operator>>(istream& is, unsigned short& v);
BRISK_API istream& operator>>(istream& is, int& v);
BRISK_API istream& operator>>(istream& is, unsigned int& v);
BRISK_API istream& operator>>(istream& is, long& v);
BRISK_API istream& operator>>(istream& is, unsigned long& v);
BRISK_API istream& operator>>(istream& is, long long& v);
BRISK_API istream& operator>>(istream& is, unsigned long long& v);
BRISK_API istream& operator>>(istream& is, float& v);
BRISK_API istream& operator>>(istream& is, double& v);
BRISK_API istream& operator>>(istream& is, long double& v);
/* Sets the width, the bound of the next token. */
BRISK_API istream& operator>>(istream& is, Setw w);

/* The exported token extractor into char* (operator>>(istream&, char*)),
 * under a name of its own: the bound comes from the width alone (width - 1
 * characters, no bound at width 0), so a plain pointer must point at room
 * for the whole token. Arrays take the bounded form below instead. */
BRISK_API istream& extract_cstring(istream& is, char* s) __asm__("_ZrsR7istreamPc");

template <class P>
struct istream_char_pointer {};
template <>
struct istream_char_pointer<char*> {
  typedef istream& type;
};
template <>
struct istream_char_pointer<char*&> {
  typedef istream& type;
};
template <>
struct istream_char_pointer<char* const&> {
  typedef istream& type;
};

template <class P>
inline typename istream_char_pointer<P>::type operator>>(istream& is, P&& s) {
  return extract_cstring(is, s);
}

/* Never stores more than N characters, terminator included. */
template <unsigned int N>
inline istream& operator>>(istream& is, char (&s)[N]) {
  unsigned int w = is.width();
  if (w == 0 || w > N) is.width(N);
  extract_cstring(is, s);
  is.width(w);
  return is;
}

inline istream& operator>>(istream& is, istream& (*f)(istream&)) { return f(is); }
inline istream& operator>>(istream& is, ios& (*f)(ios&)) {
  f(is);
  return is;
}
inline istream& operator>>(istream& is, Setfill m) {
  m.apply(is);
  return is;
}
inline istream& operator>>(istream& is, Setprecision m) {
  m.apply(is);
  return is;
}
inline istream& operator>>(istream& is, Setbase m) {
  m.apply(is);
  return is;
}

inline istream& getline(istream& is, string& s, char delim = '\n') { return is.getline(s, delim); }

/* Reading from and writing to a temporary stream, istringstream(t) >> v
 * and ostringstream() << x: what the stream's own operators do, and the
 * stream comes back as the temporary it was, so that
 * (ostringstream() << x).str() works. Only for rvalues: S is then the
 * stream's type, never a reference. */
template <class S, class T,
          class = typename enable_if<brisk_converts<S*, istream*>::value>::type,
          class = decltype(declval<istream&>() >> declval<T>())>
S&& operator>>(S&& s, T&& v) {
  static_cast<istream&>(s) >> forward<T>(v);
  return static_cast<S&&>(s);
}
template <class S, class T,
          class = typename enable_if<brisk_converts<S*, ostream*>::value>::type,
          class = decltype(declval<ostream&>() << declval<const T&>())>
S&& operator<<(S&& s, const T& v) {
  static_cast<ostream&>(s) << v;
  return static_cast<S&&>(s);
}

#endif
