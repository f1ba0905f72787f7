/* IPAddr6: IPv4 mapping and socket addresses. */
#include <netinet/in.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>

#include <brisk/net.h>

/* Bytes 0 to 11 of every IPv4-mapped address. */
static const unsigned char v4_mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

// address is in network order, as in sin_addr.
void IPAddr6::setIPv4(unsigned int address) { *this = IPAddr6(IPAddr(address)); }

bool IPAddr6::isIPv4() const { return memcmp(words_, v4_mapped, 12) == 0; }

bool IPAddr6::empty() const {
  return words_[3] == 0 && ((words_[0] | words_[1] | words_[2]) == 0 || isIPv4());
}

void IPAddr6::clear() { memset(words_, 0, 16); }

IPAddr6& IPAddr6::operator=(const unsigned char* bytes) {
  memcpy(words_, bytes, 16);
  return *this;
}

/* Only the fields needed are read: sa may be a bare sockaddr_in. */
IPAddr6& IPAddr6::operator=(const sockaddr& sa) {
  const char* p = reinterpret_cast<const char*>(&sa);
  // A sockaddr of any other family leaves the address unchanged.
  if (sa.sa_family == AF_INET) {
    unsigned int a;
    memcpy(&a, p + offsetof(sockaddr_in, sin_addr), 4);
    setIPv4(a);
  } else if (sa.sa_family == AF_INET6) {
    memcpy(words_, p + offsetof(sockaddr_in6, sin6_addr), 16);
  }
  return *this;
}

// port is stored as given, so it must already be in network order; the family written tells a
// reader which layout *sa holds.
void IPAddr6::initSockaddr(sockaddr_in6* sa, unsigned int port) const {
  if (isIPv4()) {
    sockaddr_in in;
    memset(&in, 0, sizeof in);
    in.sin_family = AF_INET;
    in.sin_port = static_cast<in_port_t>(port);
    in.sin_addr.s_addr = words_[3];
    // Fills only the size of a sockaddr_in; the rest of *sa keeps what it held.
    memcpy(sa, &in, sizeof in);
  } else {
    sockaddr_in6 in6;
    memset(&in6, 0, sizeof in6);
    in6.sin6_family = AF_INET6;
    in6.sin6_port = static_cast<in_port_t>(port);
    memcpy(&in6.sin6_addr, words_, 16);
    memcpy(sa, &in6, sizeof in6);
  }
}
