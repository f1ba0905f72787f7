/* fromStr(const string&) of IPAddr and MacAddr reads the string's bytes as
 * the pointer forms read a text and its length: up to the size, or to an
 * embedded NUL; a string without block or an empty one is the empty text.
 * A failure leaves the value as it was. */
#include <brisk/net.h>

#include "check.h"

namespace {

#define B(lit) lit, sizeof(lit) - 1

const struct {
  const char* text; /* null: a string without block */
  unsigned int n;
  bool ip, mac; /* whether each parses it */
} cases[] = {
    {nullptr, 0, false, false},
    {B(""), false, false},
    {B("\0"), false, false},
    {B("192.168.1.20"), true, false},
    {B("10.1"), true, false},
    {B("1.2.3"), true, false},
    {B("1.2.3.4\0junk"), true, false},
    {B("1.2.3.4\0"), true, false},
    {B("\0"
       "1.2.3.4"),
     false, false},
    {B("1.2.3.4 "), false, false},
    {B("01.2.3.4"), false, false},
    {B("00:1a:2b:3c:4d:5e"), false, true},
    {B("001A2B3C4D5E\0:zz"), false, true},
    {B("001122334455"), false, true},
    {B("a.b.c.d.e.f"), false, true},
    {B("00:11:22:33:44"), false, false},
    {B("00:11:22:\0"
       "33:44:55"),
     false, false},
};

const unsigned char sentinel[6] = {0xDE, 0xAD, 0xBE, 0xEF, 0x55, 0xAA};

}  // namespace

TEST(ipaddr_from_a_string) {
  for (const auto& c : cases) {
    CONTEXT("\"%.*s\" (%u bytes)", static_cast<int>(c.n), c.text ? c.text : "", c.n);
    const string s = c.text ? string(c.text, c.n) : string();
    IPAddr by_string, by_pointer;
    __builtin_memcpy(by_string.bytes(), sentinel, 4);
    __builtin_memcpy(by_pointer.bytes(), sentinel, 4);
    CHECK_EQ(by_string.fromStr(s), c.ip);
    CHECK_EQ(by_pointer.fromStr(c.text ? c.text : "", c.n), c.ip);
    CHECK_BYTES(by_string.bytes(), 4, by_pointer.bytes(), 4);
    if (!c.ip) CHECK_BYTES(by_string.bytes(), 4, sentinel, 4);
  }
  IPAddr a;
  CHECK(a.fromStr(string("10.0.0.1")));
  CHECK_STR(a.str(), "10.0.0.1");
}

TEST(macaddr_from_a_string) {
  for (const auto& c : cases) {
    CONTEXT("\"%.*s\" (%u bytes)", static_cast<int>(c.n), c.text ? c.text : "", c.n);
    const string s = c.text ? string(c.text, c.n) : string();
    MacAddr by_string, by_pointer;
    __builtin_memcpy(by_string.bytes(), sentinel, 6);
    __builtin_memcpy(by_pointer.bytes(), sentinel, 6);
    CHECK_EQ(by_string.fromStr(s), c.mac);
    CHECK_EQ(by_pointer.fromStr(c.text ? c.text : "", c.n), c.mac);
    CHECK_BYTES(by_string.bytes(), 6, by_pointer.bytes(), 6);
    if (!c.mac) CHECK_BYTES(by_string.bytes(), 6, sentinel, 6);
  }
  MacAddr m;
  CHECK(m.fromStr(string("00-1a-2b-3c-4d-5e")));
  CHECK_STR(m.str(), "00:1A:2B:3C:4D:5E");
}
