/* The program defines malloc_usable_size (the probe does): the library
 * must ask that definition, not its own header reader. */
#include <stdlib.h>

#include <brisk/new.h>
#include "check.h"
#include "probe.h"

TEST(program_definition_serves_library) {
  probe::set_model(probe::EXACT); /* sizes no real allocator reports */
  for (unsigned int n : {1u, 13u, 29u, 1001u}) {
    CONTEXT("malloc(%u)", n);
    char* p = static_cast<char*>(malloc(n));
    CHECK_EQ(sizeOfAllocatedMem(p), n);
    CHECK_EQ(endOfAllocatedMem(p), static_cast<void*>(p + n));
    free(p);
  }
  probe::set_model(probe::DLMALLOC);
  char* p = static_cast<char*>(malloc(13));
  CHECK_EQ(sizeOfAllocatedMem(p), 20u);
  free(p);
}
