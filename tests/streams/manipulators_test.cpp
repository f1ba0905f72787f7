/* setfill, setprecision and setbase, and fixed and scientific, through <<
 * and >>: what each does to the stream's parameters and flags, and to the
 * text written and the numbers read. */
#include <stdio.h>

#include <brisk/limits.h>
#include <brisk/sstream.h>
#include "check.h"
#include "fixture.h"

TEST(setfill_pads_with_its_character_until_set_again) {
  sink sk;
  ostream os(&sk);
  CHECK_EQ(&(os << setfill('*')), &os);
  CHECK_EQ(os.fill(), '*');
  os << setw(5) << "ab" << '|' << setw(4) << 7 << '|' << setfill('0') << setw(3) << 5u;
  CHECK_TEXT(sk, "***ab|***7|005");
  CHECK_EQ(os.fill(), '0');
  CHECK_EQ(os.flags(), static_cast<unsigned int>(ios::dec | ios::right));
  /* On input it is the same setting. */
  source src("1");
  istream is(&src);
  CHECK_EQ(&(is >> setfill('#')), &is);
  CHECK_EQ(is.fill(), '#');
}

TEST(setprecision_with_fixed_and_scientific) {
  static const struct {
    unsigned int precision;
    bool sci;
    double v;
    const char* fmt;
  } cases[] = {
      {2, false, 1.5, "%.2f"},         {0, false, 2.5, "%.0f"},     {10, false, 1.0 / 3, "%.10f"},
      {3, true, 1.5, "%.3e"},          {0, true, 12345.678, "%.0e"}, {6, true, -0.000123, "%.6e"},
      {1, false, 1234.5678, "%.1f"},   {8, true, 1234.5678, "%.8e"}, {4, false, -1e-7, "%.4f"},
  };
  for (const auto& c : cases) {
    CONTEXT("precision %u, %s, %g", c.precision, c.sci ? "scientific" : "fixed", c.v);
    sink sk;
    ostream os(&sk);
    /* from the other notation, so that each manipulator has work to do */
    os << (c.sci ? fixed : scientific);
    os << setprecision(c.precision) << (c.sci ? scientific : fixed) << c.v;
    char want[64];
    snprintf(want, sizeof want, c.fmt, c.v);
    CHECK_TEXT(sk, want);
    CHECK_EQ(os.precision(), c.precision);
    CHECK_EQ((os.flags() & ios::scientific) != 0, c.sci);
  }
  /* The notation and the precision last for every item that follows. */
  sink sk;
  ostream os(&sk);
  os << scientific << setprecision(1) << 250.0 << ' ' << 0.5 << ' ' << fixed << 250.0 << ' '
     << 0.375f;
  CHECK_TEXT(sk, "2.5e+02 5.0e-01 250.0 0.4");
  CHECK_EQ(os.flags(), static_cast<unsigned int>(ios::dec | ios::right | ios::fixed));
}

TEST(setbase_sets_the_base_bits) {
  static const struct {
    int base;
    unsigned int bits;
    const char* text; /* of 255, with showbase */
  } cases[] = {
      {16, ios::hex, "0xff"}, {8, ios::oct, "0377"}, {10, ios::dec, "255"},
      {0, 0, "255"},          {2, 0, "255"},         {-16, 0, "255"},
  };
  for (const auto& c : cases) {
    CONTEXT("setbase(%d)", c.base);
    sink sk;
    ostream os(&sk);
    os << hex << showbase << setbase(c.base);
    CHECK_EQ(os.flags() & ios::basefield, c.bits);
    CHECK(os.flags() & ios::showbase);
    os << 255;
    CHECK_TEXT(sk, c.text);
  }
  /* Reading: the same bits choose the conversion's base. */
  static const struct {
    int base;
    const char* in;
    int want;
  } reads[] = {{16, "ff", 255}, {16, "0x1A", 26}, {8, "017", 15}, {10, "017", 17}, {0, "019", 19}};
  for (const auto& r : reads) {
    CONTEXT("setbase(%d) reading %s", r.base, r.in);
    source src(r.in);
    istream is(&src);
    int v = -1;
    is >> oct >> setbase(r.base) >> v;
    CHECK_EQ(v, r.want);
    CHECK(!is.fail());
  }
}

TEST(fixed_and_scientific_change_only_the_notation) {
  sink sk;
  ostream os(&sk);
  os << left << boolalpha << scientific;
  CHECK_EQ(os.flags(),
           static_cast<unsigned int>(ios::dec | ios::left | ios::boolalpha | ios::scientific));
  os << fixed;
  CHECK_EQ(os.flags(),
           static_cast<unsigned int>(ios::dec | ios::left | ios::boolalpha | ios::fixed));
  os << fixed;
  CHECK_EQ(os.flags(),
           static_cast<unsigned int>(ios::dec | ios::left | ios::boolalpha | ios::fixed));
  os << defaultfloat;
  CHECK_EQ(os.flags(), static_cast<unsigned int>(ios::dec | ios::left | ios::boolalpha));
}

/* Through an iostream both ways, and the largest streamsize as "no
 * limit" for ignore. */
TEST(manipulators_on_a_stringstream) {
  stringstream ss;
  ss << setfill('0') << setw(6) << hex << 255 << ' ' << setbase(10) << setprecision(3) << 0.5
     << '\n';
  CHECK_STR(ss.str(), "0000ff 0.500\n");
  string line(5000, 'x');
  ss << line << "\n42\n";
  int a = 0, b = 0;
  ss >> setbase(16) >> a;
  CHECK_EQ(a, 255);
  ss.ignore(numeric_limits<streamsize>::max(), '\n');
  ss.ignore(numeric_limits<streamsize>::max(), '\n');
  ss >> setbase(10) >> b;
  CHECK_EQ(b, 42);
  CHECK(ss.good());
  CHECK_EQ(numeric_limits<streamsize>::max(), 4294967295u);
}
