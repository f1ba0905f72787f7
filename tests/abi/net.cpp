/* A sample of each address value: parse, print, the numeric views, masks
 * and socket addresses, values returned by value. */
#include <arpa/inet.h>
#include <string.h>

#include "decl_net.h"
#include "expect.h"

// Each test puts an address in by one route, such as text, raw bytes or a number, and reads it
// back by another, so that the two check each other. After a refused parse the tests look at the
// same object again, since the old value must survive. A failed check is only counted and the test
// goes on, so later checks work on whatever the object then holds.
#define EXPECT_STR(s, lit) EXPECT_TEXT((s).begin_, (s).size(), lit)

TEST(mac_address) {
  MacAddr m;
  memset(&m, 0x77, sizeof m);
  // The 0x77 filling shows up in any byte the parse leaves unwritten. Both letter cases are
  // accepted, while str() prints capitals.
  EXPECT(m.fromStr("00:1a:2B:3c:4d:5E", 17));
  static const unsigned char want[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  EXPECT(memcmp(m.bytes, want, 6) == 0);
  string s = m.str();
  EXPECT_STR(s, "00:1A:2B:3C:4D:5E");
  EXPECT_EQ(m.v64(), 0x001A2B3C4D5Ell);
  // Fourteen characters hold only five pairs. The refusal must leave the six bytes of the earlier
  // parse in place.
  EXPECT(!m.fromStr("00:11:22:33:44", 14));
  EXPECT(memcmp(m.bytes, want, 6) == 0);
  MacAddr n;
  // Only the low 48 bits count: 0x1234 is dropped and 0xAA, the highest byte left, becomes the
  // first.
  n.assign(0x1234AABBCCDDEEFFll);
  static const unsigned char assigned[6] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  EXPECT(memcmp(n.bytes, assigned, 6) == 0);
  EXPECT_EQ(m.compare(n), -1);
  EXPECT_EQ(n.compare(m), 1);
  EXPECT_EQ(m.compare(m), 0);
  EXPECT(!m.empty());
  n.assign(0);
  EXPECT(n.empty());
  EXPECT(macBrcast.isBrcast());
  EXPECT(!m.isBrcast());
  EXPECT_EQ(macBrcast.v64(), 0xFFFFFFFFFFFFll);
}

TEST(ipv4_address) {
  IPAddr a;
  a.address = 0;
  EXPECT(a.fromStr("192.168.1.20", 12));
  static const unsigned char want[4] = {192, 168, 1, 20};
  EXPECT(memcmp(&a.address, want, 4) == 0);
  string s = a.str();
  EXPECT_STR(s, "192.168.1.20");
  IPAddr b;
  EXPECT(b.fromStr("10.0.0.255", 10));
  EXPECT_EQ(&(b += 1), &b);
  s = b.str();
  EXPECT_STR(s, "10.0.1.0");
  b += -2;
  s = b.str();
  EXPECT_STR(s, "10.0.0.254");
  // The order is that of the dotted text. On a little-endian machine the stored words alone would
  // compare the other way round.
  EXPECT(b < a);
  EXPECT(!(a < b));
  EXPECT(!a.fromStr("1.2.3.4.5", 9));
  s = a.str();
  EXPECT_STR(s, "192.168.1.20");
}

TEST(ipv6_address) {
  IPAddr6 a;
  EXPECT(a.fromStr("2001:db8::1", 11));
  EXPECT_EQ(a.bytes[0], 0x20);
  EXPECT_EQ(a.bytes[15], 1);
  string s = a.str(false);
  EXPECT_STR(s, "2001:db8::1");
  EXPECT(a.fromStr(string("FE80::ABCD")));
  s = a.str(false);
  EXPECT_STR(s, "fe80::abcd");
  EXPECT(!a.isIPv4());
  EXPECT(!a.empty());
  a.clear();
  EXPECT(a.empty());

  IPAddr6 v4;
  v4.setIPv4(htonl(0xC0000201));
  EXPECT(v4.isIPv4());
  s = v4.str(true);
  EXPECT_STR(s, "192.0.2.1");
  s = v4.str(false);
  EXPECT_STR(s, "::ffff:192.0.2.1");

  static const unsigned char raw[16] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5};
  IPAddr6 b;
  EXPECT_EQ(&(b = raw), &b);
  s = b.str(false);
  // The third group is the only zero one, and even a single zero group is shortened to two colons.
  EXPECT_STR(s, "2001:db8::1:2:3:4:5");
  b.mask(64);
  s = b.str(false);
  // The first run of zeros is the one shortened, although the masked half has a longer one.
  EXPECT_STR(s, "2001:db8::1:0:0:0:0");

  sockaddr_in sin;
  memset(&sin, 0, sizeof sin);
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(0x0A000001);
  IPAddr6 c;
  EXPECT_EQ(&(c = reinterpret_cast<const sockaddr&>(sin)), &c);
  s = c.str(false);
  EXPECT_STR(s, "::ffff:10.0.0.1");

  sockaddr_in6 out;
  // The filling proves that initSockaddr itself writes the zeros expected in sin6_flowinfo and
  // sin6_scope_id.
  memset(&out, 0xAB, sizeof out);
  a.fromStr("2001:db8::1", 11);
  a.initSockaddr(&out, htons(80));
  EXPECT_EQ(out.sin6_family, AF_INET6);
  EXPECT_EQ(out.sin6_port, htons(80));
  EXPECT_EQ(out.sin6_flowinfo, 0u);
  EXPECT_EQ(out.sin6_scope_id, 0u);
  EXPECT(memcmp(&out.sin6_addr, a.bytes, 16) == 0);
}

