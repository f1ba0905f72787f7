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

/* Just past the last '/' of the n bytes at p; 0 without one. */
inline unsigned int past_slash(const char* p, unsigned int n) {
  while (n && p[n - 1] != '/') --n;
  return n;
}

/* The string form reads the whole string, the pointer form up to a NUL;
 * where the bytes hold none both read the same prefix. A failed parse
 * keeps the length. A length that parses is strtoul's number of the text
 * after the last '/', written without '-'; IPv4 text is not read. */
inline const char* prefix_parse(const char* p, unsigned int n) {
  const IPPrefix6 before(IPAddr6(), 77);
  IPPrefix6 a = before, b = before, cut = before;
  string text(p, n);
  bool ok = a.fromStr(text), by_pointer = b.fromStr(p, n);
  unsigned int len = text_length(p, n);
  if (cut.fromStr(p, len) != by_pointer || cut != b) return "a NUL does not end the text";
  if (len == n && (by_pointer != ok || b != a)) return "the pointer and string forms differ";
  if ((!by_pointer && b.length() != 77) || (!ok && a.length() != 77)) return "a failed parse changed the length";
  if (!ok) return nullptr;
  if (a.length() > 128) return "length above 128";
  IPPrefix6 v4;
  if (v4.fromIPv4Str(text)) return "reads IPv4 prefix text";
  unsigned int slash = past_slash(p, n);
  if (slash) {
    c_text t(p + slash, n - slash);
    if (!t.ok || memchr(t.buf, '-', n - slash)) return "reads a length with a '-'";
    if (strtoul(t.buf, nullptr, 10) != a.length()) return "reads another length than strtoul";
  }
  return prefix_print(a);
}

/* Whether host-order h is ones then zeros, bit by bit; their number. */
inline bool reference_netmask(unsigned int h, unsigned int* ones) {
  unsigned int i = 0;
  while (i < 32 && (h >> (31 - i) & 1)) ++i;
  *ones = i;
  for (unsigned int k = i; k < 32; ++k)
    if (h >> (31 - k) & 1) return false;
  return true;
}

/* The IPv4 network a.b.c.d/n or a.b.c.d/m.m.m.m as read here: the address
 * by IPAddr::fromStr, n by strtoul from one or two digits without a leading
 * zero, a mask by IPAddr::fromStr and the bits. */
inline bool reference_ipv4_prefix(const char* p, unsigned int len, IPAddr* net, unsigned int* bits) {
  unsigned int slash = past_slash(p, len);
  if (!slash || !net->fromStr(p, slash - 1)) return false;
  const char* rest = p + slash;
  unsigned int n = len - slash;
  bool digits = n >= 1 && n <= 2 && !(n == 2 && rest[0] == '0');
  for (unsigned int i = 0; i < n; ++i) digits = digits && rest[i] >= '0' && rest[i] <= '9';
  if (digits) {
    c_text t(rest, n);
    *bits = static_cast<unsigned int>(strtoul(t.buf, nullptr, 10));
    return *bits <= 32;
  }
  IPAddr mask;
  return mask.fromStr(rest, n) && reference_netmask(ntohl(mask.addr()), bits);
}

/* fromIPv4Str reads what the reference reads, into the IPv4-mapped network
 * of 96 plus its length; a failure changes nothing; a NUL ends the text.
 * The network reads back from str(true) (a host is written bare), from its
 * netmask form and, by fromStr, from str(false). */
inline const char* ipv4_prefix_parse(const char* p, unsigned int n) {
  const IPPrefix6 before(IPAddr6::getMask(77), 77);
  IPPrefix6 a = before, cut = before, by_string = before;
  bool ok = a.fromIPv4Str(p, n);
  unsigned int len = text_length(p, n);
  if (cut.fromIPv4Str(p, len) != ok || cut != a) return "a NUL does not end the text";
  if (by_string.fromIPv4Str(string(p, n)) != ok || by_string != a) return "the string form differs";
  IPAddr net;
  unsigned int bits;
  bool want = reference_ipv4_prefix(p, len, &net, &bits);
  if (ok != want) return ok ? "accepts what the reference refuses" : "refuses what the reference accepts";
  if (!ok) return a == before ? nullptr : "a failed parse changed the prefix";
  if (!a.address().isIPv4() || a.address().ipv4() != net || a.length() != 96 + bits)
    return "reads another network than the reference";
  if (IPAddr(a.getIPv4Mask()).str() != IPAddr(htonl(bits ? 0xFFFFFFFFu << (32 - bits) : 0)).str())
    return "the netmask is not the one asked";
  string plain = a.str(true);
  if (plain.find('/') == string::npos) plain += "/32";
  IPPrefix6 back;
  if (!back.fromIPv4Str(plain) || back != a) return "str(true) does not read back";
  string masked = net.str();
  masked += '/';
  masked += IPAddr(a.getIPv4Mask()).str();
  if (!back.fromIPv4Str(masked) || back != a) return "the netmask form does not read back";
  return prefix_print(a);
}

/* setIPv4 takes a netmask (the bits decide) and refuses any other mask,
 * changing nothing; setIPv4Mask keeps reading the leading ones. */
inline const char* ipv4_mask(unsigned int address, unsigned int mask) {
  unsigned int ones;
  bool netmask = reference_netmask(ntohl(mask), &ones);
  if (IPAddr(mask).isNetmask() != netmask) return "isNetmask() disagrees with the bits";
  const IPPrefix6 before(IPAddr6::getMask(50), 50);
  IPPrefix6 p = before;
  if (p.setIPv4(address, mask) != netmask) return "setIPv4 disagrees with the bits";
  if (!netmask && p != before) return "a refused setIPv4 changed the prefix";
  if (netmask && (p.address() != IPAddr6(IPAddr(address)) || p.length() != 96 + ones || p.getIPv4Mask() != mask))
    return "setIPv4 made another network";
  IPPrefix6 q = before;
  q.setIPv4Mask(mask);
  if (q.length() != 96 + ones || q.address() != before.address()) return "setIPv4Mask does not read the leading ones";
  return nullptr;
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
  /* Mostly netmasks, with a bit or two flipped, or any word. */
  unsigned int ones = raw[33] % 33, v4mask = htonl(ones ? 0xFFFFFFFFu << (32 - ones) : 0), word;
  if (raw[34] & 1) v4mask ^= 1u << raw[35] % 32;
  if (raw[34] & 2) v4mask ^= 1u << raw[36] % 32;
  if (raw[34] & 4) memcpy(&v4mask, raw + 16, 4);
  memcpy(&word, raw + 12, 4);
  if (const char* e = ipv4_mask(word, v4mask)) return e;
  if (len >= 96) {
    IPPrefix6 q;
    q.setIPv4Mask(p.getIPv4Mask());
    if (q.length() != len) return "the IPv4 netmask does not give the length back";
  }
  return prefix_print(p);
}

}  // namespace net_properties

#endif
