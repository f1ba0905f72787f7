/* Lines and tokens of any length into a string: the allocations they make
 * grow with the logarithm of the length, the bytes asked for (a bound on
 * what is copied) with the length, and the string ends in the block that
 * growth to its final length asks for. Counts past what ios's padding
 * holds take one word, once. */
#include <string.h>

#include <brisk/istream.h>
#include <brisk/string.h>
#include "check.h"
#include "fixture.h"
#include "probe.h"

/* What string's growth asks of malloc for a text of n bytes. */
static unsigned int growth_request(unsigned int n) { return ((n < 15 ? 15 : n) + 8) & ~7u; }

/* n characters 'a' + i % 26, then the text of end, through an area of
 * `area` characters (1: no area at all, one character per uflow). */
struct line_source : streambuf {
  unsigned int n, made = 0, area_size;
  const char* end;
  unsigned int end_n;
  char area[240];
  char one;
  line_source(unsigned int len, const char* tail, unsigned int area_chars)
      : n(len), area_size(area_chars), end(tail), end_n(static_cast<unsigned int>(strlen(tail))) {}
  int at(unsigned int i) const {
    if (i < n) return 'a' + static_cast<int>(i % 26);
    return i - n < end_n ? static_cast<unsigned char>(end[i - n]) : EOF;
  }
  int underflow() override {
    if (gptr < egptr) return static_cast<unsigned char>(*gptr);
    if (area_size == 1) return at(made);
    unsigned int k = 0;
    for (int c; k < area_size && (c = at(made + k)) != EOF; ++k) area[k] = static_cast<char>(c);
    if (k == 0) return EOF;
    made += k;
    setg(area, area, area + k);
    return static_cast<unsigned char>(*area);
  }
  int uflow() override {
    if (area_size != 1) return streambuf::uflow();
    int c = at(made);
    if (c != EOF) ++made;
    return c;
  }
};

static bool holds_the_pattern(const string& s, unsigned int n) {
  if (s.size() != n) return false;
  for (unsigned int i = 0; i < n; ++i)
    if (s[i] != 'a' + static_cast<int>(i % 26)) return false;
  return true;
}

static unsigned int bytes_asked() {
  unsigned int sum = 0;
  for (unsigned int i = 0; i < probe::calls(); ++i) sum += probe::request(i);
  return sum;
}

static const struct {
  unsigned int n;
  unsigned int area;
} long_cases[] = {
    {(4u << 20) + 123, 240}, {(4u << 20) + 123, 13}, {300000, 1},
    {100000, 7}, {1000, 240}, {241, 240}, {17, 16},
};

/* A line and a token, each followed by more. */
static const struct {
  const char* what;
  const char* after;
  void (*read)(istream&, string&);
} whole_reads[] = {
    {"getline", "\nnext", [](istream& is, string& s) { getline(is, s); }},
    {">> string", " next", [](istream& is, string& s) { is >> s; }},
};

TEST(long_texts_into_strings) {
  for (const auto& r : whole_reads) {
    for (const auto& c : long_cases) {
      CONTEXT("%s of %u through an area of %u", r.what, c.n, c.area);
      line_source src(c.n, r.after, c.area);
      istream is(&src);
      string text;
      unsigned int live = probe::live();
      probe::start();
      r.read(is, text);
      CHECK(holds_the_pattern(text, c.n));
      CHECK_EQ(is.rdstate(), 0u);
      CHECK(probe::calls() <= 40);
      CHECK(bytes_asked() <= 5 * c.n + 64);
      CHECK_EQ(probe::last_request(), growth_request(c.n));
      CHECK_EQ(probe::live(), live + 1); /* the text's block alone */
      r.read(is, text);
      CHECK_STR(text, "next");
      CHECK_EQ(is.rdstate(), static_cast<unsigned int>(ios::eofbit));
    }
  }
}

