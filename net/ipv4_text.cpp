/* Dotted-decimal text of IPAddr. */
#include <arpa/inet.h>

#include "net/text.h"

// Turns dotted text into a host-order IPv4 value and octets back into text, also for the IPv6
// parser and formatter. parse_ipv4 writes *value only on success, so a failed fromStr leaves the
// address as it was.
bool parse_ipv4(const char* p, unsigned int length, unsigned int* value) {
  if (!p) return false;
  unsigned int nums[4];
  unsigned int count = 0, i = 0;
  for (;;) {
    if (text_end(p, i, length) || !is_dec_digit(p[i])) return false;
    unsigned int v = static_cast<unsigned int>(p[i++] - '0');
    for (unsigned int digits = 1; !text_end(p, i, length) && is_dec_digit(p[i]); ++digits) {
      /* No leading zeros, no fourth digit. */
      if (v == 0 || digits == 3) return false;
      v = v * 10 + static_cast<unsigned int>(p[i++] - '0');
    }
    if (v > 255) return false;
    nums[count++] = v;
    if (text_end(p, i, length)) break;
    // A fifth number would run past the end of nums.
    if (p[i] != '.' || count == 4) return false;
    ++i;
  }
  if (count < 2) return false;
  /* The last number is the last octet; the ones before fill from the first. */
  unsigned int host = nums[count - 1];
  for (unsigned int k = 0; k + 1 < count; ++k) host |= nums[k] << (24 - 8 * k);
  *value = host;
  return true;
}

unsigned int format_ipv4(const unsigned char* octets, char* out) {
  char* o = out;
  for (unsigned int k = 0; k < 4; ++k) {
    if (k) *o++ = '.';
    o = format_decimal(octets[k], o);
  }
  return static_cast<unsigned int>(o - out);
}

string IPAddr::str() const {
  char buf[IPV4_TEXT_MAX];
  // The text in buf has no terminator, so its length goes along.
  return string(buf, format_ipv4(bytes(), buf));
}

bool IPAddr::fromStr(const char* text, unsigned int length) {
  unsigned int host;
  if (!parse_ipv4(text, length, &host)) return false;
  addr_ = htonl(host);
  return true;
}
