/* gcount after every operation, counts past what the padding holds, and
 * the sentry that skips white space. */
#include <stdlib.h>
#include <string.h>

#include <brisk/istream.h>
#include <brisk/string.h>
#include "check.h"
#include "fixture.h"

// Runs stream input operations over in-memory buffers and checks three results together: the count
// gcount reports, the state bits, and what is left unread in the buffer. One table drives single
// operations after a common three-character read, and a second drives the sentry. Counts in the
// millions come from a generator that refills one small area, so only the read test needs a large
// block. The last part uses the sentry inside an extractor, the way calling code would.
static const unsigned int E = ios::eofbit, F = ios::failbit;

/* Each case reads "###" first, which makes gcount 3: an operation that
 * leaves gcount alone shows 3. */
struct count_case {
  const char* input; /* after the ### */
  const char* what;
  void (*op)(istream&);
  // Applied only after the ### has been read, because a read on a stream that is not good would
  // take nothing and count 0.
  unsigned int before; /* state set before op */
  unsigned int gcount;
  unsigned int state;
  // Begins with # where the operation stepped back into the ### prefix.
  const char* rest;
};

// The lambda captures nothing, so it converts to the plain function pointer in count_case; targets
// that outlive a body must therefore be static, like arr and str. A comma in the body has to stand
// inside parentheses, or the preprocessor sees a second argument.
#define OP(body) [](istream& is) { body; }

static char arr[8];
static string str;

