/*
 * Tests IPAddr's parsing, printing, byte order, stepping and comparison. The parsing table is run
 * through guarded text placements and cross-checked against inet_pton, and printing is compared
 * with inet_ntop. Expected values are mostly built with ip(), which goes through the integer
 * constructor and so does not depend on the parser.
 */
#include <arpa/inet.h>
#include <string.h>

#include <brisk/net.h>

#include "check.h"
#include "fuzz/net_properties.h"
#include "guard.h"

namespace {

struct ipv4_case {
  const char* text;
  // When false, b is left zero and goes unused; the address is then compared with the sentinel.
  bool ok;
  unsigned char b[4];
};

const ipv4_case cases[] = {
    {"192.168.1.20", true, {0xC0, 0xA8, 0x01, 0x14}},
    {"0.0.0.0", true, {0, 0, 0, 0}},
    {"255.255.255.255", true, {255, 255, 255, 255}},
    {"0.10.0.1", true, {0, 10, 0, 1}},
    {"100.200.250.199", true, {100, 200, 250, 199}},
    {"9.99.249.0", true, {9, 99, 249, 0}},
    /* short forms: the last number is the last octet */
    {"10.1", true, {10, 0, 0, 1}},
    {"10.1.2", true, {10, 1, 0, 2}},
    {"255.255", true, {255, 0, 0, 255}},
    {"0.0", true, {0, 0, 0, 0}},

    {"256.1.1.1", false, {}},
    {"1.1.1.256", false, {}},
    {"999.1.1.1", false, {}},
    {"1234.1.1.1", false, {}},
    {"1.2.3.1000", false, {}},
    {"01.2.3.4", false, {}},
    {"1.2.3.04", false, {}},
    {"00.0.0.0", false, {}},
    {"1.2.3.00", false, {}},
    {"10", false, {}},
    {"0", false, {}},
    {"", false, {}},
    {".", false, {}},
    {"1.2.3.4.", false, {}},
    {"1.2.3.4.5", false, {}},
    {"1..2.3", false, {}},
    {".1.2.3", false, {}},
    {"1.2.", false, {}},
    {"1.2.3.4x", false, {}},
    {"1.2.3.4 ", false, {}},
    {" 1.2.3.4", false, {}},
    {"1.2.3.-4", false, {}},
    {"1.2.3.+4", false, {}},
    {"0x1.2.3.4", false, {}},
    {"a.b.c.d", false, {}},
    {"1,2,3,4", false, {}},
    {"1.2.3.4/8", false, {}},
};

// Preset before parsing, so a failed parse that wrote even part of its result shows up as a
// changed byte.
const unsigned char sentinel[4] = {0xDE, 0xAD, 0xBE, 0xEF};

// The constructor takes the address in network order, hence htonl: ip(1, 2, 0, 3) is 0x01020003,
// stored as bytes 01 02 00 03. Arguments must stay within 0 to 255, or they would spill into the
// neighbouring octet.
IPAddr ip(unsigned int a, unsigned int b, unsigned int c, unsigned int d) {
  return IPAddr(htonl(a << 24 | b << 16 | c << 8 | d));
}

}  // namespace

TEST(ipv4_text_forms) {
  for (const ipv4_case& c : cases) {
    CONTEXT("IPAddr::fromStr(\"%s\")", c.text);
    guard::each_placement(c.text, [&](const char* p, unsigned int n) {
      IPAddr a;
      __builtin_memcpy(a.bytes(), sentinel, 4);
      CHECK_EQ(a.fromStr(p, n), c.ok);
      CHECK_BYTES(a.bytes(), 4, c.ok ? c.b : sentinel, 4);
    });
    /* The four-number forms read as the C library reads them; leading
     * zeros are refused whatever the C library makes of them. */
    struct in_addr libc;
    bool zero = net_properties::quad_leading_zero(c.text, static_cast<unsigned int>(strlen(c.text)));
    // The check goes one way: what inet_pton accepts the table must accept with the same bytes.
    // Short forms such as "10.1" are refused by inet_pton and so rest on the table alone.
    if (!zero && inet_pton(AF_INET, c.text, &libc) == 1) {
      CHECK(c.ok);
      CHECK_BYTES(c.b, 4, reinterpret_cast<unsigned char*>(&libc), 4);
    }
  }
  IPAddr a;
  // A null text must be refused even with a nonzero length.
  CHECK(!a.fromStr(nullptr, 7));
}

