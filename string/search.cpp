/* string: comparison, searching, copy and substr. None of them allocates
 * but substr. */
#include <string.h>

#include <brisk/string.h>
#include "string/internal.h"

/* The index, in memory order, of the first byte that differs in two words
 * of type W whose exclusive or is x (not 0). */
template <class W>
static inline unsigned int first_differing(W x) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  return static_cast<unsigned int>(__builtin_ctzl(x)) / 8;
#else
  return (static_cast<unsigned int>(__builtin_clzl(x)) - 8 * (sizeof(long) - sizeof(W))) / 8;
#endif
}

/* Whether the words of type W at offset i of a and b differ; if so, i
 * becomes the index of the first differing byte. The words are read from
 * any address (lwl/lwr and the like, no call of memcpy, which -Os would
 * emit for a copy into a local). */
template <class W>
static inline bool differ_at(const char* a, const char* b, unsigned int& i) {
  typedef W __attribute__((may_alias, aligned(1))) unaligned;
  W x = static_cast<W>(*reinterpret_cast<const unaligned*>(a + i) ^ *reinterpret_cast<const unaligned*>(b + i));
  if (!x) return false;
  i += first_differing(x);
  return true;
}

/* Bytes order as signed 8-bit values, whatever the sign of plain char on
 * the target; a proper prefix orders first. The equal prefix is skipped a
 * word at a time, and the first differing byte decides. The last word,
 * and the texts shorter than a word (most keys), are read as two words
 * that may overlap, each within the texts: no byte loop. */
int string::compare(const char* first1, const char* last1, const char* first2, const char* last2) {
  unsigned int len1 = static_cast<unsigned int>(last1 - first1);
  unsigned int len2 = static_cast<unsigned int>(last2 - first2);
  unsigned int n = len1 < len2 ? len1 : len2;
  unsigned int i = 0;
  if (n >= sizeof(unsigned long)) {
    for (; n - i > sizeof(unsigned long); i += sizeof(unsigned long))
      if (differ_at<unsigned long>(first1, first2, i)) goto differ;
    i = n - static_cast<unsigned int>(sizeof(unsigned long));
    if (differ_at<unsigned long>(first1, first2, i)) goto differ;
  } else if (sizeof(unsigned long) > sizeof(unsigned int) && n >= sizeof(unsigned int)) {
    if (differ_at<unsigned int>(first1, first2, i)) goto differ;
    i = n - static_cast<unsigned int>(sizeof(unsigned int));
    if (differ_at<unsigned int>(first1, first2, i)) goto differ;
  } else if (n >= 2) {
    if (differ_at<unsigned short>(first1, first2, i)) goto differ;
    i = n - 2;
    if (differ_at<unsigned short>(first1, first2, i)) goto differ;
  } else if (n && *first1 != *first2) {
    goto differ;
  }
  return len1 < len2 ? -1 : len1 > len2 ? 1 : 0;
differ:
  return static_cast<signed char>(first1[i]) < static_cast<signed char>(first2[i]) ? -1 : 1;
}

int string::compare(const string& s) const { return compare(b_, e_, s.b_, s.e_); }

int string::compare(unsigned int pos, unsigned int n, const string& s) const {
  const char* first = b_ + pos;
  return compare(first, first + brisk_clamp(n, size() - pos), s.b_, s.e_);
}

int string::compare(unsigned int pos, unsigned int n, const string& s, unsigned int spos,
                    unsigned int sn) const {
  const char* first = s.b_ + spos;
  return compare(pos, n, first, brisk_clamp(sn, s.size() - spos));
}

int string::compare(const char* p) const { return compare(b_, e_, p, p + strlen(p)); }

int string::compare(unsigned int pos, unsigned int n, const char* p, unsigned int pn) const {
  const char* first = b_ + pos;
  return compare(first, first + brisk_clamp(n, size() - pos), p, p + pn);
}

int string::compare(unsigned int pos, unsigned int n, const char* p) const {
  return compare(pos, n, p, static_cast<unsigned int>(strlen(p)));
}

/* The set of the of/not_of families is scanned plainly for every byte. */
static bool in_set(char c, const char* set, unsigned int n) {
  for (unsigned int i = 0; i < n; ++i)
    if (set[i] == c) return true;
  return false;
}

/* Lowest index from pos on whose byte is (or, with want false, is not) in
 * the set. */
static unsigned int first_in(const char* b, unsigned int size, unsigned int pos, const char* set,
                             unsigned int n, bool want) {
  for (unsigned int i = pos; i < size; ++i)
    if (in_set(b[i], set, n) == want) return i;
  return string::npos;
}

/* Highest index at or below pos (past the end means the last byte) whose
 * byte is (or is not) in the set. */
static unsigned int last_in(const char* b, unsigned int size, unsigned int pos, const char* set,
                            unsigned int n, bool want) {
  if (!size) return string::npos;
  for (unsigned int i = pos < size - 1 ? pos : size - 1;; --i) {
    if (in_set(b[i], set, n) == want) return i;
    if (!i) return string::npos;
  }
}

