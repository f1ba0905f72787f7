/* RFC 4291 text of IPAddr6. */
#include <arpa/inet.h>
#include <string.h>

#include "net/text.h"

static char* format_group(unsigned int g, char* o) {
  static const char digits[] = "0123456789abcdef";
  if (g >= 0x1000) *o++ = digits[g >> 12];
  if (g >= 0x100) *o++ = digits[g >> 8 & 15];
  if (g >= 0x10) *o++ = digits[g >> 4 & 15];
  *o++ = digits[g & 15];
  return o;
}

/* The first run of zero groups becomes "::", even a single group; later
 * zero groups are written 0. After six leading zero groups, or five and
 * ffff, the last four bytes are written as a dotted quad. */
unsigned int format_ipv6(const IPAddr6& a, bool plainIPv4, char* out) {
  const unsigned char* b = a.bytes();
  if (plainIPv4 && a.isIPv4()) return format_ipv4(b + 12, out);
  char* o = out;
  unsigned int run = 0; /* groups in the first zero run */
  bool in_run = false;
  for (unsigned int i = 0; i < 8; ++i) {
    unsigned int g = static_cast<unsigned int>(b[2 * i] << 8 | b[2 * i + 1]);
    if (g == 0 && run == 0) {
      *o++ = ':';
      run = 1;
      in_run = true;
      continue;
    }
    if (g == 0 && in_run) {
      ++run;
      continue;
    }
    /* All groups before i are zero. */
    if (in_run && run == i && (i == 6 || (i == 5 && g == 0xFFFF))) {
      if (i == 5) {
        memcpy(o, ":ffff", 5);
        o += 5;
      }
      *o++ = ':';
      return static_cast<unsigned int>(o - out) + format_ipv4(b + 12, o);
    }
    if (i) *o++ = ':';
    o = format_group(g, o);
    in_run = false;
  }
  if (in_run) *o++ = ':';
  return static_cast<unsigned int>(o - out);
}

string IPAddr6::str(bool plainIPv4) const {
  char buf[IPV6_TEXT_MAX];
  return string(buf, format_ipv6(*this, plainIPv4, buf));
}

/* Groups are stored as they are read, at byte n; after a "::" (whose byte
 * position is gap) the rest is moved to the end once the text is done. */
bool IPAddr6::fromStr(const char* text, unsigned int length) {
  unsigned char* b = bytes();
  unsigned int n = 0, i = 0;
  int gap = -1;
  while (!text_end(text, i, length)) {
    if (n) {
      if (text[i] != ':') return false;
      ++i;
    }
    if (!text_end(text, i, length) && text[i] == ':') {
      if (gap >= 0) return false;
      /* A leading colon comes only as "::". */
      if (!n && (text_end(text, ++i, length) || text[i] != ':')) return false;
      ++i;
      gap = static_cast<int>(n);
      if (text_end(text, i, length)) break;
    }
    unsigned int first = i, v = 0, d;
    /* A NUL is no hex digit: the run stops there. */
    for (; i < length && (d = hex_value[static_cast<unsigned char>(text[i])]) < 16; ++i) {
      v = v << 4 | d;
      if (v > 0xFFFF) v = 0x10000; /* too large, and stays so */
    }
    if (i == first) return false;
    if (!text_end(text, i, length) && text[i] == '.') {
      /* A dotted quad takes the rest of the text. */
      unsigned int host;
      if (n > 12 || !parse_ipv4(text + first, length - first, &host)) return false;
      host = htonl(host);
      memcpy(b + n, &host, 4);
      n += 4;
      if (n == 16) return gap < 0;
      break;
    }
    if ((!text_end(text, i, length) && text[i] != ':') || v > 0xFFFF) return false;
    b[n] = static_cast<unsigned char>(v >> 8);
    b[n + 1] = static_cast<unsigned char>(v);
    n += 2;
    /* Eight groups: a "::" here would stand for none. */
    if (n == 16) return text_end(text, i, length) && gap < 0;
  }
  if (gap < 0) return false;
  /* Byte loops: at most 16 bytes, cheaper than the calls. The move runs
   * from the end, as the groups only move towards it. */
  unsigned int g = static_cast<unsigned int>(gap), end = 16;
  while (n > g) b[--end] = b[--n];
  while (end > g) b[--end] = 0;
  return true;
}

bool IPAddr6::fromStr(const string& text) { return fromStr(text.data(), text.size()); }
