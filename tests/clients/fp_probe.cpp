/* Whether the C library converts doubles to text and back exactly: the
 * shortest round trip, %.17g then strtod, must give the same double, and
 * DBL_MAX must print as its 17 correct digits. Prints "exact", or
 * "inexact:" and the values that failed. The clients (pugixml, jsoncpp)
 * format and parse their numbers with the C library, so their tests of
 * such numbers can pass only where this says exact. */
#include <float.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main() {
  static const double values[] = {DBL_MAX, DBL_MIN, 9876.54321012344, 1e-320, 4.9406564584124654e-324,
                                  0.1, 1.0 / 3, 123456789012345678.0};
  bool exact = true;
  char text[64];
  for (double v : values) {
    snprintf(text, sizeof text, "%.17g", v);
    if (strtod(text, nullptr) != v) {
      if (exact) printf("inexact:");
      exact = false;
      printf(" %s", text);
    }
  }
  snprintf(text, sizeof text, "%.17g", DBL_MAX);
  if (strcmp(text, "1.7976931348623157e+308") != 0) {
    if (exact) printf("inexact:");
    exact = false;
    printf(" DBL_MAX=%s", text);
  }
  printf(exact ? "exact\n" : "\n");
  return 0;
}
