/* address/length text of IPPrefix6. */
#include <stdlib.h>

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

bool IPPrefix6::fromStr(const string& text) {
  unsigned int slash = text.rfind('/');
  if (slash == string::npos) {
    if (!address_.fromStr(text)) return false;
    length_ = address_.empty() ? 0 : 128;
    return true;
  }
  const char* rest = text.data() + slash + 1;
  if (slash + 1 == text.size() || *rest == '-') return false;
  if (!address_.fromStr(text.data(), slash)) return false;
  /* As strtoul reads it: leading blanks and a '+' are taken. */
  char* end;
  unsigned long len = strtoul(rest, &end, 10);
  if (end != text.data() + text.size() || len > 128) return false;
  length_ = static_cast<unsigned int>(len);
  return true;
}
