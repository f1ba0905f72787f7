/* Where the allocator keeps a boundary tag before every block (glibc,
 * uClibc-ng), the usable size read from it is checked against the
 * allocator itself: every byte written, the neighbouring tags and the
 * allocator's state intact. The C library's own query is no oracle here:
 * uClibc-ng's reports 4 bytes less than an ordinary chunk holds, and 2
 * more than a mapped one does. */
#include <dlfcn.h>
#include <malloc.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <brisk/new.h>
#include <brisk/string.h>
#include <brisk/vector.h>
#include "check.h"

#if defined(__GLIBC__) || defined(__UCLIBC__)
namespace {

typedef size_t query(void*);

const size_t W = sizeof(size_t);
/* Tag flags: 1 the previous chunk is in use, 2 a mapped chunk, 4 (glibc)
 * a chunk of another thread's arena; the rest is the chunk size. */
const size_t PREV_INUSE = 1, MAPPED = 2, ARENA = 4, FLAGS = 7;

size_t tag(const void* p) { return static_cast<const size_t*>(p)[-1]; }

/* The first byte that is not the owner's, by the allocator's own layout:
 * the chunk begins two words before the block; a mapped chunk ends with
 * its mapping; an ordinary one is followed by the next chunk, whose first
 * word (the size of a free predecessor) is the owner's while the block is
 * in use, and whose tag comes after it. */
char* owners_limit(void* p) {
  char* chunk = static_cast<char*>(p) - 2 * W;
  size_t size = tag(p) & ~FLAGS;
  return (tag(p) & MAPPED) ? chunk + size : chunk + size + W;
}

/* Every size from 1 byte to 4 KiB, then steps of about 6 % up to 2 MiB,
 * and every size within 16 bytes of each power of two from 4 KiB on: the
 * allocators' mapping thresholds (128 and 256 KiB) and the edges where a
 * mapped chunk needs another page. */
const unsigned int TOP = 1u << 21;
unsigned int sizes[4096 + 200 + 10 * 33];
unsigned int size_count;

void make_sizes() {
  if (size_count) return;
  for (unsigned int n = 1; n <= 4096; ++n) sizes[size_count++] = n;
  for (unsigned int n = 4096 + 17; n < TOP; n += n / 16 + 3) sizes[size_count++] = n;
  for (unsigned int k = 12; k <= 21; ++k)
    for (unsigned int n = (1u << k) - 16; n <= (1u << k) + 16 && n <= TOP; ++n) sizes[size_count++] = n;
}

/* Blocks live at the same time, allocated in one go so that most are
 * neighbours: up to 64 of them or 8 MiB. */
struct batch {
  enum { MAX = 64 };
  void* p[MAX];
  unsigned int n[MAX];
  unsigned int count;
};

void allocate(batch* b, unsigned int* next) {
  unsigned long long bytes = 0;
  b->count = 0;
  while (*next < size_count && b->count < batch::MAX && bytes < (8u << 20)) {
    unsigned int n = sizes[(*next)++];
    b->n[b->count] = n;
    b->p[b->count++] = malloc(n);
    bytes += n;
  }
}

void* allocate_in_thread(void* arg) {
  void** a = static_cast<void**>(arg);
  allocate(static_cast<batch*>(a[0]), static_cast<unsigned int*>(a[1]));
  return nullptr;
}

/* Whether all n bytes at p are c; reports the first that is not. */
bool all_bytes(const void* p, unsigned int n, unsigned char c) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (unsigned int i = 0; i < n; ++i)
    if (b[i] != c) {
      CONTEXT("byte %u of %u", i, n);
      return CHECK_EQ(static_cast<unsigned int>(b[i]), static_cast<unsigned int>(c));
    }
  return true;
}

struct seen {
  bool ordinary, mapped, arena;
};

/* The library's answer for each block of b against the allocator: it ends
 * where the owner's bytes end; writing every byte leaves the block's tag
 * and the next chunk's tag as they were; the allocator keeps out of the
 * bytes while it splits and merges the chunks around them. */
