#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <brisk/istream.h>
#include <brisk/sstream.h>
#include <brisk/string.h>
#include "check.h"
#include "fixture.h"

static const unsigned int E = ios::eofbit, F = ios::failbit, B = ios::badbit;

/* One extraction from an input: the value it left in the target (as text),
 * the state and what stays in the stream. Targets start at a marker value
 * so that "unchanged" shows. */
struct parse_case {
  const char* input;
  const char* what;
  void (*read)(istream&, char* value);
  const char* value;
  unsigned int state;
  const char* rest;
};

#define READ(T, init, fmt, cast)               \
  [](istream& is, char* out) {                 \
    T v = init;                                \
    is >> v;                                   \
    snprintf(out, 64, fmt, static_cast<cast>(v)); \
  }
#define INT READ(int, -7, "%d", int)
#define UINT READ(unsigned int, 7u, "%u", unsigned int)
#define SHORT READ(short, -7, "%d", int)
#define USHORT READ(unsigned short, 7, "%u", unsigned int)
#define LONG READ(long, -7, "%ld", long)
#define ULONG READ(unsigned long, 7, "%lu", unsigned long)
#define LLONG READ(long long, -7, "%lld", long long)
#define ULLONG READ(unsigned long long, 7, "%llu", unsigned long long)
#define FLOAT READ(float, -7, "%g", double)
#define DOUBLE READ(double, -7, "%.17g", double)
#define LDOUBLE READ(long double, -7, "%.17Lg", long double)
#define CHAR READ(char, '?', "%c", int)
#define UCHAR READ(unsigned char, '?', "%d", int)
#define SCHAR READ(signed char, '?', "%d", int)
/* The bits of a double: C libraries print the digits of values below the
 * normal range differently (uClibc-ng), and the test must not depend on it. */
static void print_bits(char* out, double v) {
  unsigned long long b;
  memcpy(&b, &v, sizeof b);
  snprintf(out, 64, "%016llx", b);
}
#define DOUBLE_BITS [](istream& is, char* out) { double v = -7; is >> v; print_bits(out, v); }
/* What the C library's strtod makes of a text, as DOUBLE_BITS prints it:
 * the extractor hands the conversion to strtod. */
static const char* strtod_bits(const char* text) {
  static char texts[4][64];
  static unsigned int used;
  if (used == sizeof texts / sizeof *texts) return "(strtod_bits: no slot left)";
  char* out = texts[used++];
  print_bits(out, strtod(text, nullptr));
  return out;
}
#define HEX(R) [](istream& is, char* out) { is.setf(ios::hex, ios::basefield); (R)(is, out); }
#define OCT(R) [](istream& is, char* out) { is.setf(ios::oct, ios::basefield); (R)(is, out); }
#define WIDTH(n, R) [](istream& is, char* out) { is.width(n); (R)(is, out); }

