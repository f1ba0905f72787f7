/* Properties of the address values, checked by the fuzz targets and by the
 * unit tests. Each takes any bytes and returns null when the property
 * holds, else what went wrong. */
#ifndef BRISK_FUZZ_NET_PROPERTIES_H
#define BRISK_FUZZ_NET_PROPERTIES_H

#include <arpa/inet.h>
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <brisk/net.h>

namespace net_properties {

/* Where the text ends for a parser given all n bytes: at a NUL or at n. */
inline unsigned int text_length(const char* p, unsigned int n) {
  const void* nul = memchr(p, 0, n);
  return nul ? static_cast<unsigned int>(static_cast<const char*>(nul) - p) : n;
}

/* The text as a C string, for the C library's parsers. */
struct c_text {
  char buf[512];
  bool ok;
  c_text(const char* p, unsigned int n) : ok(n < sizeof buf) {
    if (ok) {
      memcpy(buf, p, n);
      buf[n] = 0;
    }
  }
};

/* Parse, print, parse: the same value; a failed parse changes nothing; a
 * NUL ends the text. */
inline const char* mac_parse(const char* p, unsigned int n) {
  const MacAddr before(0xDE, 0xAD, 0xBE, 0xEF, 0x12, 0x34);
  MacAddr a = before, cut = before;
  bool ok = a.fromStr(p, n);
  if (cut.fromStr(p, text_length(p, n)) != ok || cut != a) return "a NUL does not end the text";
  if (!ok) return a == before ? nullptr : "a failed parse changed the address";
  string s = a.str();
  MacAddr b;
  if (s.size() != 17) return "str() is not 17 characters";
  if (!b.fromStr(s.data(), s.size()) || b != a) return "str() does not read back";
  return nullptr;
}

/* Whether a number of the dotted quad in t (from the group before its
 * first '.' on) is written with a leading zero, as in 01 or 00. Such a
 * text is refused on every target, while some C libraries' inet_pton
 * (uClibc-ng's) reads 01 as 1: no oracle there. */
inline bool quad_leading_zero(const char* t, unsigned int len) {
  const char* dot = static_cast<const char*>(memchr(t, '.', len));
  if (!dot) return false;
  unsigned int start = static_cast<unsigned int>(dot - t);
  while (start > 0 && isxdigit(static_cast<unsigned char>(t[start - 1]))) --start;
  for (unsigned int i = start; i + 1 < len; ++i) {
    bool number_starts = i == start || t[i - 1] == '.';
    if (number_starts && t[i] == '0' && t[i + 1] >= '0' && t[i + 1] <= '9') return true;
  }
  return false;
}

inline const char* ipv4_parse(const char* p, unsigned int n) {
  const IPAddr before(0x5A5A5A5A);
  IPAddr a = before, cut = before;
  bool ok = a.fromStr(p, n);
  unsigned int len = text_length(p, n);
  if (cut.fromStr(p, len) != ok || cut != a) return "a NUL does not end the text";
  /* Four numbers read as the C library reads them. */
  c_text t(p, len);
  if (quad_leading_zero(p, len)) {
    if (ok) return "accepts a leading zero";
  } else if (t.ok && memchr(t.buf, '.', len)) {
    unsigned int dots = 0;
    for (unsigned int i = 0; i < len; ++i) dots += t.buf[i] == '.';
    in_addr libc;
    if (dots == 3 && (inet_pton(AF_INET, t.buf, &libc) == 1) != ok) return "disagrees with inet_pton";
    if (dots == 3 && ok && libc.s_addr != a.addr()) return "reads another address than inet_pton";
  }
  if (!ok) return a == before ? nullptr : "a failed parse changed the address";
  string s = a.str();
  IPAddr b;
  if (s.size() > 15 || !b.fromStr(s.data(), s.size()) || b != a) return "str() does not read back";
  return nullptr;
}

/* str(false) reads back here and in the C library; str(true) of a mapped
 * address is its dotted quad. */
inline const char* ipv6_print(const IPAddr6& a) {
  string s = a.str(false);
  IPAddr6 b;
  if (s.size() > 39 || !b.fromStr(s) || b != a) return "str(false) does not read back";
  unsigned char libc[16];
  if (inet_pton(AF_INET6, s.c_str(), libc) != 1 || memcmp(libc, a.bytes(), 16) != 0)
    return "inet_pton does not read str(false) back";
  string plain = a.str(true);
  if (!a.isIPv4()) return plain == s ? nullptr : "str(true) of an IPv6 address differs from str(false)";
  IPAddr v4;
  if (!v4.fromStr(plain.data(), plain.size()) || v4 != a.ipv4()) return "str(true) is not the dotted quad";
  return nullptr;
}

/* Texts that this parser and inet_pton read differently by design: groups
 * of five or more digits (leading zeros are taken) and dotted quads of two
 * or three numbers. */
inline bool documented_difference(const char* t, unsigned int len) {
  unsigned int run = 0, dots = 0;
  for (unsigned int i = 0; i < len; ++i) {
    char c = t[i];
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    run = hex ? run + 1 : 0;
    if (run >= 5) return true;
    if (c == ':') dots = 0;
    dots += c == '.';
  }
  return dots == 1 || dots == 2;
}

inline const char* ipv6_parse(const char* p, unsigned int n) {
  IPAddr6 a, cut;
  bool ok = a.fromStr(p, n);
  unsigned int len = text_length(p, n);
  if (cut.fromStr(p, len) != ok || (ok && cut != a)) return "a NUL does not end the text";
  c_text t(p, len);
  if (quad_leading_zero(p, len)) {
    if (ok) return "accepts a leading zero in the dotted quad";
  } else if (t.ok && !documented_difference(t.buf, len)) {
    unsigned char libc[16];
    int r = inet_pton(AF_INET6, t.buf, libc);
    if ((r == 1) != ok) return ok ? "accepts what inet_pton rejects" : "rejects what inet_pton accepts";
    if (ok && memcmp(libc, a.bytes(), 16) != 0) return "reads another address than inet_pton";
  }
  return ok ? ipv6_print(a) : nullptr;
}

/* str(false) reads back as the same prefix; str(true) of an IPv4 network
 * is a.b.c.d/(length - 96), bare for a host. */
inline const char* prefix_print(const IPPrefix6& p) {
  string s = p.str(false);
  IPPrefix6 q;
  if (!q.fromStr(s) || q != p) return "str(false) does not read back";
  string plain = p.str(true);
  if (!p.address().isIPv4() || p.length() < 96)
    return plain == s ? nullptr : "str(true) of an IPv6 prefix differs from str(false)";
  unsigned int slash = plain.rfind('/');
  IPAddr v4;
  if (!v4.fromStr(plain.data(), slash == string::npos ? plain.size() : slash) || v4 != p.address().ipv4())
    return "str(true) does not start with the dotted quad";
  bool bare = p.length() == 128 && !p.address().empty();
  if (bare != (slash == string::npos)) return "str(true) has the wrong suffix";
  if (!bare && strtoul(plain.c_str() + slash + 1, nullptr, 10) != p.length() - 96)
    return "str(true) does not give the IPv4 length";
  return nullptr;
}

inline const char* prefix_parse(const char* p, unsigned int n) {
  IPPrefix6 a(IPAddr6(), 77);
  string text(p, n);
  if (!a.fromStr(text)) return a.length() == 77 ? nullptr : "a failed parse changed the length";
  if (a.length() > 128) return "length above 128";
  return prefix_print(a);
}

/* Bit i of 16 bytes, the first bit the top bit of byte 0. */
inline bool bit(const unsigned char* b, unsigned int i) { return b[i / 8] >> (7 - i % 8) & 1; }

/* Any bytes as values: every text reads back; masks and containment
 * follow the bits. */
inline const char* print(const unsigned char* data, unsigned int n) {
  unsigned char raw[40] = {};
  memcpy(raw, data, n < sizeof raw ? n : sizeof raw);
  /* Mostly zero and ffff groups, the interesting cases of the text. */
  if (raw[39] & 1)
    for (unsigned int i = 0; i < 16; ++i) raw[i] = raw[i] & 0x80 ? 0xFF : raw[i] & 0x40 ? raw[i] : 0;
  IPAddr6 a(raw), b(raw + 16);
  unsigned int len = raw[32] % 136;
  if (const char* e = ipv6_print(a)) return e;
  MacAddr m(raw[33], raw[34], raw[35], raw[36], raw[37], raw[38]), m2;
  string ms = m.str();
  if (ms.size() != 17 || !m2.fromStr(ms.data(), ms.size()) || m2 != m) return "MacAddr::str() does not read back";
  IPAddr v4(a.ipv4());
  string v4s = v4.str();
  char libc[INET_ADDRSTRLEN];
  unsigned int w = v4.addr();
  if (v4s != inet_ntop(AF_INET, &w, libc, sizeof libc)) return "IPAddr::str() differs from inet_ntop";
  /* The C library's text of the address reads back here. */
  char libc6[INET6_ADDRSTRLEN];
  IPAddr6 c;
  if (!c.fromStr(inet_ntop(AF_INET6, a.bytes(), libc6, sizeof libc6), 100) || c != a)
    return "inet_ntop's text does not read back";

  IPAddr6 masked = a, mask = IPAddr6::getMask(len);
  masked.mask(len);
  for (unsigned int i = 0; i < 128; ++i) {
    if (bit(mask.bytes(), i) != (i < len)) return "getMask() has the wrong bits";
    if (bit(masked.bytes(), i) != (i < len && bit(a.bytes(), i))) return "mask() has the wrong bits";
  }
  IPPrefix6 p(a, len);
  if (p.length() != (len < 128 ? len : 128)) return "the length is not clamped to 128";
  len = p.length();
  /* b is inside when its first len bits match; a's bits after them do not
   * count. */
  bool inside = true;
  for (unsigned int i = 0; i < len; ++i) inside = inside && bit(a.bytes(), i) == bit(b.bytes(), i);
  if (p.has(b) != inside) return "has() disagrees with the bits";
  if (p.has(IPPrefix6(b, raw[39] >> 1)) != (inside && (raw[39] >> 1 < 128 ? raw[39] >> 1 : 128) >= len))
    return "has(prefix) disagrees with the bits";
  if (len >= 96) {
    IPPrefix6 q;
    q.setIPv4Mask(p.getIPv4Mask());
    if (q.length() != len) return "the IPv4 netmask does not give the length back";
  }
  return prefix_print(p);
}

}  // namespace net_properties

#endif
