/* A class with a deleted virtual function: compilers fill its vtable slot
 * with __cxa_deleted_virtual, which the program must find in libbrisk
 * alone. A caller that reaches the slot anyway (one compiled against an
 * older declaration that was not deleted) ends in the fatal stop. */
#include "check.h"

extern "C" void __cxa_deleted_virtual();

namespace {

struct device {
  virtual void reset() = delete; /* slot 0 */
  virtual int id() const { return 7; }
  virtual ~device() {}
};

typedef void (*entry)(device*);

/* Hides the object's dynamic type from the optimiser, so that the slot is
 * read at run time as any caller of the slot would. */
template <class T>
T opaque(T v) {
  __asm__ __volatile__("" : "+r"(v));
  return v;
}

entry slot(device* d, unsigned int i) { return (*reinterpret_cast<entry* const*>(d))[i]; }

}  // namespace

TEST(deleted_slot_holds_the_trap) {
  device d;
  device* p = opaque(&d);
  CHECK_EQ(p->id(), 7);
  CHECK(slot(p, 0) == reinterpret_cast<entry>(&__cxa_deleted_virtual));
}

TEST(deleted_virtual_call_stops) {
  device d;
  CHECK_FATAL(device* p = opaque(&d); slot(p, 0)(p), "deleted virtual function called");
  CHECK_FATAL(__cxa_deleted_virtual(), "deleted virtual function called");
}
