/* Formatting 1,000,000 numbers: ints and doubles (fixed, 6 decimals, as
 * libbrisk's ostream writes them), each followed by a space, into a string
 * stream and into a file.
 *   ss_int N, ss_double N:     ostringstream / snprintf into a buffer
 *   file_int N, file_double N: ofstream / fprintf into out.txt
 * The checksum covers the text, so all three write the same characters. */
#include "common.h"

#if defined(BENCH_BRISK)
#include <brisk/fstream.h>
#include <brisk/sstream.h>
typedef ostringstream OSS;
typedef ofstream OFS;
#elif defined(BENCH_STD)
#include <fstream>
#include <sstream>
typedef std::ostringstream OSS;
typedef std::ofstream OFS;
#endif

static int int_at(struct bench_rng* r) { return (int)bench_next(r); }
static double double_at(struct bench_rng* r) { return (int)bench_next(r) / 1024.0; }

#ifdef BENCH_LIBC
/* The C way: snprintf at the end of a buffer that doubles. */
struct buffer {
  char* p;
  size_t n, cap;
};

static void room(struct buffer* b, size_t k) {
  if (b->n + k <= b->cap) return;
  b->cap = b->cap * 2 > b->n + k ? b->cap * 2 : b->n + k;
  b->p = (char*)realloc(b->p, b->cap);
}

template <class T>
static uint64_t to_string(unsigned int n, unsigned int reps, T (*value)(struct bench_rng*), const char* fmt) {
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(61);
    struct buffer b = {0, 0, 0};
    for (unsigned int i = 0; i < n; i++) {
      room(&b, 40);
      b.n += (size_t)snprintf(b.p + b.n, 40, fmt, value(&r));
    }
    h = bench_hash(h, b.p, b.n);
    free(b.p);
  }
  return h;
}

template <class T>
static uint64_t to_file(unsigned int n, unsigned int reps, T (*value)(struct bench_rng*), const char* fmt) {
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(62);
    FILE* f = fopen("out.txt", "w");
    for (unsigned int i = 0; i < n; i++) fprintf(f, fmt, value(&r));
    fclose(f);
    h = bench_mix(h, bench_hash_file("out.txt"));
  }
  return h;
}
#else
template <class S, class T>
static void put(S& os, unsigned int n, struct bench_rng* r, T (*value)(struct bench_rng*)) {
#ifdef BENCH_STD
  os << std::fixed;
#endif
  for (unsigned int i = 0; i < n; i++) os << value(r) << ' ';
}

template <class T>
static uint64_t to_string(unsigned int n, unsigned int reps, T (*value)(struct bench_rng*), const char*) {
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(61);
    OSS os;
    put(os, n, &r, value);
    auto text = os.str();
    h = bench_hash(h, text.data(), text.size());
  }
  return h;
}

template <class T>
static uint64_t to_file(unsigned int n, unsigned int reps, T (*value)(struct bench_rng*), const char*) {
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(62);
    OFS f("out.txt");
    put(f, n, &r, value);
    f.close();
    h = bench_mix(h, bench_hash_file("out.txt"));
  }
  return h;
}
#endif

int main(int argc, char** argv) {
  struct bench_args a = bench_parse(argc, argv);
  uint64_t h;
  if (bench_is(&a, "ss_int")) h = to_string(a.n, a.reps, int_at, "%d ");
  else if (bench_is(&a, "ss_double")) h = to_string(a.n, a.reps, double_at, "%.6f ");
  else if (bench_is(&a, "file_int")) h = to_file(a.n, a.reps, int_at, "%d ");
  else if (bench_is(&a, "file_double")) h = to_file(a.n, a.reps, double_at, "%.6f ");
  else return bench_unknown(&a), 2;
  bench_result(&a, h);
  return 0;
}
