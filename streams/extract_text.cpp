#include <ctype.h>

#include "streams/internal.h"

/* The C library's isspace, asked only where a locale could differ: the
 * portable graphic characters (! to ~) are white space in no POSIX locale
 * and the space is in all of them. */
static inline __attribute__((always_inline)) bool is_space(int c) {
  if (static_cast<unsigned int>(c - '!') < 94) return false;
  return c == ' ' || isspace(c);
}

/* take_run's stop at white space (arg 1), or at what is not (arg 0). */
static char* stop_at_space(char* p, char* e, int arg) {
  while (p != e && is_space(static_cast<unsigned char>(*p)) != arg) ++p;
  return p;
}

/* ws's loop; false at the end of input. */
static bool skip_space(streambuf* sb) {
  int r;
  do {
    unsigned int n = 0;
    r = take_run(sb, -1u, n, stop_at_space, 0, nullptr, nullptr);
  } while (r == RUN_FULL);
  return r != EOF;
}

istream& ws(istream& is) {
  ios& b = is;
  if (b.rdstate())
    b.setstate(ios::failbit);
  else if (!skip_space(b.rdbuf()))
    b.setstate(ios::eofbit);
  return is;
}

/* ws, then up to bound characters of the token, handed to put a run at a
 * time; white space ends it and stays in the stream. False, with failbit,
 * when the stream is not good, also when ws met the end of input (with
 * eofbit). At the end of input eofbit is set, and failbit too when nothing
 * was taken. */
static bool take_token(istream& is, unsigned int bound, run_put put, void* to) {
  ios& b = is;
  if (b.rdstate()) {
    b.setstate(ios::failbit);
    return false;
  }
  streambuf* sb = b.rdbuf();
  if (!skip_space(sb)) {
    b.setstate(ios::eofbit | ios::failbit);
    return false;
  }
  unsigned int n = 0;
  if (take_run(sb, bound, n, stop_at_space, 1, put, to) == EOF)
    b.setstate(n ? ios::eofbit : ios::eofbit | ios::failbit);
  return true;
}

/* take_token's white space and token when the get area holds them, as
 * most do: both are taken there in one pass, the token's characters handed
 * to store one by one, and its start returned in first with its end. Null
 * when the token runs to the area's end (or beyond), with the white space
 * before it taken: take_token goes on from there. */
template <class Store>
static inline __attribute__((always_inline)) char* token_in_area(ios& b, unsigned int bound,
                                                                 char*& first, Store store) {
  if (b.rdstate()) return nullptr;
  char*& next = brisk_get_area::next(b.rdbuf());
  char* p = next;
  char* e = brisk_get_area::end(b.rdbuf());
  while (p != e && is_space(static_cast<unsigned char>(*p))) ++p;
  next = p;
  if (p == e) return nullptr;
  char* limit = static_cast<unsigned int>(e - p) > bound ? p + bound : e;
  char* q = p;
  for (; q != limit && !is_space(static_cast<unsigned char>(*q)); ++q) store(*q);
  if (q == e && static_cast<unsigned int>(q - p) < bound) return nullptr;
  first = p;
  return next = q;
}

unsigned int read_cstring(istream& is, char* s, unsigned int bound) {
  char* out = s;
  char* first;
  if (!token_in_area(is, bound, first, [&out](char c) { *out++ = c; })) {
    out = s;
    if (!take_token(is, bound, put_copy, &out)) return -1u;
  }
  *out = 0;
  return static_cast<unsigned int>(out - s);
}

/* Bound width - 1 (the terminator's place), none at width 0; the width
 * stays as it is. */
istream& extract_cstring(istream& is, char* s) {
  unsigned int w = is.width();
  read_cstring(is, s, w ? w - 1 : -1u - 1);
  return is;
}

istream& operator>>(istream& is, string& s) {
  s.clear();
  unsigned int w = is.width();
  unsigned int bound = w ? w : -1u;
  char* first;
  if (char* last = token_in_area(is, bound, first, [](char) {})) {
    s.append(first, last);
  } else {
    text_builder out(s);
    take_token(is, bound, text_builder::put, &out);
    out.finish();
  }
  return is;
}

/* A token of one character: nothing left fails. */
istream& operator>>(istream& is, char& c) {
  char t[2];
  if (read_cstring(is, t, 1) == 1) c = t[0];
  return is;
}

/* The target keeps its value when nothing was read. */
istream& operator>>(istream& is, signed char& c) {
  char t = static_cast<char>(c);
  is >> t;
  c = static_cast<signed char>(t);
  return is;
}

istream& operator>>(istream& is, unsigned char& c) {
  char t = static_cast<char>(c);
  is >> t;
  c = static_cast<unsigned char>(t);
  return is;
}

istream& operator>>(istream& is, Setw w) {
  is.width(w.width);
  return is;
}
