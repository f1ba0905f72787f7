/* IPPrefix6: IPv4 netmasks and containment. */
#include <arpa/inet.h>
#include <string.h>

#include <brisk/net.h>

void IPPrefix6::setIPv4Mask(unsigned int netmask) {
  /* Bits after the first zero bit do not count. */
  unsigned int zeros = ~ntohl(netmask);
  length_ = 96 + (zeros ? static_cast<unsigned int>(__builtin_clz(zeros)) : 32);
}

unsigned int IPPrefix6::getIPv4Mask() const {
  return length_ <= 96 ? 0 : htonl(0xFFFFFFFFu << (128 - length_));
}

/* Only the first length bits count, on both sides: the address's own bits
 * after the length (a host address given with its network's length) do
 * not keep its network's addresses out. */
bool IPPrefix6::has(const IPAddr6& a) const {
  unsigned int k = length_ / 8, bits = length_ % 8;
  const unsigned char* mine = address_.bytes();
  if (memcmp(mine, a.bytes(), k) != 0) return false;
  return !bits || ((mine[k] ^ a.bytes()[k]) & (0xFF00u >> bits)) == 0;
}

bool IPPrefix6::has(const IPPrefix6& p) const { return p.length_ >= length_ && has(p.address_); }
