/* Shared by every benchmark program, libbrisk and reference alike: the
 * arguments, the fixed-seed data and the result line. C headers only, so
 * that the libbrisk programs see no header of the GNU C++ library. The
 * functions live in common.c, compiled once with the same flags for every
 * program (bench/CMakeLists.txt), so that the two programs of a pair,
 * whatever their own flags, differ only in the code under test. */
#ifndef BENCH_COMMON_H
#define BENCH_COMMON_H

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <unistd.h>

#ifdef __cplusplus
extern "C" {
#endif

/* prog CASE N REPS: the case names the work, N its size, REPS how often it
 * is repeated (so that small sizes still take measurable time). */
struct bench_args {
  const char* name;
  unsigned int n;
  unsigned int reps;
};

struct bench_args bench_parse(int argc, char** argv);
int bench_is(const struct bench_args* a, const char* name);
void bench_unknown(const struct bench_args* a);

/* xorshift64*: the same sequence in every program for a given seed. */
struct bench_rng {
  uint64_t s;
};

struct bench_rng bench_seed(uint64_t seed);
uint32_t bench_next(struct bench_rng* r);
/* Uniform enough in [0, bound) for bound well below 2^32. */
uint32_t bench_below(struct bench_rng* r, uint32_t bound);

/* The checksum that both programs of a pair must agree on: FNV-style
 * mixing eight bytes at a time (the tail zero-padded, the length mixed in),
 * cheap enough that it does not hide the cost of the work it checks. */
uint64_t bench_hash(uint64_t h, const void* p, size_t n);
uint64_t bench_mix(uint64_t h, uint64_t v);

#define BENCH_HASH_INIT 0xCBF29CE484222325ull

/* The result line, written without stdio so that no stdout buffer is
 * taken from the heap. */
void bench_result(const struct bench_args* a, uint64_t check);

/* N random ints, space separated, one newline at the end, written to fd
 * through a buffer on the stack (so the reading programs' heap holds none
 * of it): the input of the reading workloads. */
void bench_write_ints(int fd, unsigned int n, uint64_t seed);

/* Checksum of a file's bytes, read with the system call alone. */
uint64_t bench_hash_file(const char* path);

#ifdef __cplusplus
}
#endif

#endif
