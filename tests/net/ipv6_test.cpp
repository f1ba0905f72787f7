/*
 * Checks the binary side of IPv6 addresses: masks, IPv4 mapping, ordering and conversion to and
 * from socket addresses. Inputs mostly come from text through a parsing helper, and results are
 * compared as printed text or as raw bytes, so a fault in parsing or printing can also fail these
 * tests. Where a call has to write a whole address or structure, the target is first filled with a
 * pattern, which tells a byte written as zero from one left alone.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <brisk/net.h>

#include "check.h"
#include "guard.h"

namespace {

IPAddr6 v6(const char* text) {
  IPAddr6 a;
  CHECK(a.fromStr(text, static_cast<unsigned int>(strlen(text))));
  return a;
}

/* Bit i of the address, the first bit the most significant of byte 0. */
bool bit(const IPAddr6& a, unsigned int i) { return a.bytes()[i / 8] >> (7 - i % 8) & 1; }

}  // namespace

TEST(ipv6_mask) {
  struct {
    const char* from;
    unsigned int len;
    const char* to;
  } rows[] = {
      {"2001:db8:1:2:3:4:5:6", 64, "2001:db8:1:2::"},
      {"2001:db8:1:2:3:4:5:6", 0, "::"},
      {"2001:db8:1:2:3:4:5:6", 128, "2001:db8:1:2:3:4:5:6"},
      {"2001:db8:1:2:3:4:5:6", 200, "2001:db8:1:2:3:4:5:6"},
      {"2001:db8:1:2:3:4:5:6", 4294967295u, "2001:db8:1:2:3:4:5:6"},
      {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 57, "ffff:ffff:ffff:ff80::"},
      {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 127, "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe"},
      {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 1, "8000::"},
      {"2001:db8:1234::", 44, "2001:db8:1230::"},
      {"::ffff:10.1.2.3", 104, "::ffff:10.0.0.0"},
  };
  for (auto& r : rows) {
    CONTEXT("mask(%u) of %s", r.len, r.from);
    IPAddr6 a = v6(r.from);
    // Length 57 keeps seven whole bytes and the top bit of byte 7, so the fourth group of an
    // all-ones address becomes ff80.
    a.mask(r.len);
    CHECK_EQ(a.str(), r.to);
  }
  /* Every length on an address with every bit set, and on one with none. */
  for (unsigned int len = 0; len <= 130; ++len) {
    CONTEXT("len %u", len);
    IPAddr6 ones = v6("ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"), zeros;
    ones.mask(len);
    zeros.mask(len);
    // Exactly the first len bits survive. For 129 and 130 the comparison holds for all 128 bits,
    // which checks the clamping as well.
    for (unsigned int i = 0; i < 128; ++i) CHECK_EQ(bit(ones, i), i < len);
    CHECK(zeros.empty());
    CHECK(ones == IPAddr6::getMask(len));
  }
}