static const parse_case parse_cases[] = {
    {" 42 abc", "int", INT, "42", 0, " abc"},
    {"abc", "int", INT, "0", E | F, ""},
    {"12abc def", "int", INT, "12", F, " def"},
    {"-5", "int", INT, "-5", E, ""},
    {"+5 ", "int", INT, "5", 0, " "},
    {"-", "int", INT, "0", E | F, ""},
    {"   \n\t ", "int", INT, "0", E | F, ""},
    {"", "int", INT, "0", E | F, ""},
    {"ff", "hex int", HEX(INT), "255", E, ""},
    {"0x1A", "hex int", HEX(INT), "26", E, ""},
    {"0x", "hex int", HEX(INT), "0", E | F, ""},
    {"017", "oct int", OCT(INT), "15", E, ""},
    {"019", "oct int", OCT(INT), "1", E | F, ""},
    {"2147483647 ", "int", INT, "2147483647", 0, " "},
    {"-2147483648 ", "int", INT, "-2147483648", 0, " "},
    /* Out of range: the limit and failbit. */
    {"2147483648 ", "int", INT, "2147483647", F, " "},
    {"-2147483649 ", "int", INT, "-2147483648", F, " "},
    {"70000 ", "short", SHORT, "32767", F, " "},
    {"-70000 ", "short", SHORT, "-32768", F, " "},
    {"-32768 ", "short", SHORT, "-32768", 0, " "},
    {"65535 ", "unsigned short", USHORT, "65535", 0, " "},
    {"65536 ", "unsigned short", USHORT, "65535", F, " "},
    {"-1 ", "unsigned short", USHORT, "65535", 0, " "},
    {"4294967295 ", "unsigned", UINT, "4294967295", 0, " "},
    {"4294967296 ", "unsigned", UINT, "4294967295", F, " "},
    /* The C rule: -1 is the largest unsigned, with no bit. */
    {"-1 ", "unsigned", UINT, "4294967295", 0, " "},
    {"-4294967295 ", "unsigned", UINT, "1", 0, " "},
    {"-4294967296 ", "unsigned", UINT, "4294967295", F, " "},
    {"ffffffff ", "hex unsigned", HEX(UINT), "4294967295", 0, " "},
    {"9223372036854775807 ", "long long", LLONG, "9223372036854775807", 0, " "},
    {"-9223372036854775808 ", "long long", LLONG, "-9223372036854775808", 0, " "},
    {"9223372036854775808 ", "long long", LLONG, "9223372036854775807", F, " "},
    {"18446744073709551615 ", "unsigned long long", ULLONG, "18446744073709551615", 0, " "},
    {"18446744073709551616 ", "unsigned long long", ULLONG, "18446744073709551615", F, " "},
    {"-1 ", "unsigned long long", ULLONG, "18446744073709551615", 0, " "},
    {"1777777777777777777777 ", "oct unsigned long long", OCT(ULLONG), "18446744073709551615",
     0, " "},
    {"-123 ", "long", LONG, "-123", 0, " "},
    {"4000000000 ", "unsigned long", ULONG, "4000000000", 0, " "},
    /* A token longer than the buffer fails instead of splitting. */
    {"12345678901234567890 5", "int", INT, "2147483647", F, "67890 5"},
    {"000000000000012345", "int", INT, "12", F, "345"},
    {"000000000000012 5", "int", INT, "12", 0, " 5"},
    {"0000000000000000000000000000012345", "long long", LLONG, "12", F, "345"},
    /* An explicit width bounds the token as asked. */
    {"12345", "int width 3", WIDTH(3, INT), "123", 0, "45"},
    {"12345", "int width 1", WIDTH(1, INT), "1", 0, "2345"},
    {"0000000000000001234", "int width 15", WIDTH(15, INT), "0", 0, "1234"},
    {"0000000000000001234", "int width 20", WIDTH(20, INT), "0", F, "1234"},
    /* Floating point. */
    {"1.5 x", "double", DOUBLE, "1.5", 0, " x"},
    {"-2.5e3", "float", FLOAT, "-2500", E, ""},
    {"1e500 ", "double", DOUBLE, "inf", F, " "},
    {"-1e500 ", "double", DOUBLE, "-inf", F, " "},
    {"1e50 ", "float", FLOAT, "inf", F, " "},
    {"1e-320 ", "double", DOUBLE_BITS, strtod_bits("1e-320"), 0, " "},
    {"1e-400 ", "double", DOUBLE, "0", 0, " "},
    {"1.5x ", "double", DOUBLE, "1.5", F, " "},
    {".", "double", DOUBLE, "0", E | F, ""},
    {"0.375 ", "long double", LDOUBLE, "0.375", 0, " "},
    {"1.0000000000000000000000000000000000001 ", "float", FLOAT, "1", F, "00000001 "},
    /* Characters skip white space; nothing left fails, target kept. */
    {"  xy", "char", CHAR, "x", 0, "y"},
    {"   ", "char", CHAR, "?", E | F, ""},
    {"", "char", CHAR, "?", E | F, ""},
    {"\xE9", "unsigned char", UCHAR, "233", 0, ""},
    {"\xE9", "signed char", SCHAR, "-23", 0, ""},
    {" ", "unsigned char", UCHAR, "63", E | F, ""},
    {"\n", "signed char", SCHAR, "63", E | F, ""},
};

TEST(parsing) {
  for (const parse_case& c : parse_cases) {
    CONTEXT("%s from \"%s\"", c.what, c.input);
    source src(c.input);
    istream is(&src);
    char value[64];
    c.read(is, value);
    CHECK_BYTES(value, strlen(value), c.value, strlen(c.value));
    CHECK_EQ(is.rdstate(), c.state);
    CHECK_REST(src, c.rest);
  }
}

TEST(numbers_in_a_row) {
  source src(" 42 abc");
  istream is(&src);
  int v = 1;
  is >> v;
  CHECK_EQ(v, 42);
  CHECK_EQ(is.rdstate(), 0u);
  is >> v;
  CHECK_EQ(v, 0);
  CHECK_EQ(is.rdstate(), E | F); /* the token abc ended at the end of input */

  /* The width is restored after a number. */
  source s2("12345 6");
  istream i2(&s2);
  i2.width(3);
  i2 >> v;
  CHECK_EQ(i2.width(), 3u);
  i2 >> v;
  CHECK_EQ(v, 45);
  i2.width(0);
  i2 >> v;
  CHECK_EQ(v, 6);
  CHECK_EQ(i2.rdstate(), E);
}

