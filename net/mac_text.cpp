/* Text forms of MacAddr. */
#include "net/text.h"

string MacAddr::str() const {
  static const char digits[] = "0123456789ABCDEF";
  char buf[17];
  for (unsigned int k = 0; k < 6; ++k) {
    buf[3 * k] = digits[bytes_[k] >> 4];
    buf[3 * k + 1] = digits[bytes_[k] & 15];
    if (k < 5) buf[3 * k + 2] = ':';
  }
  return string(buf, sizeof buf);
}

/* Up to six groups of hex digits split by one kind of separator (':', '-'
 * or '.'). Each group yields a run of bytes, its digits paired from the
 * left and short groups padded with leading zero bytes; how many bytes a
 * group may or must yield depends on the number of groups (width). */
bool MacAddr::fromStr(const char* text, unsigned int length) {
  static const unsigned char width[7] = {0, 1, 3, 2, 1, 1, 1};
  unsigned int start[6], digits[6];
  unsigned int n = 0, i = 0;
  char sep = 0;
  start[0] = 0;
  for (; !text_end(text, i, length); ++i) {
    char c = text[i];
    if (is_hex_digit(c)) continue;
    if (c != ':' && c != '-' && c != '.') return false;
    if (!sep) sep = c;
    if (c != sep || n == 5) return false;
    digits[n] = i - start[n];
    start[++n] = i + 1;
  }
  digits[n] = i - start[n];
  ++n;

  /* Dotted groups are short (at most width bytes); the others are long (at
   * least width bytes, as many as there is room for). */
  unsigned int most = sep == '.' ? width[n] : 6;
  unsigned int least = sep == '.' ? 1 : width[n];
  /* Three colon groups would otherwise read IPv6-like text such as fe80::1. */
  if (sep == ':' && n == 3 && digits[2] && (!digits[0] || !digits[1])) return false;

  unsigned char out[6];
  unsigned int made = 0;
  for (unsigned int g = 0; g < n; ++g) {
    unsigned int room = 6 - made;
    unsigned int len = digits[g];
    unsigned int need = len / 2 + (len & 1);
    unsigned int limit = most < room ? most : room;
    if (!room || need > limit) return false;
    for (unsigned int pad = least < limit ? least : limit; need < pad; --pad) out[made++] = 0;
    const char* d = text + start[g];
    for (unsigned int k = 0; k + 1 < len; k += 2)
      out[made++] = static_cast<unsigned char>(hex_digit_value(d[k]) << 4 | hex_digit_value(d[k + 1]));
    if (len & 1) out[made++] = static_cast<unsigned char>(hex_digit_value(d[len - 1]));
  }
  if (made != 6) return false;
  __builtin_memcpy(bytes_, out, 6);
  return true;
}
