/* The library's own allocation operators, every exported form, called
 * directly and through new- and delete-expressions: each request reaches
 * malloc (the aligned forms posix_memalign) with the size asked, each block
 * comes back to free, the placement forms allocate nothing, and a heap with
 * nothing to give makes them return null. Sanitizers and valgrind put their
 * own operators in place of these, so only the probe sees them. (Built with
 * -faligned-new=8, so that alignas(16) types take the aligned forms on every
 * target: the probe serves alignments up to 16.) */
#include <stdint.h>
#include <string.h>

#include <brisk/new.h>
#include "check.h"
#include "probe.h"

namespace {

/* operator new is assumed never to return null, and the optimiser may drop
 * a pair of new and delete altogether: results pass through here. */
template <class T>
T opaque(T v) {
  __asm__ __volatile__("" : "+r"(v));
  return v;
}

/* One allocation between construction and gave_back(). */
class one_block {
 public:
  one_block() : live_(probe::live()) { probe::start(); }
  void took(unsigned int request) {
    CHECK_EQ(probe::calls(), 1u);
    CHECK_EQ(probe::last_request(), request);
    CHECK_EQ(probe::live(), live_ + 1);
  }
  void gave_back() {
    CHECK_EQ(probe::calls(), 1u);
    CHECK_EQ(probe::frees(), 1u);
    CHECK_EQ(probe::live(), live_);
  }

 private:
  unsigned int live_;
};

typedef std::align_val_t align;

/* A call of one operator new form and one operator delete form that pairs
 * with it; unaligned forms ignore the alignment. */
struct form {
  const char* name;
  bool aligned;
  void* (*make)(size_t n, align a);
  void (*drop)(void* p, size_t n, align a);
};

const form forms[] = {
    {"new, delete", false, [](size_t n, align) { return ::operator new(n); },
     [](void* p, size_t, align) { ::operator delete(p); }},
    {"new, sized delete", false, [](size_t n, align) { return ::operator new(n); },
     [](void* p, size_t n, align) { ::operator delete(p, n); }},
    {"new, nothrow delete", false, [](size_t n, align) { return ::operator new(n); },
     [](void* p, size_t, align) { ::operator delete(p, std::nothrow); }},
    {"new[], delete[]", false, [](size_t n, align) { return ::operator new[](n); },
     [](void* p, size_t, align) { ::operator delete[](p); }},
    {"new[], sized delete[]", false, [](size_t n, align) { return ::operator new[](n); },
     [](void* p, size_t n, align) { ::operator delete[](p, n); }},
    {"new[], nothrow delete[]", false, [](size_t n, align) { return ::operator new[](n); },
     [](void* p, size_t, align) { ::operator delete[](p, std::nothrow); }},
    {"nothrow new, delete", false, [](size_t n, align) { return ::operator new(n, std::nothrow); },
     [](void* p, size_t, align) { ::operator delete(p); }},
    {"nothrow new[], delete[]", false,
     [](size_t n, align) { return ::operator new[](n, std::nothrow); },
     [](void* p, size_t, align) { ::operator delete[](p); }},
    {"aligned new, delete", true, [](size_t n, align a) { return ::operator new(n, a); },
     [](void* p, size_t, align a) { ::operator delete(p, a); }},
    {"aligned new, sized delete", true, [](size_t n, align a) { return ::operator new(n, a); },
     [](void* p, size_t n, align a) { ::operator delete(p, n, a); }},
    {"aligned new, nothrow delete", true, [](size_t n, align a) { return ::operator new(n, a); },
     [](void* p, size_t, align a) { ::operator delete(p, a, std::nothrow); }},
    {"aligned new[], delete[]", true, [](size_t n, align a) { return ::operator new[](n, a); },
     [](void* p, size_t, align a) { ::operator delete[](p, a); }},
    {"aligned new[], sized delete[]", true, [](size_t n, align a) { return ::operator new[](n, a); },
     [](void* p, size_t n, align a) { ::operator delete[](p, n, a); }},
    {"aligned new[], nothrow delete[]", true,
     [](size_t n, align a) { return ::operator new[](n, a); },
     [](void* p, size_t, align a) { ::operator delete[](p, a, std::nothrow); }},
    {"aligned nothrow new, delete", true,
     [](size_t n, align a) { return ::operator new(n, a, std::nothrow); },
     [](void* p, size_t, align a) { ::operator delete(p, a); }},
    {"aligned nothrow new[], delete[]", true,
     [](size_t n, align a) { return ::operator new[](n, a, std::nothrow); },
     [](void* p, size_t, align a) { ::operator delete[](p, a); }},
};

const unsigned int sizes[] = {0, 1, 3, 8, 13, 100, 4096, 100000};
const unsigned int alignments[] = {1, 2, 4, 8, 16};

bool aligned_to(const void* p, unsigned int a) { return reinterpret_cast<uintptr_t>(p) % a == 0; }

}  // namespace