TEST(not_good_reads_nothing) {
  source src("12 ab c");
  istream is(&src);
  is.setstate(ios::eofbit);
  int v = 9;
  double d = 9;
  unsigned short us = 9;
  is >> v >> d >> us;
  CHECK_EQ(v, 9);
  CHECK_EQ(d, 9.0);
  CHECK_EQ(us, 9);
  CHECK_EQ(is.rdstate(), E | F); /* numbers add failbit only */
  char c = 'q';
  is >> c;
  CHECK_EQ(c, 'q');
  CHECK_EQ(is.rdstate(), E | F); /* ws and the extractors after it add failbit */
  char s[4] = "old";
  is >> s;
  CHECK_BYTES(s, 3, "old", 3);
  string str("kept");
  is >> str;
  CHECK_STR(str, "");
  CHECK_REST(src, "12 ab c");

  istream none(nullptr);
  CHECK_EQ(none.rdstate(), B);
  CHECK_EQ(none.get(), EOF);
  CHECK_EQ(none.peek(), EOF);
}

TEST(char_pointer_tokens) {
  source src("abcdef gh");
  istream is(&src);
  char s[16];
  is.width(4);
  char* p = s;
  is >> p; /* a plain pointer: bound from the width alone */
  CHECK_BYTES(s, strlen(s), "abc", 3);
  CHECK_EQ(is.width(), 4u);
  CHECK_REST(src, "def gh");
  is.width(1);
  is >> p;
  CHECK_EQ(s[0], 0);
  CHECK_EQ(is.rdstate(), 0u);
  is.width(0);
  is >> p;
  CHECK_BYTES(s, strlen(s), "def", 3);
  is >> p;
  CHECK_BYTES(s, strlen(s), "gh", 2);
  CHECK_EQ(is.rdstate(), E);
  s[0] = 'z';
  is.clear();
  is >> p;
  CHECK_EQ(s[0], 'z'); /* nothing read: not even terminated */
  CHECK_EQ(is.rdstate(), E | F);

  /* The exported extractor under its own name, and a pointer to const. */
  source s2(" xy");
  istream i2(&s2);
  char* const q = s;
  i2 >> q;
  CHECK_BYTES(s, strlen(s), "xy", 2);
  source s3(" uv");
  istream i3(&s3);
  extract_cstring(i3, s + 1);
  CHECK_BYTES(s + 1, strlen(s + 1), "uv", 2);
}

TEST(arrays_are_bounded) {
  source src("abcdefghij klm");
  istream is(&src);
  char a[5];
  char guard[4] = {'G', 'G', 'G', 'G'};
  is >> a;
  CHECK_BYTES(a, strlen(a), "abcd", 4);
  CHECK_BYTES(guard, 4, "GGGG", 4);
  CHECK_EQ(is.width(), 0u);
  CHECK_REST(src, "efghij klm");
  /* A smaller width still wins, and stays. */
  is.width(3);
  is >> a;
  CHECK_BYTES(a, strlen(a), "ef", 2);
  CHECK_EQ(is.width(), 3u);
  /* A larger one is cut to the array. */
  is.width(100);
  is >> a;
  CHECK_BYTES(a, strlen(a), "ghij", 4);
  CHECK_EQ(is.width(), 100u);
}

TEST(string_tokens) {
  source src("  abcdef gh\n");
  istream is(&src);
  string s("old");
  is.width(4);
  is >> s;
  CHECK_STR(s, "abcd");
  CHECK_EQ(is.width(), 4u);
  is.width(0);
  is >> s;
  CHECK_STR(s, "ef");
  is >> s;
  CHECK_STR(s, "gh");
  CHECK_EQ(is.rdstate(), 0u);
  is >> s;
  CHECK_STR(s, "");
  CHECK_EQ(is.rdstate(), E | F);

  source s2("last");
  istream i2(&s2);
  i2 >> s;
  CHECK_STR(s, "last");
  CHECK_EQ(i2.rdstate(), E);
}

TEST(ws_skips_white_space) {
  source src(" \t\n\v\f\rx ");
  istream is(&src);
  is >> ws;
  CHECK_REST(src, "x ");
  CHECK_EQ(is.rdstate(), 0u);
  is.get();
  ws(is);
  CHECK_EQ(is.rdstate(), E);
  ws(is);
  CHECK_EQ(is.rdstate(), E | F);
}

TEST(manipulators_and_setw) {
  source src("ff 17 10");
  istream is(&src);
  int a, b, c;
  is >> hex >> a >> oct >> b >> dec >> c;
  CHECK_EQ(a, 255);
  CHECK_EQ(b, 15);
  CHECK_EQ(c, 10);
  is >> setw(9);
  CHECK_EQ(is.width(), 9u);
}

