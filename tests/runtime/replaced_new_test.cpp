/* A program that replaces the allocation operators and the pure-virtual
 * trap: the library's own uses (deleting destructors of its classes, its
 * vtables' pure slots) must reach the replacements. */
#include <stdlib.h>
#include <string.h>

#include <brisk/sstream.h>
#include "check.h"

static unsigned int news, deletes;

void* operator new(size_t n) {
  ++news;
  return malloc(n);
}
void operator delete(void* p) noexcept {
  if (p) ++deletes;
  free(p);
}
void operator delete(void* p, size_t) noexcept {
  if (p) ++deletes;
  free(p);
}

/* valgrind puts its own operators in place of the program's. */
static bool under_valgrind() {
  const char* pre = getenv("LD_PRELOAD");
  return pre && strstr(pre, "vgpreload");
}

TEST(library_deletes_reach_the_program_operators) {
  if (under_valgrind()) return check::skip("valgrind replaces the program's operators");
  news = deletes = 0;
  ostringstream* s = new ostringstream;
  *s << 42;
  ios* base = s;
  delete base; /* the library's deleting destructor frees the object */
  CHECK_EQ(news, 1u);
  CHECK_EQ(deletes, 1u);
}
