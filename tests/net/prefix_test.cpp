#include <arpa/inet.h>
#include <string.h>

#include <brisk/net.h>

#include "check.h"
#include "guard.h"

namespace {

IPAddr6 v6(const char* text) {
  IPAddr6 a;
  CHECK(a.fromStr(text, static_cast<unsigned int>(strlen(text))));
  return a;
}

// A nonzero address without a slash gets length 128. The membership tables below use this for
// prefixes that hold a single host.
IPPrefix6 prefix(const char* text) {
  IPPrefix6 p;
  CHECK(p.fromStr(string(text)));
  return p;
}

// Builds the netmask in network byte order, the form the mask functions take and return. The
// arguments are unsigned, so shifting 255 left by 24 does not overflow.
unsigned int quad(unsigned int a, unsigned int b, unsigned int c, unsigned int d) {
  return htonl(a << 24 | b << 16 | c << 8 | d);
}

}  // namespace

TEST(prefix_ipv4_netmask) {
  struct {
    unsigned int mask;
    unsigned int len;
  } rows[] = {
      {quad(255, 255, 255, 0), 120}, {quad(255, 255, 255, 255), 128}, {quad(0, 0, 0, 0), 96},
      {quad(255, 0, 255, 0), 104},   {quad(255, 255, 128, 0), 113},   {quad(128, 0, 0, 0), 97},
      {quad(255, 255, 255, 254), 127}, {quad(0, 255, 255, 255), 96},  {quad(255, 255, 255, 127), 120},
  };
  for (auto& r : rows) {
    CONTEXT("%s", IPAddr(r.mask).str().c_str());
    // The starting length 7 is the result of no row, so a call that left the length alone would be
    // noticed.
    IPPrefix6 p(v6("2001:db8::1"), 7);
    p.setIPv4Mask(r.mask);
    CHECK_EQ(p.length(), r.len);
    /* The address is not touched. */
    CHECK_STR(p.address().str(), "2001:db8::1");
  }
  struct {
    unsigned int len;
    unsigned int mask;
  } back[] = {
      {120, quad(255, 255, 255, 0)}, {128, quad(255, 255, 255, 255)}, {104, quad(255, 0, 0, 0)},
      {97, quad(128, 0, 0, 0)},      {113, quad(255, 255, 128, 0)},   {96, 0}, {64, 0}, {0, 0},
  };
  for (auto& r : back) {
    CONTEXT("length %u", r.len);
    // Only the length past 96 makes mask bits: 113 leaves 17 ones, which is 255.255.128.0. Lengths
    // of 96 and below give 0, with no wrap-around from the subtraction.
    CHECK_EQ(IPPrefix6(v6("::ffff:10.0.0.0"), r.len).getIPv4Mask(), r.mask);
  }
  /* Every IPv4 length makes its mask and back. */
  for (unsigned int len = 96; len <= 128; ++len) {
    CONTEXT("length %u", len);
    // The address is "::" and not a mapped one, so this also shows that the mask is made from the
    // length alone.
    IPPrefix6 p(IPAddr6(), len), q;
    q.setIPv4Mask(p.getIPv4Mask());
    CHECK_EQ(q.length(), len);
  }
}

TEST(prefix_has_address) {
  struct {
    const char* prefix;
    const char* addr;
    bool has;
  } rows[] = {
      {"2001:db8::/32", "2001:db8:1::5", true},
      {"2001:db8::/32", "2001:db8:ffff:ffff:ffff:ffff:ffff:ffff", true},
      {"2001:db8::/32", "2001:db9::", false},
      {"2001:db8::/32", "2001:db7:ffff::", false},
      {"::/0", "ffff::1", true},
      {"::/0", "::", true},
      {"2001:db8::1", "2001:db8::1", true},
      {"2001:db8::1", "2001:db8::2", false},
      {"2001:db8::1", "2001:db8::", false},
      /* bits set beyond the length do not count, whether the length ends
       * inside a byte or on a byte boundary */
      {"2001:db8:1234::/44", "2001:db8:1234::1", true},
      {"2001:db8:1234::/44", "2001:db8:1234::", true},
      {"2001:db8:1234::/44", "2001:db8:1230::", true},
      {"2001:db8:1234::/44", "2001:db8:123f:ffff::", true},
      {"2001:db8:1234::/44", "2001:db8:1240::", false},
      {"2001:db8::1/64", "2001:db8::ffff", true},
      {"2001:db8::1/64", "2001:db8:0:1::1", false},
      {"2001:db8:1230::/44", "2001:db8:123f::1", true},
      {"2001:db8:1230::/44", "2001:db8:1240::", false},
      {"2001:db8:1230::/44", "2001:db8:1220::", false},
      {"8000::/1", "ffff::", true},
      {"8000::/1", "7fff::", false},
      {"::ffff:10.0.0.0/104", "::ffff:10.255.0.1", true},
      {"::ffff:10.0.0.0/104", "::ffff:11.0.0.0", false},
      {"::ffff:10.0.0.0/104", "::10.0.0.1", false},
      {"::ffff:192.168.0.0/113", "::ffff:192.168.127.255", true},
      {"::ffff:192.168.0.0/113", "::ffff:192.168.128.0", false},
      {"2001:db8::fffe/127", "2001:db8::ffff", true},
      {"2001:db8::fffe/127", "2001:db8::fffd", false},
  };
  for (auto& r : rows) {
    CONTEXT("%s has %s", r.prefix, r.addr);
    // With /44 the first five bytes and the upper half of byte 5 count. For 2001:db8:1234:: that
    // half is 3, so 123f:ffff:: is inside and 1240::, where it is 4, is outside.
    CHECK_EQ(prefix(r.prefix).has(v6(r.addr)), r.has);
  }
}

