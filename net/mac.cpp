/* MacAddr as a number and its order. */
#include <brisk/net.h>

// Treats the six octets as a number, the first most significant: 00:00:00:00:01:02 gives 258.
// compare follows the same order.
long long MacAddr::v64() const {
  long long v = 0;
  for (unsigned int k = 0; k < 6; ++k) v = v << 8 | bytes_[k];
  return v;
}

void MacAddr::assign(long long value) { *this = MacAddr(value); }

int MacAddr::compare(const MacAddr& other) const {
  int d = __builtin_memcmp(bytes_, other.bytes_, 6);
  // memcmp promises only a sign; this makes it -1, 0 or 1.
  return (d > 0) - (d < 0);
}

bool MacAddr::empty() const { return (bytes_[0] | bytes_[1] | bytes_[2] | bytes_[3] | bytes_[4] | bytes_[5]) == 0; }

bool MacAddr::isBrcast() const { return (bytes_[0] & bytes_[1] & bytes_[2] & bytes_[3] & bytes_[4] & bytes_[5]) == 0xFF; }
