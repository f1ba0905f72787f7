/* IPv4 networks in IPPrefix6: the netmask test, the checked setter and the
 * a.b.c.d/n and a.b.c.d/m.m.m.m text; tables, then the bits of every mask
 * near a netmask and of a large sample of the others. */
#include <arpa/inet.h>
#include <stdio.h>
#include <string.h>

#include <brisk/net.h>

#include "check.h"
#include "fuzz/net_properties.h"
#include "guard.h"

namespace {

unsigned int quad(unsigned int a, unsigned int b, unsigned int c, unsigned int d) {
  return htonl(a << 24 | b << 16 | c << 8 | d);
}

IPAddr6 v6(const char* text) {
  IPAddr6 a;
  CHECK(a.fromStr(text, static_cast<unsigned int>(strlen(text))));
  return a;
}

/* The host-order mask of the first ones bits. */
unsigned int ones_mask(unsigned int ones) { return ones ? 0xFFFFFFFFu << (32 - ones) : 0; }

}  // namespace

TEST(ipv4_netmask_and_checked_setter) {
  struct {
    unsigned int mask;
    bool netmask;
    unsigned int leading; /* setIPv4Mask's length: 96 plus the leading ones */
  } rows[] = {
      {quad(255, 255, 255, 0), true, 120},   {quad(255, 255, 255, 255), true, 128},
      {quad(0, 0, 0, 0), true, 96},          {quad(128, 0, 0, 0), true, 97},
      {quad(255, 255, 254, 0), true, 119},   {quad(255, 255, 255, 254), true, 127},
      {quad(255, 240, 0, 0), true, 108},     {quad(255, 255, 128, 0), true, 113},
      /* holes */
      {quad(255, 0, 255, 0), false, 104},    {quad(255, 255, 253, 0), false, 118},
      {quad(255, 255, 255, 253), false, 126}, {quad(127, 255, 255, 255), false, 96},
      {quad(255, 255, 255, 1), false, 120},  {quad(254, 255, 255, 255), false, 103},
      /* wildcard masks, as access lists write them */
      {quad(0, 0, 0, 255), false, 96},       {quad(0, 255, 255, 255), false, 96},
      {quad(0, 0, 0, 1), false, 96},         {quad(0, 0, 255, 255), false, 96},
      /* a run of ones that starts late */
      {quad(0, 255, 0, 0), false, 96},       {quad(1, 0, 0, 0), false, 96},
  };
  const IPPrefix6 before(v6("2001:db8::1"), 7);
  for (auto& r : rows) {
    CONTEXT("mask %s", IPAddr(r.mask).str().c_str());
    CHECK_EQ(IPAddr(r.mask).isNetmask(), r.netmask);
    IPPrefix6 p = before;
    CHECK_EQ(p.setIPv4(quad(192, 168, 1, 5), r.mask), r.netmask);
    if (r.netmask) {
      /* The address is kept as given, host bits too. */
      CHECK_STR(p.address().str(), "::ffff:192.168.1.5");
      CHECK_EQ(p.length(), r.leading);
      CHECK_EQ(p.getIPv4Mask(), r.mask);
    } else {
      CHECK(p == before);
    }
    /* The unchecked setter is as it was: it reads the leading ones only,
     * and leaves the address alone. */
    IPPrefix6 q = before;
    q.setIPv4Mask(r.mask);
    CHECK_EQ(q.length(), r.leading);
    CHECK(q.address() == before.address());
  }
  /* 192.168.1.0 with the wildcard 0.0.0.255: setIPv4Mask makes a /0 that
   * holds 10.0.0.5; setIPv4 refuses. */
  const IPAddr6 lan_address(IPAddr(quad(192, 168, 1, 0))), far(IPAddr(quad(10, 0, 0, 5)));
  IPPrefix6 unchecked(lan_address, 128), checked(lan_address, 128);
  unchecked.setIPv4Mask(quad(0, 0, 0, 255));
  CHECK(unchecked.has(far));
  CHECK(!checked.setIPv4(quad(192, 168, 1, 0), quad(0, 0, 0, 255)));
  CHECK(!checked.has(far));
  CHECK_EQ(checked.length(), 128u);
}

/* Every mask within two bits of a netmask (each hole and each stray bit of
 * one or two bits), every run of ones and every run of zeros (the wildcard
 * masks among them), every value of one octet between ones and zeros, and
 * 2^22 words of a generator; each against the bits, with the address's
 * byte order checked by an address that is not symmetric. */
