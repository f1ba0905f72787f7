#include <stdlib.h>

#include "runtime/internal.h"
#include "streams/internal.h"

void* buffer_memory(unsigned int size, const char* cause) {
  void* p = malloc(size);
  if (!p) brisk_fatal(cause);
  return p;
}

/* The virtual destructor without the deleting one, whose operator delete
 * need not pair with malloc. */
void destroy_buffer(streambuf* sb) {
  if (!sb) return;
  sb->~streambuf();
  free(sb);
}
