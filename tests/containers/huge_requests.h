/* Requests at the 32-bit edge of the vectors: byte counts whose product,
 * sum, doubling, header word or round-up to 8 does not fit in 32 bits must
 * end in the vector's out-of-memory stop without asking malloc, and the
 * largest that does fit (0xFFFFFFF8 bytes) must still be asked of malloc.
 *
 * Each op sets up what it needs, then calls requests_from_here(), which the
 * including test defines (the probe test starts its malloc record there),
 * then makes the request. */
#ifndef BRISK_TEST_HUGE_REQUESTS_H
#define BRISK_TEST_HUGE_REQUESTS_H

#include <brisk/svector.h>
#include <brisk/vector.h>

/* Internal linkage, so every source that includes this header must define its own. The ops below
   call it after their setup, so that whatever the setup itself allocates stays out of the record,
   and right before the one call under test. */
static void requests_from_here();

/* A range of any length with nothing behind it. always_inline: a build
 * without optimisation still counts 2^32 of them in a few seconds (an
 * optimised one counts none: the loop folds to a difference). */
struct counting {
  /* 64 bits wide, because the walk runs from 0 to PAST_32_BITS: a 32-bit position would wrap and
     could never equal that end. */
  unsigned long long at;
  /* The value does not depend on the position, so a range of 2^32 + 1 elements needs no storage. */
  __attribute__((always_inline)) char operator*() const { return 'c'; }
  __attribute__((always_inline)) counting& operator++() {
    ++at;
    return *this;
  }
  /* Compares positions only. There is no subtraction to offer a length, so whoever takes the range
     must step through it to learn how long it is. */
  __attribute__((always_inline)) bool operator!=(const counting& o) const { return at != o.at; }
};

/* One row of the table below. The ops are lambdas without captures, which is what lets them
   convert to a plain function pointer; each must therefore build its own vector. `stop` is filled
   in even where `request` is not 0: it names the core that the row goes through. */
struct huge_request {
  const char* what;
  void (*op)();
  const char* stop;
  unsigned int request; /* the one malloc request made, 0 for none */
};

/* The svector rows take this word off LARGEST, since it shares the block with the elements. With
   8-byte pointers that leaves 0xFFFFFFF0 bytes for elements, with 4-byte ones 0xFFFFFFF4. */
static const unsigned int SV_WORD = sizeof(void*);
/* One byte more, 0xFFFFFFF9, rounds up to 2^32, which is 0 in 32 bits. */
static const unsigned int LARGEST = 0xFFFFFFF8u; /* the largest multiple of 8 */
/* Cut to 32 bits this is 1, so a length that lost its upper half would pass for a harmless single
   element instead of stopping. */
static const unsigned long long PAST_32_BITS = (1ull << 32) + 1;

/* The text differs by core, so a row also tells which one stopped: the typed int and char vectors
   share the stop of their raw base, while vector<unsigned char> has one of its own. */
#define VB_STOP "vector_base::reserve_raw out of memory"
#define SV_STOP "svector_base::reserve_raw out of memory"
#define BV_STOP "vector<unsigned char>::alloc_int out of memory"

/* The typed vector V over the core that stops with `stop`; `fit` ints are
 * the most it can ask for. */
#define HUGE_TYPED(V, stop, fit)                                                                     \
  {#V "<int>(0x40000001)",                                                                           \
   [] { requests_from_here(); V<int> v(0x40000001u); }, stop, 0},                                    \
  {#V "<int>(0x40000001, 7)",                                                                        \
   [] { requests_from_here(); V<int> v(0x40000001u, 7); }, stop, 0},                                 \
  {#V "<int>::resize(0x40000001) on 2",                                                              \
   [] { V<int> v(2u, 1); requests_from_here(); v.resize(0x40000001u); }, stop, 0},                   \
  {#V "<int>::resize(0x40000001, 7) on 2",                                                           \
   [] { V<int> v(2u, 1); requests_from_here(); v.resize(0x40000001u, 7); }, stop, 0},                \
  {#V "<int>::insert(pos, 0x3FFFFFFF, 7) on 3" /* 12 + 0xFFFFFFFC bytes */,                          \
   [] { V<int> v(3u, 1); requests_from_here(); v.insert(v.begin() + 1, 0x3FFFFFFFu, 7); }, stop, 0}, \
  {#V "<int>::assign(0x40000001, 7) on 3",                                                           \
   [] { V<int> v(3u, 1); requests_from_here(); v.assign(0x40000001u, 7); }, stop, 0},                \
  {#V "<int>::reserve(0x40000000)" /* 2^32 bytes */,                                                 \
   [] { V<int> v; requests_from_here(); v.reserve(0x40000000u); }, stop, 0},                         \
  {#V "<int>::reserve(0x3FFFFFFF)",                                                                  \
   [] { V<int> v; requests_from_here(); v.reserve(0x3FFFFFFFu); }, stop, 0},                         \
  {#V "<int>::reserve(largest)",                                                                     \
   [] { V<int> v; requests_from_here(); v.reserve(fit); }, stop, LARGEST},                           \
  {#V "<int>::resize(largest)",                                                                      \
   [] { V<int> v; requests_from_here(); v.resize(fit); }, stop, LARGEST},                            \
  {#V "<char>::insert(end, 2^32 + 1 elements) on 3",                                                 \
   [] {                                                                                              \
     V<char> v(3u, 'x');                                                                             \
     requests_from_here();                                                                           \
     v.insert(v.end(), counting{0}, counting{PAST_32_BITS});                                         \
   },                                                                                                \
   stop, 0}