TEST(ipv6_get_mask) {
  CHECK_STR(IPAddr6::getMask(0).str(), "::");
  CHECK_STR(IPAddr6::getMask(64).str(), "ffff:ffff:ffff:ffff::");
  // 65 bits are eight full bytes and the top bit of byte 8, hence the 8000 in the fifth group.
  CHECK_STR(IPAddr6::getMask(65).str(), "ffff:ffff:ffff:ffff:8000::");
  CHECK_STR(IPAddr6::getMask(1).str(), "8000::");
  CHECK_STR(IPAddr6::getMask(15).str(), "fffe::");
  const unsigned char all[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  CHECK_BYTES(IPAddr6::getMask(128).bytes(), 16, all, 16);
  /* Above 128 the mask is clamped to all 128 bits, as mask() is. */
  CHECK_BYTES(IPAddr6::getMask(129).bytes(), 16, all, 16);
  CHECK_BYTES(IPAddr6::getMask(200).bytes(), 16, all, 16);
  CHECK_BYTES(IPAddr6::getMask(4294967295u).bytes(), 16, all, 16);
}

TEST(ipv6_ipv4_mapping) {
  IPAddr6 a;
  // The fill makes sure that setIPv4 writes all 16 bytes: ten zeros, two 0xFF and the four of the
  // quad.
  memset(a.bytes(), 0xA5, 16);
  // The IPv4 address is given in network byte order, so its bytes land in memory as 10, 0, 0, 1.
  a.setIPv4(htonl(0x0A000001));
  const unsigned char mapped[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 1};
  CHECK_BYTES(a.bytes(), 16, mapped, 16);
  CHECK(a.isIPv4());
  CHECK_STR(a.str(), "::ffff:10.0.0.1");
  CHECK(IPAddr6(IPAddr(htonl(0x0A000001))) == a);
  CHECK(a.ipv4() == IPAddr(htonl(0x0A000001)));

  const char* not_mapped[] = {"::1.2.3.4", "0:0:0:0:1:ffff:102:304", "::fffe:1.2.3.4",
                              "1::ffff:1.2.3.4", "ffff::", "::ffff:0:0:0", "::ff:1.2.3.4"};
  for (const char* t : not_mapped) {
    CONTEXT("%s", t);
    CHECK(!v6(t).isIPv4());
  }
}

TEST(ipv6_empty_and_clear) {
  CHECK(IPAddr6().empty());
  CHECK(v6("::").empty());
  CHECK(v6("::ffff:0.0.0.0").empty());
  CHECK(!v6("::1").empty());
  CHECK(!v6("::ffff:0.0.0.1").empty());
  CHECK(!v6("::fffe:0:0").empty());
  CHECK(!v6("1::").empty());
  CHECK(!v6("::1:0:0:0").empty());
  CHECK(!v6("0:0:0:0:0:ff:0:0").empty());
  IPAddr6 a = v6("2001:db8::1");
  a.clear();
  const unsigned char zero[16] = {};
  CHECK_BYTES(a.bytes(), 16, zero, 16);
}

TEST(ipv6_bytes_and_order) {
  const unsigned char b[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x02, 0x03, 0x04};
  IPAddr6 a(b), c;
  CHECK_BYTES(a.bytes(), 16, b, 16);
  CHECK_STR(a.str(), "2001:db8::102:304");
  IPAddr6& self = (c = b);
  CHECK(&self == &c);
  CHECK(c == a);
  CHECK(!(c != a));
  /* Byte order, the first byte most significant. */
  CHECK(v6("::ff") < v6("::100"));
  CHECK(v6("7fff::") < v6("8000::"));
  // The quads compare as numbers, 9 before 10, and not as text, where "10" would sort before "9".
  CHECK(v6("::ffff:9.255.255.255") < v6("::ffff:10.0.0.0"));
  CHECK(!(v6("::1") < v6("::1")));
  CHECK(v6("::1") != v6("::2"));
}

TEST(ipv6_from_sockaddr) {
  /* A bare sockaddr_in, ending before an unreadable page: only its own
   * 16 bytes may be read. */
  sockaddr_in in;
  memset(&in, 0, sizeof in);
  in.sin_family = AF_INET;
  in.sin_port = htons(80);
  in.sin_addr.s_addr = htonl(0x0A000001);
  const sockaddr* sa = reinterpret_cast<const sockaddr*>(guard::at_fence(&in, sizeof in));
  IPAddr6 a = v6("2001:db8::1");
  // The address starts out as plain IPv6, so the mapped result shows that the first twelve bytes
  // were replaced too.
  IPAddr6& self = (a = *sa);
  CHECK(&self == &a);
  CHECK_STR(a.str(), "::ffff:10.0.0.1");

  sockaddr_in6 in6;
  // The fill leaves junk in the port, flow and scope fields, none of which may reach the address.
  memset(&in6, 0x5A, sizeof in6);
  in6.sin6_family = AF_INET6;
  CHECK_EQ(inet_pton(AF_INET6, "2001:db8::1", &in6.sin6_addr), 1);
  a = v6("::ffff:1.2.3.4");
  a = *reinterpret_cast<const sockaddr*>(guard::at_fence(&in6, sizeof in6));
  CHECK_STR(a.str(), "2001:db8::1");

  sockaddr_un un;
  memset(&un, 0, sizeof un);
  un.sun_family = AF_UNIX;
  memcpy(un.sun_path, "/tmp/x", 7);
  // A family other than AF_INET and AF_INET6 leaves the address unchanged, so the value from the
  // step before must still be there.
  a = *reinterpret_cast<const sockaddr*>(&un);
  CHECK_STR(a.str(), "2001:db8::1");
  sockaddr other;
  memset(&other, 0xFF, sizeof other);
  other.sa_family = AF_UNSPEC;
  a = other;
  CHECK_STR(a.str(), "2001:db8::1");
}

TEST(ipv6_init_sockaddr) {
  unsigned char buf[sizeof(sockaddr_in6)];
  memset(buf, 0xAA, sizeof buf);
  sockaddr_in6* sa = reinterpret_cast<sockaddr_in6*>(buf);
  /* The port goes in unchanged: only its low 16 bits. */
  v6("::ffff:10.0.0.1").initSockaddr(sa, 0x12345);
  sockaddr_in in;
  memcpy(&in, buf, sizeof in);
  CHECK_EQ(in.sin_family, AF_INET);
  // 0x12345 cut to 16 bits is 0x2345. No byte swap is done, so a caller passes the port in network
  // order, as the htons(443) below does.
  CHECK_EQ(in.sin_port, 0x2345);
  CHECK_EQ(in.sin_addr.s_addr, htonl(0x0A000001));
  const unsigned char zero[8] = {};
  CHECK_BYTES(in.sin_zero, 8, zero, 8);
  // A mapped address fills only a sockaddr_in; the rest of the larger buffer keeps its fill.
  for (unsigned int i = sizeof in; i < sizeof buf; ++i) CHECK_EQ(buf[i], 0xAA);
  IPAddr6 back;
  back = *reinterpret_cast<const sockaddr*>(buf);
  CHECK_STR(back.str(), "::ffff:10.0.0.1");

  memset(buf, 0xAA, sizeof buf);
  v6("2001:db8::1").initSockaddr(sa, htons(443));
  sockaddr_in6 in6;
  memcpy(&in6, buf, sizeof in6);
  CHECK_EQ(in6.sin6_family, AF_INET6);
  CHECK_EQ(in6.sin6_port, htons(443));
  // Flow and scope must be set to zero explicitly, since the buffer held 0xAA before the call.
  CHECK_EQ(in6.sin6_flowinfo, 0u);
  CHECK_EQ(in6.sin6_scope_id, 0u);
  unsigned char want[16];
  inet_pton(AF_INET6, "2001:db8::1", want);
  CHECK_BYTES(&in6.sin6_addr, 16, want, 16);
  back = *reinterpret_cast<const sockaddr*>(buf);
  CHECK_STR(back.str(), "2001:db8::1");
  /* Not mapped: an address of six zero groups and a quad stays IPv6. */
  v6("::1.2.3.4").initSockaddr(sa, 0);
  CHECK_EQ(sa->sin6_family, AF_INET6);
}
