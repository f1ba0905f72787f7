/* Descriptor streams over a descriptor that misbehaves: writes that take
 * part of a block, are interrupted, refused (EAGAIN, EIO, 0 bytes) or fail
 * for good; reads that deliver one byte at a time, are interrupted or fail.
 * The bytes that reached the file are compared with what was written and
 * with what the buffer and the stream said they took. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <brisk/fdstreambuf.h>
#include <brisk/fstream.h>
#include <brisk/istream.h>
#include <brisk/string.h>
#include "check.h"
#include "sysprobe.h"

namespace {

enum { OUT_TOTAL = 12442, IN_TOTAL = 2047 };

/* Pieces written or read in turn: single characters and blocks on both
 * sides of the 128-character bypass and of the buffer sizes. */
const unsigned int out_pieces[] = {1, 5, 127, 128, 300, 1, 255, 256, 4000, 17, 129, 2, 1000};
const unsigned int in_pieces[] = {1, 7, 127, 128, 300, 1, 240, 241, 2, 1000};

/* Every byte value, 0xFF and NUL among them, in a fixed shuffled order. */
struct bytes {
  char b[OUT_TOTAL];
  bytes() {
    unsigned int x = 12345;
    for (unsigned int i = 0; i < sizeof b; ++i) {
      x = x * 1103515245u + 12345u;
      b[i] = static_cast<char>(i < 256 ? i : x >> 16);
    }
  }
};
const bytes data;
char got[OUT_TOTAL + 64];

unsigned int piece(const unsigned int* pieces, unsigned int count, unsigned int step,
                   unsigned int left) {
  unsigned int n = pieces[step % count];
  return n < left ? n : left;
}

/* Writes data[from, to) in pieces; stops at the first piece not taken
 * whole. The count taken up to there. */
unsigned int put_pieces(streambuf& b, unsigned int from, unsigned int to, bool& refused) {
  unsigned int i = from;
  refused = false;
  for (unsigned int step = 0; i < to; ++step) {
    unsigned int n = piece(out_pieces, sizeof out_pieces / sizeof *out_pieces, step, to - i);
    unsigned int took;
    if (n == 1)
      took = b.sputc(data.b[i]) == static_cast<unsigned char>(data.b[i]) ? 1 : 0;
    else
      took = b.sputn(data.b + i, n);
    i += took;
    if (took < n) {
      refused = true;
      break;
    }
  }
  return i;
}

/* The same through an ostream; stops when the state turns bad. */
void write_pieces(ostream& os, unsigned int from, unsigned int to) {
  for (unsigned int i = from, step = 0; i < to && os.good(); ++step) {
    unsigned int n = piece(out_pieces, sizeof out_pieces / sizeof *out_pieces, step, to - i);
    if (n == 1)
      os.put(data.b[i]);
    else
      os.write(data.b + i, n);
    i += n;
  }
}

/* The file holds exactly data[0, n). */
bool file_is(int fd, unsigned int n) {
  unsigned int size = sysprobe::file_bytes(fd, got, sizeof got);
  return size == n && memcmp(got, data.b, n) == 0;
}
/* The file holds a prefix of data, at most n bytes. */
bool file_is_prefix(int fd, unsigned int n, unsigned int* size) {
  *size = sysprobe::file_bytes(fd, got, sizeof got);
  return *size <= n && memcmp(got, data.b, *size) == 0;
}

/* An empty file whose writes go by plan p. */
int output_file(const sysprobe::plan& p) {
  int fd = sysprobe::temp_file(nullptr, 0);
  sysprobe::watch(fd);
  sysprobe::plan_write(p);
  return fd;
}

/* Write calls of a run without faults, each moving at most chunk bytes. */
unsigned int clean_write_calls(unsigned int chunk) {
  int fd = output_file({chunk});
  {
    ofdstreambuf b(fd);
    bool refused;
    put_pieces(b, 0, OUT_TOTAL, refused);
    CHECK(!refused);
    CHECK_EQ(b.pubsync(), 0);
  }
  CHECK(file_is(fd, OUT_TOTAL));
  close(fd);
  return sysprobe::writes();
}

const unsigned int chunks[] = {0, 1, 3, 100, 256};

}  // namespace

TEST(short_writes_lose_nothing) {
  for (unsigned int chunk : chunks) {
    CONTEXT("at most %u bytes per write", chunk);
    clean_write_calls(chunk);
  }
}

/* An interrupted write is repeated, a partial one continued: the caller
 * sees neither. */
