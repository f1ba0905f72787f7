/* string: construction, capacity and whole-text assignment. */
#include <stdlib.h>
#include <string.h>

#include <brisk/string.h>
#include "runtime/internal.h"
#include "string/internal.h"

/* Largest length whose request (length + 1, rounded up to 8) still fits in
 * 32 bits; anything longer cannot be had and stops like a failed malloc. */
static const unsigned int max_length = 0xfffffff7u;

string::string() : b_(nullptr), e_(nullptr) {}

string::string(unsigned int n, char c) {
  allocateBlock(n);
  memset(b_, c, n);
  e_ = b_ + n;
  *e_ = '\0';
}

string::string(const string& s) { rangeInitialize(s.b_, s.e_); }

string::string(const string& s, unsigned int pos, unsigned int n) {
  const char* first = s.b_ + pos;
  rangeInitialize(first, first + brisk_clamp(n, s.size() - pos));
}

string::string(const char* p, unsigned int n) { rangeInitialize(p, p + n); }

string::string(const char* p) { rangeInitialize(p, p + strlen(p)); }

string::string(const char* first, const char* last) { rangeInitialize(first, last); }

string::~string() {
  if (b_) free(b_);
}

/* Room for n bytes and the terminator, rounded up to 8. */
void string::allocateBlock(unsigned int n) {
  b_ = n <= max_length ? static_cast<char*>(malloc((n + 8u) & ~7u)) : nullptr;
  if (!b_) brisk_fatal("string::allocateBlock out of memory");
  e_ = b_;
}

void string::rangeInitialize(const char* first, const char* last) {
  unsigned int n = static_cast<unsigned int>(last - first);
  allocateBlock(n);
  if (n) memcpy(b_, first, n);
  e_ = b_ + n;
  *e_ = '\0';
}

/* Grows to exactly what is asked (at least 16 bytes), never shrinks: the
 * allocator's slack is the only headroom. */
void string::reserve(unsigned int n) {
  if (capacity() >= n) return;
  char* p = n <= max_length ? static_cast<char*>(malloc(((n < 15u ? 15u : n) + 8u) & ~7u)) : nullptr;
  if (!p) brisk_fatal("string::reserve out of memory");
  unsigned int len = size();
  if (b_) {
    memcpy(p, b_, len + 1);
    free(b_);
  } else {
    *p = '\0';
  }
  b_ = p;
  e_ = p + len;
}

void string::clear() {
  if (!b_) return;
  e_ = b_;
  *b_ = '\0';
}

void string::swap(string& s) {
  char* b = b_;
  char* e = e_;
  b_ = s.b_;
  e_ = s.e_;
  s.b_ = b;
  s.e_ = e;
}

/* An empty range leaves a string without block as it is: reserve(0) takes
 * nothing and there is no end to terminate. A range from this very text is
 * taken up again by index (only one that takes in the terminator can make
 * the text grow) and moved with memmove, as it may overlap. */
string& string::assign(const char* first, const char* last) {
  unsigned int n = static_cast<unsigned int>(last - first);
  unsigned int at = brisk_index_in(*this, first);
  reserve(n);
  if (at != npos) first = b_ + at;
  if (n) memmove(b_, first, n);
  e_ = b_ + n;
  if (e_) *e_ = '\0';
  return *this;
}

string& string::assign(const string& s, unsigned int pos, unsigned int n) {
  const char* first = s.b_ + pos;
  return assign(first, first + brisk_clamp(n, s.size() - pos));
}

string& string::assign(const char* p, unsigned int n) { return assign(p, p + n); }

string& string::assign(const char* p) { return assign(p, p + strlen(p)); }

string& string::assign(const string& s) { return assign(s.b_, s.e_); }

string& string::operator=(const string& s) {
  if (this != &s) assign(s);
  return *this;
}