TEST(single_characters) {
  source src("ab");
  istream is(&src);
  CHECK_EQ(is.get(), 'a');
  char c = 'x';
  is.get(c);
  CHECK_EQ(c, 'b');
  CHECK_EQ(is.peek(), EOF);
  CHECK_EQ(is.rdstate(), 0u);
  is.get(c);
  CHECK_EQ(c, 'b');
  CHECK_EQ(is.rdstate(), E | F);
  is.clear();
  CHECK_EQ(is.get(), EOF);
  CHECK_EQ(is.rdstate(), E | F);

  source hi("\xFF");
  istream i2(&hi);
  CHECK_EQ(i2.peek(), 255);
  CHECK_EQ(i2.get(), 255);
}

/* getline and get into an array of 6. */
struct line_case {
  const char* input;
  bool consume; /* getline, else get */
  char delim;
  const char* stored;
  unsigned int state;
  const char* rest;
};

static const line_case line_cases[] = {
    {"hello\nx", true, '\n', "hello", 0, "x"},
    {"hello!\nx", true, '\n', "hello", F, "!\nx"},
    /* Text before the end is a line; only an empty one fails. */
    {"hi", true, '\n', "hi", E, ""},
    {"hello", true, '\n', "hello", E, ""},
    {"", true, '\n', "", E | F, ""},
    {"\nx", true, '\n', "", 0, "x"},
    {"ab\xC8" "cd", true, '\xC8', "ab", 0, "cd"},
    {"a\x00" "b", true, '\0', "a", 0, "b"},
    {"hi\nx", false, '\n', "hi", 0, "\nx"},
    {"hello!", false, '\n', "hello", 0, "!"},
    {"hi", false, '\n', "hi", E, ""},
    {"", false, '\n', "", E | F, ""},
    {"ab\xC8" "cd", false, '\xC8', "ab", 0, "\xC8" "cd"},
    /* Storing nothing because the delimiter comes first fails. */
    {"\nx", false, '\n', "", F, "\nx"},
};

TEST(lines_into_arrays) {
  for (const line_case& c : line_cases) {
    CONTEXT("%s of \"%s\"", c.consume ? "getline" : "get", c.input);
    unsigned int n = static_cast<unsigned int>(strlen(c.input));
    if (c.delim == 0) n = 3;
    source src(c.input, n);
    istream is(&src);
    char s[6];
    memset(s, 'Z', sizeof s);
    if (c.consume)
      is.getline(s, 6, c.delim);
    else
      is.get(s, 6, c.delim);
    CHECK_BYTES(s, strlen(s), c.stored, strlen(c.stored));
    CHECK_EQ(is.rdstate(), c.state);
    CHECK_REST(src, c.rest);
  }
}

TEST(lines_edge_cases) {
  source src("abc");
  istream is(&src);
  char s[4] = "old";
  is.getline(s, 0);
  CHECK_EQ(is.rdstate(), F);
  CHECK_BYTES(s, 3, "old", 3);
  is.clear();
  is.get(s, 0);
  CHECK_EQ(is.rdstate(), F);
  CHECK_BYTES(s, 3, "old", 3);
  is.clear();
  is.get(s, 1); /* room for the terminator only: nothing stored fails */
  CHECK_EQ(s[0], 0);
  CHECK_EQ(is.rdstate(), F);
  CHECK_REST(src, "abc");
  is.clear();
  is.setstate(ios::eofbit);
  s[0] = 'q';
  is.getline(s, 4);
  CHECK_EQ(s[0], 'q');

  /* A get() loop ends at an empty line. */
  source lines("one\n\ntwo\n");
  istream il(&lines);
  char buf[8];
  int rounds = 0;
  while (il.get(buf, sizeof buf) && rounds < 10) {
    ++rounds;
    il.get();
  }
  CHECK_EQ(rounds, 1);
  CHECK_EQ(il.rdstate(), F);
}

TEST(lines_into_strings) {
  source src("first\nsecond\xC8last");
  istream is(&src);
  string s("x");
  is.getline(s);
  CHECK_STR(s, "first");
  getline(is, s, '\xC8');
  CHECK_STR(s, "second");
  CHECK_EQ(is.rdstate(), 0u);
  getline(is, s);
  CHECK_STR(s, "last");
  CHECK_EQ(is.rdstate(), E);
  is.clear();
  is.getline(s);
  CHECK_STR(s, "");
  CHECK_EQ(is.rdstate(), E | F);
  is.getline(s);
  CHECK_STR(s, ""); /* emptied even when nothing is read */
  CHECK_EQ(is.rdstate(), E | F);

  /* Longer than any bound. */
  char text[600];
  for (unsigned int i = 0; i < sizeof text - 1; ++i) text[i] = static_cast<char>('a' + i % 26);
  text[sizeof text - 1] = '\n';
  source big(text, sizeof text);
  istream ib(&big);
  getline(ib, s);
  CHECK_BYTES(s.data(), s.size(), text, sizeof text - 1);
  CHECK_EQ(ib.rdstate(), 0u);
}

