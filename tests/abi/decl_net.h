/* The address values: plain fields, no virtual operation, no exported
 * constructor. */
#ifndef ABI_DECL_NET_H
#define ABI_DECL_NET_H

#include <netinet/in.h>
#include <stddef.h>
#include <sys/socket.h>

#include "decl_runtime.h"
#include "decl_streams.h"
#include "decl_string.h"

/* Gives callers the memory layout of address values and checks it at compile time, so a changed
   size, alignment or offset stops the build. The types hold their bytes directly, with no pointer
   to own, and the prefix type embeds the sixteen-byte address and adds a length. */
class MacAddr {
 public:
  unsigned char bytes[6];
  long long v64() const;
  void assign(long long value);
  string str() const;
  bool fromStr(const char* text, unsigned int length);
  int compare(const MacAddr& other) const;
  bool empty() const;
  bool isBrcast() const;
};
/* The alignment of 1 lets the value lie at any address; a four-byte member beside the array would
   raise it to 4 and round the size up to 8. */
static_assert(sizeof(MacAddr) == 6 && alignof(MacAddr) == 1, "MacAddr: six bytes");

extern const MacAddr macBrcast;

class IPAddr {
 public:
  unsigned int address;  /* network byte order */
  string str() const;
  bool fromStr(const char* text, unsigned int length);
  IPAddr& operator+=(int n);
  bool operator<(const IPAddr& other) const;
};
static_assert(sizeof(IPAddr) == 4, "IPAddr: one word");

class IPAddr6 {
 public:
  /* Both members share the same sixteen bytes, and words raises the alignment from 1 to 4. A
     word's numeric value depends on the host's byte order. */
  union {
    unsigned char bytes[16];  /* network byte order, the layout of in6_addr */
    unsigned int words[4];
  };
  void setIPv4(unsigned int address);
  bool isIPv4() const;
  bool empty() const;
  void clear();
  IPAddr6& operator=(const unsigned char* bytes);
  IPAddr6& operator=(const sockaddr& sa);
  void initSockaddr(sockaddr_in6* sa, unsigned int port) const;
  void mask(unsigned int len);
  static IPAddr6 getMask(unsigned int len);
  string str(bool plainIPv4) const;
  bool fromStr(const char* text, unsigned int length);
  bool fromStr(const string& text);
};
static_assert(sizeof(IPAddr6) == 16 && alignof(IPAddr6) == 4, "IPAddr6: sixteen bytes, four words");

ostream& operator<<(ostream& os, const IPAddr6& a);

class IPPrefix6 {
 public:
  IPAddr6 address;
  unsigned int length;
  void setIPv4Mask(unsigned int netmask);
  unsigned int getIPv4Mask() const;
  bool has(const IPAddr6& a) const;
  bool has(const IPPrefix6& p) const;
  string str(bool plainIPv4) const;
  bool fromStr(const string& text);
  bool fromStr(const char* text, unsigned int length);
  bool fromIPv4Str(const char* text, unsigned int length);
};
/* 16 + 4 = 20, with no padding, since both fields align to 4. */
static_assert(offsetof(IPPrefix6, length) == 16 && sizeof(IPPrefix6) == 20,
              "IPPrefix6: address, then length");

#endif
