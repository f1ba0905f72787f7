/* Reading through buffers that refuse put-back: every extractor and line
 * read gives what it gives through a buffer whose whole text lies in its
 * get area, also at the end of input. */
#include <stdio.h>
#include <string.h>

#include <brisk/istream.h>
#include <brisk/string.h>
#include "check.h"
#include "fixture.h"

/* No get area: underflow shows the next character, uflow takes it, and
 * pbackfail is the base's, which refuses. */
struct unbuffered : streambuf {
  const char* text;
  unsigned int n, pos = 0;
  unbuffered(const char* s, unsigned int len) : text(s), n(len) {}
  int underflow() override { return pos < n ? static_cast<unsigned char>(text[pos]) : EOF; }
  int uflow() override { return pos < n ? static_cast<unsigned char>(text[pos++]) : EOF; }
  unsigned int taken() const { return pos; }
};

/* Chunks of k characters in an area of their own, which starts at its
 * first character: no room to put back across a refill. uflow gives the
 * first character of the next chunk and leaves only the rest in the
 * area, so what it gave cannot be put back at all. */
struct chunked : streambuf {
  const char* text;
  unsigned int n, k, base = 0;
  char area[8];
  chunked(const char* s, unsigned int len, unsigned int chunk) : text(s), n(len), k(chunk) {}
  unsigned int taken() const { return base + static_cast<unsigned int>(gptr - eback); }
  bool refill(unsigned int from) {
    if (from >= n) return false;
    unsigned int m = n - from < k ? n - from : k;
    memcpy(area, text + from, m);
    base = from;
    setg(area, area, area + m);
    return true;
  }
  int underflow() override {
    if (gptr < egptr) return static_cast<unsigned char>(*gptr);
    return refill(taken()) ? static_cast<unsigned char>(*gptr) : EOF;
  }
  int uflow() override {
    if (gptr < egptr) return static_cast<unsigned char>(*gptr++);
    unsigned int at = taken();
    if (at >= n) return EOF;
    int c = static_cast<unsigned char>(text[at]);
    if (!refill(at + 1)) {
      base = at + 1;
      setg(area, area, area);
    }
    return c;
  }
};

/* What an operation read, as text: the target, the state and gcount. */
typedef void (*reader)(istream&, char* out);

#define NUMBER(T, fmt, cast)                                                       \
  [](istream& is, char* out) {                                                     \
    T v = 0;                                                                       \
    is >> v;                                                                       \
    snprintf(out, 64, fmt, static_cast<cast>(v));                                  \
  }

static void show_array(char* out, const char* s) { snprintf(out, 64, "[%s]", s); }

static const struct {
  const char* what;
  reader read;
} readers[] = {
    {"int", NUMBER(int, "%d", int)},
    {"unsigned", NUMBER(unsigned int, "%u", unsigned int)},
    {"short", NUMBER(short, "%d", int)},
    {"long long", NUMBER(long long, "%lld", long long)},
    {"unsigned long long", NUMBER(unsigned long long, "%llu", unsigned long long)},
    {"float", NUMBER(float, "%g", double)},
    {"double", NUMBER(double, "%g", double)},
    {"long double", NUMBER(long double, "%Lg", long double)},
    {"char", [](istream& is, char* out) { char c = '?'; is >> c; snprintf(out, 64, "%c", c); }},
    {"signed char",
     [](istream& is, char* out) { signed char c = '?'; is >> c; snprintf(out, 64, "%d", c); }},
    {"unsigned char",
     [](istream& is, char* out) { unsigned char c = '?'; is >> c; snprintf(out, 64, "%d", c); }},
    {"string",
     [](istream& is, char* out) { string s("old"); is >> s; show_array(out, s.c_str()); }},
    {"string width 2",
     [](istream& is, char* out) { string s; is >> setw(2) >> s; show_array(out, s.c_str()); }},
    {"char[4]", [](istream& is, char* out) { char s[4] = "old"; is >> s; show_array(out, s); }},
    {"char*", [](istream& is, char* out) { char s[32] = "old"; char* p = s; is >> p; show_array(out, s); }},
    {"ws", [](istream& is, char* out) { is >> ws; out[0] = 0; }},
    {"sentry", [](istream& is, char* out) { snprintf(out, 64, "%d", istream::sentry(is, false).ok); }},
    {"getline(string)",
     [](istream& is, char* out) { string s("old"); getline(is, s); show_array(out, s.c_str()); }},
    {"getline(s, 4)", [](istream& is, char* out) { char s[4] = "old"; is.getline(s, 4); show_array(out, s); }},
    {"get(s, 4)", [](istream& is, char* out) { char s[4] = "old"; is.get(s, 4); show_array(out, s); }},
    {"get(s, 4, ' ')",
     [](istream& is, char* out) { char s[4] = "old"; is.get(s, 4, ' '); show_array(out, s); }},
    {"get()", [](istream& is, char* out) { snprintf(out, 64, "%d", is.get()); }},
    {"ignore(3, ' ')", [](istream& is, char* out) { is.ignore(3, ' '); out[0] = 0; }},
    {"read(s, 3)", [](istream& is, char* out) { char s[4] = "old"; is.read(s, 3); show_array(out, s); }},
};