/* Many rows come in pairs around a limit: the largest request that fits, expected to reach malloc
   as LARGEST, and one just past it, expected to make no request. The element counts are picked so
   that a wrapped product looks small: 0x40000001 * 4 is 0x100000004, or 4 in 32 bits, and
   0x40000000 * 4 is 0. The typed rows at the end take their largest count from the same limit:
   LARGEST / 4 is 0x3FFFFFFE ints, exactly 0xFFFFFFF8 bytes. */
static const huge_request huge_requests[] = {
    {"vector_base::reserve_raw(0xFFFFFFFF)",
     [] { vector_base v; requests_from_here(); v.reserve_raw(0xFFFFFFFFu, 1); }, VB_STOP, 0},
    {"vector_base::reserve_raw(0xFFFFFFF9)",
     [] { vector_base v; requests_from_here(); v.reserve_raw(0xFFFFFFF9u, 1); }, VB_STOP, 0},
    {"vector_base::reserve_raw(largest)",
     [] { vector_base v; requests_from_here(); v.reserve_raw(LARGEST, 1); }, VB_STOP, LARGEST},
    {"vector_base::insert_raw(begin, 0x40000001, 4)",
     [] { vector_base v; requests_from_here(); v.insert_raw(v.begin, 0x40000001u, 4); }, VB_STOP, 0},
    {"vector_base::insert_raw(begin, 0x40000000, 4)", /* exactly 2^32 bytes */
     [] { vector_base v; requests_from_here(); v.insert_raw(v.begin, 0x40000000u, 4); }, VB_STOP, 0},
    {"vector_base::insert_raw(end, 0xFFFFFFFF, 1) on 8 bytes",
     [] {
       vector_base v;
       /* Gives the vector contents, so that the next insert has to add to a size that is not 0. */
       v.insert_raw(v.begin, 8, 1);
       requests_from_here();
       /* 8 + 0xFFFFFFFF is 0x100000007: wrapped, it would read as 7 bytes, less than the vector
          already holds. */
       v.insert_raw(v.end, 0xFFFFFFFFu, 1);
     },
     VB_STOP, 0},
    {"vector_base::insert_raw(begin, 0xFFFFFFF1, 1) on 8 bytes",
     [] {
       vector_base v;
       v.insert_raw(v.begin, 8, 1);
       requests_from_here();
       /* Here the sum itself fits: 8 + 0xFFFFFFF1 is 0xFFFFFFF9. Only the round-up to 8 leaves 32
          bits. */
       v.insert_raw(v.begin, 0xFFFFFFF1u, 1);
     },
     VB_STOP, 0},
    {"vector_base::insert_raw(begin, 0xFFFFFFF0, 1) on 8 bytes",
     [] {
       vector_base v;
       v.insert_raw(v.begin, 8, 1);
       requests_from_here();
       /* One byte less than the row above: 8 + 0xFFFFFFF0 is exactly LARGEST and needs no
          rounding. */
       v.insert_raw(v.begin, 0xFFFFFFF0u, 1);
     },
     VB_STOP, LARGEST},

    {"svector_base::reserve_raw(0xFFFFFFFF, 4)",
     [] { svector_base v; requests_from_here(); v.reserve_raw(0xFFFFFFFFu, 4); }, SV_STOP, 0},
    {"svector_base::reserve_raw(largest - word + 1, 4)",
     [] { svector_base v; requests_from_here(); v.reserve_raw(LARGEST - SV_WORD + 1, 4); }, SV_STOP, 0},
    {"svector_base::reserve_raw(largest - word, 4)",
     [] { svector_base v; requests_from_here(); v.reserve_raw(LARGEST - SV_WORD, 4); }, SV_STOP, LARGEST},
    {"svector_base::reserve_raw(8, 0x80000000)", /* two elements: 2^32 bytes */
     [] { svector_base v; requests_from_here(); v.reserve_raw(8, 0x80000000u); }, SV_STOP, 0},
    {"svector_base::reserve_raw(8, (largest - word) / 2)",
     [] { svector_base v; requests_from_here(); v.reserve_raw(8, (LARGEST - SV_WORD) / 2); }, SV_STOP, LARGEST},
    {"svector_base::insert_raw(begin, 0x40000001, 4)",
     [] { svector_base v; requests_from_here(); v.insert_raw(v.begin, 0x40000001u, 4); }, SV_STOP, 0},
    {"svector_base::insert_raw(begin, 0x40000000, 4)",
     [] { svector_base v; requests_from_here(); v.insert_raw(v.begin, 0x40000000u, 4); }, SV_STOP, 0},
    {"svector_base::insert_raw(end, 0xFFFFFFFF, 1) on 8 bytes",
     [] {
       svector_base v;
       v.insert_raw(v.begin, 8, 1);
       requests_from_here();
       /* Past 32 bits even before the header word is added: 8 + 0xFFFFFFFF is 0x100000007. */
       v.insert_raw(v.last(), 0xFFFFFFFFu, 1);
     },
     SV_STOP, 0},
    {"svector_base::insert_raw to largest - word + 1 bytes",
     [] {
       svector_base v;
       v.insert_raw(v.begin, 8, 1);
       requests_from_here();
       /* The 8 bytes already held are taken off, so the contents would come to LARGEST - SV_WORD +
          1. With the header word that is 0xFFFFFFF9, which fits until it is rounded up. */
       v.insert_raw(v.begin, LARGEST - SV_WORD + 1 - 8, 1);
     },
     SV_STOP, 0},
    {"svector_base::insert_raw to largest - word bytes",
     [] {
       svector_base v;
       v.insert_raw(v.begin, 8, 1);
       requests_from_here();
       /* Contents and header word together make exactly LARGEST, whatever the pointer size. */
       v.insert_raw(v.begin, LARGEST - SV_WORD - 8, 1);
     },
     SV_STOP, LARGEST},

    {"vector<unsigned char>(0xFFFFFFFF)",
     [] { requests_from_here(); vector<unsigned char> v(0xFFFFFFFFu); }, BV_STOP, 0},
    {"vector<unsigned char>(0xFFFFFFF9, 'x')",
     [] { requests_from_here(); vector<unsigned char> v(0xFFFFFFF9u, 'x'); }, BV_STOP, 0},
    {"vector<unsigned char>(largest)",
     [] { requests_from_here(); vector<unsigned char> v(LARGEST); }, BV_STOP, LARGEST},
    {"vector<unsigned char>::resize(0xFFFFFFFF, 'x')",
     [] { vector<unsigned char> v; requests_from_here(); v.resize(0xFFFFFFFFu, 'x'); }, BV_STOP, 0},
    {"vector<unsigned char>::resize(0xFFFFFFFF, 'x') on 5",
     [] { vector<unsigned char> v(5u); requests_from_here(); v.resize(0xFFFFFFFFu, 'x'); }, BV_STOP, 0},
    {"vector<unsigned char>::insert(begin, 0xFFFFFFFF, 'x') on 5",
     [] {
       vector<unsigned char> v(5u);
       requests_from_here();
       /* 5 + 0xFFFFFFFF wraps to 4, fewer than the five bytes held, so a check made on the wrapped
          sum would see no need to grow. */
       v.insert(v.begin(), 0xFFFFFFFFu, 'x');
     },
     BV_STOP, 0},
    {"vector<unsigned char>::insert(begin, largest - 5, 'x') on 5",
     [] {
       vector<unsigned char> v(5u);
       requests_from_here();
       /* The five held bytes and the new ones add up to LARGEST exactly. */
       v.insert(v.begin(), LARGEST - 5, 'x');
     },
     BV_STOP, LARGEST},
    {"vector<unsigned char>::assign(0xFFFFFFFF, 'x') on 5",
     [] { vector<unsigned char> v(5u); requests_from_here(); v.assign(0xFFFFFFFFu, 'x'); }, BV_STOP, 0},
    {"vector<unsigned char>::reserve(0xFFFFFFF9)",
     [] { vector<unsigned char> v; requests_from_here(); v.reserve(0xFFFFFFF9u); }, BV_STOP, 0},
#if __SIZEOF_POINTER__ > 4
    /* Only a 64-bit address space holds a pointer range this long. */
    {"vector<unsigned char>(first, first + 2^32 + 1)",
     [] {
       static unsigned char some[1];
       /* Volatile, so that the compiler cannot tie the pointer to the one-byte array and draw
          conclusions from an end that lies far beyond it. */
       const unsigned char* volatile first = some;
       requests_from_here();
       /* Only one byte stands behind the range, so the stop has to come before the copy. A length
          cut to 32 bits would be 1, just what the array holds, and the constructor would succeed
          without a sign. */
       vector<unsigned char> v(first, first + PAST_32_BITS);
     },
     BV_STOP, 0},
    {"vector<unsigned char>::insert(end, first, first + 2^32 + 1) on 5",
     [] {
       static unsigned char some[1];
       const unsigned char* volatile first = some;
       /* Built before the record starts, since these five bytes need storage of their own. */
       vector<unsigned char> v(5u);
       requests_from_here();
       /* With the length cut to 32 bits this would be an ordinary growth from 5 to 6 bytes. */
       v.insert(v.end(), first, first + PAST_32_BITS);
     },
     BV_STOP, 0},
#endif

    HUGE_TYPED(vector, VB_STOP, LARGEST / 4),
    HUGE_TYPED(svector, SV_STOP, (LARGEST - SV_WORD) / 4),
};

#undef HUGE_TYPED

#endif