/* The reading loops programs write, run to their end: each round's text and
 * state, then the state that ends the loop, as "[a]0 [b]2 /6". */
struct loop_trace {
  char text[256];
  unsigned int n = 0;
  void round(const char* s, unsigned int len, unsigned int state) {
    n += snprintf(text + n, sizeof text - n, "[%.*s]%u ", static_cast<int>(len), s, state);
  }
  const char* end(unsigned int state) {
    snprintf(text + n, sizeof text - n, "/%u", state);
    return text;
  }
};

static const unsigned int max_rounds = 10; /* a loop that does not end shows */

static const char* string_loop(const char* input, char delim, loop_trace& t) {
  source src(input);
  istream is(&src);
  string line("x");
  for (unsigned int i = 0; getline(is, line, delim) && i < max_rounds; ++i)
    t.round(line.data(), line.size(), is.rdstate());
  return t.end(is.rdstate());
}

static const char* array_loop(const char* input, char delim, loop_trace& t) {
  source src(input);
  istream is(&src);
  char line[6];
  for (unsigned int i = 0; is.getline(line, sizeof line, delim) && i < max_rounds; ++i)
    t.round(line, strlen(line), is.rdstate());
  return t.end(is.rdstate());
}

/* get leaves the delimiter: the loop takes it with get(). */
static const char* get_loop(const char* input, char delim, loop_trace& t) {
  source src(input);
  istream is(&src);
  char line[6];
  for (unsigned int i = 0; is.get(line, sizeof line, delim) && i < max_rounds; ++i) {
    t.round(line, strlen(line), is.rdstate());
    is.get();
  }
  return t.end(is.rdstate());
}

/* The values are those of the GNU C++ library for the same loops, except
 * where get fills its array of 6 just before the end: it stops there
 * without looking further, so the round has state 0 rather than eofbit. */
static const struct {
  const char* input;
  char delim;
  const char *strings, *arrays, *gets;
} loop_cases[] = {
    {"a\nb", '\n', "[a]0 [b]2 /6", "[a]0 [b]2 /6", "[a]0 [b]2 /6"},
    {"a\nb\n", '\n', "[a]0 [b]0 /6", "[a]0 [b]0 /6", "[a]0 [b]0 /6"},
    {"", '\n', "/6", "/6", "/6"},
    {"\n", '\n', "[]0 /6", "[]0 /6", "/4"},
    {"a\n\n", '\n', "[a]0 []0 /6", "[a]0 []0 /6", "[a]0 /4"},
    {"a\n\nb", '\n', "[a]0 []0 [b]2 /6", "[a]0 []0 [b]2 /6", "[a]0 /4"},
    {"hi", '\n', "[hi]2 /6", "[hi]2 /6", "[hi]2 /6"},
    {"hello", '\n', "[hello]2 /6", "[hello]2 /6", "[hello]0 /6"},
    {"hello\n", '\n', "[hello]0 /6", "[hello]0 /6", "[hello]0 /6"},
    {"ab\nhello!", '\n', "[ab]0 [hello!]2 /6", "[ab]0 /4", "[ab]0 [hello]0 /6"},
    {"key=1\nlast=2", '\n', "[key=1]0 [last=2]2 /6", "[key=1]0 /4", "[key=1]0 [last=]0 /6"},
    {"x,y,z", ',', "[x]0 [y]0 [z]2 /6", "[x]0 [y]0 [z]2 /6", "[x]0 [y]0 [z]2 /6"},
    {"x,y,", ',', "[x]0 [y]0 /6", "[x]0 [y]0 /6", "[x]0 [y]0 /6"},
    {"x,,y", ',', "[x]0 []0 [y]2 /6", "[x]0 []0 [y]2 /6", "[x]0 /4"},
    {",", ',', "[]0 /6", "[]0 /6", "/4"},
    {"x", ',', "[x]2 /6", "[x]2 /6", "[x]2 /6"},
};

TEST(line_loops_take_a_last_line_without_delimiter) {
  for (const auto& c : loop_cases) {
    CONTEXT("loops over \"%s\"", c.input);
    loop_trace s, a, g;
    const char* got = string_loop(c.input, c.delim, s);
    CHECK_BYTES(got, strlen(got), c.strings, strlen(c.strings));
    got = array_loop(c.input, c.delim, a);
    CHECK_BYTES(got, strlen(got), c.arrays, strlen(c.arrays));
    got = get_loop(c.input, c.delim, g);
    CHECK_BYTES(got, strlen(got), c.gets, strlen(c.gets));
  }
}

/* After the end of input every line read fails, so the loops above end;
 * the array is left alone, the string emptied. */
