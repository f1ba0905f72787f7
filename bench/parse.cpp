/* Reading N ints (random, full range, space separated) until the input
 * ends.
 *   file N: from ints-N.txt, made on first use (ifstream >> / fscanf)
 *   cin N:  from standard input, a pipe that a child process fills with
 *           the text REPS times as it makes it (cin >> / scanf)
 *   cin_unsync N: as cin, with std::ios::sync_with_stdio(false) first
 *           (the reference program only) */
#include "common.h"

#include <sys/wait.h>

#if defined(BENCH_BRISK)
#include <brisk/fstream.h>
#include <brisk/iostream.h>
typedef ifstream IFS;
#elif defined(BENCH_STD)
#include <fstream>
#include <iostream>
typedef std::ifstream IFS;
using std::cin;
#endif

static uint64_t sum_of(uint64_t h, int v) { return h + (uint64_t)(unsigned int)v; }

#ifdef BENCH_LIBC
static uint64_t read_all(FILE* f) {
  uint64_t sum = 0;
  int v;
  while (fscanf(f, "%d", &v) == 1) sum = sum_of(sum, v);
  return sum;
}
#else
template <class S>
static uint64_t read_all(S& is) {
  uint64_t sum = 0;
  int v;
  while (is >> v) sum = sum_of(sum, v);
  return sum;
}
#endif

static uint64_t from_file(unsigned int n, unsigned int reps) {
  char path[64];
  snprintf(path, sizeof path, "ints-%u.txt", n);
  if (access(path, R_OK) != 0) {
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) exit(5);
    bench_write_ints(fd, n, 71);
    close(fd);
  }
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
#ifdef BENCH_LIBC
    FILE* f = fopen(path, "r");
    h = bench_mix(h, read_all(f));
    fclose(f);
#else
    IFS f(path);
    h = bench_mix(h, read_all(f));
    f.close();
#endif
  }
  return h;
}

static uint64_t from_pipe(unsigned int n, unsigned int reps, bool unsync) {
  int fds[2];
  if (pipe(fds) != 0) exit(5);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    for (unsigned int k = 0; k < reps; k++) bench_write_ints(fds[1], n, 72);
    _exit(0);
  }
  close(fds[1]);
  dup2(fds[0], 0);
  close(fds[0]);
  uint64_t h;
#if defined(BENCH_LIBC)
  (void)unsync;
  h = read_all(stdin);
#else
#if defined(BENCH_STD)
  if (unsync) std::ios::sync_with_stdio(false);
#else
  (void)unsync;
#endif
  h = read_all(cin);
#endif
  int status;
  waitpid(pid, &status, 0);
  return h;
}

int main(int argc, char** argv) {
  struct bench_args a = bench_parse(argc, argv);
  uint64_t h;
  if (bench_is(&a, "file")) h = from_file(a.n, a.reps);
  else if (bench_is(&a, "cin")) h = from_pipe(a.n, a.reps, false);
  else if (bench_is(&a, "cin_unsync")) h = from_pipe(a.n, a.reps, true);
  else return bench_unknown(&a), 2;
  a.name = bench_is(&a, "cin_unsync") ? "cin" : a.name;
  bench_result(&a, h);
  return 0;
}
