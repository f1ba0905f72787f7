#include <math.h>
#include <stdio.h>
#include <string.h>

#include <brisk/ostream.h>
#include <brisk/string.h>
#include "check.h"
#include "fixture.h"

/* One formatted item (or a few) written on a fresh stream: the text, and
 * the flags the stream is left with besides ios::right, which every
 * formatted item sets; the width is always 0 afterwards. */
struct format_case {
  const char* name;
  void (*write)(ostream&);
  const char* want;
  unsigned int flags_after;
};

static const unsigned int D = ios::dec;

/* The C library's text of doubles: floating text is snprintf's, and C
 * libraries differ in how they round a half (2.5 at precision 0) and in
 * the sign of a NaN. */
static const char* printf_text(const char* fmt, double a, double b = 0) {
  static char texts[4][32];
  static unsigned int used;
  if (used == sizeof texts / sizeof *texts) return "(printf_text: no slot left)";
  char* out = texts[used++];
  snprintf(out, sizeof *texts, fmt, a, b);
  return out;
}

static const format_case format_cases[] = {
    {"42", [](ostream& os) { os << 42; }, "42", D},
    {"42 width 6", [](ostream& os) { os << setw(6) << 42; }, "    42", D},
    {"42 width 6 left, then 42",
     [](ostream& os) {
       os.setf(ios::left, ios::adjustfield);
       os.width(6);
       os << 42 << 42;
     },
     "42    42", D},
    {"left without width is reset too",
     [](ostream& os) {
       os.setf(ios::left, ios::adjustfield);
       os << 42 << string("s") << 'c' << "t";
     },
     "42sct", D},
    {"fill * width 5 ab",
     [](ostream& os) {
       os.fill('*');
       os << setw(5) << "ab";
     },
     "***ab", D},
    {"text as long as the width", [](ostream& os) { os << setw(3) << "abc"; }, "abc", D},
    {"text longer than the width", [](ostream& os) { os << setw(2) << "abc"; }, "abc", D},
    {"string", [](ostream& os) { os << setw(4) << string("ab"); }, "  ab", D},
    {"char", [](ostream& os) { os << setw(3) << 'x' << 'y'; }, "  xy", D},
    {"-1 int hex", [](ostream& os) { os << hex << -1; }, "ffffffff", ios::hex},
    {"-5 long long hex", [](ostream& os) { os << hex << -5LL; }, "fffffffffffffffb", ios::hex},
    {"-5 int", [](ostream& os) { os << -5; }, "-5", D},
    {"-5 long long", [](ostream& os) { os << -5LL; }, "-5", D},
    {"int limits", [](ostream& os) { os << (-2147483647 - 1) << ' ' << 2147483647; },
     "-2147483648 2147483647", D},
    {"unsigned max", [](ostream& os) { os << 4294967295u; }, "4294967295", D},
    {"long long limits",
     [](ostream& os) { os << (-9223372036854775807LL - 1) << ' ' << 18446744073709551615ULL; },
     "-9223372036854775808 18446744073709551615", D},
    {"-1 int oct", [](ostream& os) { os << oct << -1; }, "37777777777", ios::oct},
    {"255 hex showbase", [](ostream& os) { os << hex << showbase << 255; }, "0xff",
     ios::hex | ios::showbase},
    {"255 oct showbase", [](ostream& os) { os << oct << showbase << 255; }, "0377",
     ios::oct | ios::showbase},
    {"0 hex showbase", [](ostream& os) { os << hex << showbase << 0; }, "0x0",
     ios::hex | ios::showbase},
    {"0 oct showbase", [](ostream& os) { os << oct << showbase << 0u; }, "00",
     ios::oct | ios::showbase},
    {"oct wins over hex",
     [](ostream& os) {
       os.setf(ios::oct | ios::hex);
       os << 255;
     },
     "377", D | ios::oct | ios::hex},
    {"hex alone without dec",
     [](ostream& os) {
       os.setf(ios::hex);
       os << 255u;
     },
     "ff", D | ios::hex},
    {"no base bit is decimal",
     [](ostream& os) {
       os.flags(0);
       os << 255;
     },
     "255", 0},
    {"ull hex showbase", [](ostream& os) { os << hex << showbase << 0xABCDEF0123ULL; },
     "0xabcdef0123", ios::hex | ios::showbase},
    {"width pads the prefix", [](ostream& os) { os << hex << showbase << setw(8) << 255; },
     "      0xff", ios::hex | ios::showbase},
    {"width left pads after the prefix",
     [](ostream& os) { os << hex << showbase << left << setw(8) << 255; },
     "0x      ff", ios::hex | ios::showbase},
    {"true", [](ostream& os) { os << true << false; }, "10", D},
    {"boolalpha", [](ostream& os) { os << boolalpha << true << ' ' << false; }, "true false",
     D | ios::boolalpha},
    {"bool padded", [](ostream& os) { os << boolalpha << setw(6) << true; }, "  true",
     D | ios::boolalpha},
    {"1.5", [](ostream& os) { os << 1.5; }, "1.500000", D},
    {"1.5 precision 2",
     [](ostream& os) {
       os.precision(2);
       os << 1.5;
     },
     "1.50", D},
    {"1.5 scientific precision 3",
     [](ostream& os) {
       os.precision(3);
       os << scientific << 1.5;
     },
     "1.500e+00", D | ios::scientific},
    {"precision 0",
     [](ostream& os) {
       os.precision(0);
       os << 2.5 << ' ' << 3.5;
     },
     printf_text("%.0f %.0f", 2.5, 3.5), D},
    {"float", [](ostream& os) { os << 0.25f; }, "0.250000", D},
    {"-0.0", [](ostream& os) { os << -0.0; }, "-0.000000", D},
    {"infinity", [](ostream& os) { os << setw(5) << HUGE_VAL; }, "  inf", D},
    {"nan", [](ostream& os) { os << -NAN; }, printf_text("%.6f", -NAN), D},
    {"short and long", [](ostream& os) { os << static_cast<short>(-3) << ' ' << 123456L; },
     "-3 123456", D},
    {"unsigned short and long",
     [](ostream& os) { os << hex << static_cast<unsigned short>(65535) << ' ' << 255UL; },
     "ffff ff", ios::hex},
    {"signed and unsigned char are characters",
     [](ostream& os) { os << static_cast<signed char>('a') << static_cast<unsigned char>('b'); },
     "ab", D},
    {"dec back from hex", [](ostream& os) { os << hex << 10 << dec << ' ' << 10; }, "a 10", D},
    {"noshowbase", [](ostream& os) { os << hex << showbase << noshowbase << 10; }, "a",
     ios::hex},
    {"the standard text's flags change nothing here",
     [](ostream& os) {
       os << showpos << showpoint << uppercase << 42 << ' ' << 1.5 << ' ' << hexfloat << 0.5
          << ' ' << hex << showbase << 255 << ' ' << internal << setw(6) << -1 << ' '
          << defaultfloat << 2.0;
     },
     "42 1.500000 5.000000e-01 0xff     0xffffffff 2.000000",
     ios::hex | ios::showbase | ios::showpos | ios::showpoint | ios::uppercase},
};