// With a limit of 6 at most 5 characters are stored. So getline on "hello\nx" counts 5 and the
// newline, 6, while on "hello!\n" it stops at 5 with failbit and leaves "!\n". get stops before
// the delimiter and never counts it. The seekg rows expect failbit because source has no seeking
// of its own.
static const count_case count_cases[] = {
    {"ab", "get()", OP(is.get()), 0, 1, 0, "b"},
    {"", "get()", OP(is.get()), 0, 0, E | F, ""},
    {"ab", "get(c)", OP(char c; is.get(c)), 0, 1, 0, "b"},
    {"", "get(c)", OP(char c; is.get(c)), 0, 0, E | F, ""},
    {"hi\nx", "get(s, 6)", OP(is.get(arr, 6)), 0, 2, 0, "\nx"},
    {"hello!", "get(s, 6)", OP(is.get(arr, 6)), 0, 5, 0, "!"},
    {"\nx", "get(s, 6)", OP(is.get(arr, 6)), 0, 0, F, "\nx"},
    {"", "get(s, 6)", OP(is.get(arr, 6)), 0, 0, E | F, ""},
    {"a,b", "get(s, 6, ',')", OP(is.get(arr, 6, ',')), 0, 1, 0, ",b"},
    {"abc", "get(s, 0)", OP(is.get(arr, 0)), 0, 0, F, "abc"},
    /* The delimiter getline consumes counts. */
    {"hi\nx", "getline(s, 6)", OP(is.getline(arr, 6)), 0, 3, 0, "x"},
    {"hello\nx", "getline(s, 6)", OP(is.getline(arr, 6)), 0, 6, 0, "x"},
    {"hello!\n", "getline(s, 6)", OP(is.getline(arr, 6)), 0, 5, F, "!\n"},
    {"hello", "getline(s, 6)", OP(is.getline(arr, 6)), 0, 5, E, ""},
    {"hi", "getline(s, 6)", OP(is.getline(arr, 6)), 0, 2, E, ""},
    {"\nx", "getline(s, 6)", OP(is.getline(arr, 6)), 0, 1, 0, "x"},
    {"", "getline(s, 6)", OP(is.getline(arr, 6)), 0, 0, E | F, ""},
    {"\nx", "getline(s, 1)", OP(is.getline(arr, 1)), 0, 1, 0, "x"},
    {"abcdef", "read(s, 4)", OP(is.read(arr, 4)), 0, 4, 0, "ef"},
    {"ab", "read(s, 4)", OP(is.read(arr, 4)), 0, 2, E | F, ""},
    {"abcdef", "read(s, 0)", OP(is.read(arr, 0)), 0, 0, 0, "abcdef"},
    {"abcdef", "readsome(s, 4)", OP(is.readsome(arr, 4)), 0, 4, 0, "ef"},
    {"", "readsome(s, 4)", OP(is.readsome(arr, 4)), 0, 0, 0, ""},
    {"ab", "ignore()", OP(is.ignore()), 0, 1, 0, "b"},
    {"ab\ncd", "ignore(10, '\\n')", OP(is.ignore(10, '\n')), 0, 3, 0, "cd"},
    {"ab", "ignore(10)", OP(is.ignore(10)), 0, 2, E, ""},
    {"abx", "ignore(2, 'x')", OP(is.ignore(2, 'x')), 0, 2, 0, "x"},
    {"abx", "ignore(3, 'x')", OP(is.ignore(3, 'x')), 0, 3, 0, ""},
    {"ab", "ignore(0)", OP(is.ignore(0)), 0, 0, 0, "ab"},
    /* No character taken. */
    {"ab", "peek()", OP(is.peek()), 0, 0, 0, "ab"},
    {"", "peek()", OP(is.peek()), 0, 0, 0, ""},
    {"ab", "putback('#')", OP(is.putback('#')), 0, 0, 0, "#ab"},
    {"ab", "unget()", OP(is.unget()), 0, 0, 0, "#ab"},
    {"ab", "putback('x')", OP(is.putback('x')), 0, 0, ios::badbit, "ab"},
    /* Left as it was. */
    {"ab", "sync()", OP(is.sync()), 0, 3, 0, "ab"},
    {"ab", "tellg()", OP(is.tellg()), 0, 3, 0, "ab"},
    {"ab", "seekg(0)", OP(is.seekg(0)), 0, 3, F, "ab"},
    {"ab", "seekg(0, beg)", OP(is.seekg(0, ios::beg)), 0, 3, F, "ab"},
    {" 42 x", ">> int", OP(int v; is >> v), 0, 3, 0, " x"},
    {" 4.5 x", ">> double", OP(double v; is >> v), 0, 3, 0, " x"},
    {" word x", ">> string", OP(is >> str), 0, 3, 0, " x"},
    {" word x", ">> char[8]", OP(is >> arr), 0, 3, 0, " x"},
    {" w x", ">> char", OP(char c; is >> c), 0, 3, 0, " x"},
    {"", ">> char", OP(char c; is >> c), 0, 3, E | F, ""},
    {"  x", "ws", OP(is >> ws), 0, 3, 0, "x"},
    {"line\nx", "getline(is, str)", OP(getline(is, str)), 0, 3, 0, "x"},
    {"  x", "sentry(is, false)", OP(istream::sentry k(is, false)), 0, 3, 0, "x"},
    /* A stream that is not good takes nothing, and counts that. */
    {"ab", "get() not good", OP(is.get()), E, 0, E | F, "ab"},
    {"ab", "get(c) not good", OP(char c; is.get(c)), E, 0, E | F, "ab"},
    {"ab", "get(s, 6) not good", OP(is.get(arr, 6)), E, 0, E | F, "ab"},
    {"ab", "getline(s, 6) not good", OP(is.getline(arr, 6)), F, 0, F, "ab"},
    {"ab", "read(s, 1) not good", OP(is.read(arr, 1)), E, 0, E | F, "ab"},
    {"ab", "readsome(s, 1) not good", OP(is.readsome(arr, 1)), E, 0, E, "ab"},
    {"ab", "ignore() not good", OP(is.ignore()), E, 0, E | F, "ab"},
    {"ab", "peek() not good", OP(is.peek()), E, 0, E | F, "ab"},
    {"ab", "unget() not good", OP(is.unget()), E, 0, E | F, "ab"},
    {"ab", "putback('#') not good", OP(is.putback('#')), E, 0, E | F, "ab"},
    {"ab", "getline(is, str) not good", OP(getline(is, str)), E, 3, E | F, "ab"},
};

