/* Storage for an object that the library constructs, with a marked tail:
 * a library object larger than its declaration here writes into it. */
#ifndef ABI_GUARDED_H
#define ABI_GUARDED_H

#include "decl_runtime.h"

template <class T>
struct guarded {
  enum { tail = 32, mark = 0xA5 };
  alignas(16) unsigned char bytes[sizeof(T) + tail];
  guarded() {
    for (unsigned char& b : bytes) b = mark;
  }
  void* place() { return bytes; }
  T* get() { return reinterpret_cast<T*>(bytes); }
  bool tail_intact() const {
    for (unsigned int i = sizeof(T); i < sizeof bytes; ++i)
      if (bytes[i] != mark) return false;
    return true;
  }
};

#endif
