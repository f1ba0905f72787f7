/* Numbers to text and back without exceptions.
 *
 * to_string(v): the text the stream inserters give for v with a fresh
 * stream's formatting (decimal; floating point as "%f"), written through
 * them, so the two never disagree.
 *
 * parse(s, v[, pos[, base]]): reads a number of v's type from s, which is
 * a string or a C string, with the C library's strtoll, strtoull, strtof,
 * strtod or strtold: leading white space and a sign are accepted, in base
 * 16 a leading "0x", base 0 reads the base from the prefix as strtol does;
 * floating text is anything strtod takes ("1e5", "0x1p3", "inf", "nan").
 * It returns true, and stores the number in v, when
 *   - there is a number (digits, not just a sign or white space),
 *   - it fits v's type: no range error from the C library (for the
 *     floating types that includes results that underflow), within the
 *     type's limits, and no minus sign before a non-zero unsigned number,
 *   - and, without pos, nothing follows it: the whole of s, up to its size
 *     (a NUL inside a string ends the number early), is the number.
 * With pos, the number may be followed by other text, and *pos is set in
 * every case to the number of characters it took from the start of s,
 * white space included; 0 when there is none. Otherwise v is left as it
 * was. base (integers only; 0 or 2 to 36) is 10 unless given; any other
 * base reads no number. errno is left as it was. */
#ifndef BRISK_CONVERT_H
#define BRISK_CONVERT_H

#include <ctype.h>
#include <errno.h>
#include <stdlib.h>

#include <brisk/limits.h>
#include <brisk/ostream.h>
#include <brisk/string.h>

/* A buffer that appends all a stream writes to a string: no area, so every
 * write reaches the string at once. */
class brisk_string_sink : public streambuf {
 public:
  explicit brisk_string_sink(string& s) : s_(s) {}

 protected:
  unsigned int xsputn(const char* p, unsigned int n) override {
    s_.append(p, n);
    return n;
  }
  int overflow(int c) override {
    if (c != EOF) s_.push_back(static_cast<char>(c));
    return c;
  }

 private:
  string& s_;
};

/* fixed: "%f" in the standard text too, as the standard's to_string. */
template <class T>
string brisk_to_string(T v) {
  string s;
  brisk_string_sink sink(s);
  ostream os(&sink);
  os.setf(ios::fixed, ios::floatfield);
  os << v;
  return s;
}

inline string to_string(int v) { return brisk_to_string(v); }
inline string to_string(unsigned int v) { return brisk_to_string(v); }
inline string to_string(long v) { return brisk_to_string(v); }
inline string to_string(unsigned long v) { return brisk_to_string(v); }
inline string to_string(long long v) { return brisk_to_string(v); }
inline string to_string(unsigned long long v) { return brisk_to_string(v); }
inline string to_string(float v) { return brisk_to_string(v); }
inline string to_string(double v) { return brisk_to_string(v); }
/* Written as a double, as the inserter writes it. */
inline string to_string(long double v) { return brisk_to_string(v); }

/* One conversion by the C library: what it made of the text at s, how
 * many characters it took, and whether the value fits. */
template <class W>
struct brisk_converted {
  W value;
  unsigned int used;
  bool fits;
};

/* Runs conv on s with errno cleared, notes its range error and puts errno
 * back. */
template <class W, class Conv>
brisk_converted<W> brisk_convert(const char* s, Conv conv) {
  int saved = errno;
  errno = 0;
  char* end = const_cast<char*>(s);
  W w = conv(s, &end);
  brisk_converted<W> c{w, static_cast<unsigned int>(end - s), errno != ERANGE};
  errno = saved;
  return c;
}

inline bool brisk_base_ok(int base) { return base == 0 || (base >= 2 && base <= 36); }

/* The integer cores: every signed type through long long, every unsigned
 * one through unsigned long long, then the type's own range. */
template <class T>
brisk_converted<T> brisk_parse_signed(const char* s, int base) {
  if (!brisk_base_ok(base)) return brisk_converted<T>{T(), 0, false};
  brisk_converted<long long> c =
      brisk_convert<long long>(s, [base](const char* p, char** e) { return strtoll(p, e, base); });
  bool fits = c.fits && c.value >= numeric_limits<T>::min() && c.value <= numeric_limits<T>::max();
  return brisk_converted<T>{static_cast<T>(c.value), c.used, fits};
}

template <class T>
brisk_converted<T> brisk_parse_unsigned(const char* s, int base) {
  if (!brisk_base_ok(base)) return brisk_converted<T>{T(), 0, false};
  brisk_converted<unsigned long long> c = brisk_convert<unsigned long long>(
      s, [base](const char* p, char** e) { return strtoull(p, e, base); });
  /* strtoull negates what follows a minus sign. */
  const char* p = s;
  while (isspace(static_cast<unsigned char>(*p))) ++p;
  bool fits = c.fits && (*p != '-' || c.value == 0) && c.value <= numeric_limits<T>::max();
  return brisk_converted<T>{static_cast<T>(c.value), c.used, fits};
}

