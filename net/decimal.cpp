/* Decimal numbers of the prefix lengths. */
#include "net/text.h"

bool parse_decimal(const char* p, unsigned int n, unsigned int most, unsigned int* value) {
  if (!n) return false;
  unsigned int v = 0;
  for (unsigned int i = 0; i < n; ++i) {
    /* Stopping above most keeps v from wrapping however many digits come. */
    if (!is_dec_digit(p[i]) || (v = v * 10 + static_cast<unsigned int>(p[i] - '0')) > most) return false;
  }
  *value = v;
  return true;
}
