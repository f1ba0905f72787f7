// standard_text: a broad table of formatted output in plain standard style.
// Built with the GNU C++ library it gives the expected text; built through
// the compatibility headers against libbrisk it must print the same, byte
// for byte. Each line is a label and the item between brackets, so that
// padding shows.
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

namespace {

// Prints one numbered line per formatted item. Numbers, bools, text and pointers go through show,
// which formats each item on a string stream of its own and then writes the result to cout between
// brackets. lifetimes instead chains many items on one stream, since it tests what carries over
// from one to the next. line_no counts on through all the groups, so adding, dropping or moving a
// case renumbers every line after it.
int line_no = 0;

// The flags, width, fill and precision of every case start from a fresh
// stream's, so that one case cannot leak into the next.
template <class T>
void show(const char* label, const T& v, std::ios::fmtflags set = std::ios::fmtflags(),
          int width = 0, char fill = ' ', int precision = -1) {
  std::ostringstream os;
  os.setf(set);
  // A fresh stream has dec set and a plain setf only adds bits, so hex would become dec|hex and
  // print decimal. The masked call clears the base field first; a caller passing two base bits
  // still gets both.
  if (set & std::ios::basefield) os.setf(set & std::ios::basefield, std::ios::basefield);
  if (set & std::ios::adjustfield) os.setf(set & std::ios::adjustfield, std::ios::adjustfield);
  if (set & std::ios::floatfield) os.setf(set & std::ios::floatfield, std::ios::floatfield);
  if (width) os << std::setw(width);
  if (fill != ' ') os << std::setfill(fill);
  // Precision 0 is a real request, so -1 is what leaves the stream's default of 6.
  if (precision >= 0) os << std::setprecision(precision);
  os << v;
  std::cout << ++line_no << ' ' << label << " [" << os.str() << "]\n";
}

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Values sit at the edges of the default format with its 6 significant digits: 9.9999949999 gives
// 9.99999 but 9.9999950001 rounds up to 10; 999999 stays plain but 1e6 becomes 1e+06; 0.0001 stays
// plain but 1.5e-5 becomes 1.5e-05. 0.5, 1.5 and 2.5 are exact ties when fixed with precision 0.
const double doubles[] = {
    0.0, -0.0, std::numeric_limits<double>::denorm_min(), 2.2250738585072014e-308,
    1e-300, 1.25e-100, 1e-7, 1.5e-5, 0.0001, 0.000123456789, 0.1, 0.5, 1.0, -1.0, 1.5,
    2.5, 3.14159265358979, -2.718281828459045, 9.9999949999, 9.9999950001, 99999.95,
    100000.0, 999999.0, 1e6, 1234567.0, 123456789.0, 4294967296.0, 1e15, 1e16,
    12345678901234567890.0, 1e21, 1e100, 1.7976931348623157e308, inf, -inf, nan, -nan,
};

void floating() {
  static const int precisions[] = {-1, 0, 1, 3, 10, 17, 20};
  static const std::ios::fmtflags fields[] = {
      std::ios::fmtflags(), std::ios::fixed, std::ios::scientific};
  // Runs parallel to fields, and the loop bound 3 is written out, so all three change together.
  static const char* const field_names[] = {"default", "fixed", "scientific"};
  for (double v : doubles) {
    for (int f = 0; f < 3; ++f) {
      for (int p : precisions) {
        std::string label = std::string("double ") + field_names[f] + " p" + std::to_string(p);
        show(label.c_str(), v, fields[f], 0, ' ', p);
      }
    }
    show("double showpoint", v, std::ios::showpoint);
    show("double showpoint p0", v, std::ios::showpoint, 0, ' ', 0);
    show("double showpoint p3", v, std::ios::showpoint, 0, ' ', 3);
    show("double showpoint fixed p0", v, std::ios::showpoint | std::ios::fixed, 0, ' ', 0);
    show("double showpos", v, std::ios::showpos);
    show("double uppercase", v, std::ios::uppercase);
    show("double uppercase scientific", v, std::ios::uppercase | std::ios::scientific);
    show("double showpos uppercase fixed", v,
         std::ios::showpos | std::ios::uppercase | std::ios::fixed);
    show("double w14 right", v, std::ios::fmtflags(), 14);
    show("double w14 left", v, std::ios::left, 14, '*');
    // Internal puts the fill between sign and digits: -1.0 gives the minus, twelve underscores,
    // then 1.
    show("double w14 internal", v, std::ios::internal, 14, '_');
    show("double w14 internal showpos", v, std::ios::internal | std::ios::showpos, 14, '_');
    show("double w30 fixed p3", v, std::ios::fixed, 30, '.', 3);
    show("float", static_cast<float>(v));
    // Nine digits expose the float's own rounding: 0.1 shows as 0.100000001, where the default
    // precision prints 0.1.
    show("float p9", static_cast<float>(v), std::ios::fmtflags(), 0, ' ', 9);
  }
  show("double p40", 0.1, std::ios::fmtflags(), 0, ' ', 40);
  // The double nearest 0.1 has exactly 55 decimals, so 60 places must show all of them and then
  // five zeros.
  show("double fixed p60", 0.1, std::ios::fixed, 0, ' ', 60);
  show("double scientific p60", 1.0 / 3, std::ios::scientific, 0, ' ', 60);
  // Fixed notation has no exponent to shorten this: 301 digits stand before the point, so the
  // text's length depends on the value as well as the precision.
  show("double fixed 1e300", 1e300, std::ios::fixed);
  show("double showpoint p1200", 0.5, std::ios::showpoint, 0, ' ', 1200);
  show("double fixed p1100", 1e-300, std::ios::fixed, 0, ' ', 1100);
}

// Prints 144 lines per type: six values, three bases, eight layouts. For unsigned types min is 0
// and -1 wraps to max, so those values appear twice. The cast on -1 is needed because a negative
// constant in braces would be a narrowing error there.
template <class T>
void integer(const char* type) {
  const T values[] = {std::numeric_limits<T>::min(), static_cast<T>(-1), 0, 1, 42,
                      std::numeric_limits<T>::max()};
  static const std::ios::fmtflags bases[] = {std::ios::dec, std::ios::hex, std::ios::oct};
  static const char* const base_names[] = {"dec", "hex", "oct"};
  for (T v : values) {
    for (int b = 0; b < 3; ++b) {
      std::string label = std::string(type) + ' ' + base_names[b];
      show(label.c_str(), v, bases[b]);
      show((label + " showbase").c_str(), v, bases[b] | std::ios::showbase);
      show((label + " showbase uppercase").c_str(), v,
           bases[b] | std::ios::showbase | std::ios::uppercase);
      show((label + " showpos").c_str(), v, bases[b] | std::ios::showpos);
      show((label + " w8").c_str(), v, bases[b] | std::ios::showbase, 8);
      show((label + " w8 left").c_str(), v, bases[b] | std::ios::showbase | std::ios::left, 8);
      // The fill goes after the 0x prefix: 42 in hex gives 0x, four spaces, 2a. Zero gets no
      // prefix.
      show((label + " w8 internal").c_str(), v,
           bases[b] | std::ios::showbase | std::ios::internal, 8);
      // The plus sign appears only for signed types in decimal: 42 gives +, 21 zeros, 42.
      show((label + " w24 internal showpos").c_str(), v,
           bases[b] | std::ios::showpos | std::ios::internal, 24, '0');
    }
  }
}

void integers() {
  integer<short>("short");
  integer<unsigned short>("unsigned short");
  integer<int>("int");
  integer<unsigned int>("unsigned int");
  // long is 32 or 64 bits wide depending on the platform, so its limits, and the expected text,
  // differ with it.
  integer<long>("long");
  integer<unsigned long>("unsigned long");
  integer<long long>("long long");
  integer<unsigned long long>("unsigned long long");
  // Both base bits set, as setf(hex) without a mask leaves them: decimal.
  show("int dec|hex", 255, std::ios::hex | std::ios::dec);
  // Only hex alone or oct alone selects that base; any other combination prints decimal.
  show("int hex|oct", 255, std::ios::hex | std::ios::oct);
  show("int setbase 16", 255);
}

// Without boolalpha a bool prints as the integer 0 or 1 and obeys base and sign flags: true gives
// 0x1 with hex and showbase, and +#####1 with showpos, internal and width 7. With boolalpha it is
// text, and internal pads in front, as right does.
void bools() {
  static const std::ios::fmtflags flags[] = {
      std::ios::fmtflags(), std::ios::boolalpha, std::ios::hex | std::ios::showbase,
      std::ios::oct | std::ios::showbase, std::ios::showpos, std::ios::boolalpha | std::ios::left,
      std::ios::boolalpha | std::ios::internal, std::ios::showpos | std::ios::internal};
  for (bool b : {false, true}) {
    for (std::ios::fmtflags f : flags) {
      show("bool", b, f);
      show("bool w7", b, f, 7, '#');
    }
  }
}

void texts() {
  static const std::ios::fmtflags adjust[] = {std::ios::fmtflags(), std::ios::left,
                                              std::ios::right, std::ios::internal};
  for (std::ios::fmtflags f : adjust) {
    show("char", 'x', f, 5, '-');
    show("signed char", static_cast<signed char>('y'), f, 5, '-');
    show("unsigned char", static_cast<unsigned char>('z'), f, 5, '-');
    show("c string", "text", f, 9, '-');
    // Pointers to signed and unsigned char print as text, not as addresses.
    show("unsigned c string", reinterpret_cast<const unsigned char*>("utext"), f, 9, '-');
    show("signed c string", reinterpret_cast<const signed char*>("stext"), f, 9, '-');
    show("string", std::string("-text"), f, 9, '-');
    show("empty string", std::string(), f, 3, '-');
    // Width is a minimum, so this prints whole, with no fill.
    show("long string", std::string("longer than the width"), f, 4, '-');
    show("pointer", static_cast<const void*>(nullptr), f, 8, '-');
    show("pointer", reinterpret_cast<const void*>(0x1234), f, 10, '-');
  }
  // The pointer is only printed, never followed. Its hex digits stay lower case and unsigned, so
  // both flags must have no effect.
  show("pointer uppercase showpos", reinterpret_cast<const void*>(0xabc),
       std::ios::uppercase | std::ios::showpos);
}

// Which settings outlast an item: the adjustment, fill, precision, base and
// the other flags do; the width does not.
void lifetimes() {
  std::ostringstream os;
  os << std::left << std::setw(6) << 1 << '|' << std::setw(6) << 2 << '|' << 3 << '|';
  os << std::right << std::setw(6) << "ab" << '|' << std::setw(6) << "cd" << '|';
  // Each width has to be set again while internal and the fill stay: -00005, then -00006.
  os << std::internal << std::setfill('0') << std::setw(6) << -5 << '|' << std::setw(6) << -6;
  os << '|' << std::setfill(' ') << std::showpos << 7 << ' ' << 0 << ' ' << 1.5 << std::noshowpos;
  os << '|' << std::uppercase << std::hex << std::showbase << 255 << ' ' << 1e-10;
  os << std::nouppercase << ' ' << 255 << std::noshowbase << std::dec << '|';
  // Gives 2.00000, then 2.00, then 2: showpoint keeps the zeros up to the precision, and the
  // precision of 3 still holds for the fixed and scientific items below.
  os << std::showpoint << 2.0 << ' ' << std::setprecision(3) << 2.0 << std::noshowpoint << ' ' << 2.0;
  os << '|' << std::fixed << 2.0 << ' ' << std::scientific << 2.0 << ' ' << std::defaultfloat << 2.0;
  os << '|' << std::setw(4) << std::setfill('.') << std::left << 'c' << 'd' << std::setw(3) << 'e';
  std::cout << ++line_no << " lifetimes [" << os.str() << "]\n";

  std::ostringstream saved;
  // flags replaces the whole set and returns the old one, unlike setf, so putting before back
  // restores decimal. The closing dot makes the fill character, a space, visible.
  std::ios::fmtflags before = saved.flags(std::ios::hex | std::ios::showbase);
  saved << 255 << ' ';
  saved.flags(before);
  saved << 255 << ' ' << saved.precision() << ' ' << saved.width() << ' ' << saved.fill() << '.';
  std::cout << ++line_no << " flags restored [" << saved.str() << "]\n";

  // Here cout itself formats the items, and left would stay set on it, hence the right at the end.
  std::cout << ++line_no << " cout [" << 0.1 << ' ' << 1e-7 << ' ' << 100000.0 << ' ' << 1e6
            << ' ' << std::setw(5) << std::left << 42 << 42 << "]" << std::right << std::endl;
}

}  // namespace

int main() {
  floating();
  integers();
  bools();
  texts();
  lifetimes();
  return 0;
}