/* An empty needle is found at pos whenever pos < size. The candidates are
 * the places of the needle's first byte. */
unsigned int string::find(const char* s, unsigned int pos, unsigned int n) const {
  unsigned int len = size();
  if (pos >= len || n > len - pos) return npos;
  if (!n) return pos;
  const char* last = b_ + (len - n);
  for (const char* p = b_ + pos; p <= last; ++p) {
    p = static_cast<const char*>(memchr(p, *s, static_cast<unsigned int>(last - p) + 1));
    if (!p) break;
    if (memcmp(p + 1, s + 1, n - 1) == 0) return static_cast<unsigned int>(p - b_);
  }
  return npos;
}

unsigned int string::find(const char* s, unsigned int pos) const {
  return find(s, pos, static_cast<unsigned int>(strlen(s)));
}

unsigned int string::find(const string& s, unsigned int pos) const {
  return find(s.data(), pos, s.size());
}

unsigned int string::find(char c, unsigned int pos) const {
  unsigned int len = size();
  if (pos >= len) return npos;
  const void* hit = memchr(b_ + pos, c, len - pos);
  return hit ? static_cast<unsigned int>(static_cast<const char*>(hit) - b_) : npos;
}

/* An empty needle in a non-empty text is found at min(pos, size). */
unsigned int string::rfind(const char* s, unsigned int pos, unsigned int n) const {
  unsigned int len = size();
  if (!len || n > len) return npos;
  for (unsigned int i = pos < len - n ? pos : len - n;; --i) {
    if ((!n || b_[i] == *s) && memcmp(b_ + i, s, n) == 0) return i;
    if (!i) return npos;
  }
}

unsigned int string::rfind(const char* s, unsigned int pos) const {
  return rfind(s, pos, static_cast<unsigned int>(strlen(s)));
}

unsigned int string::rfind(const string& s, unsigned int pos) const {
  return rfind(s.data(), pos, s.size());
}

unsigned int string::rfind(char c, unsigned int pos) const { return last_in(b_, size(), pos, &c, 1, true); }

unsigned int string::find_first_of(const char* s, unsigned int pos, unsigned int n) const {
  return first_in(b_, size(), pos, s, n, true);
}

unsigned int string::find_first_of(const char* s, unsigned int pos) const {
  return find_first_of(s, pos, static_cast<unsigned int>(strlen(s)));
}

unsigned int string::find_first_of(const string& s, unsigned int pos) const {
  return find_first_of(s.data(), pos, s.size());
}

unsigned int string::find_first_of(char c, unsigned int pos) const { return find(c, pos); }

unsigned int string::find_last_of(const char* s, unsigned int pos, unsigned int n) const {
  return last_in(b_, size(), pos, s, n, true);
}

unsigned int string::find_last_of(const char* s, unsigned int pos) const {
  return find_last_of(s, pos, static_cast<unsigned int>(strlen(s)));
}

unsigned int string::find_last_of(const string& s, unsigned int pos) const {
  return find_last_of(s.data(), pos, s.size());
}

unsigned int string::find_last_of(char c, unsigned int pos) const { return rfind(c, pos); }

unsigned int string::find_first_not_of(const char* s, unsigned int pos, unsigned int n) const {
  return first_in(b_, size(), pos, s, n, false);
}

unsigned int string::find_first_not_of(const char* s, unsigned int pos) const {
  return find_first_not_of(s, pos, static_cast<unsigned int>(strlen(s)));
}

unsigned int string::find_first_not_of(const string& s, unsigned int pos) const {
  return find_first_not_of(s.data(), pos, s.size());
}

unsigned int string::find_first_not_of(char c, unsigned int pos) const {
  return find_first_not_of(&c, pos, 1);
}

unsigned int string::find_last_not_of(const char* s, unsigned int pos, unsigned int n) const {
  return last_in(b_, size(), pos, s, n, false);
}

unsigned int string::find_last_not_of(const char* s, unsigned int pos) const {
  return find_last_not_of(s, pos, static_cast<unsigned int>(strlen(s)));
}

unsigned int string::find_last_not_of(const string& s, unsigned int pos) const {
  return find_last_not_of(s.data(), pos, s.size());
}

unsigned int string::find_last_not_of(char c, unsigned int pos) const {
  return find_last_not_of(&c, pos, 1);
}

/* No terminator is written. */
unsigned int string::copy(char* dst, unsigned int n, unsigned int pos) const {
  unsigned int count = brisk_clamp(n, size() - pos);
  if (count) memcpy(dst, b_ + pos, count);
  return count;
}

/* Owns a block even when empty, as every range construction does. */
string string::substr(unsigned int pos, unsigned int n) const {
  const char* first = b_ + pos;
  return string(first, first + brisk_clamp(n, size() - pos));
}