TEST(prefix_has_prefix) {
  struct {
    const char* outer;
    const char* inner;
    bool has;
  } rows[] = {
      {"2001:db8::/32", "2001:db8:1::/48", true},
      {"2001:db8::/32", "2001::/16", false},
      {"2001:db8::/32", "2001:db8::/32", true},
      {"2001:db8::/32", "2001:db9::/48", false},
      {"2001:db8::/32", "2001:db8::1", true},
      {"::/0", "::/0", true},
      {"::/0", "2001:db8::/32", true},
      {"2001:db8::/48", "2001:db8::/32", false},
      /* a host prefix holds only itself */
      {"2001:db8::1", "2001:db8::1", true},
      {"2001:db8::1", "2001:db8::/64", false},
      {"::ffff:10.0.0.0/104", "::ffff:10.1.0.0/112", true},
      {"2001:db8:1234::/44", "2001:db8:1234::/44", true},
      {"2001:db8:1234::/44", "2001:db8:1230::/48", true},
      {"2001:db8::1/64", "2001:db8::ffff", true},
      {"2001:db8:1234::/44", "2001:db8:1234::/43", false},
  };
  for (auto& r : rows) {
    CONTEXT("%s has %s", r.outer, r.inner);
    // The inner prefix must be at least as long as the outer one and its address must lie inside.
    // 2001:db8:1234::/44 does not hold the same address with /43, because the shorter length
    // covers more addresses than the outer prefix does.
    CHECK_EQ(prefix(r.outer).has(prefix(r.inner)), r.has);
  }
}

