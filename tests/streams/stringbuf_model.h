/* A stringbuf against a model of what its readers and writers see, for
 * programs with or without the test harness (the random sequence test and
 * the fuzz target). The bytes choose the operations: a new buffer in some
 * mode, puts, gets, put-backs, seeks, str in both forms, and istream and
 * ostream operations over the buffer. After every step both areas must be
 * in order inside the text, the text must be the model's and in_avail the
 * model's; each operation must give the model's result, and a stream's
 * gcount what it took.
 *
 * The model keeps positions from the text's start: read rd, read end re,
 * write wr, write end we (0 without a put area). A put past we grows the
 * text by its size, at least 20, writes at wr and makes the get area end at
 * the further of re and wr; a get past re first opens the get area up to
 * wr. Without ios::out a put writes from the start, behind the reader. */
#ifndef BRISK_TEST_STRINGBUF_MODEL_H
#define BRISK_TEST_STRINGBUF_MODEL_H

#include <stdio.h>
#include <string.h>

#include <brisk/sstream.h>

namespace stringbuf_model {

enum : unsigned int { LIMIT = 2048, MAX = 2 * LIMIT + 256 };

inline int uc(char c) { return static_cast<unsigned char>(c); }

struct model {
  char t[MAX];
  unsigned int n, mode, rd, re, wr, we;

