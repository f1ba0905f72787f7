/* The unit of mixed_text_test built with libbrisk's own headers only: it
 * writes the same items as the other unit, into its own streams, one of
 * them built before main. */
#include <brisk/sstream.h>

#include "mixed_own.h"

static ostringstream early;

string own_text() {
  ostringstream os;
  os << 1.5 << ' ' << 1e-7 << ' ' << left << setw(4) << 1 << setw(4) << 2 << '|' << hex
     << showbase << setw(8) << 42;
  return os.str();
}

string own_early_text() {
  early.str(string());
  early << 0.25 << ' ' << -2.0;
  return early.str();
}
