/* Text helpers shared by the address values (hidden). */
#ifndef BRISK_NET_TEXT_H
#define BRISK_NET_TEXT_H

#include <brisk/net.h>

/* The end of a parser's text: length characters read, or a NUL. */
static inline bool text_end(const char* p, unsigned int i, unsigned int length) {
  return i == length || p[i] == 0;
}

/* Where such a text ends: at its length or at a NUL before it. */
static inline unsigned int text_size(const char* p, unsigned int length) {
  unsigned int n = 0;
  while (!text_end(p, n, length)) ++n;
  return n;
}

/* The position just past the last '/' of the n bytes at p; 0 without one. */
static inline unsigned int past_last_slash(const char* p, unsigned int n) {
  while (n && p[n - 1] != '/') --n;
  return n;
}

static inline bool is_dec_digit(char ch) {
  return static_cast<unsigned int>(static_cast<unsigned char>(ch)) - '0' < 10u;
}

/* The value of each hex digit ('0' to '9', 'a' to 'f', 'A' to 'F'); 0xFF
 * for every other character, NUL included. */
extern const unsigned char hex_value[256];

static inline bool is_hex_digit(char c) { return hex_value[static_cast<unsigned char>(c)] < 16; }

static inline unsigned int hex_digit_value(char c) { return hex_value[static_cast<unsigned char>(c)]; }

/* Writes v (below 1000) in decimal at o; returns the end. */
static inline char* format_decimal(unsigned int v, char* o) {
  if (v >= 100) *o++ = static_cast<char>('0' + v / 100);
  if (v >= 10) *o++ = static_cast<char>('0' + v / 10 % 10);
  *o++ = static_cast<char>('0' + v % 10);
  return o;
}

/* Reads a dotted IPv4 address (two to four numbers) from at most length
 * characters of p, all of them up to the end; the host-order value goes to
 * *value. */
bool parse_ipv4(const char* p, unsigned int length, unsigned int* value);

/* Reads all n bytes at p as the decimal digits of a number of at most
 * most (below 400 million); no digits, any other byte or a larger number
 * fail. Leading zeros are read as digits. */
bool parse_decimal(const char* p, unsigned int n, unsigned int most, unsigned int* value);

/* Longest texts written by the formatters below; format_ipv6 also uses
 * three bytes past a text of hex groups (39 at most) as scratch. */
enum { IPV4_TEXT_MAX = 15, IPV6_TEXT_MAX = 45 };

/* Each writes its text at out, unterminated, and returns its length. */
unsigned int format_ipv4(const unsigned char* octets, char* out);
unsigned int format_ipv6(const IPAddr6& a, bool plainIPv4, char* out);

#endif
