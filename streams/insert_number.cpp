#include <stdio.h>

#include "streams/internal.h"

/* bits is the value's pattern at its own width (wide: 64 bits, else 32);
 * signed values print with a sign in base 10 only. A base prefix is an item
 * of its own, so a pending width pads the prefix. */
static ostream& insert_integer(ostream& os, unsigned long long bits, bool wide, bool is_signed) {
  char text[32];
  int base = number_base(os.flags());
  int n;
  if (base == 10 && is_signed) {
    n = wide ? snprintf(text, sizeof text, "%lld", static_cast<long long>(bits))
             : snprintf(text, sizeof text, "%d", static_cast<int>(bits));
  } else {
    const char* fmt;
    if (base == 10) {
      fmt = wide ? "%llu" : "%u";
    } else {
      if (os.flags() & ios::showbase) os << (base == 8 ? "0" : "0x");
      fmt = base == 8 ? (wide ? "%llo" : "%o") : (wide ? "%llx" : "%x");
    }
    n = wide ? snprintf(text, sizeof text, fmt, bits)
             : snprintf(text, sizeof text, fmt, static_cast<unsigned int>(bits));
  }
  return write_padded(os, text, static_cast<unsigned int>(n));
}

ostream& operator<<(ostream& os, int v) {
  return insert_integer(os, static_cast<unsigned int>(v), false, true);
}
ostream& operator<<(ostream& os, unsigned int v) { return insert_integer(os, v, false, false); }
ostream& operator<<(ostream& os, long long v) {
  return insert_integer(os, static_cast<unsigned long long>(v), true, true);
}
ostream& operator<<(ostream& os, unsigned long long v) { return insert_integer(os, v, true, false); }

/* Pointers at their own width, as 0x and hexadecimal digits; the flags are
 * the same afterwards. */
ostream& operator<<(ostream& os, const void* p) {
  unsigned int f = os.flags();
  os << showbase << hex;
  if (sizeof p == sizeof(unsigned int))
    os << static_cast<unsigned int>(reinterpret_cast<__UINTPTR_TYPE__>(p));
  else
    os << static_cast<unsigned long long>(reinterpret_cast<__UINTPTR_TYPE__>(p));
  os.flags(f);
  return os;
}