/* Programs built with the library's own headers alone get its own text. */
TEST(the_library_text_unless_asked) { CHECK(!ios::standard_text(false)); }

TEST(formatting) {
  for (const format_case& c : format_cases) {
    CONTEXT("%s", c.name);
    sink sk;
    ostream os(&sk);
    c.write(os);
    CHECK_TEXT(sk, c.want);
    CHECK_EQ(os.flags(), c.flags_after | ios::right);
    CHECK_EQ(os.width(), 0u);
    CHECK_EQ(os.rdstate(), 0u);
  }
}

/* Writes v as its type T with the given base and showbase on a fresh stream. */
template <class T>
static void insert_as(sink& sk, T v, unsigned int base, bool show, unsigned int width = 0,
                      bool left = false) {
  ostream os(&sk);
  os.setf(base, ios::basefield);
  if (show) os << showbase;
  if (left) os.setf(ios::left, ios::adjustfield);
  os.width(width);
  os << v;
}

/* The extremes and the places where the 64-bit digits cross a 32-bit
 * word, in every base; the prefix comes before the digits of any value,
 * 0 included, and never in decimal. */
TEST(integer_edges) {
  static const struct {
    const char* name;
    unsigned long long bits;
    char type; /* i int, u unsigned int, l long long, U unsigned long long */
    const char *dec, *oct, *hex;
  } rows[] = {
      {"int 0", 0, 'i', "0", "0", "0"},
      {"INT_MIN", 0x80000000u, 'i', "-2147483648", "20000000000", "80000000"},
      {"INT_MAX", 0x7fffffff, 'i', "2147483647", "17777777777", "7fffffff"},
      {"UINT_MAX", 0xffffffffu, 'u', "4294967295", "37777777777", "ffffffff"},
      {"long long 0", 0, 'l', "0", "0", "0"},
      {"LLONG_MIN", 1ULL << 63, 'l', "-9223372036854775808", "1000000000000000000000",
       "8000000000000000"},
      {"-1 long long", ~0ULL, 'l', "-1", "1777777777777777777777", "ffffffffffffffff"},
      {"2^32", 1ULL << 32, 'l', "4294967296", "40000000000", "100000000"},
      {"2^32 + 5", (1ULL << 32) + 5, 'U', "4294967301", "40000000005", "100000005"},
      {"10^19", 10000000000000000000ULL, 'U', "10000000000000000000", "1053071060221172000000",
       "8ac7230489e80000"},
      {"ULLONG_MAX", ~0ULL, 'U', "18446744073709551615", "1777777777777777777777",
       "ffffffffffffffff"},
  };
  static const struct {
    unsigned int base;
    const char* prefix;
  } bases[] = {{ios::dec, ""}, {ios::oct, "0"}, {ios::hex, "0x"}};
  for (const auto& r : rows) {
    for (unsigned int b = 0; b < 3; ++b) {
      for (int show = 0; show < 2; ++show) {
        CONTEXT("%s base %u%s", r.name, bases[b].base, show ? " showbase" : "");
        sink sk;
        if (r.type == 'i') insert_as(sk, static_cast<int>(r.bits), bases[b].base, show);
        if (r.type == 'u') insert_as(sk, static_cast<unsigned int>(r.bits), bases[b].base, show);
        if (r.type == 'l') insert_as(sk, static_cast<long long>(r.bits), bases[b].base, show);
        if (r.type == 'U') insert_as(sk, r.bits, bases[b].base, show);
        char want[40];
        snprintf(want, sizeof want, "%s%s", show ? bases[b].prefix : "",
                 b == 0 ? r.dec : b == 1 ? r.oct : r.hex);
        CHECK_TEXT(sk, want);
      }
    }
  }
}