TEST(ipv4_masks_against_the_bits) {
  const unsigned int address = quad(10, 20, 30, 40);
  unsigned int checked = 0;
  auto check_mask = [&](unsigned int host) {
    ++checked;
    const char* e = net_properties::ipv4_mask(address, htonl(host));
    if (e) {
      CONTEXT("mask %08x", host);
      CHECK_EQ(e, static_cast<const char*>(nullptr));
    }
    return !e;
  };
  for (unsigned int ones = 0; ones <= 32; ++ones) {
    unsigned int m = ones_mask(ones);
    if (!check_mask(m)) return;
    for (unsigned int i = 0; i < 32; ++i) {
      if (!check_mask(m ^ 1u << i)) return;
      for (unsigned int j = i + 1; j < 32; ++j)
        if (!check_mask(m ^ 1u << i ^ 1u << j)) return;
    }
    for (unsigned int from = ones; from <= 32; ++from) {
      unsigned int run = ones_mask(from) & ~ones_mask(ones);
      if (!check_mask(run) || !check_mask(~run)) return;
    }
  }
  for (unsigned int octet = 0; octet < 4; ++octet)
    for (unsigned int v = 0; v < 256; ++v)
      if (!check_mask((ones_mask(8 * octet)) | v << (24 - 8 * octet))) return;
  unsigned int x = 0x9E3779B9u;
  for (unsigned int k = 0; k < 1u << 22; ++k) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    if (!check_mask(x)) return;
  }
  CHECK(checked > (1u << 22));
}

namespace {

struct ipv4_prefix_case {
  const char* text;
  const char* address; /* null: refused */
  unsigned int length;
};

const ipv4_prefix_case ipv4_prefix_cases[] = {
    {"10.0.0.0/8", "::ffff:10.0.0.0", 104},
    {"192.168.1.0/24", "::ffff:192.168.1.0", 120},
    {"0.0.0.0/0", "::ffff:0.0.0.0", 96},
    {"1.2.3.4/32", "::ffff:1.2.3.4", 128},
    {"128.0.0.0/1", "::ffff:128.0.0.0", 97},
    {"172.16.0.0/12", "::ffff:172.16.0.0", 108},
    {"192.168.1.5/24", "::ffff:192.168.1.5", 120}, /* host bits kept */
    {"10.0.0.0/255.0.0.0", "::ffff:10.0.0.0", 104},
    {"192.168.1.0/255.255.255.0", "::ffff:192.168.1.0", 120},
    {"172.16.0.0/255.240.0.0", "::ffff:172.16.0.0", 108},
    {"0.0.0.0/0.0.0.0", "::ffff:0.0.0.0", 96},
    {"1.2.3.4/255.255.255.255", "::ffff:1.2.3.4", 128},
    {"10.0.0.0/255.255.254.0", "::ffff:10.0.0.0", 119},
    /* each part is IPv4 text as IPAddr::fromStr reads it */
    {"10.1/8", "::ffff:10.0.0.1", 104},
    {"10.0.0.0/255.255.0", "::ffff:10.0.0.0", 112},

    /* lengths: decimal digits alone, 0 to 32 */
    {"10.0.0.0/33", nullptr, 0},
    {"10.0.0.0/99", nullptr, 0},
    {"10.0.0.0/100", nullptr, 0},
    {"10.0.0.0/4294967304", nullptr, 0}, /* 2^32 + 8 */
    {"10.0.0.0/99999999999999999999", nullptr, 0},
    {"10.0.0.0/-0", nullptr, 0},
    {"10.0.0.0/-8", nullptr, 0},
    {"10.0.0.0/+8", nullptr, 0},
    {"10.0.0.0/ 8", nullptr, 0},
    {"10.0.0.0/\t8", nullptr, 0},
    {"10.0.0.0/8 ", nullptr, 0},
    {"10.0.0.0/8\n", nullptr, 0},
    {"10.0.0.0/08", nullptr, 0},
    {"10.0.0.0/00", nullptr, 0},
    {"10.0.0.0/008", nullptr, 0},
    {"10.0.0.0/0x8", nullptr, 0},
    {"10.0.0.0/8x", nullptr, 0},
    {"10.0.0.0/1e1", nullptr, 0},
    {"10.0.0.0/", nullptr, 0},
    {"10.0.0.0//8", nullptr, 0},
    {"10.0.0.0/8/8", nullptr, 0},
    /* masks: netmasks only, as IPv4 text */
    {"10.0.0.0/255.0.255.0", nullptr, 0},
    {"192.168.1.0/0.0.0.255", nullptr, 0},
    {"10.0.0.0/255.255.255.1", nullptr, 0},
    {"10.0.0.0/127.0.0.0", nullptr, 0},
    {"10.0.0.0/255.255", nullptr, 0}, /* 255.0.0.255 */
    {"10.0.0.0/255.255.255.256", nullptr, 0},
    {"10.0.0.0/255.255.255.0.", nullptr, 0},
    {"10.0.0.0/255.255.255.00", nullptr, 0},
    {"10.0.0.0/255.255.255.0 ", nullptr, 0},
    {"10.0.0.0/ 255.0.0.0", nullptr, 0},
    {"10.0.0.0/ffff:ff00::", nullptr, 0},
    /* the address */
    {"10.0.0.0", nullptr, 0},
    {"/8", nullptr, 0},
    {"/", nullptr, 0},
    {"", nullptr, 0},
    {"10/8", nullptr, 0},
    {"256.0.0.0/8", nullptr, 0},
    {"01.0.0.0/8", nullptr, 0},
    {" 10.0.0.0/8", nullptr, 0},
    {"10.0.0.0 /8", nullptr, 0},
    {"10.0.0.0./8", nullptr, 0},
    {"1.2.3.4.5/8", nullptr, 0},
    /* IPv6 text is fromStr's */
    {"::ffff:10.0.0.0/104", nullptr, 0},
    {"::ffff:10.0.0.0/8", nullptr, 0},
    {"2001:db8::/32", nullptr, 0},
};

}  // namespace