TEST(gcount_after_each_operation) {
  for (const count_case& c : count_cases) {
    CONTEXT("%s on \"%s\"", c.what, c.input);
    char text[32] = "###";
    strcat(text, c.input);
    source src(text);
    istream is(&src);
    CHECK_EQ(is.gcount(), 0u);
    char three[3];
    // Besides setting the count to 3, this leaves consumed characters behind the read position,
    // which the unget and putback('#') rows need.
    is.read(three, 3);
    CHECK_EQ(is.gcount(), 3u);
    is.setstate(c.before);
    c.op(is);
    CHECK_EQ(is.gcount(), c.gcount);
    CHECK_EQ(is.rdstate(), c.state);
    CHECK_REST(src, c.rest);
  }
}

/* A stream of a given length of the characters 0, 1, 2, ... 255, 0, 1 ...
 * through an area of 4096 that holds them once. */
struct generator : streambuf {
  char area[4096];
  // made counts characters handed to the get area, whether or not they have been consumed yet.
  unsigned int total, made = 0;
  explicit generator(unsigned int n) : total(n) {
    for (unsigned int i = 0; i < sizeof area; ++i) area[i] = static_cast<char>(i);
  }
  // Hands out the same area again, cut short at the end: a total of 10000 arrives as 4096, 4096
  // and 1808, then EOF. As 4096 is a multiple of 256, the character at position p is p % 256
  // across refills.
  int underflow() override {
    // The cast keeps character 255 from turning into a negative value that looks like EOF where
    // char is signed.
    if (gptr < egptr) return static_cast<unsigned char>(*gptr);
    unsigned int k = total - made < sizeof area ? total - made : sizeof area;
    if (k == 0) return EOF;
    made += k;
    setg(area, area, area + k);
    return static_cast<unsigned char>(*area);
  }
  // Handed out less still unread. After ignoring 16777214 characters, 16777216 have been made and
  // 2 wait in the area.
  unsigned int taken() const { return made - static_cast<unsigned int>(egptr - gptr); }
};

static const unsigned int escape = 0xFFFFFF;

TEST(counts_past_the_padding) {
  /* Around the escape value, which is a count like any other. */
  static const unsigned int counts[] = {escape - 1, escape, escape + 1, 17000000, 33554433};
  for (unsigned int n : counts) {
    CONTEXT("ignore(%u)", n);
    // Ten characters more than the first ignore takes, so the second asks for 20, gets 10 and
    // meets the end. That also shows a small count replacing a large one.
    generator g(n + 10);
    istream is(&g);
    is.ignore(n);
    CHECK_EQ(is.gcount(), n);
    CHECK_EQ(g.taken(), n);
    CHECK_EQ(is.rdstate(), 0u);
    is.ignore(20);
    CHECK_EQ(is.gcount(), 10u);
    CHECK_EQ(is.rdstate(), E);
  }

  /* read of 16 MiB and 3 into memory, then one short of it. */
  unsigned int n = (16u << 20) + 3;
  char* block = static_cast<char*>(malloc(n));
  CHECK(block != nullptr);
  // Enough for n, then n - 1, which leaves exactly one character for the third read; that one
  // comes up short and sets both bits.
  generator g(2 * n);
  istream is(&g);
  is.read(block, n);
  CHECK_EQ(is.gcount(), n);
  // n - 1 is 16777218, so the last character read must be 2.
  CHECK_EQ(static_cast<unsigned char>(block[n - 1]), (n - 1) % 256);
  is.read(block, n - 1);
  CHECK_EQ(is.gcount(), n - 1);
  is.read(block, n);
  CHECK_EQ(is.gcount(), 1u);
  CHECK_EQ(is.rdstate(), E | F);
  free(block);
}