/* The text the C library gives for v as T: "%d" and friends in decimal,
 * the bit pattern with "%o" or "%x" otherwise, after the prefix, which is
 * padded as an item of its own. */
template <class T>
static unsigned int c_library_text(char* out, unsigned int size, T v, unsigned int base,
                                   bool show, unsigned int width, bool left) {
  const bool wide = sizeof(T) > sizeof(int), is_signed = static_cast<T>(-1) < 0;
  const char* conv = base == ios::dec ? (is_signed ? "d" : "u") : base == ios::oct ? "o" : "x";
  char fmt[16];
  snprintf(fmt, sizeof fmt, "%%%s*%s%s", left ? "-" : "", wide ? "ll" : "", conv);
  const char* prefix = !show || base == ios::dec ? "" : base == ios::oct ? "0" : "0x";
  int k = 0;
  if (*prefix) {
    k = snprintf(out, size, left ? "%-*s" : "%*s", static_cast<int>(width), prefix);
    width = 0;
  }
  bool sign = is_signed && base == ios::dec;
  int w = static_cast<int>(width);
  if (wide && sign) k += snprintf(out + k, size - k, fmt, w, static_cast<long long>(v));
  else if (wide) k += snprintf(out + k, size - k, fmt, w, static_cast<unsigned long long>(v));
  else if (sign) k += snprintf(out + k, size - k, fmt, w, static_cast<int>(v));
  else k += snprintf(out + k, size - k, fmt, w, static_cast<unsigned int>(v));
  return static_cast<unsigned int>(k);
}

