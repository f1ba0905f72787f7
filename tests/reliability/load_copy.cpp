/* Load run (scripts/load.sh): writes a file of pseudo-random bytes through
 * ofstream, copies it through ifstream and ofstream in blocks of changing
 * sizes and then character by character, and compares the hash of each
 * file, read back with the C library, with the hash of what was generated.
 *   load_copy [bytes (1 GiB)] [directory ($TMPDIR or /tmp)] */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <brisk/fstream.h>

namespace {

enum { CHUNK = 1 << 20 };
char buf[CHUNK];

/* FNV-1a, 64 bits. */
struct hash {
  unsigned long long h = 14695981039346656037ull;
  void add(const char* p, unsigned int n) {
    for (unsigned int i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
  }
};

/* Size of the step-th block, of at most left bytes: in turn below, at and
 * above the buffers' bypass and sizes, up to a megabyte. */
unsigned int block(unsigned int step, unsigned long long left) {
  static const unsigned int sizes[] = {1, 100, 127, 128, 239, 240, 241, 255, 256, 4096, 65536, CHUNK, 7};
  unsigned int n = sizes[step % (sizeof sizes / sizeof *sizes)];
  return n < left ? n : static_cast<unsigned int>(left);
}

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

bool fail(const char* what) {
  fprintf(stderr, "load_copy: %s\n", what);
  return false;
}

/* The hash and size of a file as the C library reads it. */
bool file_hash(const char* path, unsigned long long size, unsigned long long want) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return fail("cannot open a copy");
  hash h;
  unsigned long long total = 0;
  for (;;) {
    ssize_t r = read(fd, buf, sizeof buf);
    if (r < 0) return fail("read error");
    if (r == 0) break;
    h.add(buf, static_cast<unsigned int>(r));
    total += static_cast<unsigned long long>(r);
  }
  close(fd);
  if (total != size) return fail("a file has the wrong size");
  if (h.h != want) return fail("a file's bytes differ");
  return true;
}

void report(const char* what, unsigned long long bytes, double start) {
  double s = now() - start;
  printf("  %-34s %6.1f s  %7.1f MB/s\n", what, s, bytes / 1e6 / (s > 0 ? s : 1e-9));
  fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned long long size = argc > 1 ? strtoull(argv[1], nullptr, 0) : 1ull << 30;
  const char* dir = argc > 2 ? argv[2] : getenv("TMPDIR");
  if (!dir || !*dir) dir = "/tmp";
  char src[512], by_block[512], by_char[512];
  snprintf(src, sizeof src, "%s/brisk-load-%d-source", dir, static_cast<int>(getpid()));
  snprintf(by_block, sizeof by_block, "%s/brisk-load-%d-blocks", dir, static_cast<int>(getpid()));
  snprintf(by_char, sizeof by_char, "%s/brisk-load-%d-chars", dir, static_cast<int>(getpid()));
  printf("load_copy: %llu bytes in %s\n", size, dir);
  bool ok = true;

  /* Generation, in blocks of changing sizes. */
  hash made;
  double t = now();
  {
    ofstream out(src);
    if (!out.is_open()) {
      fail("cannot create the source");
      return 1;
    }
    unsigned long long x = 0x9E3779B97F4A7C15ull, done = 0;
    for (unsigned int step = 0; done < size && out.good(); ++step) {
      unsigned int n = block(step, size - done);
      for (unsigned int i = 0; i < n; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        buf[i] = static_cast<char>(x >> 32);
      }
      made.add(buf, n);
      out.write(buf, n);
      done += n;
    }
    out.flush();
    ok &= out.good() || fail("writing the source failed");
  }
  report("generate (ofstream::write)", size, t);
  ok &= file_hash(src, size, made.h);

  /* Block copy. */
  t = now();
  {
    ifstream in(src);
    ofstream out(by_block);
    unsigned long long done = 0;
    for (unsigned int step = 0; done < size && in.good() && out.good(); ++step) {
      unsigned int n = block(step, size - done);
      in.read(buf, n);
      out.write(buf, n);
      done += n;
    }
    ok &= (in.good() && in.get() == EOF && in.eof()) || fail("block copy: reading failed");
    out.flush();
    ok &= out.good() || fail("block copy: writing failed");
  }
  report("copy in blocks (read/write)", size, t);
  ok &= file_hash(by_block, size, made.h);

  /* Character copy. */
  t = now();
  {
    ifstream in(src);
    ofstream out(by_char);
    for (int c; (c = in.get()) != EOF;) out.put(static_cast<char>(c));
    ok &= in.eof() || fail("character copy: reading failed");
    out.flush();
    ok &= out.good() || fail("character copy: writing failed");
  }
  report("copy by character (get/put)", size, t);
  ok &= file_hash(by_char, size, made.h);

  unlink(src);
  unlink(by_block);
  unlink(by_char);
  printf("load_copy: %s\n", ok ? "identical" : "FAILED");
  return ok ? 0 : 1;
}
