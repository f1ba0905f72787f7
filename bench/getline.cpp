/* One long line read into a string with getline, as a daemon reads what a
 * peer sends.
 *   line N: line-N.txt holds N letters and a newline (made on first use);
 *           getline(ifstream, string) reads it, REPS times
 * The checksum covers the string read. */
#include "common.h"

#ifdef BENCH_BRISK
#include <brisk/fstream.h>
#include <brisk/string.h>
typedef ifstream IFS;
typedef string Str;
#else
#include <fstream>
#include <string>
typedef std::ifstream IFS;
typedef std::string Str;
using std::getline;
#endif

/* The file of one line: a block of random letters written over and over,
 * each time from another offset, so that making it costs little beside the
 * read (under mips-icount every instruction counts). */
static void make_line(const char* path, unsigned int n) {
  if (access(path, R_OK) == 0) return;
  char tmp[80];
  snprintf(tmp, sizeof tmp, "%s.%d", path, (int)getpid());
  int fd = open(tmp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) exit(5);
  static char block[8192 + 4096];
  struct bench_rng r = bench_seed(91);
  for (unsigned int i = 0; i < sizeof block; i++) block[i] = (char)('a' + bench_below(&r, 26));
  for (unsigned int done = 0, k = 0; done < n; done += k) {
    k = n - done < 8192 ? n - done : 8192;
    if (write(fd, block + bench_below(&r, 4096), k) != (ssize_t)k) exit(5);
  }
  if (write(fd, "\n", 1) != 1) exit(5);
  close(fd);
  /* Both programs of a pair may start at once in the same directory. */
  if (rename(tmp, path) != 0) exit(5);
}

static uint64_t read_line(unsigned int n, unsigned int reps) {
  char path[64];
  snprintf(path, sizeof path, "line-%u.txt", n);
  make_line(path, n);
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    IFS f(path);
    Str s;
    if (!getline(f, s)) exit(6);
    h = bench_hash(h, s.data(), s.size());
  }
  return h;
}

int main(int argc, char** argv) {
  struct bench_args a = bench_parse(argc, argv);
  uint64_t h;
  if (bench_is(&a, "line")) h = read_line(a.n, a.reps);
  else return bench_unknown(&a), 2;
  bench_result(&a, h);
  return 0;
}