/* Many values of every length, every integer type, base, prefix and a few
 * widths, against the C library's text. */
TEST(integers_match_the_c_library) {
  unsigned long long x = 0x9E3779B97F4A7C15ULL;
  static const unsigned int bases[] = {ios::dec, ios::oct, ios::hex};
  for (unsigned int i = 0; i < 3000; ++i) {
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    unsigned long long r = x * 0x2545F4914F6CDD1DULL;
    unsigned long long v = r >> (r % 64); /* every length of digits */
    unsigned int base = bases[i % 3];
    bool show = (i / 3) % 2;
    unsigned int width = i % 7 == 0 ? static_cast<unsigned int>(r >> 59) : 0;
    bool left = i % 14 == 0;
    char want[64];
    unsigned int n;
    sink sk;
    switch (i / 6 % 4) {
      case 0:
        n = c_library_text(want, sizeof want, static_cast<int>(v), base, show, width, left);
        insert_as(sk, static_cast<int>(v), base, show, width, left);
        break;
      case 1:
        n = c_library_text(want, sizeof want, static_cast<unsigned int>(v), base, show, width,
                           left);
        insert_as(sk, static_cast<unsigned int>(v), base, show, width, left);
        break;
      case 2:
        n = c_library_text(want, sizeof want, static_cast<long long>(v), base, show, width, left);
        insert_as(sk, static_cast<long long>(v), base, show, width, left);
        break;
      default:
        n = c_library_text(want, sizeof want, v, base, show, width, left);
        insert_as(sk, v, base, show, width, left);
        break;
    }
    CONTEXT("value %llx case %u base %u%s width %u%s", v, i / 6 % 4, base,
            show ? " showbase" : "", width, left ? " left" : "");
    if (!CHECK_BYTES(sk.data, sk.size(), want, n)) return;
  }
}

/* Fixed notation is written whole, every digit, as the C library gives it. */
TEST(long_floating_text_is_whole) {
  static const struct {
    double v;
    unsigned int precision;
    bool sci;
  } rows[] = {
      {1e300, 6, false}, {-1.7976931348623157e308, 6, false}, {1.0 / 3, 40, false},
      {1e300, 6, true},  {1e-300, 320, false},               {2.0 / 3, 80, true},
  };
  for (const auto& r : rows) {
    CONTEXT("%g precision %u%s", r.v, r.precision, r.sci ? " scientific" : "");
    char want[1500];
    int n = snprintf(want, sizeof want, r.sci ? "%.*e" : "%.*f", static_cast<int>(r.precision),
                     r.v);
    sink sk;
    ostream os(&sk);
    os.precision(r.precision);
    if (r.sci) os << scientific;
    os << r.v;
    CHECK_BYTES(sk.data, sk.size(), want, static_cast<unsigned int>(n));
  }
  sink sk;
  ostream os(&sk);
  os << 1e300;
  CHECK_EQ(sk.size(), 308u);
  CHECK_BYTES(sk.data, 8, "10000000", 8);
  CHECK_BYTES(sk.data + 300, 8, "0.000000", 8);
}

/* Precision past any double's exact digits: the rest is zeros, before the
 * exponent in scientific notation, and padding sees the whole item. */