TEST(prefix_str) {
  struct {
    const char* addr;
    unsigned int len;
    const char* ipv6;
    const char* plain;
  } rows[] = {
      {"2001:db8::", 32, "2001:db8::/32", "2001:db8::/32"},
      {"::1", 128, "::1", "::1"},
      {"::", 128, "::/128", "::/128"},
      {"::", 0, "::/0", "::/0"},
      {"2001:db8::1", 0, "2001:db8::1/0", "2001:db8::1/0"},
      /* an IPv4 network: its IPv4 length with the dotted quad only; the
       * IPv6 text keeps the length held, so it reads back the same */
      {"::ffff:10.0.0.0", 104, "::ffff:10.0.0.0/104", "10.0.0.0/8"},
      {"::ffff:10.0.0.0", 96, "::ffff:10.0.0.0/96", "10.0.0.0/0"},
      {"::ffff:192.168.1.0", 120, "::ffff:192.168.1.0/120", "192.168.1.0/24"},
      {"::ffff:1.2.3.4", 128, "::ffff:1.2.3.4", "1.2.3.4"},
      {"::ffff:0.0.0.0", 128, "::ffff:0.0.0.0/128", "0.0.0.0/32"},
      {"::ffff:0.0.0.0", 96, "::ffff:0.0.0.0/96", "0.0.0.0/0"},
      /* wider than the mapped range: not an IPv4 network */
      {"::ffff:10.0.0.0", 64, "::ffff:10.0.0.0/64", "::ffff:10.0.0.0/64"},
      {"::ffff:10.0.0.0", 0, "::ffff:10.0.0.0/0", "::ffff:10.0.0.0/0"},
      {"::1.2.3.4", 120, "::1.2.3.4/120", "::1.2.3.4/120"},
      {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", 127,
       "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/127", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff/127"},
  };
  for (auto& r : rows) {
    CONTEXT("%s length %u", r.addr, r.len);
    IPPrefix6 p(v6(r.addr), r.len);
    // Length 128 is left out unless the address is empty. A bare "::" would read back with length
    // 0, so "::/128" has to be written in full, and the same goes for ::ffff:0.0.0.0.
    CHECK_EQ(p.str(false), r.ipv6);
    // The plain form subtracts 96 from the length of a mapped address, so 104 prints as /8. Below
    // 96 there is no IPv4 length to print, and the text stays the IPv6 one.
    CHECK_EQ(p.str(true), r.plain);
    // Without an argument, str() gives the IPv6 form, the one that reads back.
    CHECK_EQ(p.str(), r.ipv6);
    /* The IPv6 text reads back as the same prefix. */
    IPPrefix6 q;
    CHECK(q.fromStr(p.str(false)));
    CHECK(q == p);
  }
}

TEST(prefix_from_str) {
  struct {
    const char* text;
    const char* addr;
    unsigned int len;
  } good[] = {
      {"::1", "::1", 128},
      {"::", "::", 0},
      {"::ffff:0.0.0.0", "::ffff:0.0.0.0", 0},
      {"::ffff:1.2.3.4", "::ffff:1.2.3.4", 128},
      {"::/128", "::", 128},
      {"2001:db8::/32", "2001:db8::", 32},
      {"2001:db8:1234::/44", "2001:db8:1234::", 44},
      {"1::/0", "1::", 0},
      {"::ffff:10.0.0.0/104", "::ffff:10.0.0.0", 104},
      {"::ffff:10.0.0.0/8", "::ffff:10.0.0.0", 8},
      {"2001:db8::/ 64", "2001:db8::", 64},
      {"2001:db8::/+64", "2001:db8::", 64},
      {"2001:db8::/064", "2001:db8::", 64},
      {"2001:db8::/\t64", "2001:db8::", 64},
      {"2001:db8::/ \n\v\f\r+64", "2001:db8::", 64},
      {"2001:db8::/0000000000000000000064", "2001:db8::", 64},
      {"2001:db8::/128", "2001:db8::", 128},
      {"2001:db8::/0", "2001:db8::", 0},
      {"2001:db8::/+0", "2001:db8::", 0},
  };
  for (auto& g : good) {
    CONTEXT("IPPrefix6::fromStr(\"%s\")", g.text);
    IPPrefix6 p(v6("1:2:3:4:5:6:7:8"), 99);
    CHECK(p.fromStr(string(g.text)));
    CHECK_EQ(p.address().str(), g.addr);
    CHECK_EQ(p.length(), g.len);
    /* The pointer form reads the same, and no byte past its text. */
    guard::each_placement(g.text, [&](const char* t, unsigned int n) {
      IPPrefix6 q(v6("1:2:3:4:5:6:7:8"), 99);
      CHECK(q.fromStr(t, n));
      CHECK(q == p);
    });
  }
  const char* bad[] = {
      "2001:db8::/129",  "2001:db8::/-1",  "2001:db8::/64x", "2001:db8::/0x10",  "1::/64/8",
      "10.0.0.0/8",      "2001:db8::/",    "2001:db8::/ ",   "2001:db8::/64 ",   "/64",
      "",                "/",              "2001:db8::/ -1", "2001:db8::/4294967360",
      "2001:db8::/99999999999999999999", "2001:db8:/64",  "2001:db8::/6 4", "g::/64",
      "10.0.0.0/255.0.0.0", "1.2.3.4", "::ffff:10.0.0.0/255.0.0.0",
      /* no '-', even before 0 or after blanks, where strtoul would negate:
       * 1 on a 32-bit target and on a 64-bit one */
      "2001:db8::/-0",   "2001:db8::/-00", "2001:db8::/--0", "2001:db8::/+-0", "2001:db8::/-+0",
      "2001:db8::/ -0",  "2001:db8::/\t-0", "2001:db8::/ -4294967295",
      "2001:db8::/ -18446744073709551615", "::/ -0",
      "2001:db8::/+",    "2001:db8::/++64", "2001:db8::/+ 64", "2001:db8::/ +",
  };
  for (const char* t : bad) {
    CONTEXT("IPPrefix6::fromStr(\"%s\")", t);
    IPPrefix6 p(v6("1:2:3:4:5:6:7:8"), 99);
    CHECK(!p.fromStr(string(t)));
    /* The length is kept; the address may have been overwritten. */
    CHECK_EQ(p.length(), 99u);
    guard::each_placement(t, [&](const char* text, unsigned int n) {
      IPPrefix6 q(v6("1:2:3:4:5:6:7:8"), 99);
      CHECK(!q.fromStr(text, n));
      CHECK_EQ(q.length(), 99u);
    });
  }
  /* A length that is missing or starts with '-' fails before the address
   * is read. */
  for (const char* t : {"2001:db8::/", "2001:db8::/-0", "2001:db8::/-64"}) {
    CONTEXT("IPPrefix6::fromStr(\"%s\")", t);
    IPPrefix6 p(v6("1:2:3:4:5:6:7:8"), 99);
    CHECK(!p.fromStr(t, static_cast<unsigned int>(strlen(t))));
    CHECK_STR(p.address().str(), "1:2:3:4:5:6:7:8");
  }
  /* The string form reads the whole string: a NUL ends the address and
   * is no digit of the length. */
  IPPrefix6 p;
  CHECK(!p.fromStr(string("::/64\0", 6)));
  CHECK(!p.fromStr(string("::/\0" "64", 6)));
  CHECK(p.fromStr(string("::1\0/64", 7)));
  CHECK_EQ(p.length(), 64u);
  CHECK(!p.fromStr(string()));
  CHECK_EQ(p.length(), 64u);
  /* The pointer form ends its text at a NUL or its length. */
  CHECK(p.fromStr("::/64\0", 6));
  CHECK_EQ(p.length(), 64u);
  CHECK(p.fromStr("::1\0/64", 7));
  CHECK_EQ(p.length(), 128u);
  CHECK(!p.fromStr("::/\0" "64", 6));
  CHECK(p.fromStr("2001:db8::/64", 12));
  CHECK_EQ(p.length(), 6u);
  CHECK(!p.fromStr("2001:db8::/64", 11));
  CHECK(p.fromStr("2001:db8::/64", 10));
  CHECK_EQ(p.length(), 128u);
}

/* What each parser reads, printed both ways; the IPv6 text reads back. */
TEST(prefix_text_prints) {
  struct {
    bool ipv4; /* read by fromIPv4Str, else fromStr */
    const char* text;
    const char* ipv6;
    const char* plain;
  } rows[] = {
      {false, "::1", "::1", "::1"},
      {false, "::", "::/0", "::/0"},
      {false, "::/128", "::/128", "::/128"},
      {false, "::ffff:10.0.0.0/104", "::ffff:10.0.0.0/104", "10.0.0.0/8"},
      {false, "::ffff:1.2.3.4", "::ffff:1.2.3.4", "1.2.3.4"},
      {false, "::ffff:0.0.0.0/128", "::ffff:0.0.0.0/128", "0.0.0.0/32"},
      {false, "2001:db8::/ 64", "2001:db8::/64", "2001:db8::/64"},
      {true, "10.0.0.0/8", "::ffff:10.0.0.0/104", "10.0.0.0/8"},
      {true, "10.0.0.0/255.0.0.0", "::ffff:10.0.0.0/104", "10.0.0.0/8"},
      {true, "0.0.0.0/0", "::ffff:0.0.0.0/96", "0.0.0.0/0"},
      {true, "192.168.3.1/23", "::ffff:192.168.3.1/119", "192.168.3.1/23"},
      /* a host prints bare; 0.0.0.0 (an empty address) does not */
      {true, "1.2.3.4/32", "::ffff:1.2.3.4", "1.2.3.4"},
      {true, "0.0.0.0/32", "::ffff:0.0.0.0/128", "0.0.0.0/32"},
  };
  for (auto& r : rows) {
    CONTEXT("%s", r.text);
    IPPrefix6 p, back;
    unsigned int n = static_cast<unsigned int>(strlen(r.text));
    CHECK(r.ipv4 ? p.fromIPv4Str(r.text, n) : p.fromStr(r.text, n));
    CHECK_EQ(p.str(false), r.ipv6);
    CHECK_EQ(p.str(true), r.plain);
    CHECK(back.fromStr(p.str(false)));
    CHECK(back == p);
  }
}

TEST(prefix_construction) {
  IPPrefix6 p;
  CHECK(p.address().empty());
  CHECK_EQ(p.length(), 0u);
  /* The length never exceeds 128. */
  CHECK_EQ(IPPrefix6(v6("::1"), 129).length(), 128u);
  CHECK_EQ(IPPrefix6(v6("::1"), 4294967295u).length(), 128u);
  CHECK(IPPrefix6(v6("::1"), 64) == IPPrefix6(v6("::1"), 64));
  CHECK(IPPrefix6(v6("::1"), 64) != IPPrefix6(v6("::1"), 63));
  // Both addresses lie in the same /64 network, yet the prefixes differ: equality compares the
  // whole address and not just the bits within the length.
  CHECK(IPPrefix6(v6("::1"), 64) != IPPrefix6(v6("::2"), 64));
}

namespace {

// Bit 0 is the top bit of byte 0, so bits are numbered the way a prefix length counts them. i must
// be below 128.
bool bit(const IPAddr6& a, unsigned int i) { return a.bytes()[i / 8] >> (7 - i % 8) & 1; }

// The address is taken by value, so the caller's copy stays as it was. Bit 10, for example, is
// mask 0x20 in byte 1.
IPAddr6 flipped(IPAddr6 a, unsigned int i) {
  a.bytes()[i / 8] ^= static_cast<unsigned char>(0x80 >> i % 8);
  return a;
}

/* An address is in a prefix when its first len bits are the prefix's,
 * whatever the prefix's bits after them. */
bool reference_has(const IPAddr6& net, unsigned int len, const IPAddr6& a) {
  // With len 0 the loop does not run and the prefix holds each address. len must not exceed 128.
  for (unsigned int i = 0; i < len; ++i)
    if (bit(net, i) != bit(a, i)) return false;
  return true;
}

}  // namespace

/* Every length, for prefix addresses with and without bits after the
 * length, against addresses that differ from the prefix's address just
 * before, at and after the length, at the first bit and in all host bits. */
TEST(prefix_has_matches_the_bits) {
  const char* const nets[] = {
      "2001:db8:1234:5678:9abc:def0:1357:9bdf", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
      "::",                                      "8000::1",
      "::ffff:10.1.2.3",                         "5555:aaaa:5555:aaaa:5555:aaaa:5555:aaaa",
  };
  for (const char* text : nets) {
    for (unsigned int len = 0; len <= 128; ++len) {
      for (bool host_bits : {true, false}) {
        IPAddr6 net = v6(text);
        // Clearing the host bits covers the usual network form; the other pass keeps them, to show
        // that has() ignores them.
        if (!host_bits) net.mask(len);
        CONTEXT("%s/%u", net.str().c_str(), len);
        IPPrefix6 p(net, len);
        IPAddr6 network = net, broadcast = net;
        network.mask(len);
        for (unsigned int i = len; i < 128; ++i)
          if (!bit(broadcast, i)) broadcast = flipped(broadcast, i);
        // Five entries are always present and the conditions below add at most three, which just
        // fills the array. The limit n keeps the unused entries out of the loop.
        IPAddr6 others[8] = {net, network, broadcast, flipped(net, 0), flipped(net, 127)};
        unsigned int n = 5;
        // The conditions keep the bit index within 0 to 127; for len 0, len - 1 would wrap to a
        // huge index. The bit at len - 1 is the last that counts, and the one at len is the first
        // that does not.
        if (len > 0) others[n++] = flipped(net, len - 1);
        if (len > 1) others[n++] = flipped(net, len - 2);
        if (len < 128) others[n++] = flipped(net, len);
        for (unsigned int k = 0; k < n; ++k) {
          const IPAddr6& a = others[k];
          CONTEXT("has %s", a.str().c_str());
          // The expected result comes from the bit loop and uses neither has() nor mask(), so an
          // error shared by those two cannot hide here.
          bool want = reference_has(net, len, a);
          CHECK_EQ(p.has(a), want);
          /* A prefix holds another when that one is no wider and its
           * address is inside. */
          for (unsigned int inner : {0u, len ? len - 1 : 0u, len, len < 128 ? len + 1 : 128u, 128u}) {
            // The inner lengths are both extremes and len with its neighbours, held within 0 to
            // 128. Some repeat at the ends, which does no harm.
            CONTEXT("has the prefix of length %u", inner);
            // Both conditions are needed. For len 64 an inner length of 63 fails even when the
            // address is inside, and 65 fails when the address is outside.
            CHECK_EQ(p.has(IPPrefix6(a, inner)), inner >= len && want);
          }
        }
        /* Whatever its host bits, a prefix holds its network, its last
         * address and itself. */
        CHECK(p.has(network));
        CHECK(p.has(broadcast));
        CHECK(p.has(p));
      }
    }
  }
}
