/* Shared definitions of the public headers. */
#ifndef BRISK_CONFIG_H
#define BRISK_CONFIG_H

#include <stddef.h>

/* Everything libbrisk.so exports carries this; the rest of the library is
 * hidden. */
#define BRISK_API __attribute__((visibility("default")))

#endif
