#include <arpa/inet.h>
#include <string.h>

#include <brisk/net.h>

#include "check.h"
#include "guard.h"

namespace {

/* Accepted texts and the canonical text they print; the bytes are checked
 * against the C library's reading of the canonical text. */
struct accepted {
  const char* text;
  const char* canonical;
};

const accepted good[] = {
    {"::", "::"},
    {"::1", "::1"},
    {"1::", "1::"},
    {"2001:db8::1", "2001:db8::1"},
    {"1:22:333:4444:A:0bb:ccc:dddd", "1:22:333:4444:a:bb:ccc:dddd"},
    {"1:2:3:4:5:6:7:8", "1:2:3:4:5:6:7:8"},
    {"1::2:3:4:5:6:7", "1::2:3:4:5:6:7"},
    {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7::"},
    {"::2:3:4:5:6:7:8", "::2:3:4:5:6:7:8"},
    {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
    /* the first run of zeros is compressed, not the longest, even a single group */
    {"2001:db8:0:0:1:0:0:1", "2001:db8::1:0:0:1"},
    {"2001:0:0:1:0:0:0:1", "2001::1:0:0:0:1"},
    {"2001:db8:0:1:1:1:1:1", "2001:db8::1:1:1:1:1"},
    {"0:0:1:0:0:0:0:0", "::1:0:0:0:0:0"},
    {"0:1:0:1:0:1:0:1", "::1:0:1:0:1:0:1"},
    {"1:2:3:4:5:6:7:0", "1:2:3:4:5:6:7::"},
    {"1:0:0:0:0:0:0:0", "1::"},
    {"0:0:0:0:0:0:0:0", "::"},
    {"0::0", "::"},
    {"0000:0000::0001", "::1"},
    /* hex digits in either case, printed in lower case */
    {"FE80::ABCD", "fe80::abcd"},
    {"aBcD:EfAb::", "abcd:efab::"},
    /* leading zeros, however many */
    {"00001::", "1::"},
    {"0000000000001::", "1::"},
    {"00000ffff::", "ffff::"},
    {"0:00:000:0000:00000:1:2:3", "::1:2:3"},
    /* dotted quads, printed as quads after six zero groups or five and ffff */
    {"::ffff:1.2.3.4", "::ffff:1.2.3.4"},
    {"::FFFF:1.2.3.4", "::ffff:1.2.3.4"},
    {"::102:304", "::1.2.3.4"},
    {"::1.2.3.4", "::1.2.3.4"},
    {"::1:2", "::0.1.0.2"},
    {"::0:1.2.3.4", "::1.2.3.4"},
    {"0:0:0:0:0:ffff:0:0", "::ffff:0.0.0.0"},
    {"::ffff:ffff:ffff", "::ffff:255.255.255.255"},
    {"::ffff:1", "::255.255.0.1"},
    {"::ffff:0:1.2.3.4", "::ffff:0:102:304"},
    {"0:0:0:0:0:1:0:1", "::1:0:1"},
    {"0:0:0:0:1:ffff:102:304", "::1:ffff:102:304"},
    {"1::ffff:102:304", "1::ffff:102:304"},
    {"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:102:304"},
    {"1:2:3:4::1.2.3.4", "1:2:3:4::102:304"},
    {"::1:2:3:4:5:1.2.3.4", "::1:2:3:4:5:102:304"},
    /* the short IPv4 forms */
    {"::ffff:1.2", "::ffff:1.0.0.2"},
    {"::ffff:1.2.3", "::ffff:1.2.0.3"},
    {"::1.2", "::1.0.0.2"},
};

const char* const bad[] = {
    "1::2:3:4:5:6:7:8",
    "::1:2:3:4:5:6:7:8",
    "1:2:3:4:5:6:7:8::",
    "1:2:3:4:5:6:7:8:9",
    "1:2:3:4:5:6:7:8:",
    "1:2:3:4:5:6:7",
    ":1",
    ":",
    ":1::",
    "1:",
    "1::2:",
    ":::",
    "1:::2",
    "::1:::",
    "1::2::3",
    "::1::",
    "12345::",
    "ffff1::",
    "10000::",
    "g::",
    "::g",
    "1::x",
    "",
    "1",
    "fe80::1%eth0",
    " ::1",
    "::1 ",
    "::-1",
    "::+1",
    "0x1::",
    "1.2.3.4",
    "1.2",
    "1:2:3:4:5:6:7:1.2.3.4",
    "1:2:3:4:5:6:7:8:1.2.3.4",
    "1:2:3:4:5::6:1.2.3.4",
    "::1:2:3:4:5:6:1.2.3.4",
    "::ffff:1.2.3.4x",
    "::ffff:1.2.3.4.5",
    "::ffff:1.2.3.4:5",
    "::ffff:1.2.3.4::",
    "::ffff:12a.1.1.1",
    "::ffff:01.2.3.4",
    "::ffff:1.2.3.256",
    "::ffff:1.",
    "::1.2.3.4.",
    "::00001.2.3.4",
    "::1234.1.1.1",
    "1.2.3.4::",
    "::ffff:1..2.3",
};

void check_pton(const IPAddr6& a, const char* canonical) {
  unsigned char libc[16];
  CHECK_EQ(inet_pton(AF_INET6, canonical, libc), 1);
  CHECK_BYTES(a.bytes(), 16, libc, 16);
}

}  // namespace

TEST(ipv6_accepted_forms) {
  for (const accepted& c : good) {
    CONTEXT("IPAddr6::fromStr(\"%s\")", c.text);
    guard::each_placement(c.text, [&](const char* p, unsigned int n) {
      IPAddr6 a;
      memset(a.bytes(), 0xA5, 16);
      CHECK(a.fromStr(p, n));
      CHECK_EQ(a.str(false), c.canonical);
      check_pton(a, c.canonical);
    });
    IPAddr6 a;
    CHECK(a.fromStr(string(c.text)));
    CHECK_EQ(a.str(), c.canonical);
  }
}

TEST(ipv6_rejected_forms) {
  for (const char* text : bad) {
    CONTEXT("IPAddr6::fromStr(\"%s\")", text);
    guard::each_placement(text, [&](const char* p, unsigned int n) {
      IPAddr6 a;
      CHECK(!a.fromStr(p, n));
    });
    IPAddr6 a;
    CHECK(!a.fromStr(string(text)));
  }
}

TEST(ipv6_failed_parse_keeps_what_it_stored) {
  /* Groups read before the failure are stored; the rest is as it was. */
  IPAddr6 a;
  memset(a.bytes(), 0xA5, 16);
  CHECK(!a.fromStr("1:2:x", 5));
  const unsigned char want[16] = {0, 1, 0, 2, 0xA5, 0xA5, 0xA5, 0xA5,
                                  0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5};
  CHECK_BYTES(a.bytes(), 16, want, 16);
  /* A copy keeps the old value. */
  IPAddr6 old = a, copy = a;
  CHECK(!copy.fromStr("::1::", 5));
  CHECK(a == old);
}

TEST(ipv6_length_bounds_the_text) {
  IPAddr6 a;
  CHECK(a.fromStr("::1", 2));
  CHECK_STR(a.str(), "::");
  CHECK(!a.fromStr("2001:db8::1", 9));
  CHECK(!a.fromStr("1:2:3:4:5:6:7:8", 13));
  CHECK(a.fromStr("1:2:3:4:5:6:7:8", 15));
  CHECK_STR(a.str(), "1:2:3:4:5:6:7:8");
  CHECK(a.fromStr("::ffff:1.2.3.4", 12));
  CHECK_STR(a.str(), "::ffff:1.2.0.3");
  CHECK(!a.fromStr("::1", 0));
  /* A NUL inside the length ends the text. */
  CHECK(a.fromStr("::ffff:1.2\0" ".3.4", 14));
  CHECK_STR(a.str(), "::ffff:1.0.0.2");
  CHECK(a.fromStr(string("2001:db8::1\0:2", 14)));
  CHECK_STR(a.str(), "2001:db8::1");
}

TEST(ipv6_plain_ipv4_text) {
  struct {
    const char* text;
    const char* plain;
  } rows[] = {
      {"::ffff:1.2.3.4", "1.2.3.4"},
      {"::ffff:0.0.0.0", "0.0.0.0"},
      {"::ffff:255.255.255.255", "255.255.255.255"},
      {"::102:304", "::1.2.3.4"},
      {"::1:ffff:102:304", "::1:ffff:102:304"},
      {"2001:db8::1", "2001:db8::1"},
      {"::", "::"},
  };
  for (auto& r : rows) {
    CONTEXT("%s", r.text);
    IPAddr6 a;
    CHECK(a.fromStr(r.text, 100));
    CHECK_EQ(a.str(true), r.plain);
  }
}

/* Every address made of groups 0, 1, ffff and 1234 prints a text that both
 * this parser and the C library read back as the same address. */
TEST(ipv6_print_reads_back) {
  static const unsigned int values[4] = {0, 1, 0xFFFF, 0x1234};
  for (unsigned int code = 0; code < 65536; ++code) {
    unsigned char b[16];
    for (unsigned int i = 0; i < 8; ++i) {
      unsigned int g = values[code >> (2 * i) & 3];
      b[2 * i] = static_cast<unsigned char>(g >> 8);
      b[2 * i + 1] = static_cast<unsigned char>(g);
    }
    IPAddr6 a(b), back;
    string s = a.str(false);
    CONTEXT("%s", s.c_str());
    if (!CHECK(back.fromStr(s)) || !CHECK(back == a)) return;
    unsigned char libc[16];
    if (!CHECK_EQ(inet_pton(AF_INET6, s.c_str(), libc), 1) || !CHECK_BYTES(libc, 16, b, 16)) return;
    string plain = a.str(true);
    if (a.isIPv4()) {
      IPAddr v4;
      CHECK(v4.fromStr(plain.data(), plain.size()));
      CHECK(v4 == a.ipv4());
    } else {
      CHECK_EQ(plain, s);
    }
  }
}

namespace {

/* Texts with one group standing in every place a group can: first, middle,
 * last, either side of "::", before a dotted quad. */
const char* const group_places[] = {
    "G::",          "G:1:2:3:4:5:6:7", "1:G:2::",          "1::G:2",   "::1:G",
    "1:2:3:4:5:6:7:G", "1:G::",        "::G:1",            "::G",      "::G:1.2.3.4",
    "1:2:3:4:5:G:1.2.3.4", "G::1.2.3.4",
};

/* place with G replaced by group. */
void put_group(char* out, const char* place, const char* group) {
  const char* g = strchr(place, 'G');
  unsigned int before = static_cast<unsigned int>(g - place);
  memcpy(out, place, before);
  strcpy(out + before, group);
  strcat(out, g + 1);
}

}  // namespace

/* A group holds 16 bits: five or more significant digits fail wherever the
 * group stands, also when a wider accumulator would wrap to a small value
 * (1 and eight zeros is 2^32, 1 and sixteen zeros 2^64); leading zeros
 * make a group long but not large. */
TEST(ipv6_long_groups) {
  char group[32], text[64], shorter[64];
  for (unsigned int width = 5; width <= 17; ++width) {
    for (const char* place : group_places) {
      /* 1 and zeros; all f; 1 then ffff at the end; 1 then 1 at the end. */
      for (unsigned int form = 0; form < 4; ++form) {
        memset(group, form == 1 ? 'f' : '0', width);
        group[width] = 0;
        group[0] = form == 1 ? 'f' : '1';
        if (form == 2) memcpy(group + width - 4, "ffff", 4);
        if (form == 3) group[width - 1] = '1';
        put_group(text, place, group);
        CONTEXT("IPAddr6::fromStr(\"%s\")", text);
        guard::each_placement(text, [&](const char* p, unsigned int n) {
          IPAddr6 a;
          CHECK(!a.fromStr(p, n));
        });
      }
      for (const char* value : {"0", "1", "ffff", "AbC", "1000"}) {
        unsigned int digits = static_cast<unsigned int>(strlen(value));
        memset(group, '0', width - digits);
        strcpy(group + width - digits, value);
        put_group(text, place, group);
        put_group(shorter, place, value);
        CONTEXT("IPAddr6::fromStr(\"%s\")", text);
        unsigned char want[16];
        if (!CHECK_EQ(inet_pton(AF_INET6, shorter, want), 1)) continue;
        guard::each_placement(text, [&](const char* p, unsigned int n) {
          IPAddr6 a;
          CHECK(a.fromStr(p, n));
          CHECK_BYTES(a.bytes(), 16, want, 16);
        });
      }
    }
  }
}
