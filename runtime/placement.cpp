/* Out-of-line placement forms, for code that calls them without the
 * header's inline bodies. */
#define BRISK_BUILDING_PLACEMENT
#include <brisk/new.h>
#include "runtime/internal.h"

BRISK_REPLACEABLE void* operator new(size_t, void* p) noexcept { return p; }
BRISK_REPLACEABLE void* operator new[](size_t, void* p) noexcept { return p; }
BRISK_REPLACEABLE void operator delete(void*, void*) noexcept {}
BRISK_REPLACEABLE void operator delete[](void*, void*) noexcept {}
