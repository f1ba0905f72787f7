/* string: appending, inserting, erasing, replacing and resizing. */
#include <string.h>

#include <brisk/string.h>
#include "string/internal.h"

/* The length after adding k bytes; a sum past 32 bits becomes npos, which
 * reserve() cannot grant, so it ends in the out-of-memory stop instead of
 * wrapping to a small block. */
static unsigned int grown(unsigned int size, unsigned int k) {
  unsigned int n = size + k;
  return n < size ? string::npos : n;
}

/* Appending is inserting before the end: the tail to move is empty. */
string& string::append(unsigned int n, char c) { return insert(e_, n, c); }

string& string::append(const char* first, const char* last) { return insert(e_, first, last); }

string& string::append(const string& s, unsigned int pos, unsigned int n) {
  const char* first = s.begin() + pos;
  return insert(e_, first, first + brisk_clamp(n, s.size() - pos));
}

string& string::append(const char* p, unsigned int n) { return insert(e_, p, p + n); }

string& string::append(const char* p) { return insert(e_, p, p + strlen(p)); }

string& string::append(const string& s) { return insert(e_, s.begin(), s.end()); }

void string::push_back(char c) {
  reserve(grown(size(), 1));
  *e_++ = c;
  *e_ = '\0';
}

/* The place is kept as an index across reserve(), which may move the text;
 * the tail moves up once, and the terminator is written anew rather than
 * moved. */
char* string::open_gap(char* p, unsigned int k) {
  unsigned int i = static_cast<unsigned int>(p - b_);
  unsigned int tail = size() - i;
  reserve(grown(size(), k));
  memmove(b_ + i + k, b_ + i, tail);
  e_ += k;
  *e_ = '\0';
  return b_ + i;
}

/* Fills the k bytes at index to after open_gap put d bytes at index g,
 * where to + k = g + d. A source elsewhere (at = npos) is copied as it is.
 * One in the text itself stood at index at: its part below g stayed put and
 * may overlap the target, its part from g on moved up by d, past it. */
static void fill_gap(char* b, unsigned int to, const char* src, unsigned int at, unsigned int k,
                     unsigned int g, unsigned int d) {
  if (at == string::npos) {
    memcpy(b + to, src, k);
    return;
  }
  unsigned int low = at >= g ? 0 : brisk_clamp(k, g - at);
  memmove(b + to, b + at, low);
  memcpy(b + to + low, b + at + low + d, k - low);
}

/* The two insert cores. */
string& string::insert(char* p, unsigned int n, char c) {
  if (n) memset(open_gap(p, n), c, n);
  return *this;
}

string& string::insert(char* p, const char* first, const char* last) {
  if (first != last) {
    unsigned int k = static_cast<unsigned int>(last - first);
    unsigned int at = brisk_index_in(*this, first);
    char* to = open_gap(p, k);
    unsigned int i = static_cast<unsigned int>(to - b_);
    fill_gap(b_, i, first, at, k, i, k);
  }
  return *this;
}

string& string::insert(unsigned int pos, unsigned int n, char c) { return insert(b_ + pos, n, c); }

string& string::insert(unsigned int pos, const char* p) { return insert(b_ + pos, p, p + strlen(p)); }

string& string::insert(unsigned int pos, const char* p, unsigned int n) {
  return insert(b_ + pos, p, p + n);
}

string& string::insert(unsigned int pos, const string& s, unsigned int spos, unsigned int n) {
  const char* first = s.begin() + spos;
  return insert(b_ + pos, first, first + brisk_clamp(n, s.size() - spos));
}

string& string::insert(unsigned int pos, const string& s) {
  return insert(b_ + pos, s.begin(), s.end());
}

string& string::erase(char* p) { return erase(p, p + 1); }

/* Moves the tail and its terminator down in one go; never allocates. */
string& string::erase(const char* first, const char* last) {
  if (first == last) return *this;
  char* to = b_ + (first - b_);
  memmove(to, last, static_cast<unsigned int>(e_ - last) + 1);
  e_ -= last - first;
  *e_ = '\0';
  return *this;
}

string& string::erase(unsigned int pos, unsigned int n) {
  const char* first = b_ + pos;
  return erase(first, first + brisk_clamp(n, size() - pos));
}

/* The two replace cores: overwrite what fits in place, then insert the rest
 * (one growth) or erase what is left over (none). */
string& string::replace(const char* first, const char* last, unsigned int n, char c) {
  unsigned int len = static_cast<unsigned int>(last - first);
  char* to = b_ + (first - b_);
  if (len < n) {
    if (len) memset(to, c, len);
    return insert(static_cast<unsigned int>(last - b_), n - len, c);
  }
  if (n) memset(to, c, n);
  return erase(to + n, last);
}

/* Lengthening, the range takes the gap for the rest first and the source
 * is copied after it (a source in the text itself may have moved). Else
 * the source is read whole before the erase, and may overlap its target. */
string& string::replace(const char* first, const char* last, const char* sfirst, const char* slast) {
  unsigned int len = static_cast<unsigned int>(last - first);
  unsigned int slen = static_cast<unsigned int>(slast - sfirst);
  char* to = b_ + (first - b_);
  if (len < slen) {
    unsigned int at = brisk_index_in(*this, sfirst);
    unsigned int i = static_cast<unsigned int>(to - b_);
    open_gap(to + len, slen - len);
    fill_gap(b_, i, sfirst, at, slen, i + len, slen - len);
    return *this;
  }
  if (slen) memmove(to, sfirst, slen);
  return erase(to + slen, last);
}

string& string::replace(unsigned int pos, unsigned int n, unsigned int count, char c) {
  const char* first = b_ + pos;
  return replace(first, first + brisk_clamp(n, size() - pos), count, c);
}

string& string::replace(const char* first, const char* last, const char* p) {
  return replace(first, last, p, p + strlen(p));
}

string& string::replace(const char* first, const char* last, const char* p, unsigned int n) {
  return replace(first, last, p, p + n);
}

string& string::replace(const char* first, const char* last, const string& s) {
  return replace(first, last, s.begin(), s.end());
}

string& string::replace(unsigned int pos, unsigned int n, const char* p, unsigned int pn) {
  const char* first = b_ + pos;
  return replace(first, first + brisk_clamp(n, size() - pos), p, p + pn);
}

string& string::replace(unsigned int pos, unsigned int n, const char* p) {
  return replace(pos, n, p, static_cast<unsigned int>(strlen(p)));
}

string& string::replace(unsigned int pos, unsigned int n, const string& s, unsigned int spos,
                        unsigned int sn) {
  return replace(pos, n, s.begin() + spos, brisk_clamp(sn, s.size() - spos));
}

string& string::replace(unsigned int pos, unsigned int n, const string& s) {
  return replace(pos, n, s.begin(), s.size());
}

void string::resize(unsigned int n, char c) {
  if (n < size())
    erase(b_ + n, e_);
  else
    append(n - size(), c);
}

string& string::assign(unsigned int n, char c) {
  clear();
  return append(n, c);
}