TEST(interrupted_and_partial_writes_are_resumed) {
  struct fault {
    int error;
    unsigned int accept;
  } faults[] = {{EINTR, 0}, {0, 1}, {0, 37}};
  for (unsigned int chunk : {0u, 100u}) {
    unsigned int calls = clean_write_calls(chunk);
    for (const fault& f : faults) {
      for (unsigned int k = 1; k <= calls; ++k) {
        CONTEXT("chunk %u, write %u of %u %s", chunk, k, calls,
                f.error ? "interrupted" : "partial");
        int fd = output_file({chunk, k, f.error, f.accept});
        {
          ofdstreambuf b(fd);
          ostream os(&b);
          write_pieces(os, 0, OUT_TOTAL);
          os.flush();
          CHECK_EQ(os.rdstate(), 0u);
        }
        CHECK(file_is(fd, OUT_TOTAL));
        if (f.error) CHECK_EQ(sysprobe::writes(), calls + 1);
        close(fd);
      }
    }
  }
}

/* A refused write (EAGAIN, EIO, or nothing taken) is reported, and what the
 * buffer did not take is neither lost nor sent twice: after the fault the
 * file holds exactly what the buffer took, once, in order. */
TEST(refused_writes_keep_the_rest_pending) {
  struct fault {
    int error;
    const char* name;
  } faults[] = {{EAGAIN, "EAGAIN"}, {EIO, "EIO"}, {0, "0 bytes"}};
  for (unsigned int chunk : {0u, 100u}) {
    unsigned int calls = clean_write_calls(chunk);
    for (const fault& f : faults) {
      for (unsigned int k = 1; k <= calls; ++k) {
        CONTEXT("chunk %u, write %u of %u refused with %s", chunk, k, calls, f.name);
        int fd = output_file({chunk, k, f.error});
        {
          ofdstreambuf b(fd);
          bool refused;
          unsigned int taken = put_pieces(b, 0, OUT_TOTAL, refused);
          if (!refused) refused = b.pubsync() != 0; /* the fault hit the last flush */
          CHECK(refused);
          unsigned int size;
          CHECK(file_is_prefix(fd, taken, &size));
          CHECK_EQ(b.pubsync(), 0);
          CHECK(file_is(fd, taken));
          put_pieces(b, taken, OUT_TOTAL, refused);
          CHECK(!refused);
          CHECK_EQ(b.pubsync(), 0);
        }
        CHECK(file_is(fd, OUT_TOTAL));
        close(fd);
      }
    }
  }
}

/* The same seen through an ostream: the refusal sets badbit; after clear()
 * and flush() the file is a prefix of the data, and writing on from its end
 * completes it. */
TEST(ostream_reports_refused_writes) {
  unsigned int calls = clean_write_calls(0);
  for (unsigned int k = 1; k <= calls; ++k) {
    CONTEXT("write %u of %u fails with EIO", k, calls);
    int fd = output_file({0, k, EIO});
    {
      ofdstreambuf b(fd);
      ostream os(&b);
      write_pieces(os, 0, OUT_TOTAL);
      os.flush();
      CHECK(os.bad());
      unsigned int size;
      CHECK(file_is_prefix(fd, OUT_TOTAL, &size));
      os.clear();
      os.flush();
      CHECK_EQ(os.rdstate(), 0u);
      CHECK(file_is_prefix(fd, OUT_TOTAL, &size));
      write_pieces(os, size, OUT_TOTAL);
      os.flush();
      CHECK_EQ(os.rdstate(), 0u);
    }
    CHECK(file_is(fd, OUT_TOTAL));
    close(fd);
  }
}

/* A device that fails for good: every flush fails, nothing but a prefix of
 * the data reaches it, and destroying the buffer is harmless. */
TEST(dead_device) {
  for (unsigned int k : {1u, 2u, 5u}) {
    CONTEXT("every write from the %u-th fails with EIO", k);
    int fd = output_file({0, k, EIO, 0, true});
    {
      ofdstreambuf b(fd);
      ostream os(&b);
      write_pieces(os, 0, OUT_TOTAL);
      os.flush();
      CHECK(os.bad());
      CHECK_EQ(b.sputn(data.b, 10), 10u); /* buffered: below the bypass */
      CHECK_EQ(b.pubsync(), -1);
      CHECK_EQ(b.pubsync(), -1);
      unsigned int size;
      CHECK(file_is_prefix(fd, OUT_TOTAL, &size));
    }
    close(fd);
  }
}

