#include <stdlib.h>

#include <brisk/new.h>
#include "runtime/internal.h"

const char* eAbortCause;

void brisk_fatal(const char* msg) {
  eAbortCause = msg;
  /* The store must be visible to a SIGABRT handler before abort runs. */
  __asm__ __volatile__("" ::: "memory");
  abort();
}

extern "C" BRISK_API void __cxa_pure_virtual() { brisk_fatal("pure virtual function called"); }