TEST(line_reads_after_the_end_fail) {
  source src("x\nrest");
  istream is(&src);
  char s[4] = "old";
  string line("old");
  for (int op = 0; op < 3; ++op) {
    CONTEXT("operation %d", op);
    is.clear(ios::eofbit);
    if (op == 0) is.getline(s, sizeof s);
    if (op == 1) is.get(s, sizeof s);
    if (op == 2) getline(is, line);
    CHECK_EQ(is.rdstate(), E | F);
    CHECK_BYTES(s, 3, "old", 3);
  }
  CHECK_STR(line, "");
  CHECK_REST(src, "x\nrest");
}

/* while (in >> v) takes every number and ends, whether or not white space
 * follows the last one; a token that is no number ends it too. */
TEST(number_loops_end) {
  static const struct {
    const char* input;
    const char* taken;
    unsigned int state;
  } cases[] = {
      {"1 2 3", "1 2 3 ", E | F},   {"1 2 3\n", "1 2 3 ", E | F}, {"", "", E | F},
      {"  \n", "", E | F},          {"7", "7 ", E | F},            {"1 x 2", "1 ", F},
      {"-4 5x", "-4 ", E | F}, /* 5x is one token, and no number */
  };
  for (const auto& c : cases) {
    CONTEXT("\"%s\"", c.input);
    source src(c.input);
    istream is(&src);
    char taken[64] = "";
    int v, rounds = 0;
    while (is >> v && rounds++ < 10) snprintf(taken + strlen(taken), 16, "%d ", v);
    CHECK_BYTES(taken, strlen(taken), c.taken, strlen(c.taken));
    CHECK_EQ(is.rdstate(), c.state);
    CHECK(rounds < 10);
    double d;
    is.clear(E);
    CHECK(!(is >> d)); /* any number type, on a stream at its end */
  }
}

/* Into an array of 1, which holds the terminator only. getline: the end of
 * input fails, the delimiter alone is a line, anything else is too long.
 * get stores nothing and fails, without looking at what comes. */
TEST(lines_into_one_character) {
  static const struct {
    const char* input;
    bool consume;
    unsigned int state;
    const char* rest;
  } cases[] = {{"", true, E | F, ""},  {"\nx", true, 0, "x"},  {"xy", true, F, "xy"},
               {"", false, F, ""},     {"\nx", false, F, "\nx"}, {"xy", false, F, "xy"}};
  for (const auto& c : cases) {
    CONTEXT("%s(s, 1) of \"%s\"", c.consume ? "getline" : "get", c.input);
    source src(c.input);
    istream is(&src);
    char s[1] = {'Z'};
    if (c.consume)
      is.getline(s, 1);
    else
      is.get(s, 1);
    CHECK_EQ(s[0], 0);
    CHECK_EQ(is.rdstate(), c.state);
    CHECK_REST(src, c.rest);
  }
}

/* Each unformatted read on a stream that is not good: failbit added,
 * nothing taken, the target left alone. readsome only answers 0, and the
 * positioning and sync change no bit. */
TEST(unformatted_reads_on_a_stream_that_is_not_good) {
  static const struct {
    const char* what;
    int (*op)(istream&, char* target);
    int result;
    unsigned int added;
  } ops[] = {
      {"get()", [](istream& is, char*) { return is.get(); }, EOF, F},
      {"get(c)", [](istream& is, char* t) { return is.get(*t).rdstate() ? 0 : 1; }, 0, F},
      {"get(s, 4)", [](istream& is, char* t) { is.get(t, 4); return 0; }, 0, F},
      {"get(s, 4, ',')", [](istream& is, char* t) { is.get(t, 4, ','); return 0; }, 0, F},
      {"getline(s, 4)", [](istream& is, char* t) { is.getline(t, 4); return 0; }, 0, F},
      {"read(s, 3)", [](istream& is, char* t) { is.read(t, 3); return 0; }, 0, F},
      {"read(s, 0)", [](istream& is, char* t) { is.read(t, 0); return 0; }, 0, F},
      {"ignore()", [](istream& is, char*) { is.ignore(); return 0; }, 0, F},
      {"ignore(10, 'x')", [](istream& is, char*) { is.ignore(10, 'x'); return 0; }, 0, F},
      {"ignore(0)", [](istream& is, char*) { is.ignore(0); return 0; }, 0, F},
      {"peek()", [](istream& is, char*) { return is.peek(); }, EOF, F},
      {"putback", [](istream& is, char*) { is.putback('a'); return 0; }, 0, F},
      {"unget", [](istream& is, char*) { is.unget(); return 0; }, 0, F},
      {"readsome", [](istream& is, char* t) { return static_cast<int>(is.readsome(t, 3)); }, 0, 0},
      {"sync", [](istream& is, char*) { return is.sync(); }, -1, 0},
      {"tellg", [](istream& is, char*) { return static_cast<int>(is.tellg()); }, -1, 0},
      {"seekg", [](istream& is, char*) { is.seekg(0); return 0; }, 0, 0},
  };
  static const unsigned int states[] = {E, F, E | F, B};
  for (const auto& o : ops) {
    for (unsigned int st : states) {
      CONTEXT("%s in state %u", o.what, st);
      source src("abc,def");
      istream is(st == B ? nullptr : &src);
      if (st != B) is.get(); /* something to put back */
      is.setstate(st);
      char target[4] = "old";
      CHECK_EQ(o.op(is, target), o.result);
      CHECK_EQ(is.rdstate(), st | o.added);
      CHECK_BYTES(target, 4, "old", 4);
      CHECK_REST(src, st == B ? "abc,def" : "bc,def");
    }
  }
}