TEST(ipv4_prefix_text) {
  const IPPrefix6 before(v6("2001:db8::77"), 77);
  for (const ipv4_prefix_case& c : ipv4_prefix_cases) {
    CONTEXT("IPPrefix6::fromIPv4Str(\"%s\")", c.text);
    guard::each_placement(c.text, [&](const char* p, unsigned int n) {
      IPPrefix6 a = before;
      CHECK_EQ(a.fromIPv4Str(p, n), c.address != nullptr);
      if (c.address) {
        CHECK_EQ(a.address().str(), c.address);
        CHECK_EQ(a.length(), c.length);
      } else {
        CHECK(a == before);
      }
    });
    IPPrefix6 s = before;
    CHECK_EQ(s.fromIPv4Str(string(c.text)), c.address != nullptr);
    /* The reference of the fuzz target reads the table the same. */
    CHECK(!net_properties::ipv4_prefix_parse(c.text, static_cast<unsigned int>(strlen(c.text))));
    /* IPv4 text is not IPv6 prefix text, and the reverse. */
    IPPrefix6 v6_form;
    if (c.address) CHECK(!v6_form.fromStr(string(c.text)));
  }
}

/* Every length written every way, and the text of every mask near a
 * netmask, against the reference of the fuzz target. */
TEST(ipv4_prefix_text_of_every_mask) {
  char text[64];
  for (unsigned int n = 0; n < 40; ++n) {
    const char* const forms[] = {"%u", "%02u", "+%u", " %u", "%u ", "-%u", "%03u"};
    for (const char* form : forms) {
      char len[16];
      snprintf(len, sizeof len, form, n);
      int size = snprintf(text, sizeof text, "198.51.100.7/%s", len);
      CONTEXT("%s", text);
      IPPrefix6 p;
      bool plain = !strcmp(form, "%u") || (!strcmp(form, "%02u") && n >= 10);
      CHECK_EQ(p.fromIPv4Str(text, static_cast<unsigned int>(size)), plain && n <= 32);
      if (const char* e = net_properties::ipv4_prefix_parse(text, static_cast<unsigned int>(size))) {
        CHECK_EQ(e, static_cast<const char*>(nullptr));
        return;
      }
    }
  }
  for (unsigned int ones = 0; ones <= 32; ++ones) {
    for (unsigned int i = 0; i <= 32; ++i) {
      for (unsigned int j = i; j <= 32; ++j) {
        /* i or j of 32 flips no bit */
        unsigned int m = ones_mask(ones) ^ (i < 32 ? 1u << i : 0) ^ (j < 32 && j != i ? 1u << j : 0);
        int size = snprintf(text, sizeof text, "198.51.100.7/%u.%u.%u.%u", m >> 24, m >> 16 & 255, m >> 8 & 255,
                            m & 255);
        bool netmask = IPAddr(htonl(m)).isNetmask();
        IPPrefix6 p;
        if (p.fromIPv4Str(text, static_cast<unsigned int>(size)) != netmask ||
            (netmask && p.getIPv4Mask() != htonl(m))) {
          CONTEXT("%s", text);
          CHECK(false);
          return;
        }
        if (const char* e = net_properties::ipv4_prefix_parse(text, static_cast<unsigned int>(size))) {
          CONTEXT("%s", text);
          CHECK_EQ(e, static_cast<const char*>(nullptr));
          return;
        }
      }
    }
  }
}

TEST(ipv4_prefix_length_bounds_the_text) {
  IPPrefix6 p;
  /* "10.0.0.0/2" */
  CHECK(p.fromIPv4Str("10.0.0.0/24", 10));
  CHECK_EQ(p.length(), 98u);
  /* "10.0.0.0/255.255.255" is 255.255.0.255 */
  CHECK(!p.fromIPv4Str("10.0.0.0/255.255.255.0", 20));
  CHECK_EQ(p.length(), 98u);
  CHECK(!p.fromIPv4Str("10.0.0.0/8", 8));
  CHECK(!p.fromIPv4Str("10.0.0.0/8", 9));
  CHECK(p.fromIPv4Str("10.0.0.0/8\0" "0", 12));
  CHECK_EQ(p.length(), 104u);
  CHECK(!p.fromIPv4Str("10.0.0.0\0/8", 11));
  /* The string form stops at a NUL too. */
  CHECK(p.fromIPv4Str(string("10.0.0.0/16\0" "0", 13)));
  CHECK_EQ(p.length(), 112u);
  CHECK(!p.fromIPv4Str(string()));
}