TEST(every_form_takes_the_size_asked_and_gives_it_back) {
  for (const form& f : forms) {
    for (unsigned int a : alignments) {
      if (!f.aligned && a > 1) continue;
      for (unsigned int n : sizes) {
        CONTEXT("%s, %u bytes, alignment %u", f.name, n, a);
        one_block b;
        void* p = opaque(f.make(n, align(a)));
        if (!CHECK(p != nullptr)) continue;
        /* A zero-byte aligned request asks for one byte: a unique block
         * from every C library's posix_memalign. */
        b.took(f.aligned && n == 0 ? 1 : n);
        CHECK(aligned_to(p, a));
        memset(p, 0x5A, n);
        f.drop(p, n, align(a));
        b.gave_back();
      }
    }
  }
}

/* Stronger alignments than the probe serves go to posix_memalign all the
 * same, never to plain malloc (which would not align them). */
TEST(strong_alignments_ask_the_aligned_entry_point) {
  for (const form& f : forms) {
    if (!f.aligned) continue;
    for (unsigned int a : {32u, 64u, 4096u}) {
      CONTEXT("%s, alignment %u", f.name, a);
      probe::start();
      void* p = opaque(f.make(24, align(a)));
      CHECK_EQ(probe::calls(), 0u);
      if (p) {
        CHECK(aligned_to(p, a));
        f.drop(p, 24, align(a));
      }
    }
  }
}

TEST(exhaustion_gives_null) {
  for (const form& f : forms) {
    for (unsigned int a : {1u, 16u}) {
      if (!f.aligned && a > 1) continue;
      CONTEXT("%s, alignment %u", f.name, a);
      unsigned int live = probe::live();
      probe::start();
      probe::fail_at(1);
      void* p = opaque(f.make(40, align(a)));
      probe::fail_at(0);
      CHECK(p == nullptr);
      CHECK_EQ(probe::calls(), 1u);
      CHECK_EQ(probe::live(), live);
      /* Only the stops of the containers set it. */
      CHECK_EQ(eAbortCause, static_cast<const char*>(nullptr));
    }
  }
}

namespace {

struct record {
  int v[5];
};

int alive;

struct counted {
  int v;
  counted() : v(++alive) {}
  ~counted() { --alive; }
};

struct alignas(16) over {
  unsigned char bytes[48];
};

struct alignas(16) over_counted {
  unsigned char bytes[32];
  over_counted() { ++alive; }
  ~over_counted() { --alive; }
};

struct shape {
  virtual ~shape() {}
};
struct circle : shape {
  double r[3];
};

/* The array cookie of the Itanium C++ ABI: the element count, in front of
 * the elements of a type with a destructor. */
template <class T>
unsigned int cookie() {
  return alignof(T) > sizeof(size_t) ? alignof(T) : sizeof(size_t);
}

}  // namespace

