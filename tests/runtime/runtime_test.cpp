#include <brisk/new.h>
#include "check.h"

TEST(usable_size_of_null) {
  CHECK_EQ(sizeOfAllocatedMem(nullptr), 0u);
  CHECK_EQ(endOfAllocatedMem(nullptr), nullptr);
  CHECK_EQ(malloc_usable_size_Impl(nullptr), 0u);
}
