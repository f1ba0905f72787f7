/*
 * Checks MAC addresses as text, as a 48-bit number and in comparisons. A table drives the parser
 * through its layouts, where the number of groups and the separator decide how digits become
 * bytes, and each failing text must leave the old address intact. The numeric tests rely on byte 0
 * being the most significant, which gives compare() and v64() the same order. Printing uses one
 * fixed form that the parser must read back.
 */
#include <brisk/net.h>

#include "check.h"
#include "guard.h"

namespace {

// b holds the expected bytes only when ok is true; for a rejected text it is not looked at.
struct mac_case {
  const char* text;
  bool ok;
  unsigned char b[6];
};

// Digits pair up from the left of a group and a lone last digit makes a byte of its own: abc gives
// AB 0C. With ':' or '-' in the three-group form, a short group then gets zero bytes in front, so
// 1A gives 00 1A and an empty group gives 00 00.
const mac_case cases[] = {
    /* six groups of 1 or 2 digits, any one separator */
    {"00:1A:2b:3C:4d:5E", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {"00-1a-2B-3c-4D-5e", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {"00.1A.2B.3C.4D.5E", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {"0:1:2:3:4:5", true, {0, 1, 2, 3, 4, 5}},
    {"a.b.c.d.e.f", true, {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}},
    {":::::", true, {0, 0, 0, 0, 0, 0}},
    {"-----", true, {0, 0, 0, 0, 0, 0}},
    {"ff:FF:fF:Ff:ff:ff", true, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    /* bare digits */
    {"001A2B3C4D5E", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {"001A2B3C4D5", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x05}},
    {"ffffffffffff", true, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    /* three groups, padded to two bytes each with ':' and '-' */
    {"001A-2B3C-4D5E", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {"001a:2b3c:4d5e", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {"1A:2B3C:4D", true, {0x00, 0x1A, 0x2B, 0x3C, 0x00, 0x4D}},
    {"abc:def:123", true, {0xAB, 0x0C, 0xDE, 0x0F, 0x12, 0x03}},
    {"001A--4D5E", true, {0x00, 0x1A, 0x00, 0x00, 0x4D, 0x5E}},
    {"--", true, {0, 0, 0, 0, 0, 0}},
    {"::", true, {0, 0, 0, 0, 0, 0}},
    {"001A:2B3C:", true, {0x00, 0x1A, 0x2B, 0x3C, 0x00, 0x00}},
    {"1::", true, {0x00, 0x01, 0x00, 0x00, 0x00, 0x00}},
    {"-1A2B-3C4D", true, {0x00, 0x00, 0x1A, 0x2B, 0x3C, 0x4D}},
    /* three dotted groups of at most two bytes */
    {"001A.2B3C.4D5E", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {"01A.2B3C.4D5E", true, {0x01, 0x0A, 0x2B, 0x3C, 0x4D, 0x5E}},
    /* two groups: padded to three bytes, a long first group leaves less room */
    {"1A2B:3C4D5E", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {"001A2B3C-4D5E", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {"1A2B3C4D:5E6F", true, {0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F}},
    {"001A2B3C4D-5E", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {"1A2B3C-", true, {0x1A, 0x2B, 0x3C, 0x00, 0x00, 0x00}},
    {"00:11", true, {0x00, 0x00, 0x00, 0x00, 0x00, 0x11}},
    {"001A2B.3C4D5E", true, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},

    {"00:11:22:33:44", false, {}},
    {"00:11:22:33:44:55:66", false, {}},
    {"------", false, {}},
    {"00:11-22:33:44:55", false, {}},
    {"00.11:22:33:44:55", false, {}},
    {"00:11:22:33:44:5G", false, {}},
    {"00:11:22:33:44:55 ", false, {}},
    {" 00:11:22:33:44:55", false, {}},
    {"00_11_22_33_44_55", false, {}},
    {"", false, {}},
    {"1", false, {}},
    {"0011.2233", false, {}},
    {"00.11.22.33", false, {}},
    {"00.11.22.33.44", false, {}},
    {"0.1.2.3.4.55a", false, {}},
    {"001A2.B3C.4D5E", false, {}},
    {"001A2B3.C4D5E", false, {}},
    {"000:11:22:33:44:55", false, {}},
    {"00:11:22:33:44:555", false, {}},
    {"001A2B3C4D5E6", false, {}},
    {"001A::4D5E", false, {}},
    {":1A2B:3C4D", false, {}},
    {"fe80::1", false, {}},
    {"::1", false, {}},
    {"1A2B3C4D5E6F:", false, {}},
    {"-1A2B3C-4D5E", false, {}},
};

// The six bytes differ from one another and from the table's results, so a partly written address
// shows up after a failed parse.
const unsigned char sentinel[6] = {0xDE, 0xAD, 0xBE, 0xEF, 0x55, 0xAA};

}  // namespace

TEST(mac_text_forms) {
  for (const mac_case& c : cases) {
    CONTEXT("MacAddr::fromStr(\"%s\")", c.text);
    guard::each_placement(c.text, [&](const char* p, unsigned int n) {
      // Starting from the sentinel makes each run independent of the one before and also shows any
      // byte that a successful parse leaves unset.
      MacAddr m(sentinel[0], sentinel[1], sentinel[2], sentinel[3], sentinel[4], sentinel[5]);
      CHECK_EQ(m.fromStr(p, n), c.ok);
      /* A failure leaves the address as it was. */
      CHECK_BYTES(m.bytes(), 6, c.ok ? c.b : sentinel, 6);
    });
  }
}

TEST(mac_length_bounds_the_text) {
  MacAddr m;
  const char* text = "00:11:22:33:44:55";
  // The first 5 characters are "00:11", two groups of three bytes each, so 11 lands in the last
  // byte and not in the second.
  CHECK(m.fromStr(text, 5));
  const unsigned char two_groups[6] = {0, 0, 0, 0, 0, 0x11};
  CHECK_BYTES(m.bytes(), 6, two_groups, 6);
  CHECK(m.fromStr(text, 17));
  const unsigned char all[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
  CHECK_BYTES(m.bytes(), 6, all, 6);
  /* Length 0 is the empty text, which fails. */
  CHECK(!m.fromStr(text, 0));
  /* A NUL inside the length ends the text there. */
  char cut[] = "00:11\0" "22:33:44:55";
  // The length leaves out the array's own final NUL but includes the one after "00:11" and the
  // text behind it.
  CHECK(m.fromStr(cut, sizeof cut - 1));
  CHECK_BYTES(m.bytes(), 6, two_groups, 6);
  // Twelve digits, a NUL and two more digits make 15 characters. Read past the NUL, the text would
  // have too many digits and fail.
  CHECK(m.fromStr("001122334455\0" "66", 15));
  CHECK_BYTES(m.bytes(), 6, all, 6);
}

TEST(mac_str) {
  // Printing gives two upper-case digits for each byte with colons between them, whatever
  // separator a text was read with.
  CHECK_STR(MacAddr(0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E).str(), "00:1A:2B:3C:4D:5E");
  CHECK_STR(MacAddr(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF).str(), "FF:FF:FF:FF:FF:FF");
  CHECK_STR(MacAddr().str(), "00:00:00:00:00:00");
  CHECK_STR(MacAddr(0xab, 0xcd, 0xef, 0x09, 0x80, 0x7f).str(), "AB:CD:EF:09:80:7F");
  /* The text reads back, whatever the bytes. */
  unsigned long long x = 0x9E3779B97F4A7C15ull;
  for (unsigned int i = 0; i < 1000; ++i) {
    // The sequence has a fixed start and wraps modulo 2^64, so each run tests the same 1000
    // addresses.
    x = x * 6364136223846793005ull + 1442695040888963407ull;
    // The shift drops 16 bits and leaves a 48-bit value, which fills all six bytes and is never
    // negative after the cast.
    MacAddr a(static_cast<long long>(x >> 16)), b;
    string s = a.str();
    CONTEXT("%s", s.c_str());
    // Six pairs of digits and five colons make 17 characters.
    CHECK_EQ(s.size(), 17u);
    CHECK(b.fromStr(s.data(), s.size()));
    CHECK(a == b);
  }
}

TEST(mac_numeric_view) {
  MacAddr m;
  m.assign(0xAABBCCDDEEFFll);
  // Byte 0 takes the highest of the 48 bits, so the number in hex reads like the address.
  const unsigned char want[6] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  CHECK_BYTES(m.bytes(), 6, want, 6);
  CHECK_EQ(m.v64(), 0xAABBCCDDEEFFll);
  /* Bits 48 to 63 are ignored, and v64 never sets them. */
  m.assign(static_cast<long long>(0xFFFF0000000000FFull));
  const unsigned char low[6] = {0, 0, 0, 0, 0, 0xFF};
  CHECK_BYTES(m.bytes(), 6, low, 6);
  m.assign(-1);
  // The value comes back as a positive 48-bit number and not as the -1 put in, so the result of
  // v64() can be compared directly.
  CHECK_EQ(m.v64(), 0xFFFFFFFFFFFFll);
  CHECK(m.isBrcast());
  CHECK(MacAddr(0x123456789ABCll) == MacAddr(0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC));
  // The top bit of byte 0 is bit 47 of the number. It must not spread upward as a sign.
  m.assign(MacAddr(0x80, 0, 0, 0, 0, 1).v64());
  CHECK(m == MacAddr(0x80, 0, 0, 0, 0, 1));
}

TEST(mac_compare) {
  struct {
    MacAddr a, b;
    int want;
  } rows[] = {
      {MacAddr(0, 0, 0, 0, 0, 0xFF), MacAddr(0, 0, 0, 0, 1, 0), -1},
      {MacAddr(0x80, 0, 0, 0, 0, 0), MacAddr(0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF), 1},
      {MacAddr(1, 2, 3, 4, 5, 6), MacAddr(1, 2, 3, 4, 5, 6), 0},
      {MacAddr(1, 2, 3, 4, 5, 6), MacAddr(1, 2, 3, 4, 5, 7), -1},
      {MacAddr(0xFF, 0, 0, 0, 0, 0), MacAddr(0, 0, 0, 0, 0, 0), 1},
  };
  for (auto& r : rows) {
    CONTEXT("%s vs %s", r.a.str().c_str(), r.b.str().c_str());
    // The result is exactly -1, 0 or 1, not just a value of the right sign. Bytes compare as
    // unsigned and the first difference decides: 80:00:... is above 7F:FF:....
    CHECK_EQ(r.a.compare(r.b), r.want);
    CHECK_EQ(r.b.compare(r.a), -r.want);
    /* The same order as the numbers. */
    CHECK_EQ(r.a.v64() < r.b.v64(), r.want < 0);
    CHECK_EQ(r.a < r.b, r.want < 0);
    CHECK_EQ(r.a == r.b, r.want == 0);
    CHECK_EQ(r.a != r.b, r.want != 0);
  }
}

TEST(mac_empty_and_broadcast) {
  CHECK(MacAddr().empty());
  CHECK(!MacAddr().isBrcast());
  CHECK(!MacAddr(0, 0, 0, 0, 0, 1).empty());
  // One clear bit is enough to fail, here the lowest bit of the last byte and in the next check
  // the highest bit of the first.
  CHECK(!MacAddr(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE).isBrcast());
  CHECK(!MacAddr(0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF).isBrcast());
  CHECK(macBrcast.isBrcast());
  CHECK(!macBrcast.empty());
  CHECK_STR(macBrcast.str(), "FF:FF:FF:FF:FF:FF");
  CHECK_EQ(macBrcast.v64(), 0xFFFFFFFFFFFFll);
}
