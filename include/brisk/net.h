/* Network address values: MacAddr, IPAddr, IPAddr6, IPPrefix6.
 *
 * Plain values without heap storage: only str() allocates, once, for the
 * string it returns. The parsers read at most `length` characters, stop
 * early at a NUL and return false on malformed text.
 *
 * Bytes are kept in network (transmission) order, so they copy to and from
 * socket structures unchanged; numeric views (stepping, ordering) work on
 * the host-order value. The constructors, copies and comparison operators
 * below are inline over the bytes; the library exports only the named
 * operations. */
#ifndef BRISK_NET_H
#define BRISK_NET_H

#include <brisk/string.h>

struct sockaddr;
struct sockaddr_in6;
class ostream;

/* A network-order word in host order, and back. */
constexpr unsigned int brisk_net_order(unsigned int w) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return w;
#else
  return __builtin_bswap32(w);
#endif
}

/* A 48-bit Ethernet address, byte 0 first on the wire and most significant
 * in v64(). */
class BRISK_API MacAddr {
 public:
  constexpr MacAddr() : bytes_{} {}
  constexpr MacAddr(unsigned char b0, unsigned char b1, unsigned char b2, unsigned char b3,
                    unsigned char b4, unsigned char b5)
      : bytes_{b0, b1, b2, b3, b4, b5} {}
  /* From the low 48 bits of value, as assign() does. */
  explicit constexpr MacAddr(long long value)
      : bytes_{static_cast<unsigned char>(value >> 40), static_cast<unsigned char>(value >> 32),
               static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
               static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)} {}

  long long v64() const;
  void assign(long long value);
  /* "XX:XX:XX:XX:XX:XX", upper-case hex. */
  string str() const;
  /* Colon, hyphen or dotted groups, or twelve bare hex digits; on failure
   * the address is unchanged. */
  bool fromStr(const char* text, unsigned int length);
  /* The string's bytes, up to a NUL among them. */
  bool fromStr(const string& text) { return fromStr(text.data(), text.size()); }
  int compare(const MacAddr& other) const;
  bool empty() const;
  bool isBrcast() const;

  const unsigned char* bytes() const { return bytes_; }
  unsigned char* bytes() { return bytes_; }

 private:
  unsigned char bytes_[6];
};

inline bool operator==(const MacAddr& a, const MacAddr& b) {
  return __builtin_memcmp(a.bytes(), b.bytes(), 6) == 0;
}
inline bool operator!=(const MacAddr& a, const MacAddr& b) { return !(a == b); }
inline bool operator<(const MacAddr& a, const MacAddr& b) {
  return __builtin_memcmp(a.bytes(), b.bytes(), 6) < 0;
}

/* FF:FF:FF:FF:FF:FF, constant data: valid before any constructor runs. */
extern BRISK_API const MacAddr macBrcast;

/* An IPv4 address, held as the network-order word of s_addr. */
class BRISK_API IPAddr {
 public:
  constexpr IPAddr() : addr_(0) {}
  explicit constexpr IPAddr(unsigned int networkOrder) : addr_(networkOrder) {}

  /* Dotted decimal "a.b.c.d". */
  string str() const;
  /* a.b.c.d, or the short forms a.b.c (a.b.0.c) and a.b (a.0.0.b); no
   * leading zeros; on failure the address is unchanged. */
  bool fromStr(const char* text, unsigned int length);
  /* The string's bytes, up to a NUL among them. */
  bool fromStr(const string& text) { return fromStr(text.data(), text.size()); }
  /* Steps the host-order value, modulo 2^32. */
  IPAddr& operator+=(int n);
  bool operator<(const IPAddr& other) const;
  /* Ones, then zeros (255.255.254.0, 0.0.0.0, 255.255.255.255), as a
   * netmask has; not a mask with a hole (255.0.255.0) nor a wildcard mask
   * (0.0.0.255). */
  bool isNetmask() const {
    unsigned int zeros = ~brisk_net_order(addr_);
    return (zeros & (zeros + 1)) == 0;
  }

  unsigned int addr() const { return addr_; }
  const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(&addr_); }
  unsigned char* bytes() { return reinterpret_cast<unsigned char*>(&addr_); }

 private:
  unsigned int addr_;
};

inline bool operator==(const IPAddr& a, const IPAddr& b) { return a.addr() == b.addr(); }
inline bool operator!=(const IPAddr& a, const IPAddr& b) { return a.addr() != b.addr(); }

/* An IPv6 address, the layout of in6_addr; IPv4 is held IPv4-mapped as
 * ::ffff:a.b.c.d. */
class BRISK_API IPAddr6 {
 public:
  constexpr IPAddr6() : words_{} {}
  /* The 16 bytes at bytes, network order. */
  explicit IPAddr6(const unsigned char* bytes) { __builtin_memcpy(words_, bytes, 16); }
  /* The IPv4-mapped form of a. */
  explicit IPAddr6(IPAddr a) : words_{0, 0, 0, a.addr()} {
    reinterpret_cast<unsigned char*>(words_)[10] = 0xFF;
    reinterpret_cast<unsigned char*>(words_)[11] = 0xFF;
  }

