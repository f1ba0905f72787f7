/* Erasing reads nothing past the elements: each vector here is full to a
 * block that ends where an inaccessible page begins (probe::guard_next under
 * the exact model), and every range is erased from it, by erase of a range
 * and of one position and by resize, for elements moved as bytes (of 1, 4
 * and 12 bytes) and one by one, in vector, svector and the byte vector. A
 * read past the block dies of SIGSEGV, reported with its case; what stays
 * is checked against a model. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include <brisk/svector.h>
#include <brisk/vector.h>
#include "check.h"
#include "probe.h"

namespace {

/* The case running, for the fault handler. */
char running[128];

void on_fault(int sig) {
  static const char what[] = "read or write past a guarded block in: ";
  ssize_t r = write(2, what, sizeof what - 1);
  r = write(2, running, strlen(running));
  r = write(2, "\n", 1);
  (void)r;
  signal(sig, SIG_DFL);
  raise(sig);
}

struct triple {
  int a, b, c;
  triple(int v = 0) : a(v), b(v), c(v) {}
  int value() const { return a; }
};

/* Holds its own address: relocated by construction, one at a time. */
struct self {
  int v;
  self* me;
  self(int x = 0) : v(x), me(this) {}
  self(const self& o) : v(o.v), me(this) {}
  self& operator=(const self& o) {
    v = o.v;
    return *this;
  }
  int value() const { return me == this ? v : -1; }
};

int value_of(char c) { return c; }
int value_of(unsigned char c) { return c; }
int value_of(int v) { return v; }
int value_of(const triple& t) { return t.value(); }
int value_of(const self& s) { return s.value(); }

enum { FILL = 12 };

/* A container full to the capacity of a guarded block, holding 1, 2, ...;
 * false when an element past the last would not reach into the page (the
 * fixture failed: svector's word before the elements may leave less than
 * an element between them and the block's end). */
template <class V>
bool full(V& v, unsigned int want) {
  probe::guard_next();
  v.reserve(want);
  typename V::value_type* block = v.data();
  unsigned int n = v.capacity();
  for (unsigned int i = 0; i < n; ++i) v.push_back(static_cast<typename V::value_type>(i + 1));
  uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t end = reinterpret_cast<uintptr_t>(v.data() + n);
  return CHECK_EQ(v.data(), block) && CHECK((page - end % page) % page < sizeof(typename V::value_type));
}

/* 1..n without [first, last). */
template <class V>
bool stays(const V& v, unsigned int n, unsigned int first, unsigned int last) {
  bool ok = CHECK_EQ(v.size(), n - (last - first));
  for (unsigned int i = 0, k = 0; ok && i < n; ++i)
    if (i < first || i >= last) ok &= CHECK_EQ(value_of(v.data()[k++]), static_cast<int>(i + 1));
  return ok;
}

enum form { RANGE, ONE, RESIZE };
const char* const form_names[] = {"erase(first, last)", "erase(pos)", "resize"};

template <class V>
void erase_everywhere(const char* type) {
  unsigned int n;
  {
    V probe_size;
    if (!full(probe_size, FILL)) return;
    n = probe_size.size();
  }
  for (form f : {RANGE, ONE, RESIZE}) {
    /* [first, last) goes: any range; one element; the tail. */
    for (unsigned int first = 0; first <= n; ++first) {
      unsigned int from = f == RANGE ? first : f == ONE ? first + 1 : n;
      unsigned int to = f == RANGE ? n : from;
      for (unsigned int last = from; last <= to && last <= n; ++last) {
        snprintf(running, sizeof running, "%s, %u elements, %s [%u, %u)", type, n, form_names[f], first, last);
        CONTEXT("%s", running);
        V v;
        if (!full(v, FILL)) return;
        /* The position after the erased ones (null once svector gave its
         * block back: its data() is null then too). */
        typename V::value_type* at = nullptr;
        if (f == RANGE)
          at = v.erase(v.data() + first, v.data() + last);
        else if (f == ONE)
          at = v.erase(v.data() + first);
        else
          v.resize(first);
        if (f != RESIZE) CHECK(at == v.data() + first);
        stays(v, n, first, last);
      }
    }
  }
  running[0] = 0;
}

struct fault_report {
  fault_report() {
    signal(SIGSEGV, on_fault);
    signal(SIGBUS, on_fault);
    probe::set_model(probe::EXACT);
  }
};
fault_report reporting;

}  // namespace

TEST(vector_erase_stays_in_its_block) {
  erase_everywhere<vector<char>>("vector<char>");
  erase_everywhere<vector<int>>("vector<int>");
  erase_everywhere<vector<triple>>("vector<triple>");
  erase_everywhere<vector<self>>("vector<self>");
}

TEST(svector_erase_stays_in_its_block) {
  erase_everywhere<svector<char>>("svector<char>");
  erase_everywhere<svector<int>>("svector<int>");
  erase_everywhere<svector<self>>("svector<self>");
}

TEST(byte_vector_erase_stays_in_its_block) { erase_everywhere<vector<unsigned char>>("vector<unsigned char>"); }

/* The fixture itself: a read of the byte after a guarded block faults. */
TEST(guarded_block_ends_at_a_fault) {
  check::death d = check::in_child([] {
    probe::set_model(probe::EXACT);
    probe::guard_next();
    char* p = static_cast<char*>(malloc(64));
    p[63] = 1;
    __asm__ __volatile__("" : "+r"(p)); /* the compiler may not see the block's size */
    char c = *static_cast<volatile char*>(p + 64);
    (void)c;
  });
  CHECK_EQ(d.signal, SIGSEGV);
}