namespace {

/* Reads n input bytes into got through an istream, in pieces; true when
 * every piece arrived whole and the input then ends. */
bool read_pieces(istream& is, unsigned int n) {
  unsigned int i = 0;
  for (unsigned int step = 0; i < n; ++step) {
    unsigned int k = piece(in_pieces, sizeof in_pieces / sizeof *in_pieces, step, n - i);
    if (k == 1) {
      int c = is.get();
      if (c == EOF) return false;
      got[i] = static_cast<char>(c);
    } else {
      is.read(got + i, k);
    }
    if (!is.good()) return false;
    i += k;
  }
  return is.get() == EOF && is.rdstate() == (ios::eofbit | ios::failbit);
}

/* The same through the buffer itself, from got[from]; stops at the first
 * piece not delivered whole. The count delivered up to there. */
unsigned int get_pieces(streambuf& b, unsigned int from, unsigned int n) {
  unsigned int i = from;
  for (unsigned int step = 0; i < n; ++step) {
    unsigned int k = piece(in_pieces, sizeof in_pieces / sizeof *in_pieces, step, n - i);
    unsigned int r;
    if (k == 1) {
      int c = b.sbumpc();
      r = c == EOF ? 0 : 1;
      if (r) got[i] = static_cast<char>(c);
    } else {
      r = b.sgetn(got + i, k);
    }
    i += r;
    if (r < k) break;
  }
  return i;
}

/* A file holding the first n bytes of data, whose reads go by plan p. */
int input_file(unsigned int n, const sysprobe::plan& p) {
  int fd = sysprobe::temp_file(data.b, n);
  sysprobe::watch(fd);
  sysprobe::plan_read(p);
  return fd;
}

/* Read calls of a clean run over n bytes, each moving at most chunk. */
unsigned int clean_read_calls(unsigned int chunk, unsigned int n) {
  int fd = input_file(n, {chunk});
  {
    ifdstreambuf b(fd);
    istream is(&b);
    CHECK(read_pieces(is, n));
    CHECK_BYTES(got, n, data.b, n);
  }
  close(fd);
  return sysprobe::reads();
}

}  // namespace

TEST(byte_at_a_time_reads_deliver_the_input) {
  for (unsigned int chunk : chunks) {
    CONTEXT("at most %u bytes per read", chunk);
    clean_read_calls(chunk, IN_TOTAL);
  }
}

TEST(interrupted_reads_deliver_the_input) {
  struct run {
    unsigned int chunk, n;
  } runs[] = {{0, IN_TOTAL}, {1, 600}, {100, IN_TOTAL}};
  for (const run& r : runs) {
    unsigned int calls = clean_read_calls(r.chunk, r.n);
    for (unsigned int k = 1; k <= calls; ++k) {
      CONTEXT("chunk %u, read %u of %u interrupted", r.chunk, k, calls);
      int fd = input_file(r.n, {r.chunk, k, EINTR});
      {
        ifdstreambuf b(fd);
        istream is(&b);
        CHECK(read_pieces(is, r.n));
        CHECK(memcmp(got, data.b, r.n) == 0);
      }
      CHECK_EQ(sysprobe::reads(), calls + 1);
      close(fd);
    }
  }
}

/* A failed read looks like the end of input. What came before it is the
 * input's beginning, and reading on afterwards delivers the rest: no byte
 * lost, none repeated. */
TEST(failed_read_loses_nothing) {
  for (unsigned int chunk : {0u, 100u}) {
    unsigned int calls = clean_read_calls(chunk, IN_TOTAL);
    for (unsigned int k = 1; k <= calls; ++k) {
      CONTEXT("chunk %u, read %u of %u fails with EIO", chunk, k, calls);
      int fd = input_file(IN_TOTAL, {chunk, k, EIO});
      {
        ifdstreambuf b(fd);
        unsigned int first = get_pieces(b, 0, IN_TOTAL);
        CHECK(first < IN_TOTAL || k == calls); /* the last read is the one that finds the end */
        CHECK(memcmp(got, data.b, first) == 0);
        unsigned int all = get_pieces(b, first, IN_TOTAL);
        CHECK_EQ(all, static_cast<unsigned int>(IN_TOTAL));
        CHECK(memcmp(got, data.b, IN_TOTAL) == 0);
        CHECK_EQ(b.sgetc(), EOF);
      }
      close(fd);
    }
  }
}

/* The file streams over the same faults: what ofstream wrote through short,
 * interrupted writes, ifstream reads back through single-byte, interrupted
 * reads. */
TEST(file_streams_through_faults) {
  const char* dir = getenv("TMPDIR");
  char path[512];
  snprintf(path, sizeof path, "%s/brisk-fd-faults-%d", dir && *dir ? dir : "/tmp",
           static_cast<int>(getpid()));
  {
    sysprobe::watch(sysprobe::next_fd());
    sysprobe::plan_write({7, 3, EINTR});
    ofstream out(path);
    CHECK(out.is_open());
    write_pieces(out, 0, OUT_TOTAL);
    out.flush();
    CHECK_EQ(out.rdstate(), 0u);
    out.close();
    CHECK(sysprobe::writes() > OUT_TOTAL / 7);
  }
  {
    sysprobe::watch(sysprobe::next_fd());
    sysprobe::plan_read({1, 5, EINTR});
    ifstream in(path);
    CHECK(in.is_open());
    CHECK(read_pieces(in, OUT_TOTAL));
    CHECK(memcmp(got, data.b, OUT_TOTAL) == 0);
    CHECK(sysprobe::reads() > OUT_TOTAL);
  }
  unlink(path);
}