/* The loops of the issue: a last character is read once, and a get loop
 * after ignore met the end does not spin. */
TEST(character_loops_end) {
  static const struct {
    const char* input;
    const char* taken;
  } cases[] = {{"ab", "ab"}, {"a b ", "ab"},  {"", ""},
               {"   ", ""}, {"x\n", "x"}, {"\t\xE9\n", "\xE9"}};
  for (const auto& c : cases) {
    CONTEXT(">> char over \"%s\"", c.input);
    source src(c.input);
    istream is(&src);
    char taken[16] = "";
    char ch;
    unsigned int n = 0;
    while (is >> ch && n < 10) taken[n++] = ch;
    CHECK_BYTES(taken, n, c.taken, strlen(c.taken));
    CHECK_EQ(is.rdstate(), E | F);
  }
  source src("ab\ncd");
  istream is(&src);
  is.ignore(100, EOF);
  CHECK_EQ(is.rdstate(), E);
  char c = 'q';
  unsigned int rounds = 0;
  while (is.get(c) && rounds < 10) ++rounds;
  CHECK_EQ(rounds, 0u);
  CHECK_EQ(c, 'q');
  CHECK_EQ(is.rdstate(), E | F);
  is.clear(E);
  char buf[8];
  CHECK(!is.read(buf, 1));
  is.clear(E);
  CHECK(!is.ignore());
  is.clear(E);
  CHECK_EQ(is.peek(), EOF);
  CHECK_EQ(is.rdstate(), E | F);
}

TEST(read_readsome_ignore) {
  source src("abcd");
  istream is(&src);
  char s[10];
  is.read(s, 2);
  CHECK_BYTES(s, 2, "ab", 2);
  CHECK_EQ(is.rdstate(), 0u);
  is.read(s, 10);
  CHECK_BYTES(s, 2, "cd", 2);
  CHECK_EQ(is.rdstate(), E | F);

  source s2("abcdef");
  istream i2(&s2);
  CHECK_EQ(i2.readsome(s, 4), 4u);
  CHECK_BYTES(s, 4, "abcd", 4);
  CHECK_EQ(i2.readsome(s, 10), 2u);
  CHECK_EQ(i2.readsome(s, 10), 0u);
  CHECK_EQ(i2.rdstate(), 0u);
  i2.setstate(ios::failbit);
  CHECK_EQ(i2.readsome(s, 10), 0u);

  source s3("ab\ncd\nef");
  istream i3(&s3);
  i3.ignore(10, '\n');
  CHECK_REST(s3, "cd\nef");
  i3.ignore();
  CHECK_REST(s3, "d\nef");
  i3.ignore(2, EOF);
  CHECK_REST(s3, "ef");
  CHECK_EQ(i3.rdstate(), 0u);
  i3.ignore(10, '\n');
  CHECK_EQ(i3.rdstate(), E);

  source s4("a\xC8" "b");
  istream i4(&s4);
  i4.ignore(10, 200);
  CHECK_REST(s4, "b");
}

/* A buffer that answers positioning and synchronisation as told. */
struct seekable : source {
  unsigned int pos = 0, calls = 0, mode = 0;
  int sync_result = 0;
  explicit seekable(const char* s) : source(s) {}
  unsigned int seekoff(unsigned int off, unsigned int, unsigned int m) override {
    ++calls;
    mode = m;
    return off == 99 ? -1u : pos + off;
  }
  unsigned int seekpos(unsigned int p, unsigned int m) override {
    ++calls;
    mode = m;
    return p == 99 ? -1u : p;
  }
  int sync() override { return sync_result; }
};

TEST(positioning_needs_a_good_stream) {
  seekable b("x");
  b.pos = 5;
  istream is(&b);
  CHECK_EQ(is.tellg(), 5u);
  CHECK_EQ(b.mode, unsigned(ios::in));
  is.seekg(3, ios::beg);
  is.seekg(4);
  CHECK_EQ(b.calls, 3u);
  CHECK_EQ(is.rdstate(), 0u);
  is.seekg(99);
  CHECK_EQ(is.rdstate(), F);
  is.clear();
  is.seekg(99, ios::cur);
  CHECK_EQ(is.rdstate(), F);

  is.clear(ios::eofbit);
  CHECK_EQ(is.tellg(), -1u);
  is.seekg(1);
  is.seekg(1, ios::cur);
  CHECK_EQ(b.calls, 5u);
  CHECK_EQ(is.rdstate(), E);
  is.clear();
  CHECK_EQ(is.tellg(), 5u);
}

