/* Network masks of IPAddr6. */
#include <string.h>

#include <brisk/net.h>

void IPAddr6::mask(unsigned int len) {
  if (len >= 128) return;
  unsigned char* b = bytes();
  unsigned int k = len / 8;
  b[k] &= static_cast<unsigned char>(0xFF00u >> len % 8);
  memset(b + k + 1, 0, 15 - k);
}

/* All ones, masked: a len above 128 keeps all 128 bits, as mask() does. */
IPAddr6 IPAddr6::getMask(unsigned int len) {
  IPAddr6 m;
  memset(m.bytes(), 0xFF, 16);
  m.mask(len);
  return m;
}