TEST(huge_precision) {
  sink sk;
  ostream os(&sk);
  os.precision(1100);
  os << 0.5;
  CHECK_EQ(sk.size(), 1102u);
  CHECK_BYTES(sk.data, 4, "0.50", 4);
  bool zeros = true;
  for (unsigned int i = 3; i < sk.size(); ++i) zeros = zeros && sk.data[i] == '0';
  CHECK(zeros);

  sk.reset();
  os << scientific << setw(1110) << 0.5;
  CHECK_EQ(sk.size(), 1110u);
  CHECK_BYTES(sk.data, 6, "    5.", 6);
  CHECK_BYTES(sk.data + 1106, 4, "e-01", 4);
  CHECK_EQ(sk.data[1105], '0');

  sk.reset();
  os << setw(6) << HUGE_VAL; /* no digits, no zeros */
  CHECK_TEXT(sk, "   inf");
}

TEST(pointers) {
  sink sk;
  ostream os(&sk);
  os.flags(ios::oct | ios::left);
  os << static_cast<const void*>(nullptr);
  CHECK_TEXT(sk, "0x0");
  CHECK_EQ(os.flags(), unsigned(ios::oct | ios::left));

  /* Every bit of the pointer, at its full width. */
  sk.reset();
  int x;
  const void* p = &x;
  os << p;
  char want[40];
  snprintf(want, sizeof want, "0x%llx",
           static_cast<unsigned long long>(reinterpret_cast<__UINTPTR_TYPE__>(p)));
  CHECK_TEXT(sk, want);

  /* The width is consumed by the prefix like any hexadecimal output. */
  sk.reset();
  os.flags(ios::dec);
  os << setw(5) << static_cast<const void*>(nullptr);
  CHECK_TEXT(sk, "   0x0");
  CHECK_EQ(os.flags(), unsigned(ios::dec));
}

TEST(pointer_keeps_high_bits) {
  if (sizeof(void*) < 8) return check::skip("32-bit pointers");
  sink sk;
  ostream os(&sk);
  os << reinterpret_cast<const void*>(static_cast<__UINTPTR_TYPE__>(0x123456789abcULL));
  CHECK_TEXT(sk, "0x123456789abc");
}

TEST(not_good_writes_nothing_but_consumes_width) {
  sink sk;
  ostream os(&sk);
  os.setstate(ios::eofbit);
  os.setf(ios::left, ios::adjustfield);
  os.width(7);
  os << 42;
  CHECK_EQ(sk.size(), 0u);
  CHECK_EQ(os.width(), 0u);
  CHECK_EQ(os.flags(), D | ios::right);
  os.setf(ios::left, ios::adjustfield);
  os << 7; /* no width: the adjustment is reset all the same */
  CHECK_EQ(os.flags(), D | ios::right);
  os.put('a').write("bc", 2).flush();
  os << "x" << 1.5 << string("y") << 'z' << true << static_cast<const void*>(&os);
  CHECK_EQ(sk.size(), 0u);
  CHECK_EQ(os.rdstate(), unsigned(ios::eofbit));

  /* No buffer: badbit, and put changes nothing. */
  ostream none(nullptr);
  CHECK_EQ(none.rdstate(), unsigned(ios::badbit));
  none.put('a');
  none.flush();
  CHECK_EQ(none.rdstate(), unsigned(ios::badbit));
}

/* Counts what the stream asks of its buffer. */
struct recorder : streambuf {
  char area[16];
  int syncs = 0, sync_result = 0;
  unsigned int seek_result = 0, seeks = 0, last_mode = 0, last_dir = 0;
  unsigned int accept = -1u; /* sputn takes at most this per call */
  unsigned int calls = 0;
  recorder() { setp(area, area + sizeof area); }
  unsigned int size() const { return static_cast<unsigned int>(pptr - pbase); }

 protected:
  int sync() override {
    ++syncs;
    return sync_result;
  }
  unsigned int seekoff(unsigned int, unsigned int dir, unsigned int mode) override {
    ++seeks;
    last_dir = dir;
    last_mode = mode;
    return seek_result;
  }
  unsigned int seekpos(unsigned int, unsigned int mode) override {
    ++seeks;
    last_mode = mode;
    return seek_result;
  }
  unsigned int xsputn(const char* s, unsigned int n) override {
    ++calls;
    return streambuf::xsputn(s, n < accept ? n : accept);
  }
};