TEST(long_tokens_to_the_end_and_cut) {
  /* Up to the end of input, and cut by the width. */
  line_source src(100000, "", 240);
  istream is(&src);
  string token;
  is >> token;
  CHECK(holds_the_pattern(token, 100000));
  CHECK_EQ(is.rdstate(), static_cast<unsigned int>(ios::eofbit));
  line_source s2(100000, "", 240);
  istream i2(&s2);
  string cut;
  probe::start();
  i2 >> setw(5000) >> cut;
  CHECK(holds_the_pattern(cut, 5000));
  CHECK_EQ(probe::last_request(), growth_request(5000));
  i2 >> setw(0) >> token; /* the width stays until reset */
  CHECK_EQ(token.size(), 95000u);
}

/* A text in one run of the get area grows its string as an append does:
 * one request, nothing for a block large enough already. */
TEST(short_lines_grow_as_before) {
  source src("hello\nsomewhat longer line here\nx\n");
  istream is(&src);
  string s;
  probe::start();
  getline(is, s);
  CHECK_STR(s, "hello");
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(probe::last_request(), growth_request(5));
  getline(is, s);
  CHECK_EQ(probe::calls(), 2u);
  CHECK_EQ(probe::last_request(), growth_request(25));
  getline(is, s);
  CHECK_STR(s, "x");
  CHECK_EQ(probe::calls(), 2u); /* the block never shrinks */

  /* A long line into a string with a block: it keeps growing from it. */
  line_source big(50000, "\n", 240);
  istream ib(&big);
  probe::start();
  getline(ib, s);
  CHECK(holds_the_pattern(s, 50000));
  CHECK_EQ(probe::last_request(), growth_request(50000));
  /* A shorter line then fits. */
  source small("short\n");
  istream ism(&small);
  probe::start();
  getline(ism, s);
  CHECK_STR(s, "short");
  CHECK_EQ(probe::calls(), 0u);
}

TEST(out_of_memory_in_a_long_line) {
  line_source src(100000, "\n", 240);
  istream is(&src);
  string s;
  CHECK_FATAL((probe::fail_at(3), getline(is, s)), "string::reserve out of memory");
  line_source src2(100000, "\n", 240);
  istream is2(&src2);
  CHECK_FATAL((probe::fail_at(1), is2 >> s), "string::reserve out of memory");
}

/* count characters, through an area filled once. */
struct endless : streambuf {
  char area[4096] = {};
  unsigned int left;
  explicit endless(unsigned int count) : left(count) {}
  int underflow() override {
    if (gptr < egptr) return static_cast<unsigned char>(*gptr);
    unsigned int k = left < sizeof area ? left : sizeof area;
    if (k == 0) return EOF;
    left -= k;
    setg(area, area, area + k);
    return 0;
  }
};

/* A count from 0xFFFFFF up takes one word after the user words, once. */
TEST(large_counts_take_one_word) {
  endless src(60000000);
  istream is(&src);
  is.iword(3) = 1;
  probe::start();
  is.ignore(0xFFFFFE);
  CHECK_EQ(probe::calls(), 0u);
  is.ignore(0xFFFFFF);
  CHECK_EQ(is.gcount(), 0xFFFFFFu);
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(probe::last_request(), 5 * sizeof(long));
  is.ignore(0x1000000);
  CHECK_EQ(probe::calls(), 1u);
  /* The user words grow with it kept after them. */
  is.iword(5) = 2;
  CHECK_EQ(probe::calls(), 2u);
  CHECK_EQ(probe::last_request(), 7 * sizeof(long));
  CHECK_EQ(is.gcount(), 0x1000000u);
  is.get();
  is.iword(6);
  CHECK_EQ(probe::last_request(), 7 * sizeof(long)); /* no hidden word now */
  CHECK_EQ(is.iword(3), 1L);
  CHECK_EQ(is.iword(5), 2L);

  endless src2(40000000);
  istream is2(&src2);
  CHECK_FATAL((probe::fail_at(1), is2.ignore(0xFFFFFF)), "istream::gcount out of memory");
  is2.iword(0);
  CHECK_FATAL((probe::fail_at(1), is2.ignore(0x1000000)), "istream::gcount out of memory");
}
