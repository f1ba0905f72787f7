/* IPAddr arithmetic: on the host-order value, stored in network order. */
#include <arpa/inet.h>

#include <brisk/net.h>

IPAddr& IPAddr::operator+=(int n) {
  addr_ = htonl(ntohl(addr_) + static_cast<unsigned int>(n));
  return *this;
}

bool IPAddr::operator<(const IPAddr& other) const { return ntohl(addr_) < ntohl(other.addr_); }
