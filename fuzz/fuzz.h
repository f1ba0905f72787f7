/* A fuzz target is one file here, fuzz/<name>.cpp, seeded from
 * fuzz/corpus/<name>/:
 *
 *   #include "fuzz/fuzz.h"
 *   FUZZ_TARGET(data, size) { return check_that_holds(data, size); }
 *
 * The body returns null when all is well, else a message: the target then
 * aborts with it, and libFuzzer keeps the input. */
#ifndef BRISK_FUZZ_FUZZ_H
#define BRISK_FUZZ_FUZZ_H

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

#define FUZZ_TARGET(data, size)                                                        \
  static const char* fuzz_one(const unsigned char* data, unsigned int size);           \
  extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {      \
    if (const char* e = fuzz_one(data, static_cast<unsigned int>(size))) {             \
      fprintf(stderr, "property failed: %s\n", e);                                     \
      abort();                                                                         \
    }                                                                                  \
    return 0;                                                                          \
  }                                                                                    \
  static const char* fuzz_one(const unsigned char* data, unsigned int size)

#endif
