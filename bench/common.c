/* The benchmark harness of common.h. */
#include "common.h"

/* Too few arguments end the program with status 2. name points into argv rather than at a copy,
   and text that is not a number reads as 0, which for REPS becomes 1. */
struct bench_args bench_parse(int argc, char** argv) {
  struct bench_args a;
  if (argc < 3) {
    fprintf(stderr, "usage: %s CASE N [REPS]\n", argv[0]);
    exit(2);
  }
  a.name = argv[1];
  a.n = (unsigned int)strtoul(argv[2], 0, 10);
  a.reps = argc > 3 ? (unsigned int)strtoul(argv[3], 0, 10) : 1;
  if (a.reps == 0) a.reps = 1;
  return a;
}

int bench_is(const struct bench_args* a, const char* name) { return strcmp(a->name, name) == 0; }

void bench_unknown(const struct bench_args* a) {
  fprintf(stderr, "unknown case %s\n", a->name);
  exit(2);
}

struct bench_rng bench_seed(uint64_t seed) {
  struct bench_rng r;
  /* Seed 0 gives state 1; a zero state would stay zero through every shift and xor in bench_next. */
  r.s = seed * 0x9E3779B97F4A7C15ull + 1;
  return r;
}

uint32_t bench_next(struct bench_rng* r) {
  r->s ^= r->s >> 12;
  r->s ^= r->s << 25;
  r->s ^= r->s >> 27;
  return (uint32_t)((r->s * 0x2545F4914F6CDD1Dull) >> 32);
}

uint32_t bench_below(struct bench_rng* r, uint32_t bound) {
  /* Scales the draw by taking the top half of a 64-bit product, without a division: draw
     0xC0000000 with bound 4 gives 3. */
  return (uint32_t)(((uint64_t)bench_next(r) * bound) >> 32);
}

uint64_t bench_hash(uint64_t h, const void* p, size_t n) {
  const unsigned char* b = (const unsigned char*)p;
  uint64_t w;
  for (; n >= 8; b += 8, n -= 8) {
    memcpy(&w, b, 8);
    h = (h ^ w) * 0x100000001B3ull;
  }
  w = 0;
  /* n is now the 0 to 7 bytes left over; mixing it in tells a short tail from the same tail with
     zero bytes after it. */
  memcpy(&w, b, n);
  return (h ^ w ^ (uint64_t)n << 59) * 0x100000001B3ull;
}

uint64_t bench_mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001B3ull + (v >> 7); }

void bench_result(const struct bench_args* a, uint64_t check) {
  char line[128];
  int k = snprintf(line, sizeof line, "%s %u %u %016llx\n", a->name, a->n, a->reps, (unsigned long long)check);
  if (write(1, line, (size_t)k) < 0) exit(3);
}

/* The decimal text of v, written backwards from end; returns its start. */
static char* bench_itoa(char* end, int v) {
  /* Negating as unsigned keeps INT_MIN defined: it becomes 2147483648. */
  unsigned int u = v < 0 ? 0u - (unsigned int)v : (unsigned int)v;
  do *--end = (char)('0' + u % 10); while (u /= 10);
  if (v < 0) *--end = '-';
  return end;
}

void bench_write_ints(int fd, unsigned int n, uint64_t seed) {
  char buf[65536];
  size_t k = 0;
  struct bench_rng r = bench_seed(seed);
  for (unsigned int i = 0; i < n; i++) {
    /* Fits the longest text, the 11 characters of -2147483648; no terminator is stored. */
    char digits[12];
    char* s = bench_itoa(digits + 12, (int)bench_next(&r));
    memcpy(buf + k, s, (size_t)(digits + 12 - s));
    k += (size_t)(digits + 12 - s);
    buf[k++] = i + 1 < n ? ' ' : '\n';
    /* A number and its separator take at most 12 bytes, so the 16 kept free always hold the next
       one. */
    if (k > sizeof buf - 16 || i + 1 == n) {
      /* write may accept only part of the buffer, so the rest is offered again. */
      for (size_t off = 0; off < k;) {
        ssize_t w = write(fd, buf + off, k - off);
        if (w <= 0) exit(5);
        off += (size_t)w;
      }
      k = 0;
    }
  }
}

/* Each read goes through its own bench_hash call, tail step included, so where the reads split the
   file affects the result. */
uint64_t bench_hash_file(const char* path) {
  char buf[65536];
  uint64_t h = BENCH_HASH_INIT;
  int fd = open(path, O_RDONLY);
  if (fd < 0) exit(5);
  ssize_t k;
  while ((k = read(fd, buf, sizeof buf)) > 0) h = bench_hash(h, buf, (size_t)k);
  close(fd);
  return h;
}