  void str(const char* s, unsigned int k) {
    memcpy(t, s, k);
    n = k;
    bool out = mode & ios::out;
    we = out ? n : 0;
    wr = out && (mode & ios::app) ? n : 0;
    rd = 0;
    re = mode & ios::in ? n : 0;
  }
  unsigned int str(char* s) const {
    unsigned int k = mode & ios::out ? wr : n;
    memcpy(s, t, k);
    return k;
  }
  int overflow(int c) {
    unsigned int grow = n > 20 ? n : 20;
    memset(t + n, 0, grow);
    n += grow;
    we = n;
    t[wr++] = static_cast<char>(c);
    if (re < wr) re = wr;
    return c;
  }
  int underflow() {
    if (rd < re) return uc(t[rd]);
    if (re < wr) {
      re = wr;
      return uc(t[rd]);
    }
    return EOF;
  }
  int uflow() { return underflow() == EOF ? EOF : uc(t[rd++]); }
  int sputc(char c) {
    if (wr < we) {
      t[wr++] = c;
      return uc(c);
    }
    return overflow(uc(c));
  }
  unsigned int sputn(const char* s, unsigned int k) {
    for (unsigned int i = 0; i < k; ++i) sputc(s[i]);
    return k;
  }
  int sbumpc() { return rd < re ? uc(t[rd++]) : uflow(); }
  int sgetc() { return rd < re ? uc(t[rd]) : underflow(); }
  int snextc() { return sbumpc() == EOF ? EOF : sgetc(); }
  int sungetc() { return rd ? uc(t[--rd]) : EOF; }
  int sputbackc(char c) { return rd && t[rd - 1] == c ? uc(t[--rd]) : EOF; }
  int in_avail() const { return rd < re ? static_cast<int>(re - rd) : 0; }
  unsigned int sgetn(char* s, unsigned int k) {
    unsigned int i = 0;
    for (int c; i < k && (c = sbumpc()) != EOF; ++i) s[i] = static_cast<char>(c);
    return i;
  }
};

/* The buffer with its areas and text in view. The text is the string right
 * after the streambuf part. */
struct view : stringbuf {
  view(const string& s, unsigned int mode) : stringbuf(s, mode) {}
  const string& text() const {
    return *reinterpret_cast<const string*>(reinterpret_cast<const char*>(
                                                static_cast<const stringbuf*>(this)) +
                                            sizeof(streambuf));
  }
  /* Null when both areas are in order inside the text. A text without a
   * block is the library's own empty one: both areas empty at one place. */
  const char* areas() const {
    typedef __UINTPTR_TYPE__ u;
    u g0 = reinterpret_cast<u>(eback), g = reinterpret_cast<u>(gptr),
      g1 = reinterpret_cast<u>(egptr), p0 = reinterpret_cast<u>(pbase),
      p = reinterpret_cast<u>(pptr), p1 = reinterpret_cast<u>(epptr);
    u b = reinterpret_cast<u>(text().begin()), e = reinterpret_cast<u>(text().end());
    if (!b) b = e = g0;
    if (!(b <= g0 && g0 <= g && g <= g1 && g1 <= e)) return "get area out of order or outside the text";
    if (!(b <= p0 && p0 <= p && p <= p1 && p1 <= e)) return "put area out of order or outside the text";
    return nullptr;
  }
};

/* The operations' arguments, read from the input in turn (zeros after its
 * end). */
struct input {
  const unsigned char* p;
  unsigned int size, at;
  unsigned int byte() { return at < size ? p[at++] : 0; }
  /* Block lengths around the growth step (20) and its doubling. */
  unsigned int length() {
    static const unsigned int k[] = {0, 1, 2, 3, 5, 19, 20, 21, 39, 40, 41, 63};
    return k[byte() % (sizeof k / sizeof k[0])];
  }
  /* k characters counting up from a base, NUL and newline among them. */
  void chars(char* s, unsigned int k) {
    unsigned int base = byte();
    for (unsigned int i = 0; i < k; ++i) s[i] = static_cast<char>(base + i);
  }
  /* A new text: short, or long enough to move past one growth. */
  unsigned int text(char* s) {
    static const unsigned int k[] = {0, 1, 3, 5, 20, 21, 40, 100};
    unsigned int n = k[byte() % (sizeof k / sizeof k[0])];
    chars(s, n);
    return n;
  }
  unsigned int mode() {
    static const unsigned int m[] = {ios::in,           ios::out,
                                     ios::in | ios::out, ios::out | ios::app,
                                     ios::in | ios::out | ios::app, 0,
                                     ios::app,          ios::in | ios::app,
                                     0x8000u | ios::in};
    return m[byte() % (sizeof m / sizeof m[0])];
  }
};

struct run_state {
  view* b;
  model m;
  input in;
};

inline bool same(const char* a, unsigned int an, const char* b, unsigned int bn) {
  return an == bn && memcmp(a, b, an) == 0;
}

inline bool same(const string& s, const char* b, unsigned int bn) {
  return same(s.data(), s.size(), b, bn);
}

inline void open(run_state& r) {
  char s[128];
  r.m.mode = r.in.mode();
  unsigned int k = r.in.text(s);
  r.m.str(s, k);
  r.b = new view(string(s, k), r.m.mode);
}

/* One operation; null or what differs. */
inline const char* step(run_state& r) {
  view& b = *r.b;
  model& m = r.m;
  input& in = r.in;
  char s[MAX], t[MAX];
  s[0] = t[0] = 0;
  unsigned int op = in.byte() % 24;
  /* Keep the model within its array: past the limit a put becomes str(s). */
  bool put = op <= 2 || op == 17 || op == 18 || op == 19;
  if (put && m.n > LIMIT) op = 11;
  switch (op) {
    case 0: {
      char c = static_cast<char>(in.byte());
      if (b.sputc(c) != m.sputc(c)) return "sputc";
      break;
    }
    case 1:
    case 2: {
      unsigned int k = in.length();
      in.chars(s, k);
      if (b.sputn(s, k) != m.sputn(s, k)) return "sputn";
      break;
    }
    case 3:
      if (b.sbumpc() != m.sbumpc()) return "sbumpc";
      break;
    case 4:
      if (b.sgetc() != m.sgetc()) return "sgetc";
      break;
    case 5:
      if (b.snextc() != m.snextc()) return "snextc";
      break;
    case 6:
    case 7: {
      unsigned int k = in.length();
      unsigned int got = b.sgetn(s, k);
      unsigned int want = m.sgetn(t, k);
      if (!same(s, got, t, want)) return "sgetn";
      break;
    }
    case 8:
      if (b.sungetc() != m.sungetc()) return "sungetc";
      break;
    case 9: {
      /* The character before the reader, or any. */
      unsigned int x = in.byte();
      char c = x & 1 && m.rd ? m.t[m.rd - 1] : static_cast<char>(x);
      if (b.sputbackc(c) != m.sputbackc(c)) return "sputbackc";
      break;
    }
    case 10: {
      unsigned int off = in.byte(), dir = in.byte() % 3;
      unsigned int which = in.byte() & 1 ? ios::in : ios::out;
      if (b.pubseekoff(off, dir, which) != -1u) return "pubseekoff";
      if (b.pubseekpos(off, which) != -1u) return "pubseekpos";
      break;
    }
    case 11: {
      unsigned int k = in.text(s);
      b.str(string(s, k));
      m.str(s, k);
      break;
    }
    case 12: {
      unsigned int k = m.str(t);
      if (!same(b.str(), t, k)) return "str()";
      break;
    }
    case 13: {
      delete r.b;
      open(r);
      break;
    }
    case 14: { /* istream::read: one sgetn; short means end of input */
      iostream io(&b);
      unsigned int k = in.length();
      io.read(s, k);
      unsigned int want = m.sgetn(t, k);
      if (io.rdstate() != (want < k ? ios::eofbit | ios::failbit : 0u)) return "read state";
      if (memcmp(s, t, want) != 0) return "read";
      if (io.gcount() != want) return "read gcount";
      break;
    }
    case 15: {
      iostream io(&b);
      int c = io.get();
      if (c != m.sbumpc()) return "get";
      if (io.rdstate() != (c == EOF ? ios::eofbit | ios::failbit : 0u)) return "get state";
      if (io.gcount() != (c == EOF ? 0u : 1u)) return "get gcount";
      break;
    }
    case 16: { /* getline into a string or an array of n */
      iostream io(&b);
      char delim = static_cast<char>(in.byte() & 1 ? '\n' : in.byte());
      /* Which bits a line that meets the end sets is the stream's rule; the
       * buffer decides whether the line ended well: at the delimiter. */
      bool whole = false;
      unsigned int k = 0;
      if (in.byte() & 1) {
        string line;
        getline(io, line, delim);
        for (int c; !whole && (c = m.sbumpc()) != EOF;) {
          whole = c == uc(delim);
          if (!whole) t[k++] = static_cast<char>(c);
        }
        if (!same(line, t, k)) return "getline(string)";
        if (io.gcount() != 0) return "getline(string) changed gcount";
      } else {
        unsigned int n = in.length();
        memset(s, 0x5A, n + 1);
        memset(t, 0x5A, n + 1);
        io.getline(s, n, delim);
        if (n) {
          for (int c; (c = m.sbumpc()) != EOF;) {
            if (c == uc(delim)) {
              whole = true;
              break;
            }
            if (k == n - 1) { /* no room: the character stays */
              m.sputbackc(static_cast<char>(c));
              break;
            }
            t[k++] = static_cast<char>(c);
          }
          t[k] = 0;
        }
        if (memcmp(s, t, n + 1) != 0) return "getline(array)";
        if (io.gcount() != k + whole) return "getline(array) gcount";
      }
      if ((io.rdstate() == 0) != whole) return "getline state";
      break;
    }
    case 17: {
      iostream io(&b);
      unsigned int k = in.length();
      in.chars(s, k);
      io << string(s, k);
      m.sputn(s, k);
      if (io.rdstate() != 0) return "<< string state";
      break;
    }
    case 18: {
      iostream io(&b);
      unsigned int bits = in.byte() << 24;
      bits |= in.byte() << 8;
      bits |= in.byte();
      int v = static_cast<int>(bits) >> (in.byte() % 32);
      io << v;
      m.sputn(s, static_cast<unsigned int>(snprintf(s, sizeof s, "%d", v)));
      if (io.rdstate() != 0) return "<< int state";
      break;
    }
    case 19: {
      iostream io(&b);
      char c = static_cast<char>(in.byte());
      io.put(c);
      m.sputc(c);
      if (io.rdstate() != 0) return "put state";
      break;
    }
    case 20: { /* everything the buffer gives, copied into another stream */
      ostringstream dst;
      dst << static_cast<streambuf*>(&b);
      unsigned int k = 0;
      for (;;) {
        int a = m.in_avail();
        if (a > 0) {
          unsigned int want = a < 256 ? static_cast<unsigned int>(a) : 256;
          unsigned int got = m.sgetn(t + k, want);
          k += got;
          if (got < want) break;
        } else {
          int c = m.sbumpc();
          if (c == EOF) break;
          t[k++] = static_cast<char>(c);
        }
      }
      if (!same(dst.str(), t, k)) return "<< streambuf*";
      if (dst.rdstate() != 0) return "<< streambuf* state";
      break;
    }
    case 21: {
      iostream io(&b);
      io.unget();
      if (io.rdstate() != (m.sungetc() == EOF ? ios::badbit : 0u)) return "unget";
      if (io.gcount() != 0) return "unget gcount";
      break;
    }
    case 22: {
      iostream io(&b);
      unsigned int k = in.length();
      unsigned int got = io.readsome(s, k);
      int a = m.in_avail();
      unsigned int want = a > 0 ? m.sgetn(t, k < static_cast<unsigned int>(a) ? k : a) : 0;
      if (!same(s, got, t, want)) return "readsome";
      if (io.gcount() != got) return "readsome gcount";
      break;
    }
    case 23: {
      iostream io(&b);
      if (io.peek() != m.sgetc()) return "peek";
      if (io.gcount() != 0) return "peek gcount";
      break;
    }
  }
  /* A new buffer may have taken b's place. */
  if (const char* e = r.b->areas()) return e;
  if (!same(r.b->text(), m.t, m.n)) return "text differs from the model";
  if (r.b->in_avail() != m.in_avail()) return "in_avail";
  return nullptr;
}

/* Null when every step agrees, else "step N: what". */
inline const char* run(const unsigned char* data, unsigned int size) {
  static char why[96];
  run_state r;
  r.in.p = data;
  r.in.size = size;
  r.in.at = 0;
  open(r);
  const char* e = r.b->areas();
  for (unsigned int i = 1; !e && r.in.at < r.in.size; ++i)
    if ((e = step(r))) snprintf(why, sizeof why, "step %u: %s", i, e), e = why;
  delete r.b;
  return e;
}

}  // namespace stringbuf_model

#endif