/* The hidden word lies after the user words: growing them keeps both. */
TEST(large_counts_and_user_words) {
  // Longer than all the reads below together, so no count is cut short by the end of the input.
  generator g(100000000);
  istream is(&g);
  is.iword(2) = 5;
  is.ignore(17000000);
  CHECK_EQ(is.gcount(), 17000000u);
  CHECK_EQ(is.iword(2), 5L);
  // Grows the user words while a large count is held; the words from 3 to 8 must then read 0
  // rather than show a leftover of the count.
  is.iword(9) = 8;
  CHECK_EQ(is.gcount(), 17000000u);
  for (int i = 3; i < 9; ++i) CHECK_EQ(is.iword(i), 0L);
  CHECK_EQ(is.iword(2), 5L);
  is.ignore(escape + 1);
  CHECK_EQ(is.gcount(), escape + 1);
  CHECK_EQ(is.iword(9), 8L);
  is.pword(12) = &g;
  CHECK_EQ(is.gcount(), escape + 1);
  CHECK_EQ(is.pword(12), static_cast<void*>(&g));
  CHECK_EQ(is.iword(10), 0L); /* not the hidden word */
  CHECK_EQ(is.iword(11), 0L);
  // Returns to a small count before the words grow again, so the next large count is set with the
  // words already at their new size.
  is.get();
  CHECK_EQ(is.gcount(), 1u);
  is.iword(20) = 3;
  is.ignore(20000000);
  CHECK_EQ(is.gcount(), 20000000u);
  CHECK_EQ(is.iword(20), 3L);
  CHECK_EQ(is.iword(9), 8L);
  CHECK_EQ(is.pword(12), static_cast<void*>(&g));

  /* Without user words before. */
  generator g2(20000000);
  istream i2(&g2);
  i2.ignore(escape);
  CHECK_EQ(i2.gcount(), escape);
  // Asking for the first user word must give 0, not the held count, and must not disturb that
  // count.
  CHECK_EQ(i2.iword(0), 0L);
  CHECK_EQ(i2.gcount(), escape);
}

struct sentry_case {
  const char* input;
  unsigned int before;
  bool noskipws;
  bool ok;
  unsigned int state;
  const char* rest;
};

// When skipping, running out of input fails with both bits, even if some white space was consumed.
// With noskipws set the sentry does not look at the input, so an empty one is still ok with no
// bits set. A stream already at eofbit gains failbit only in the skipping form.
static const sentry_case sentry_cases[] = {
    {"  x", 0, false, true, 0, "x"},      {"x", 0, false, true, 0, "x"},
    {" \t\n x ", 0, false, true, 0, "x "}, {"   ", 0, false, false, E | F, ""},
    {"", 0, false, false, E | F, ""},     {"  x", E, false, false, E | F, "  x"},
    {"  x", F, false, false, F, "  x"},   {"  x", 0, true, true, 0, "  x"},
    {"", 0, true, true, 0, ""},           {"  x", E, true, false, E, "  x"},
};

TEST(sentry_that_skips_white_space) {
  for (const sentry_case& c : sentry_cases) {
    CONTEXT("sentry(is, %d) on \"%s\" in state %u", c.noskipws, c.input, c.before);
    source src(c.input);
    istream is(&src);
    is.setstate(c.before);
    istream::sentry k(is, c.noskipws);
    CHECK_EQ(k.ok, c.ok);
    CHECK_EQ(static_cast<bool>(k), c.ok);
    CHECK_EQ(is.rdstate(), c.state);
    CHECK_REST(src, c.rest);
  }
}

/* A custom extractor as standard-style code writes it. */
struct pair_value {
  char key;
  char value;
};
// Reads key, '=' and value after optional white space. The pair is written only once all three
// characters arrived and the middle one matched, so a failed extraction leaves the caller's value
// as it was.
static istream& operator>>(istream& is, pair_value& p) {
  istream::sentry k(is, false);
  if (k) {
    // Declarators in one declaration are evaluated left to right, so the key is read before the
    // '='.
    char a = static_cast<char>(is.get()), eq = static_cast<char>(is.get());
    char b = static_cast<char>(is.get());
    if (is && eq == '=') {
      p.key = a;
      p.value = b;
    } else {
      is.setstate(ios::failbit);
    }
  }
  return is;
}

TEST(sentry_in_a_custom_extractor) {
  source src("  a=1\n b=2 c-3");
  istream is(&src);
  pair_value p = {0, 0};
  int n = 0;
  while (is >> p) {
    ++n;
    CHECK_EQ(p.value, static_cast<char>('0' + n));
  }
  CHECK_EQ(n, 2);
  // "c-3" supplies three characters, so no read runs past the end and the wrong separator alone
  // sets failbit. The pair still holds b=2.
  CHECK_EQ(is.rdstate(), F);
  CHECK_EQ(p.key, 'b');
}