TEST(sync_putback_unget) {
  seekable b("ab");
  istream is(&b);
  CHECK_EQ(is.sync(), 0);
  b.sync_result = 3;
  CHECK_EQ(is.sync(), 3);
  CHECK_EQ(is.rdstate(), B);
  CHECK_EQ(is.sync(), -1);

  source s("ab");
  istream i2(&s);
  i2.unget();
  CHECK_EQ(i2.rdstate(), B); /* at the start of the area */
  i2.clear();
  i2.get();
  i2.putback('x');
  CHECK_EQ(i2.rdstate(), B); /* not the character read */
  i2.clear();
  i2.putback('a');
  CHECK_EQ(i2.rdstate(), 0u);
  CHECK_EQ(i2.get(), 'a');
  i2.unget();
  CHECK_EQ(i2.get(), 'a');
  i2.setstate(ios::eofbit);
  i2.putback('a');
  CHECK_EQ(i2.rdstate(), E | F);
  i2.clear(ios::eofbit);
  i2.unget();
  CHECK_EQ(i2.rdstate(), E | F);
  CHECK_REST(s, "b");
}

TEST(sentry_is_the_state) {
  source src("  x");
  istream is(&src);
  istream::sentry k(is);
  CHECK(k.ok);
  CHECK(static_cast<bool>(k));
  CHECK_REST(src, "  x"); /* skips nothing */
  is.setstate(ios::eofbit);
  CHECK(!istream::sentry(is).ok);
}

/* One ios for both sides. */
struct two_way : streambuf {
  char area[32];
  two_way() { setp(area, area + sizeof area); }
  long written() const { return pptr - pbase; }
  int underflow() override {
    if (egptr < pptr) setg(area, gptr ? gptr : area, pptr);
    return gptr < egptr ? static_cast<unsigned char>(*gptr) : EOF;
  }
};

TEST(iostream_shares_one_ios) {
  two_way b;
  iostream io(&b);
  CHECK_EQ(io.rdstate(), 0u);
  CHECK_EQ(static_cast<istream&>(io).rdbuf(), static_cast<ostream&>(io).rdbuf());
  CHECK_EQ(static_cast<ios*>(static_cast<istream*>(&io)),
           static_cast<ios*>(static_cast<ostream*>(&io)));
  io << 42 << ' ' << "word" << ' ';
  int v = 0;
  string w;
  io >> v >> w;
  CHECK_EQ(v, 42);
  CHECK_STR(w, "word");
  io.setstate(ios::failbit);
  io << 1;
  CHECK_EQ(b.written(), 8L);

  iostream none(nullptr);
  CHECK_EQ(none.rdstate(), B);
}

/* No stream adds fields: a table pointer per side before the one ios. */
TEST(stream_layouts) {
  CHECK_EQ(sizeof(istream), sizeof(void*) + sizeof(ios));
  CHECK_EQ(sizeof(ostream), sizeof(void*) + sizeof(ios));
  CHECK_EQ(sizeof(iostream), 2 * sizeof(void*) + sizeof(ios));
  source src("x");
  iostream io(&src);
  const char* base = reinterpret_cast<const char*>(&io);
  CHECK_EQ(reinterpret_cast<const char*>(static_cast<ostream*>(&io)), base + sizeof(void*));
  CHECK_EQ(reinterpret_cast<const char*>(static_cast<ios*>(&io)), base + 2 * sizeof(void*));
}

/* A NUL byte is part of a token like any other non-space byte: a number
 * followed by it has not used its whole token. */
TEST(numbers_with_a_nul_in_the_token) {
  static const struct {
    const char* text;
    unsigned int n;
    bool floating;
  } cases[] = {
      {"12\0ab c", 7, false}, {"\0 1", 3, false}, {"7\0", 2, false},
      {"1.5\0x", 5, true},    {"\0", 1, true},
  };
  for (const auto& c : cases) {
    CONTEXT("%s token of %u bytes", c.floating ? "double" : "int", c.n);
    istringstream is(string(c.text, c.n));
    if (c.floating) {
      double d;
      is >> d;
    } else {
      int i;
      is >> i;
    }
    CHECK(is.rdstate() & ios::failbit);
  }
  istringstream ok(string("12 \0", 4));
  int i = 0;
  ok >> i;
  CHECK_EQ(i, 12);
  CHECK_EQ(ok.rdstate(), 0u);
}