bool walk(batch& b, seen& s) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  unsigned char fill[batch::MAX];
  size_t own[batch::MAX], next[batch::MAX];
  bool ok = true;
  for (unsigned int i = 0; i < b.count; ++i) {
    char* p = static_cast<char*>(b.p[i]);
    CONTEXT("malloc(%u), tag %#lx", b.n[i], static_cast<unsigned long>(p ? tag(p) : 0));
    if (!CHECK(p != nullptr)) return false;
    char* limit = owners_limit(p);
    bool mapped = (tag(p) & MAPPED) != 0;
    s.mapped |= mapped;
    s.ordinary |= !mapped;
    s.arena |= (tag(p) & ARENA) != 0;
    own[i] = tag(p);
    if (mapped) {
      /* Nothing follows in the mapping: its end is a page boundary. */
      ok &= CHECK_EQ(reinterpret_cast<size_t>(limit) % page, static_cast<size_t>(0));
      fill[i] = static_cast<unsigned char>(0x5A ^ i);
    } else {
      /* The next chunk's tag: its predecessor, this block, is in use. */
      next[i] = tag(limit + W);
      ok &= CHECK((next[i] & PREV_INUSE) != 0);
      fill[i] = static_cast<unsigned char>(~*limit); /* one byte too many shows */
    }
    ok &= CHECK(limit >= p + b.n[i]);
    ok &= CHECK_EQ(endOfAllocatedMem(p), static_cast<void*>(limit));
    ok &= CHECK_EQ(static_cast<unsigned int>(malloc_usable_size_Impl(p)), sizeOfAllocatedMem(p));
    if (!ok) return false;
  }
  for (unsigned int i = 0; i < b.count; ++i)
    memset(b.p[i], fill[i], sizeOfAllocatedMem(b.p[i]));
  for (unsigned int i = 0; i < b.count; ++i) {
    char* p = static_cast<char*>(b.p[i]);
    CONTEXT("malloc(%u) written whole", b.n[i]);
    ok &= CHECK_EQ(tag(p), own[i]);
    if (!(own[i] & MAPPED)) ok &= CHECK_EQ(tag(owners_limit(p) + W), next[i]);
    ok &= all_bytes(p, sizeOfAllocatedMem(p), fill[i]);
  }
  /* Free every other block and fill what the allocator gives for half
   * their sizes (split from the freed chunks, or merged with them); the
   * blocks still held keep every byte. */
  void* other[batch::MAX];
  for (unsigned int i = 1; i < b.count; i += 2) free(b.p[i]);
  for (unsigned int i = 1; i < b.count; i += 2) {
    other[i] = malloc(b.n[i] / 2 + 1);
    if (other[i]) memset(other[i], 0xFF ^ fill[i], sizeOfAllocatedMem(other[i]));
  }
  for (unsigned int i = 0; i < b.count; i += 2) {
    CONTEXT("malloc(%u) beside freed and split chunks", b.n[i]);
    ok &= CHECK_EQ(tag(b.p[i]) & ~PREV_INUSE, own[i] & ~PREV_INUSE);
    ok &= all_bytes(b.p[i], sizeOfAllocatedMem(b.p[i]), fill[i]);
  }
  for (unsigned int i = 1; i < b.count; i += 2) {
    CONTEXT("malloc(%u) in a freed chunk", b.n[i] / 2 + 1);
    if (CHECK(other[i] != nullptr))
      ok &= all_bytes(other[i], sizeOfAllocatedMem(other[i]), static_cast<unsigned char>(0xFF ^ fill[i]));
    free(other[i]);
  }
  for (unsigned int i = 0; i < b.count; i += 2) free(b.p[i]);
  return ok;
}

/* uClibc-ng defines __GLIBC__ too, and has no mallinfo2. */
size_t mapped_chunks() {
#if defined(__GLIBC__) && !defined(__UCLIBC__)
  return mallinfo2().hblks;
#else
  return static_cast<size_t>(mallinfo().hblks);
#endif
}

/* After the walks: blocks of many sizes, allocated, filled and given
 * back in another order, keep their bytes; the mapped chunks are all
 * returned. */
void allocator_still_works(size_t mapped_before) {
  static void* p[1000];
  static unsigned int n[1000];
  unsigned int state = 12345;
  for (unsigned int i = 0; i < 1000; ++i) {
    state = state * 1103515245u + 12345u;
    n[i] = i % 50 == 0 ? 100000 + (state >> 8) % 400000 : 1 + (state >> 16) % 3000;
    p[i] = malloc(n[i]);
    if (!CHECK(p[i] != nullptr)) return;
    memset(p[i], static_cast<unsigned char>(i), sizeOfAllocatedMem(p[i]));
  }
  for (unsigned int k = 0; k < 1000; ++k) {
    unsigned int i = (k * 7) % 1000;
    CONTEXT("block %u of %u bytes", i, n[i]);
    all_bytes(p[i], sizeOfAllocatedMem(p[i]), static_cast<unsigned char>(i));
    free(p[i]);
  }
  malloc_trim(0);
  CHECK_EQ(mapped_chunks(), mapped_before);
}