/* How each type is read. */
inline brisk_converted<short> brisk_parse_number(const char* s, short*, int base) {
  return brisk_parse_signed<short>(s, base);
}
inline brisk_converted<int> brisk_parse_number(const char* s, int*, int base) {
  return brisk_parse_signed<int>(s, base);
}
inline brisk_converted<long> brisk_parse_number(const char* s, long*, int base) {
  return brisk_parse_signed<long>(s, base);
}
inline brisk_converted<long long> brisk_parse_number(const char* s, long long*, int base) {
  return brisk_parse_signed<long long>(s, base);
}
inline brisk_converted<unsigned short> brisk_parse_number(const char* s, unsigned short*, int base) {
  return brisk_parse_unsigned<unsigned short>(s, base);
}
inline brisk_converted<unsigned int> brisk_parse_number(const char* s, unsigned int*, int base) {
  return brisk_parse_unsigned<unsigned int>(s, base);
}
inline brisk_converted<unsigned long> brisk_parse_number(const char* s, unsigned long*, int base) {
  return brisk_parse_unsigned<unsigned long>(s, base);
}
inline brisk_converted<unsigned long long> brisk_parse_number(const char* s, unsigned long long*,
                                                              int base) {
  return brisk_parse_unsigned<unsigned long long>(s, base);
}
inline brisk_converted<float> brisk_parse_number(const char* s, float*, int) {
  return brisk_convert<float>(s, [](const char* p, char** e) { return strtof(p, e); });
}
inline brisk_converted<double> brisk_parse_number(const char* s, double*, int) {
  return brisk_convert<double>(s, [](const char* p, char** e) { return strtod(p, e); });
}
inline brisk_converted<long double> brisk_parse_number(const char* s, long double*, int) {
  return brisk_convert<long double>(s, [](const char* p, char** e) { return strtold(p, e); });
}

/* The rule of the header comment over s[0, n), s terminated at n. */
template <class T>
auto brisk_parse(const char* s, unsigned int n, T& v, unsigned int* pos, int base)
    -> decltype(brisk_parse_number(s, &v, base), true) {
  brisk_converted<T> c = brisk_parse_number(s, &v, base);
  if (pos) *pos = c.used;
  if (c.used == 0 || !c.fits || (!pos && c.used != n)) return false;
  v = c.value;
  return true;
}

template <class T>
auto parse(const string& s, T& v, unsigned int* pos = nullptr, int base = 10)
    -> decltype(brisk_parse(s.c_str(), 0, v, pos, base)) {
  return brisk_parse(s.c_str(), s.size(), v, pos, base);
}
template <class T>
auto parse(const char* s, T& v, unsigned int* pos = nullptr, int base = 10)
    -> decltype(brisk_parse(s, 0, v, pos, base)) {
  return brisk_parse(s, static_cast<unsigned int>(__builtin_strlen(s)), v, pos, base);
}

/* The standard's conversions, without exceptions: stoi(s, idx, base) and
 * the rest read as parse(s, v, &pos, base) does, the number may be followed
 * by other text, and *idx (when given) is set to the characters taken.
 * Where the standard throws, they end in the fatal stop instead, with a
 * message that names the function and the cause: "stoi: no number" when s
 * holds none, "stoi: out of range" when it does not fit (for stoul and
 * stoull also a minus sign before a non-zero number, which the standard's
 * turn into a large value; for stod also a result too small to be held). */
template <class T>
T brisk_sto(const string& s, size_t* idx, int base, const char* none, const char* range) {
  brisk_converted<T> c = brisk_parse_number(s.c_str(), static_cast<T*>(nullptr), base);
  if (c.used == 0) brisk_stop(none);
  if (!c.fits) brisk_stop(range);
  if (idx) *idx = c.used;
  return c.value;
}

inline int stoi(const string& s, size_t* idx = nullptr, int base = 10) {
  return brisk_sto<int>(s, idx, base, "stoi: no number", "stoi: out of range");
}
inline long stol(const string& s, size_t* idx = nullptr, int base = 10) {
  return brisk_sto<long>(s, idx, base, "stol: no number", "stol: out of range");
}
inline long long stoll(const string& s, size_t* idx = nullptr, int base = 10) {
  return brisk_sto<long long>(s, idx, base, "stoll: no number", "stoll: out of range");
}
inline unsigned long stoul(const string& s, size_t* idx = nullptr, int base = 10) {
  return brisk_sto<unsigned long>(s, idx, base, "stoul: no number", "stoul: out of range");
}
inline unsigned long long stoull(const string& s, size_t* idx = nullptr, int base = 10) {
  return brisk_sto<unsigned long long>(s, idx, base, "stoull: no number", "stoull: out of range");
}
inline float stof(const string& s, size_t* idx = nullptr) {
  return brisk_sto<float>(s, idx, 0, "stof: no number", "stof: out of range");
}
inline double stod(const string& s, size_t* idx = nullptr) {
  return brisk_sto<double>(s, idx, 0, "stod: no number", "stod: out of range");
}
inline long double stold(const string& s, size_t* idx = nullptr) {
  return brisk_sto<long double>(s, idx, 0, "stold: no number", "stold: out of range");
}

#endif
