/* Shared by every benchmark program, libbrisk and reference alike: the
 * arguments, the fixed-seed data and the result line. C headers only, so
 * that the libbrisk programs see no header of the GNU C++ library. */
#ifndef BENCH_COMMON_H
#define BENCH_COMMON_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <unistd.h>

/* prog CASE N REPS: the case names the work, N its size, REPS how often it
 * is repeated (so that small sizes still take measurable time). */
struct bench_args {
  const char* name;
  unsigned int n;
  unsigned int reps;
};

static inline struct bench_args bench_parse(int argc, char** argv) {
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

static inline int bench_is(const struct bench_args* a, const char* name) {
  return strcmp(a->name, name) == 0;
}

static inline void bench_unknown(const struct bench_args* a) {
  fprintf(stderr, "unknown case %s\n", a->name);
  exit(2);
}

/* xorshift64*: the same sequence in every program for a given seed. */
struct bench_rng {
  uint64_t s;
};

static inline struct bench_rng bench_seed(uint64_t seed) {
  struct bench_rng r;
  r.s = seed * 0x9E3779B97F4A7C15ull + 1;
  return r;
}

static inline uint32_t bench_next(struct bench_rng* r) {
  r->s ^= r->s >> 12;
  r->s ^= r->s << 25;
  r->s ^= r->s >> 27;
  return (uint32_t)((r->s * 0x2545F4914F6CDD1Dull) >> 32);
}

/* Uniform enough in [0, bound) for bound well below 2^32. */
static inline uint32_t bench_below(struct bench_rng* r, uint32_t bound) {
  return (uint32_t)(((uint64_t)bench_next(r) * bound) >> 32);
}

/* The checksum that both programs of a pair must agree on: FNV-style
 * mixing eight bytes at a time (the tail zero-padded, the length mixed in),
 * cheap enough that it does not hide the cost of the work it checks. */
static inline uint64_t bench_hash(uint64_t h, const void* p, size_t n) {
  const unsigned char* b = (const unsigned char*)p;
  uint64_t w;
  for (; n >= 8; b += 8, n -= 8) {
    memcpy(&w, b, 8);
    h = (h ^ w) * 0x100000001B3ull;
  }
  w = 0;
  memcpy(&w, b, n);
  return (h ^ w ^ (uint64_t)n << 59) * 0x100000001B3ull;
}

static inline uint64_t bench_mix(uint64_t h, uint64_t v) {
  return (h ^ v) * 0x100000001B3ull + (v >> 7);
}

#define BENCH_HASH_INIT 0xCBF29CE484222325ull

/* The result line, written without stdio so that no stdout buffer is
 * taken from the heap. */
static inline void bench_result(const struct bench_args* a, uint64_t check) {
  char line[128];
  int k = snprintf(line, sizeof line, "%s %u %u %016llx\n", a->name, a->n, a->reps,
                   (unsigned long long)check);
  if (write(1, line, (size_t)k) < 0) exit(3);
}

/* The decimal text of v, written backwards from end; returns its start.
 * Used to make input data fast, outside the work measured. */
static inline char* bench_itoa(char* end, int v) {
  unsigned int u = v < 0 ? 0u - (unsigned int)v : (unsigned int)v;
  do *--end = (char)('0' + u % 10); while (u /= 10);
  if (v < 0) *--end = '-';
  return end;
}

/* N random ints, space separated, one newline at the end, written to fd
 * through a buffer on the stack (so the reading programs' heap holds none
 * of it): the input of the reading workloads. */
static inline void bench_write_ints(int fd, unsigned int n, uint64_t seed) {
  char buf[65536];
  size_t k = 0;
  struct bench_rng r = bench_seed(seed);
  for (unsigned int i = 0; i < n; i++) {
    char digits[12];
    char* s = bench_itoa(digits + 12, (int)bench_next(&r));
    memcpy(buf + k, s, (size_t)(digits + 12 - s));
    k += (size_t)(digits + 12 - s);
    buf[k++] = i + 1 < n ? ' ' : '\n';
    if (k > sizeof buf - 16 || i + 1 == n) {
      for (size_t off = 0; off < k;) {
        ssize_t w = write(fd, buf + off, k - off);
        if (w <= 0) exit(5);
        off += (size_t)w;
      }
      k = 0;
    }
  }
}

/* Checksum of a file's bytes, read with the system call alone. */
static inline uint64_t bench_hash_file(const char* path) {
  char buf[65536];
  uint64_t h = BENCH_HASH_INIT;
  int fd = open(path, O_RDONLY);
  if (fd < 0) exit(5);
  ssize_t k;
  while ((k = read(fd, buf, sizeof buf)) > 0) h = bench_hash(h, buf, (size_t)k);
  close(fd);
  return h;
}

#endif