TEST(ipv4_length_bounds_the_text) {
  IPAddr a;
  // Five bytes leave "1.2.3", a short form whose last number becomes the last octet: 1.2.0.3.
  CHECK(a.fromStr("1.2.3.4", 5));
  CHECK(a == ip(1, 2, 0, 3));
  CHECK(a.fromStr("1.2.3.4\0" ".5", 9));
  CHECK(a == ip(1, 2, 3, 4));
  // The literal is split because "\030" would be read as one octal escape instead of a NUL
  // followed by the digits 30.
  CHECK(a.fromStr("10.20\0" "30.40", 11));
  CHECK(a == ip(10, 0, 0, 20));
  CHECK(!a.fromStr("1.2.3.4", 0));
  // Two bytes leave "1.", which ends in a dot without a number.
  CHECK(!a.fromStr("1.2.3.4", 2));
}

TEST(ipv4_str) {
  CHECK_STR(ip(192, 168, 1, 20).str(), "192.168.1.20");
  CHECK_STR(ip(0, 0, 0, 0).str(), "0.0.0.0");
  CHECK_STR(ip(255, 255, 255, 255).str(), "255.255.255.255");
  CHECK_STR(ip(10, 0, 100, 9).str(), "10.0.100.9");
  /* Every octet value, in each position, prints and reads back. */
  for (unsigned int v = 0; v < 256; ++v) {
    // As v runs from 0 to 255, each of these four expressions takes all 256 values, so one loop
    // covers every octet value in every position.
    IPAddr a = ip(v, 255 - v, v ^ 0x5A, v), b;
    string s = a.str();
    CONTEXT("%s", s.c_str());
    char libc[INET_ADDRSTRLEN];
    unsigned int w = a.addr();
    CHECK_EQ(s, inet_ntop(AF_INET, &w, libc, sizeof libc));
    CHECK(b.fromStr(s.data(), s.size()));
    CHECK(a == b);
  }
}

TEST(ipv4_byte_order) {
  /* Network order in memory: the first octet at the lowest address. */
  IPAddr a;
  CHECK(a.fromStr("192.0.2.1", 9));
  const unsigned char want[4] = {192, 0, 2, 1};
  CHECK_BYTES(a.bytes(), 4, want, 4);
  CHECK_EQ(a.addr(), htonl(0xC0000201u));
  CHECK(IPAddr(a.addr()) == a);
}

TEST(ipv4_stepping) {
  // The rows cover carry and borrow across octets, wrap-around at both ends and the extremes of
  // int. For instance 0x0AFFFF01 + 0x10000 is 0x0B00FF01, which is 11.0.255.1. The least int is
  // written as a subtraction because 2147483648 does not fit in an int.
  struct {
    IPAddr from;
    int n;
    IPAddr to;
  } rows[] = {
      {ip(10, 0, 0, 255), 1, ip(10, 0, 1, 0)},
      {ip(255, 255, 255, 255), 1, ip(0, 0, 0, 0)},
      {ip(10, 0, 0, 0), -1, ip(9, 255, 255, 255)},
      {ip(0, 0, 0, 0), -1, ip(255, 255, 255, 255)},
      {ip(10, 0, 0, 1), 256, ip(10, 0, 1, 1)},
      {ip(10, 255, 255, 1), 0x10000, ip(11, 0, 255, 1)},
      {ip(1, 2, 3, 4), 0, ip(1, 2, 3, 4)},
      {ip(128, 0, 0, 0), -2147483647 - 1, ip(0, 0, 0, 0)},
      {ip(0, 0, 0, 5), 2147483647, ip(128, 0, 0, 4)},
  };
  for (auto& r : rows) {
    CONTEXT("%s += %d", r.from.str().c_str(), r.n);
    IPAddr a = r.from;
    IPAddr& self = (a += r.n);
    // The operator must return the object itself, not a copy, so that steps can be chained.
    CHECK(&self == &a);
    CHECK_EQ(a.str(), r.to.str());
  }
}

TEST(ipv4_order) {
  CHECK(ip(9, 255, 255, 255) < ip(10, 0, 0, 0));
  CHECK(!(ip(10, 0, 0, 0) < ip(9, 255, 255, 255)));
  CHECK(!(ip(10, 0, 0, 1) < ip(10, 0, 0, 1)));
  /* Octet by octet from the first, whatever the host's byte order. */
  CHECK(ip(0, 0, 0, 1) < ip(1, 0, 0, 0));
  // Compared as raw words on a little-endian host these would be 0xFF000000 and 0x00010000, giving
  // the opposite order.
  CHECK(ip(0, 0, 0, 255) < ip(0, 0, 1, 0));
  // Catches a signed comparison, in which 0x80000000 would be negative and sort first.
  CHECK(ip(127, 255, 255, 255) < ip(128, 0, 0, 0));
  CHECK(!(ip(255, 0, 0, 0) < ip(0, 255, 255, 255)));
  CHECK(ip(1, 2, 3, 4) == ip(1, 2, 3, 4));
  CHECK(ip(1, 2, 3, 4) != ip(1, 2, 3, 5));
}