TEST(expressions_reach_the_operators) {
  {
    CONTEXT("new record, delete");
    one_block b;
    record* p = opaque(new record);
    b.took(sizeof(record));
    delete p;
    b.gave_back();
  }
  {
    CONTEXT("new int[10], delete[]");
    one_block b;
    int* p = opaque(new int[10]);
    b.took(10 * sizeof(int));
    delete[] p;
    b.gave_back();
  }
  {
    CONTEXT("new counted[3], delete[]");
    alive = 0;
    one_block b;
    counted* p = opaque(new counted[3]);
    b.took(3 * sizeof(counted) + cookie<counted>());
    CHECK_EQ(alive, 3);
    CHECK_EQ(p[2].v, 3);
    delete[] p;
    CHECK_EQ(alive, 0);
    b.gave_back();
  }
  {
    CONTEXT("new (nothrow) record, delete");
    one_block b;
    record* p = opaque(new (std::nothrow) record);
    b.took(sizeof(record));
    delete p;
    b.gave_back();
  }
  {
    CONTEXT("new (nothrow) int[7], delete[]");
    one_block b;
    int* p = opaque(new (std::nothrow) int[7]);
    b.took(7 * sizeof(int));
    delete[] p;
    b.gave_back();
  }
  {
    CONTEXT("new over, delete");
    one_block b;
    over* p = opaque(new over);
    b.took(sizeof(over));
    CHECK(aligned_to(p, 16));
    delete p;
    b.gave_back();
  }
  {
    CONTEXT("new over[3], delete[]");
    one_block b;
    over* p = opaque(new over[3]);
    b.took(3 * sizeof(over));
    CHECK(aligned_to(p, 16));
    delete[] p;
    b.gave_back();
  }
  {
    CONTEXT("new (nothrow) over, delete");
    one_block b;
    over* p = opaque(new (std::nothrow) over);
    b.took(sizeof(over));
    CHECK(aligned_to(p, 16));
    delete p;
    b.gave_back();
  }
  {
    CONTEXT("new over_counted[2], delete[]");
    alive = 0;
    one_block b;
    over_counted* p = opaque(new over_counted[2]);
    b.took(2 * sizeof(over_counted) + cookie<over_counted>());
    CHECK(aligned_to(p, 16));
    CHECK_EQ(alive, 2);
    delete[] p;
    CHECK_EQ(alive, 0);
    b.gave_back();
  }
  {
    CONTEXT("new circle, delete through its base");
    one_block b;
    shape* p = opaque(static_cast<shape*>(new circle));
    b.took(sizeof(circle));
    delete p;
    b.gave_back();
  }
}

TEST(nothrow_expressions_give_null_and_build_nothing) {
  alive = 0;
  unsigned int live = probe::live();
  probe::start();
  probe::fail_at(1);
  counted* one = opaque(new (std::nothrow) counted);
  probe::fail_at(1);
  counted* many = opaque(new (std::nothrow) counted[4]);
  probe::fail_at(1);
  over_counted* aligned = opaque(new (std::nothrow) over_counted);
  probe::fail_at(0);
  CHECK(one == nullptr);
  CHECK(many == nullptr);
  CHECK(aligned == nullptr);
  CHECK_EQ(alive, 0);
  CHECK_EQ(probe::calls(), 3u);
  CHECK_EQ(probe::live(), live);
}

TEST(placement_allocates_nothing) {
  alignas(16) unsigned char buf[64];
  probe::start();
  /* Through the header's inline forms. */
  counted* c = new (buf) counted;
  CHECK_EQ(static_cast<void*>(c), static_cast<void*>(buf));
  c->~counted();
  int* a = new (buf) int[4]{1, 2, 3, 4};
  CHECK_EQ(static_cast<void*>(a), static_cast<void*>(buf));
  CHECK_EQ(a[3], 4);
  /* Through the exported ones, as code built without the header calls them. */
  typedef void* (*place)(size_t, void*);
  typedef void (*unplace)(void*, void*);
  place pn = opaque(static_cast<place>(&::operator new));
  place pa = opaque(static_cast<place>(&::operator new[]));
  unplace dn = opaque(static_cast<unplace>(&::operator delete));
  unplace da = opaque(static_cast<unplace>(&::operator delete[]));
  for (unsigned int n : {0u, 1u, 64u, 100000u}) {
    CONTEXT("placement of %u bytes", n);
    CHECK_EQ(pn(n, buf + 16), static_cast<void*>(buf + 16));
    CHECK_EQ(pa(n, buf + 8), static_cast<void*>(buf + 8));
  }
  memcpy(buf, "placement", 10);
  dn(buf, buf);
  da(buf, buf);
  CHECK_BYTES(buf, 10u, "placement", 10u);
  CHECK_EQ(probe::calls(), 0u);
  CHECK_EQ(probe::frees(), 0u);
}
