/* A program of two units: this one includes the compatibility headers, the
 * other (mixed_own.cpp) libbrisk's own. The standard text holds for the
 * whole program, in the other unit's streams too, from before main; a
 * program may still choose the library's own text with
 * ios::standard_text(false). */
#include <iomanip>
#include <sstream>
#include <string>

#include "check.h"
#include "mixed_own.h"

static const char standard[] = "1.5 1e-07 1   2   |0x2a    ";
static const char own[] = "1.500000 0.000000 1      2|      0x2a";

TEST(the_standard_text_holds_in_both_units) {
  CHECK_EQ(own_text(), std::string(standard));
  CHECK_EQ(own_early_text(), std::string("0.25 -2"));
  std::ostringstream os;
  os << 1.5 << ' ' << 1e-7 << ' ' << std::left << std::setw(4) << 1 << std::setw(4) << 2 << '|'
     << std::hex << std::showbase << std::setw(8) << 42;
  CHECK_EQ(os.str(), std::string(standard));
}

TEST(the_library_text_on_request) {
  CHECK(ios::standard_text(false));
  CHECK_EQ(own_text(), std::string(own));
  CHECK_EQ(own_early_text(), std::string("0.250000 -2.000000"));
  CHECK(!ios::standard_text(true));
  CHECK_EQ(own_text(), std::string(standard));
}
