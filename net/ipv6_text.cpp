/* RFC 4291 text of IPAddr6. */
#include <arpa/inet.h>
#include <string.h>

#include "net/text.h"

/* Writes group g in lower-case hex without leading zeros. All four digit
 * places are written and the end moves by the digit count, so the output
 * needs three bytes of room past the text; no branch on the width. */
static char* format_group(unsigned int g, char* o) {
  static const char digits[] = "0123456789abcdef";
  unsigned int width = (35 - static_cast<unsigned int>(__builtin_clz(g | 1))) >> 2;
  unsigned int v = g << (16 - 4 * width); /* first digit in bits 12-15 */
  o[0] = digits[v >> 12];
  o[1] = digits[v >> 8 & 15];
  o[2] = digits[v >> 4 & 15];
  o[3] = digits[v & 15];
  return o + width;
}

/* The first run of zero groups becomes "::", even a single group; later
 * zero groups are written 0. After six leading zero groups, or five and
 * ffff, the last four bytes are written as a dotted quad. */
unsigned int format_ipv6(const IPAddr6& a, bool plainIPv4, char* out) {
  const unsigned char* b = a.bytes();
  if (plainIPv4 && a.isIPv4()) return format_ipv4(b + 12, out);
  unsigned int g[8], zeros = 0;
  for (unsigned int i = 0; i < 8; ++i) {
    g[i] = static_cast<unsigned int>(b[2 * i] << 8 | b[2 * i + 1]);
    zeros |= static_cast<unsigned int>(g[i] == 0) << i;
  }
  /* The first zero run is groups [from, to); from is 8 without one. */
  unsigned int from = 8, to = 8;
  if (zeros) {
    from = static_cast<unsigned int>(__builtin_ctz(zeros));
    to = from + static_cast<unsigned int>(__builtin_ctz(~(zeros >> from)));
  }
  char* o = out;
  if (from == 0 && (to == 6 || (to == 5 && g[5] == 0xFFFF))) {
    memcpy(o, "::ffff:", 7);
    o += to == 6 ? 2 : 7;
    return static_cast<unsigned int>(o - out) + format_ipv4(b + 12, o);
  }
  /* Each group is written with a colon after it; the last one is taken
   * back. */
  for (unsigned int i = 0; i < from; ++i) {
    o = format_group(g[i], o);
    *o++ = ':';
  }
  if (from == 8) return static_cast<unsigned int>(o - out) - 1;
  if (from == 0) *o++ = ':';
  *o++ = ':';
  if (to == 8) return static_cast<unsigned int>(o - out);
  for (unsigned int i = to; i < 8; ++i) {
    o = format_group(g[i], o);
    *o++ = ':';
  }
  return static_cast<unsigned int>(o - out) - 1;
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