void walk_all(bool in_thread, seen& s) {
  make_sizes();
  unsigned int next = 0;
  batch b;
  while (next < size_count) {
    if (in_thread) {
      void* args[2] = {&b, &next};
      pthread_t t;
      if (!CHECK_EQ(pthread_create(&t, nullptr, allocate_in_thread, args), 0)) return;
      pthread_join(t, nullptr);
    } else {
      allocate(&b, &next);
    }
    if (!walk(b, s)) return;
  }
}

}  // namespace

TEST(usable_bytes_are_the_owners) {
  if (check::foreign_allocator()) return check::skip("allocator replaced by a sanitizer or valgrind");
  size_t mapped_before = mapped_chunks();
  seen s = {};
  walk_all(false, s);
  CHECK(s.ordinary); /* the sizes must reach both kinds of chunk */
  CHECK(s.mapped);
  allocator_still_works(mapped_before);
}

/* Blocks another thread allocated: on glibc they come from its own arena. */
TEST(usable_bytes_of_another_threads_blocks) {
  if (check::foreign_allocator()) return check::skip("allocator replaced by a sanitizer or valgrind");
  /* glibc raises its mapping threshold to each mapped chunk given back,
   * past every size once the first walk is done: fix it at its start. */
  CHECK_EQ(mallopt(M_MMAP_THRESHOLD, 128 * 1024), 1);
  size_t mapped_before = mapped_chunks();
  seen s = {};
  walk_all(true, s);
  CHECK(s.ordinary);
  CHECK(s.mapped);
#if defined(__GLIBC__) && !defined(__UCLIBC__)
  CHECK(s.arena);
#endif
  allocator_still_works(mapped_before);
}

/* The C library exports the query too; libbrisk comes first in the lookup
 * order and its weak definition binds (uClibc-ng's loader, like glibc's,
 * takes the first definition, weak or not). The containers see that
 * definition's answer as their capacity, which fills the owner's bytes
 * exactly. */
TEST(the_bound_query_is_the_librarys) {
  if (check::foreign_allocator()) return check::skip("allocator replaced by a sanitizer or valgrind");
  query* bound = reinterpret_cast<query*>(dlsym(RTLD_DEFAULT, "malloc_usable_size"));
  void* own = dlsym(RTLD_DEFAULT, "malloc_usable_size_Impl");
  void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!libc) libc = dlopen("libc.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!CHECK(bound != nullptr) || !CHECK(own != nullptr) || !CHECK(libc != nullptr)) return;
  void* libcs = dlsym(libc, "malloc_usable_size");
  CHECK(libcs != nullptr);
  CHECK(libcs != own);
  CHECK_EQ(reinterpret_cast<void*>(bound), own);

  static const unsigned int wants[] = {1, 12, 13, 100, 1000, 4000, 100000, 300001, 1u << 21};
  for (unsigned int n : wants) {
    CONTEXT("%u bytes", n);
    string s;
    s.reserve(n);
    void* sb = const_cast<char*>(s.data());
    CHECK_EQ(s.capacity() + 1, static_cast<unsigned int>(bound(sb)));
    CHECK_EQ(static_cast<void*>(endOfAllocatedMem(sb)), static_cast<void*>(owners_limit(sb)));
    /* Filled to its capacity without moving. */
    while (s.size() < s.capacity()) s.push_back('x');
    CHECK_EQ(static_cast<void*>(const_cast<char*>(s.data())), sb);

    vector<unsigned char> v;
    v.reserve(n);
    CHECK_EQ(v.capacity(), static_cast<unsigned int>(bound(v.data())));
    CHECK_EQ(static_cast<void*>(v.data() + v.capacity()), static_cast<void*>(owners_limit(v.data())));
  }
}
#else
TEST(usable_bytes_are_the_owners) {
  check::skip("this C library's allocator keeps no boundary tag (libc_usable_size_test checks it)");
}
#endif