TEST(ipv6_mask_returned_by_value) {
  static const struct {
    unsigned int len;
    const char* text;
  } cases[] = {{0, "::"}, {64, "ffff:ffff:ffff:ffff::"}, {65, "ffff:ffff:ffff:ffff:8000::"}};
  for (const auto& c : cases) {
    IPAddr6 m = IPAddr6::getMask(c.len);
    string s = m.str(false);
    EXPECT_TEXT(s.begin_, s.size(), c.text);
  }
  IPAddr6 all = IPAddr6::getMask(128);
  unsigned int ones = 0;
  for (unsigned char b : all.bytes) ones += b == 0xFF;
  EXPECT_EQ(ones, 16u);
}

TEST(ipv6_inserter) {
  stringbuf sb(string(), ios::out);
  ostream os(&sb);
  IPAddr6 a;
  a.fromStr("2001:db8::1", 11);
  os.width(14);
  os.fill('*');
  EXPECT_EQ(&(os << a), &os);
  string s = sb.str();
  EXPECT_STR(s, "***2001:db8::1");
}

TEST(ipv6_prefix) {
  IPPrefix6 p;
  p.length = 7;
  EXPECT(p.fromStr(string("2001:db8::/32")));
  EXPECT_EQ(p.length, 32u);
  IPAddr6 in, out;
  in.fromStr("2001:db8:1::5", 13);
  out.fromStr("2001:db9::", 10);
  // Both addresses differ from the prefix, but 2001:db9 does so in bit 32, the last one that a
  // length of 32 compares.
  EXPECT(p.has(in));
  EXPECT(!p.has(out));
  IPPrefix6 q;
  EXPECT(q.fromStr(string("2001:db8:1::/48")));
  EXPECT(p.has(q));
  EXPECT(!q.has(p));
  string s = p.str(false);
  EXPECT_STR(s, "2001:db8::/32");
  EXPECT(!p.fromStr(string("2001:db8::/129")));
  EXPECT_EQ(p.length, 32u);

  IPPrefix6 v4;
  v4.address.setIPv4(htonl(0x0A000000));
  v4.setIPv4Mask(htonl(0xFFFFFF00));
  // An IPv4 mask is kept as a length over the whole 128 bits: 96 for the mapped part plus 24 gives
  // 120, and str(true) prints 24 again.
  EXPECT_EQ(v4.length, 120u);
  EXPECT_EQ(v4.getIPv4Mask(), htonl(0xFFFFFF00));
  s = v4.str(true);
  EXPECT_STR(s, "10.0.0.0/24");

  /* The text and length forms. */
  EXPECT(q.fromStr("2001:db8::/64", 12));
  // The count of 12 ends the text after the 6, so the length is 6 and not 64.
  EXPECT_EQ(q.length, 6u);
  EXPECT(!q.fromStr("::/-0", 5));
  EXPECT_EQ(q.length, 6u);
  EXPECT(v4.fromIPv4Str("192.168.1.0/255.255.255.128", 27));
  EXPECT_EQ(v4.length, 121u);
  EXPECT_EQ(v4.address.words[3], htonl(0xC0A80100));
  EXPECT(v4.address.isIPv4());
  // A mask must be ones followed by zeros, and a length may have no leading zero; both refusals
  // keep the earlier 121, which is 96 plus 25.
  EXPECT(!v4.fromIPv4Str("192.168.1.0/0.0.0.255", 21));
  EXPECT(!v4.fromIPv4Str("10.0.0.0/08", 11));
  EXPECT_EQ(v4.length, 121u);
  EXPECT(v4.fromIPv4Str("10.0.0.0/8", 10));
  EXPECT_EQ(v4.length, 104u);
}