TEST(write_takes_what_the_buffer_accepts) {
  recorder b;
  ostream os(&b);
  b.accept = 3;
  os.write("abcdefgh", 8);
  CHECK_EQ(b.calls, 3u);
  CHECK_BYTES(b.area, b.size(), "abcdefgh", 8);
  CHECK_EQ(os.rdstate(), 0u);

  b.calls = 0;
  os.write("x", 0);
  CHECK_EQ(b.calls, 0u);
  CHECK_EQ(os.rdstate(), 0u);

  /* Full after 16: the call that takes nothing sets badbit. */
  os.write("0123456789", 10);
  CHECK_EQ(b.size(), 16u);
  CHECK_EQ(os.rdstate(), unsigned(ios::badbit));

  /* Formatted items reach the buffer through sputn as well. */
  recorder f;
  ostream items(&f);
  f.accept = 3;
  items << 1234567 << true;
  CHECK_EQ(f.calls, 4u);
  CHECK_BYTES(f.area, f.size(), "12345671", 8);

  recorder c;
  ostream full(&c);
  for (int i = 0; i < 16; ++i) full.put('x');
  CHECK_EQ(full.rdstate(), 0u);
  full.put('y');
  CHECK_EQ(full.rdstate(), unsigned(ios::badbit));
}

/* A recorder with room for 32. */
struct roomy : recorder {
  char big[32];
  roomy() { setp(big, big + sizeof big); }
};

/* Every kind of item through a buffer that takes a few characters per call
 * or none: the whole text in as many calls as it takes, or badbit from the
 * first call that takes nothing, with what went before it written. */
TEST(items_on_a_buffer_that_takes_part_or_nothing) {
  static const struct {
    const char* name;
    void (*write)(ostream&);
    const char* text;
  } items[] = {
      {"char", [](ostream& os) { os << 'c'; }, "c"},
      {"int", [](ostream& os) { os << -12345; }, "-12345"},
      {"unsigned long long", [](ostream& os) { os << 18446744073709551615ull; },
       "18446744073709551615"},
      {"double", [](ostream& os) { os << 2.25; }, "2.250000"},
      {"text", [](ostream& os) { os << "abcdefghijklmnopq"; }, "abcdefghijklmnopq"},
      {"bool", [](ostream& os) { os << boolalpha << false; }, "false"},
  };
  for (const auto& item : items) {
    const unsigned int len = static_cast<unsigned int>(strlen(item.text));
    for (unsigned int accept = 0; accept <= 3; ++accept) {
      CONTEXT("%s, %u per call", item.name, accept);
      roomy b;
      b.accept = accept;
      ostream os(&b);
      item.write(os);
      if (accept == 0) {
        CHECK_EQ(b.calls, 1u);
        CHECK_EQ(os.rdstate(), unsigned(ios::badbit));
        CHECK_EQ(b.size(), 0u);
      } else {
        CHECK_EQ(b.calls, (len + accept - 1) / accept);
        CHECK_EQ(os.rdstate(), 0u);
        CHECK_BYTES(b.big, b.size(), item.text, len);
      }
    }
    /* Room for two: those two, then a call that takes nothing. */
    CONTEXT("%s into room for 2", item.name);
    recorder r;
    ostream os(&r);
    os.write("..............", 14);
    r.calls = 0;
    item.write(os);
    const unsigned int two = len < 2 ? len : 2;
    CHECK_EQ(r.calls, len <= 2 ? 1u : 2u);
    CHECK_EQ(os.rdstate(), len <= 2 ? 0u : unsigned(ios::badbit));
    CHECK_BYTES(r.area + 14, r.size() - 14, item.text, two);
  }
}