static const char* const inputs[] = {
    "  7",   "7",      "7 ",      " ab",      "ab  cd", "-12 x", "  ",      "",
    "abc\n", "ab\nx",  "abcd\n",  "1.5e3",    "\t\nq",  "q",     "12345678901234567890 1",
    "x y",   "  \n\n", "a\n\nb ", "ab cd ef",
};

/* Three rounds of the operation, each as value/state/gcount, then where the
 * stream stands. */
template <class Buffer>
static void trace(Buffer& b, reader read, char* out, unsigned int size) {
  istream is(&b);
  unsigned int n = 0;
  for (int round = 0; round < 3; ++round) {
    char value[64];
    read(is, value);
    n += snprintf(out + n, size - n, "%s/%u/%u ", value, is.rdstate(), is.gcount());
    is.clear();
  }
  snprintf(out + n, size - n, "at %u", b.taken());
}

struct whole : source {
  using source::source;
  unsigned int taken() const { return static_cast<unsigned int>(gptr - eback); }
};

TEST(every_read_through_a_buffer_that_refuses_put_back) {
  for (const auto& r : readers) {
    for (const char* in : inputs) {
      unsigned int n = static_cast<unsigned int>(strlen(in));
      char want[256], got[256];
      whole w(in);
      trace(w, r.read, want, sizeof want);
      {
        CONTEXT("%s from \"%s\" without a get area", r.what, in);
        unbuffered u(in, n);
        trace(u, r.read, got, sizeof got);
        CHECK_BYTES(got, strlen(got), want, strlen(want));
      }
      for (unsigned int k = 1; k <= 3; ++k) {
        CONTEXT("%s from \"%s\" in chunks of %u", r.what, in, k);
        chunked c(in, n, k);
        trace(c, r.read, got, sizeof got);
        CHECK_BYTES(got, strlen(got), want, strlen(want));
      }
    }
  }
}

/* The token at the end of input, shown plainly. */
TEST(last_tokens_are_whole) {
  unbuffered u("  7", 3);
  istream is(&u);
  int v = 0;
  is >> v;
  CHECK_EQ(v, 7);
  CHECK_EQ(is.rdstate(), static_cast<unsigned int>(ios::eofbit));

  chunked c(" ab", 3, 1);
  istream ic(&c);
  string s;
  ic >> s;
  CHECK_STR(s, "ab");
  CHECK_EQ(ic.rdstate(), static_cast<unsigned int>(ios::eofbit));

  unbuffered u2(" x", 2);
  istream i2(&u2);
  char ch = '?';
  i2 >> ch;
  CHECK_EQ(ch, 'x');
  CHECK_EQ(i2.rdstate(), 0u);
  i2 >> ch;
  CHECK_EQ(ch, 'x');
  CHECK_EQ(i2.rdstate(), static_cast<unsigned int>(ios::eofbit | ios::failbit));

  /* The white space after a token stays for the next read. */
  chunked c2("ab\ncd", 5, 2);
  istream i3(&c2);
  i3 >> s;
  string line("old");
  getline(i3, line);
  CHECK_STR(line, "");
  getline(i3, line);
  CHECK_STR(line, "cd");
}
