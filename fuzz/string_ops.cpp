/* Sequences of string operations decoded from the input, run on three
 * strings and on a model of each (a byte array, a length and whether a
 * block is held). After every operation each string must hold the model's
 * bytes with a NUL after them, own a block exactly when the model says, and
 * every search, comparison and copy must give the model's answer. Sources
 * are input bytes, another string of the three, or the string's own text
 * (whole or any part, as a string, a C string or a range, with or without
 * its terminator), which the model reads before it changes. */
#include <string.h>

#include <brisk/string.h>
#include "fuzz/fuzz.h"

namespace {

const unsigned int npos = string::npos;
enum { POOL = 3, MAX = 1500 };

struct model {
  char b[MAX];
  unsigned int n;
  bool block;
};

/* The operations' arguments, read from the input in turn (zeros after its
 * end). */
struct input {
  const unsigned char* p;
  unsigned int size, at;
  unsigned int byte() { return at < size ? p[at++] : 0; }
  unsigned int num(unsigned int mod) { return mod ? (byte() << 8 | byte()) % mod : 0; }
  /* A position for a search: anywhere around the text, or npos. */
  unsigned int search_pos(unsigned int n) {
    unsigned int k = byte();
    return k == 255 ? npos : k % (n + 3);
  }
  /* A count given with a position: small, past the end, or npos. */
  unsigned int count() {
    unsigned int k = byte();
    return k >= 250 ? npos : k % 40;
  }
  /* Up to 40 source bytes taken from the input. */
  const char* bytes(unsigned int& n) {
    n = byte() % 41;
    if (n > size - at) n = size - at;
    const char* s = reinterpret_cast<const char*>(p + at);
    at += n;
    return s;
  }
};

unsigned int clamp(unsigned int n, unsigned int size, unsigned int pos) {
  return n < size - pos ? n : size - pos;
}

/* The model's side of the operations. */
void m_replace(model& m, unsigned int pos, unsigned int len, const char* s, unsigned int k) {
  memmove(m.b + pos + k, m.b + pos + len, m.n - pos - len);
  memcpy(m.b + pos, s, k);
  m.n = m.n - len + k;
  if (k > len) m.block = true;
}
void m_fill(model& m, unsigned int pos, unsigned int len, unsigned int k, char c) {
  char tmp[MAX];
  memset(tmp, c, k);
  m_replace(m, pos, len, tmp, k);
}

bool in_set(char c, const char* set, unsigned int n) { return memchr(set, c, n) != nullptr; }

unsigned int m_find(const model& m, const char* s, unsigned int pos, unsigned int n) {
  if (pos >= m.n) return npos;
  for (unsigned int i = pos; i + n <= m.n; ++i)
    if (memcmp(m.b + i, s, n) == 0) return i;
  return npos;
}
unsigned int m_rfind(const model& m, const char* s, unsigned int pos, unsigned int n) {
  if (m.n == 0 || n > m.n) return npos;
  for (unsigned int i = pos < m.n - n ? pos : m.n - n;; --i) {
    if (memcmp(m.b + i, s, n) == 0) return i;
    if (i == 0) return npos;
  }
}
/* The four set searches: forward or backward, for bytes in or not in it. */
unsigned int m_scan(const model& m, const char* set, unsigned int pos, unsigned int n, bool forward,
                    bool in) {
  if (forward) {
    for (unsigned int i = pos; i < m.n; ++i)
      if (in_set(m.b[i], set, n) == in) return i;
    return npos;
  }
  if (m.n == 0) return npos;
  for (unsigned int i = pos < m.n - 1 ? pos : m.n - 1;; --i) {
    if (in_set(m.b[i], set, n) == in) return i;
    if (i == 0) return npos;
  }
}
int m_compare(const char* a, unsigned int an, const char* b, unsigned int bn) {
  for (unsigned int i = 0; i < an && i < bn; ++i) {
    signed char x = static_cast<signed char>(a[i]), y = static_cast<signed char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return an < bn ? -1 : an > bn ? 1 : 0;
}

bool matches(const string& s, const model& m) {
  return s.size() == m.n && memcmp(s.data(), m.b, m.n) == 0 && s.c_str()[m.n] == 0 &&
         (s.begin() != nullptr) == m.block && s.capacity() >= s.size();
}

/* The source of an operation on s's own text, as the model sees it: where
 * it starts and how long it is. */
enum { WHOLE, SUBSTRING, C_STRING, POINTER_COUNT, RANGE, WITH_NUL, FORMS };
struct own_source {
  unsigned int at, n;
};
own_source own_range(const model& m, unsigned int form, unsigned int spos, unsigned int slen) {
  switch (form) {
    case WHOLE: return {0, m.n};
    case C_STRING: {
      const void* nul = memchr(m.b + spos, 0, m.n - spos);
      return {spos, nul ? static_cast<unsigned int>(static_cast<const char*>(nul) - (m.b + spos))
                        : m.n - spos};
    }
    case WITH_NUL: return {spos, m.n - spos + 1};
    default: return {spos, slen};
  }
}

/* Appends (family 0), inserts at pos (1), replaces the clamped range at pos
 * (2) or assigns (3) a source taken from s itself, named by form; alt picks
 * between equivalent spellings. */
void own_op(string& s, unsigned int family, unsigned int form, unsigned int alt, unsigned int pos,
            unsigned int n, unsigned int len, unsigned int spos, unsigned int sn,
            unsigned int count) {
  const char* p = s.c_str() + spos;
  char* first = s.begin() + pos;
  char* last = first + len;
  switch (family * FORMS + form) {
    case 0 * FORMS + WHOLE:
      if (alt == 0) s.append(s);
      else if (alt == 1) s += s;
      else s = static_cast<string&&>(s) + s;
      break;
    case 0 * FORMS + SUBSTRING: s.append(s, spos, sn); break;
    case 0 * FORMS + C_STRING:
      if (alt == 0) s.append(p);
      else if (alt == 1) s += p;
      else s = static_cast<string&&>(s) + p;
      break;
    case 0 * FORMS + POINTER_COUNT: s.append(p, count); break;
    case 0 * FORMS + RANGE: s.append(p, p + count); break;
    case 0 * FORMS + WITH_NUL: s.append(p, count); break;

    case 1 * FORMS + WHOLE: s.insert(pos, s); break;
    case 1 * FORMS + SUBSTRING: s.insert(pos, s, spos, sn); break;
    case 1 * FORMS + C_STRING: s.insert(pos, p); break;
    case 1 * FORMS + POINTER_COUNT: s.insert(pos, p, count); break;
    case 1 * FORMS + RANGE: s.insert(first, p, p + count); break;
    case 1 * FORMS + WITH_NUL: s.insert(pos, p, count); break;

    case 2 * FORMS + WHOLE:
      if (alt == 0) s.replace(pos, n, s);
      else s.replace(first, last, s);
      break;
    case 2 * FORMS + SUBSTRING: s.replace(pos, n, s, spos, sn); break;
    case 2 * FORMS + C_STRING:
      if (alt == 0) s.replace(pos, n, p);
      else s.replace(first, last, p);
      break;
    case 2 * FORMS + POINTER_COUNT:
      if (alt == 0) s.replace(pos, n, p, count);
      else s.replace(first, last, p, count);
      break;
    case 2 * FORMS + RANGE: s.replace(first, last, p, p + count); break;
    case 2 * FORMS + WITH_NUL: s.replace(pos, n, p, count); break;

    case 3 * FORMS + WHOLE:
      if (alt == 0) s.assign(s);
      else s = static_cast<const string&>(s);
      break;
    case 3 * FORMS + SUBSTRING: s.assign(s, spos, sn); break;
    case 3 * FORMS + C_STRING:
      if (alt == 0) s.assign(p);
      else s = p;
      break;
    case 3 * FORMS + POINTER_COUNT: s.assign(p, count); break;
    case 3 * FORMS + RANGE: s.assign(p, p + count); break;
    case 3 * FORMS + WITH_NUL: s.assign(p, count); break;
  }
}

struct pool {
  string s[POOL];
  model m[POOL];
};

/* One operation on string t; a second string o (never t) serves as source,
 * or t's own text for operation 34. */
const char* step(pool& pl, input& in) {
  unsigned int op = in.byte() % 35, t = in.byte() % POOL, o = (t + 1 + in.byte() % (POOL - 1)) % POOL;
  string& s = pl.s[t];
  model& m = pl.m[t];
  const string& os = pl.s[o];
  const model& om = pl.m[o];
  unsigned int k;
  const char* src = in.bytes(k);
  char c = static_cast<char>(in.byte());
  /* A C string from the source bytes: up to their first NUL. */
  char cstr[48];
  memcpy(cstr, src, k);
  cstr[k] = 0;
  unsigned int clen = static_cast<unsigned int>(strlen(cstr));
  unsigned int pos = in.num(m.n + 1), n = in.count();
  unsigned int opos = in.num(om.n + 1);
  unsigned int len = clamp(n, m.n, pos), olen = clamp(n, om.n, opos);
  /* Keep the model within its array: only shrink. */
  if (m.n + om.n + 80 > MAX || (op == 34 && 2 * m.n + 1 > MAX)) op = 30;
  switch (op) {
    case 0: s.assign(src, src + k); m.n = 0; m_replace(m, 0, 0, src, k); break;
    case 1: s.assign(cstr); m.n = 0; m_replace(m, 0, 0, cstr, clen); break;
    case 2: s.assign(os, opos, n); m.n = 0; m_replace(m, 0, 0, om.b + opos, olen); break;
    case 3: s = os; m.n = 0; m_replace(m, 0, 0, om.b, om.n); break;
    case 4: s.assign(k, c); m.n = 0; m_fill(m, 0, 0, k, c); break;
    case 5: s.append(src, k); m_replace(m, m.n, 0, src, k); break;
    case 6: s.append(cstr); m_replace(m, m.n, 0, cstr, clen); break;
    case 7: s.append(os, opos, n); m_replace(m, m.n, 0, om.b + opos, olen); break;
    case 8: s.append(k, c); m_fill(m, m.n, 0, k, c); break;
    case 9: s += os; m_replace(m, m.n, 0, om.b, om.n); break;
    case 10:
      for (unsigned int i = 0; i < k; ++i) s.push_back(src[i]);
      m_replace(m, m.n, 0, src, k);
      break;
    case 11: s.insert(pos, src, k); m_replace(m, pos, 0, src, k); break;
    case 12: s.insert(pos, cstr); m_replace(m, pos, 0, cstr, clen); break;
    case 13: s.insert(pos, os, opos, n); m_replace(m, pos, 0, om.b + opos, olen); break;
    case 14: s.insert(pos, k, c); m_fill(m, pos, 0, k, c); break;
    case 15: s.insert(s.begin() + pos, src, src + k); m_replace(m, pos, 0, src, k); break;
    case 16: s.erase(pos, n); m_replace(m, pos, len, "", 0); break;
    case 17:
      if (pos < m.n) {
        s.erase(s.begin() + pos);
        m_replace(m, pos, 1, "", 0);
      }
      break;
    case 18: s.replace(pos, n, src, k); m_replace(m, pos, len, src, k); break;
    case 19: s.replace(pos, n, cstr); m_replace(m, pos, len, cstr, clen); break;
    case 20: s.replace(pos, n, os, opos, n); m_replace(m, pos, len, om.b + opos, olen); break;
    case 21: s.replace(pos, n, k, c); m_fill(m, pos, len, k, c); break;
    case 22:
      s.replace(s.begin() + pos, s.begin() + pos + len, src, src + k);
      m_replace(m, pos, len, src, k);
      break;
    case 23:
      s.replace(s.begin() + pos, s.begin() + pos + len, k, c);
      m_fill(m, pos, len, k, c);
      break;
    case 24: {
      unsigned int to = in.num(m.n + 40);
      s.resize(to, c);
      if (to < m.n)
        m_replace(m, to, m.n - to, "", 0);
      else
        m_fill(m, m.n, 0, to - m.n, c);
      break;
    }
    case 25: s.clear(); m.n = 0; break;
    case 26: {
      unsigned int r = in.num(300);
      s.reserve(r);
      if (r) m.block = true;
      if (s.capacity() < r) return "reserve gave less";
      break;
    }
    case 27: {
      s.swap(pl.s[o]);
      model tmp = m;
      m = pl.m[o];
      pl.m[o] = tmp;
      break;
    }
    case 28: { /* constructors, through a move into the pool */
      unsigned int kind = in.byte() % 7;
      switch (kind) {
        case 0: s = string(src, k); m.n = 0; m_replace(m, 0, 0, src, k); break;
        case 1: s = string(cstr); m.n = 0; m_replace(m, 0, 0, cstr, clen); break;
        case 2: s = string(os, opos, n); m.n = 0; m_replace(m, 0, 0, om.b + opos, olen); break;
        case 3: s = string(k, c); m.n = 0; m_fill(m, 0, 0, k, c); break;
        case 4: s = string(src, src + k); m.n = 0; m_replace(m, 0, 0, src, k); break;
        case 5: s = os.substr(opos, n); m.n = 0; m_replace(m, 0, 0, om.b + opos, olen); break;
        case 6: s = string(); m.n = 0; break;
      }
      m.block = kind != 6; /* every constructor but the default one takes a block */
      break;
    }
    case 29: { /* a move leaves its source without block */
      s = static_cast<string&&>(pl.s[o]);
      m = pl.m[o];
      pl.m[o].n = 0;
      pl.m[o].block = false;
      break;
    }
    case 30: s.erase(pos, npos); m_replace(m, pos, m.n - pos, "", 0); break;
    case 31: { /* searches: with bytes, a C string, a string and one byte */
      unsigned int sp = in.search_pos(m.n);
      if (s.find(src, sp, k) != m_find(m, src, sp, k)) return "find";
      if (s.find(cstr, sp) != m_find(m, cstr, sp, clen)) return "find(p)";
      if (s.find(os, sp) != m_find(m, om.b, sp, om.n)) return "find(s)";
      if (s.find(c, sp) != m_find(m, &c, sp, 1)) return "find(c)";
      if (s.rfind(src, sp, k) != m_rfind(m, src, sp, k)) return "rfind";
      if (s.rfind(cstr, sp) != m_rfind(m, cstr, sp, clen)) return "rfind(p)";
      if (s.rfind(os, sp) != m_rfind(m, om.b, sp, om.n)) return "rfind(s)";
      if (s.rfind(c, sp) != m_rfind(m, &c, sp, 1)) return "rfind(c)";
      break;
    }
    case 32: {
      unsigned int sp = in.search_pos(m.n);
      if (s.find_first_of(src, sp, k) != m_scan(m, src, sp, k, true, true)) return "find_first_of";
      if (s.find_last_of(src, sp, k) != m_scan(m, src, sp, k, false, true)) return "find_last_of";
      if (s.find_first_not_of(src, sp, k) != m_scan(m, src, sp, k, true, false))
        return "find_first_not_of";
      if (s.find_last_not_of(src, sp, k) != m_scan(m, src, sp, k, false, false))
        return "find_last_not_of";
      if (s.find_first_of(os, sp) != m_scan(m, om.b, sp, om.n, true, true)) return "find_first_of(s)";
      if (s.find_last_not_of(cstr, sp) != m_scan(m, cstr, sp, clen, false, false))
        return "find_last_not_of(p)";
      if (s.find_first_of(c, sp) != m_scan(m, &c, sp, 1, true, true)) return "find_first_of(c)";
      if (s.find_last_of(c, sp) != m_scan(m, &c, sp, 1, false, true)) return "find_last_of(c)";
      if (s.find_first_not_of(c, sp) != m_scan(m, &c, sp, 1, true, false)) return "find_first_not_of(c)";
      if (s.find_last_not_of(c, sp) != m_scan(m, &c, sp, 1, false, false)) return "find_last_not_of(c)";
      break;
    }
    case 33: { /* comparisons and copy */
      if (s.compare(os) != m_compare(m.b, m.n, om.b, om.n)) return "compare(s)";
      if (s.compare(cstr) != m_compare(m.b, m.n, cstr, clen)) return "compare(p)";
      if (s.compare(pos, n, os, opos, n) != m_compare(m.b + pos, len, om.b + opos, olen))
        return "compare(pos, n, s, spos, sn)";
      if (s.compare(pos, n, src, k) != m_compare(m.b + pos, len, src, k)) return "compare(pos, n, p, pn)";
      if (string::compare(src, src + k, m.b, m.b + m.n) != m_compare(src, k, m.b, m.n))
        return "compare(ranges)";
      char out[MAX + 1];
      memset(out, 0x5A, sizeof out);
      if (s.copy(out, n, pos) != len || memcmp(out, m.b + pos, len) != 0) return "copy";
      if (len < sizeof out && out[len] != 0x5A) return "copy wrote a terminator";
      break;
    }
    case 34: { /* a source in s's own text */
      unsigned int family = in.byte() % 4, form = in.byte() % FORMS, alt = in.byte() % 3;
      unsigned int spos = in.num(m.n + 1), sn = in.count();
      own_source src_m = own_range(m, form, spos, clamp(sn, m.n, spos));
      char own[MAX + 1];
      unsigned int text = clamp(src_m.n, m.n, src_m.at);
      memcpy(own, m.b + src_m.at, text);
      own[text] = 0; /* the terminator, for a source that takes it in */
      own_op(s, family, form, alt, pos, n, len, spos, sn, src_m.n);
      if (family == 3) m.n = 0;
      m_replace(m, family == 0 ? m.n : family == 3 ? 0 : pos, family == 2 ? len : 0, own, src_m.n);
      break;
    }
  }
  for (unsigned int i = 0; i < POOL; ++i)
    if (!matches(pl.s[i], pl.m[i])) return "a string differs from its model";
  return nullptr;
}

}  // namespace

FUZZ_TARGET(data, size) {
  pool pl;
  for (model& m : pl.m) {
    m.n = 0;
    m.block = false;
  }
  input in = {data, size, 0};
  while (in.at < in.size)
    if (const char* e = step(pl, in)) return e;
  return nullptr;
}
