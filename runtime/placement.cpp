/* Out-of-line placement forms, for code that calls them without the
 * header's inline bodies. */
#define BRISK_BUILDING_PLACEMENT
#include <brisk/new.h>

void* operator new(size_t, void* p) noexcept { return p; }
void* operator new[](size_t, void* p) noexcept { return p; }
void operator delete(void*, void*) noexcept {}
void operator delete[](void*, void*) noexcept {}
