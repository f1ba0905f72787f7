#include <string.h>

#include "streams/internal.h"

/* Lower case, then upper case for the standard text's uppercase. */
static const char digit_chars[] = "0123456789abcdef0123456789ABCDEF";

/* hi:lo becomes hi:lo / base; returns the remainder. A 32-bit target has no
 * 64-bit divide instruction, and the compiler's helpers for it would cost
 * more code than this: long division in 16-bit steps below the high word,
 * each within 32 bits since base is below 2^16. */
static unsigned int divide(unsigned int& hi, unsigned int& lo, unsigned int base) {
  unsigned int part = (hi % base) << 16 | lo >> 16;
  hi /= base;
  unsigned int q = part / base;
  part = (part % base) << 16 | (lo & 0xffff);
  lo = q << 16 | part / base;
  return part % base;
}

/* "00" to "99": base 10 goes two digits per division. */
static const char digit_pairs[201] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

/* The digits of v in base 8, 10 or 16 from digits, without leading zeros,
 * written backwards from end; returns the first. The 32-bit rest takes
 * base 10 with a constant divisor (a multiplication where the target has
 * one) and the others as bit fields. */
static char* put_digits(char* end, unsigned long long v, unsigned int base, const char* digits) {
  unsigned int hi = static_cast<unsigned int>(v >> 32), lo = static_cast<unsigned int>(v);
  while (hi) *--end = digits[divide(hi, lo, base)];
  if (base == 10) {
    for (; lo >= 100; lo /= 100) {
      end -= 2;
      memcpy(end, digit_pairs + 2 * (lo % 100), 2);
    }
    if (lo >= 10) {
      end -= 2;
      memcpy(end, digit_pairs + 2 * lo, 2);
    } else {
      *--end = static_cast<char>('0' + lo);
    }
  } else {
    unsigned int shift = base == 16 ? 4 : 3;
    do *--end = digits[lo & (base - 1)];
    while (lo >>= shift);
  }
  return end;
}

/* bits is the value widened to 64 bits, signed types sign-extended; wide
 * values print all 64 in base 8 and 16, the others their low 32. Signed
 * values print with a sign in base 10 only.
 *
 * The library's own text: the base is number_base, and the prefix ("0x",
 * "0") an item of its own, so a pending width pads the prefix. The
 * standard text: the base is the base field's one bit (else 10), the
 * prefix of a value other than 0 and the sign (+ with showpos) are part of
 * the number, and uppercase gives 0X and A to F. */
static ostream& insert_integer(ostream& os, unsigned long long bits, bool wide, bool is_signed) {
  char text[24]; /* 22 octal digits of 64 bits and "0", or a sign and 20 digits */
  char* end = text + sizeof text;
  unsigned int flags = os.flags();
  bool standard = brisk_standard_text;
  unsigned int base = number_base(flags);
  if (standard) {
    unsigned int field = flags & ios::basefield;
    base = field == ios::oct ? 8 : field == ios::hex ? 16 : 10;
  }
  bool upper = standard && (flags & ios::uppercase);
  char sign = 0;
  if (base != 10) {
    if (!wide) bits = static_cast<unsigned int>(bits);
  } else if (is_signed && static_cast<long long>(bits) < 0) {
    sign = '-';
    bits = 0 - bits;
  } else if (is_signed && standard && (flags & ios::showpos)) {
    sign = '+';
  }
  char* p = put_digits(end, bits, base, digit_chars + 16 * upper);
  unsigned int split = 0;
  if (sign) {
    *--p = sign;
    split = 1;
  } else if (base != 10 && (flags & ios::showbase)) {
    if (!standard) {
      write_padded(os, "0x", base / 8, 0); /* "0x", or its first character "0" for octal */
    } else if (bits) {
      if (base == 16) *--p = upper ? 'X' : 'x', split = 2;
      *--p = '0';
    }
  }
  return write_padded(os, p, static_cast<unsigned int>(end - p), split);
}

ostream& operator<<(ostream& os, int v) { return insert_integer(os, v, false, true); }
ostream& operator<<(ostream& os, unsigned int v) { return insert_integer(os, v, false, false); }
ostream& operator<<(ostream& os, long long v) { return insert_integer(os, v, true, true); }
ostream& operator<<(ostream& os, unsigned long long v) { return insert_integer(os, v, true, false); }

/* Pointers at their own width, as 0x and hexadecimal digits (the standard
 * text writes null as 0); the flags are the same afterwards. */
ostream& operator<<(ostream& os, const void* p) {
  unsigned int f = os.flags((os.flags() & ~(ios::basefield | ios::uppercase)) | ios::showbase |
                            ios::hex);
  insert_integer(os, reinterpret_cast<__UINTPTR_TYPE__>(p), sizeof p > sizeof(unsigned int), false);
  os.flags(f);
  return os;
}