  /* address in network order (s_addr). */
  void setIPv4(unsigned int address);
  bool isIPv4() const;
  /* Also true for the IPv4-mapped 0.0.0.0. */
  bool empty() const;
  void clear();
  IPAddr6& operator=(const unsigned char* bytes);
  /* From AF_INET or AF_INET6; other families leave the address as it is. */
  IPAddr6& operator=(const sockaddr& sa);
  /* Writes a sockaddr_in (IPv4-mapped: 16 bytes, nothing beyond) or a
   * sockaddr_in6 at sa; port goes in unchanged, so pass it in network
   * order. */
  void initSockaddr(sockaddr_in6* sa, unsigned int port) const;
  /* Clears every bit after the first len. */
  void mask(unsigned int len);
  /* The first len bits set (len above 128 counts as 128). */
  static IPAddr6 getMask(unsigned int len);
  /* RFC 4291 text; the first run of zero groups is written "::". With
   * plainIPv4, an IPv4-mapped address is written as its dotted quad. */
  string str(bool plainIPv4 = false) const;
  /* On failure the groups read so far have already been stored: parse
   * into a copy to keep the old value. */
  bool fromStr(const char* text, unsigned int length);
  bool fromStr(const string& text);

  const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(words_); }
  unsigned char* bytes() { return reinterpret_cast<unsigned char*>(words_); }
  /* The dotted quad of an IPv4-mapped address. */
  IPAddr ipv4() const { return IPAddr(words_[3]); }

 private:
  unsigned int words_[4];
};

inline bool operator==(const IPAddr6& a, const IPAddr6& b) {
  return __builtin_memcmp(a.bytes(), b.bytes(), 16) == 0;
}
inline bool operator!=(const IPAddr6& a, const IPAddr6& b) { return !(a == b); }
inline bool operator<(const IPAddr6& a, const IPAddr6& b) {
  return __builtin_memcmp(a.bytes(), b.bytes(), 16) < 0;
}

/* Writes str(false) as one string: width and fill apply to the whole text. */
BRISK_API ostream& operator<<(ostream& os, const IPAddr6& a);

/* An IPv6 network, address/length. An IPv4 network is an IPv4-mapped
 * address with 96 plus its IPv4 length. The address is kept as given: bits
 * beyond the length are not cleared. */
class BRISK_API IPPrefix6 {
 public:
  constexpr IPPrefix6() : address_(), length_(0) {}
  /* length is clamped to 128. */
  IPPrefix6(const IPAddr6& address, unsigned int length)
      : address_(address), length_(length < 128 ? length : 128) {}

  /* The IPv4 network of address and netmask, both in network order
   * (s_addr): the IPv4-mapped address, length 96 plus the netmask's ones.
   * A mask that is no netmask (IPAddr::isNetmask) is refused: false, and
   * the prefix is unchanged. */
  bool setIPv4(unsigned int address, unsigned int netmask) {
    if (!IPAddr(netmask).isNetmask()) return false;
    address_.setIPv4(address);
    setIPv4Mask(netmask);
    return true;
  }
  /* Length 96 plus the leading one bits of a network-order netmask; the
   * bits after its first zero are ignored, so 255.0.255.0 gives 104 (/8)
   * and the wildcard 0.0.0.255 gives 96 (/0). setIPv4 refuses both. */
  void setIPv4Mask(unsigned int netmask);
  /* Network order; 0 for a length of 96 or less. */
  unsigned int getIPv4Mask() const;
  bool has(const IPAddr6& a) const;
  bool has(const IPPrefix6& p) const;
  /* address/length; a host address (length 128, not empty) is written bare.
   * With plainIPv4 an IPv4 network (IPv4-mapped, length 96 or more) is
   * written a.b.c.d/(length - 96). */
  string str(bool plainIPv4 = false) const;
  /* IPv6 text, address or address/length (decimal, at most 128); a bare
   * address gets 128, or 0 when empty. IPv4 text (10.0.0.0/8) is refused:
   * see fromIPv4Str. On failure the length is unchanged, the address may
   * not be. */
  bool fromStr(const char* text, unsigned int length);
  bool fromStr(const string& text);
  /* An IPv4 network, a.b.c.d/n (n from 0 to 32 in decimal digits, no
   * leading zero) or a.b.c.d/m.m.m.m (a netmask, IPAddr::isNetmask), each
   * part IPv4 text as IPAddr::fromStr reads it; held as setIPv4 makes it.
   * On failure the prefix is unchanged. */
  bool fromIPv4Str(const char* text, unsigned int length);
  bool fromIPv4Str(const string& text) { return fromIPv4Str(text.data(), text.size()); }

  const IPAddr6& address() const { return address_; }
  IPAddr6& address() { return address_; }
  unsigned int length() const { return length_; }

 private:
  IPAddr6 address_;
  unsigned int length_;
};

inline bool operator==(const IPPrefix6& a, const IPPrefix6& b) {
  return a.length() == b.length() && a.address() == b.address();
}
inline bool operator!=(const IPPrefix6& a, const IPPrefix6& b) { return !(a == b); }

#endif
