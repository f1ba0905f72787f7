/* address/length text of IPPrefix6. */
#include <ctype.h>

#include "net/text.h"

/* The length written is the one held, so the text reads back as the same
 * prefix; only the dotted form of an IPv4 network gives its IPv4 length.
 * A wider prefix in the mapped range is not an IPv4 network and keeps its
 * IPv6 form. */
string IPPrefix6::str(bool plainIPv4) const {
  char buf[IPV6_TEXT_MAX + 4];
  bool dotted = plainIPv4 && length_ >= 96 && address_.isIPv4();
  unsigned int n = format_ipv6(address_, dotted, buf);
  if (length_ != 128 || address_.empty()) {
    char* o = buf + n;
    *o++ = '/';
    n = static_cast<unsigned int>(format_decimal(dotted ? length_ - 96 : length_, o) - buf);
  }
  return string(buf, n);
}

/* The text is the n bytes at text, which the two forms end differently:
 * the pointer form at a NUL, the string form at its size. A NUL among the
 * n bytes ends the address, as IPAddr6::fromStr reads it, and is no digit
 * of the length. */
static bool parse_prefix6(const char* text, unsigned int n, IPAddr6& address, unsigned int* length) {
  unsigned int slash = past_last_slash(text, n);
  if (!slash) {
    if (!address.fromStr(text, n)) return false;
    *length = address.empty() ? 0 : 128;
    return true;
  }
  const char* rest = text + slash;
  unsigned int left = n - slash, len;
  if (!left || *rest == '-') return false;
  if (!address.fromStr(text, slash - 1)) return false;
  /* As strtoul reads a number, blanks and a '+' may come first; a '-'
   * never does, not after blanks either (strtoul would negate: " -0" gives
   * 0, and " -4294967295" 1 on a 32-bit target). */
  for (; left && isspace(static_cast<unsigned char>(*rest)); --left) ++rest;
  if (left && *rest == '+') ++rest, --left;
  if (!parse_decimal(rest, left, 128, &len)) return false;
  *length = len;
  return true;
}

bool IPPrefix6::fromStr(const char* text, unsigned int length) {
  return parse_prefix6(text, text_size(text, length), address_, &length_);
}

bool IPPrefix6::fromStr(const string& text) { return parse_prefix6(text.data(), text.size(), address_, &length_); }