TEST(flush_and_endl) {
  recorder b;
  ostream os(&b);
  os << "a" << endl;
  CHECK_BYTES(b.area, b.size(), "a\n", 2);
  CHECK_EQ(b.syncs, 1);
  os << flush;
  CHECK_EQ(b.syncs, 2);
  b.sync_result = -1;
  os.flush();
  CHECK_EQ(os.rdstate(), unsigned(ios::badbit));
  os.flush();
  CHECK_EQ(b.syncs, 3); /* not good: no more sync */

  recorder c;
  ostream eof(&c);
  eof.setstate(ios::eofbit);
  eof.flush();
  eof << endl;
  CHECK_EQ(c.syncs, 0);
  CHECK_EQ(c.size(), 0u);
}

TEST(positioning) {
  recorder b;
  ostream os(&b);
  b.seek_result = 12;
  CHECK_EQ(os.tellp(), 12u);
  CHECK_EQ(b.last_dir, unsigned(ios::cur));
  CHECK_EQ(b.last_mode, unsigned(ios::out));
  os.setstate(ios::eofbit); /* no sentry: eofbit alone does not stop it */
  CHECK_EQ(os.tellp(), 12u);
  os.seekp(3, ios::end);
  CHECK_EQ(b.last_dir, unsigned(ios::end));
  os.seekp(4);
  CHECK_EQ(b.seeks, 4u);
  CHECK_EQ(os.rdstate(), unsigned(ios::eofbit));

  b.seek_result = -1u;
  os.seekp(5);
  CHECK_EQ(os.rdstate(), unsigned(ios::eofbit | ios::failbit));
  CHECK_EQ(os.tellp(), -1u);
  os.seekp(1, ios::beg);
  CHECK_EQ(b.seeks, 5u); /* failbit: the buffer is not asked */

  recorder c;
  ostream o2(&c);
  c.seek_result = -1u;
  o2.seekp(1, ios::cur);
  CHECK_EQ(o2.rdstate(), unsigned(ios::failbit));
  o2.clear();
  o2.setstate(ios::badbit);
  CHECK_EQ(o2.tellp(), -1u);
  CHECK_EQ(c.seeks, 1u);
}

TEST(sentry_is_the_state) {
  sink sk;
  ostream os(&sk);
  CHECK(ostream::sentry(os).ok);
  CHECK(static_cast<bool>(ostream::sentry(os)));
  os.setstate(ios::eofbit);
  CHECK(!ostream::sentry(os).ok);
}

TEST(copy_from_a_buffer) {
  /* More than one block, through in_avail and sgetn. */
  char text[700];
  for (unsigned int i = 0; i < sizeof text; ++i) text[i] = static_cast<char>('a' + i % 26);
  source src(text, sizeof text);
  sink sk;
  ostream os(&sk);
  os << &src;
  CHECK_BYTES(sk.data, sk.size(), text, sizeof text);
  CHECK_EQ(os.rdstate(), 0u);

  /* Empty: nothing, no bit. */
  source empty("");
  sk.reset();
  os << &empty;
  CHECK_EQ(sk.size(), 0u);
  CHECK_EQ(os.rdstate(), 0u);

  /* A failing destination does not stop the copy: the source runs dry. */
  recorder small;
  ostream tiny(&small);
  source many(text, 100);
  tiny << &many;
  CHECK_EQ(small.size(), 16u);
  CHECK_EQ(tiny.rdstate(), unsigned(ios::badbit));
  CHECK_EQ(many.left(), 0u);

  /* A stream that is not good takes nothing from the source. */
  source kept("abc");
  tiny << &kept;
  CHECK_EQ(kept.left(), 3u);

  /* No source at all. */
  sk.reset();
  os << static_cast<streambuf*>(nullptr);
  CHECK_EQ(os.rdstate(), unsigned(ios::badbit));
}

/* A source without a get area, one character per uflow. */
struct trickle : streambuf {
  const char* s;
  explicit trickle(const char* t) : s(t) {}
  int underflow() override { return *s ? static_cast<unsigned char>(*s) : EOF; }
  int uflow() override { return *s ? static_cast<unsigned char>(*s++) : EOF; }
};

TEST(copy_one_character_at_a_time) {
  trickle t("hello");
  sink sk;
  ostream os(&sk);
  os << &t;
  CHECK_TEXT(sk, "hello");
}
