/* ostream: the writing side of an ios. Member operations move characters
 * into the buffer; inserters turn values into text and write it through one
 * padding writer that applies width, fill and adjustment. Every formatted
 * item consumes the width and resets the adjustment to ios::right.
 *
 * A stream whose state is not 0 writes nothing. Destruction never flushes:
 * end output with endl or flush (cout and cerr are written at exit). */
#ifndef BRISK_OSTREAM_H
#define BRISK_OSTREAM_H

#include <brisk/streambuf.h>

class string;

class BRISK_API ostream : virtual public ios {
 public:
  /* ok exactly when the stream's state is 0; nothing else. */
  class BRISK_API sentry {
   public:
    BRISK_FORWARD_API explicit sentry(ostream& os) : ok(os.rdstate() == 0) {}
    explicit operator bool() const { return ok; }
    bool ok;
  };

  explicit ostream(streambuf* sb);
  virtual ~ostream();

  ostream& put(char c);
  ostream& write(const char* s, unsigned int n);
  ostream& flush();
  /* Positioning needs no sentry: only badbit or failbit stop it. */
  unsigned int tellp();
  ostream& seekp(unsigned int off, unsigned int dir);
  ostream& seekp(unsigned int pos);
};

BRISK_API ostream& operator<<(ostream& os, const char* s);
BRISK_API ostream& operator<<(ostream& os, const string& s);
BRISK_API ostream& operator<<(ostream& os, char c);
BRISK_API ostream& operator<<(ostream& os, bool b);
BRISK_API ostream& operator<<(ostream& os, int v);
BRISK_API ostream& operator<<(ostream& os, unsigned int v);
BRISK_API ostream& operator<<(ostream& os, long long v);
BRISK_API ostream& operator<<(ostream& os, unsigned long long v);
BRISK_API ostream& operator<<(ostream& os, double v);
BRISK_API ostream& operator<<(ostream& os, const void* p);
/* Copies everything sb can give. */
BRISK_API ostream& operator<<(ostream& os, streambuf* sb);
BRISK_API ostream& operator<<(ostream& os, ios& (*f)(ios&));
/* A newline, then flush(). */
BRISK_API ostream& endl(ostream& os);

inline ostream& flush(ostream& os) { return os.flush(); }
inline ostream& operator<<(ostream& os, ostream& (*f)(ostream&)) { return f(os); }
inline ostream& operator<<(ostream& os, Setw w) {
  os.width(w.width);
  return os;
}
inline ostream& operator<<(ostream& os, Setfill m) {
  m.apply(os);
  return os;
}
inline ostream& operator<<(ostream& os, Setprecision m) {
  m.apply(os);
  return os;
}
inline ostream& operator<<(ostream& os, Setbase m) {
  m.apply(os);
  return os;
}

inline ostream& operator<<(ostream& os, signed char c) { return os << static_cast<char>(c); }
inline ostream& operator<<(ostream& os, unsigned char c) { return os << static_cast<char>(c); }
/* Texts of signed and unsigned characters are texts, not pointers. */
inline ostream& operator<<(ostream& os, const signed char* s) {
  return os << reinterpret_cast<const char*>(s);
}
inline ostream& operator<<(ostream& os, const unsigned char* s) {
  return os << reinterpret_cast<const char*>(s);
}
/* In base 8 and 16 a short is its own 16 bits, as an int is its 32. */
inline ostream& operator<<(ostream& os, short v) {
  if (os.flags() & (ios::oct | ios::hex))
    return os << static_cast<unsigned int>(static_cast<unsigned short>(v));
  return os << static_cast<int>(v);
}
inline ostream& operator<<(ostream& os, unsigned short v) {
  return os << static_cast<unsigned int>(v);
}
inline ostream& operator<<(ostream& os, long v) {
  if (sizeof(long) == sizeof(int)) return os << static_cast<int>(v);
  return os << static_cast<long long>(v);
}
inline ostream& operator<<(ostream& os, unsigned long v) {
  if (sizeof(long) == sizeof(int)) return os << static_cast<unsigned int>(v);
  return os << static_cast<unsigned long long>(v);
}
inline ostream& operator<<(ostream& os, float v) { return os << static_cast<double>(v); }
inline ostream& operator<<(ostream& os, long double v) { return os << static_cast<double>(v); }

#endif
