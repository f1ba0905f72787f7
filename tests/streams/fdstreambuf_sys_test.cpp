/* The descriptor buffers over temporary files and pipes, with the system
 * calls counted and, where a test says so, cut short or interrupted. */
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <brisk/fdstreambuf.h>
#include <brisk/istream.h>
#include "check.h"
#include "sysprobe.h"

/* The protected hooks, opened. */
struct in_buf : ifdstreambuf {
  explicit in_buf(int fd) : ifdstreambuf(fd) {}
  using ifdstreambuf::seekoff;
  using ifdstreambuf::seekpos;
  using ifdstreambuf::underflow;
  using ifdstreambuf::xsgetn;
  char* start() const { return eback; }
  char* next() const { return gptr; }
  char* end() const { return egptr; }
};

struct out_buf : ofdstreambuf {
  explicit out_buf(int fd) : ofdstreambuf(fd) {}
  using ofdstreambuf::overflow;
  using ofdstreambuf::sync;
  unsigned int pending() const { return static_cast<unsigned int>(pptr - pbase); }
  char* start() const { return pbase; }
  char* end() const { return epptr; }
};

static char text[2048];
static void fill_text() {
  for (unsigned int i = 0; i < sizeof text; ++i) text[i] = static_cast<char>(i * 7 + i / 251);
}

static char got[4096];
static unsigned int file_size(int fd) { return sysprobe::file_bytes(fd, got, sizeof got); }

/* An empty watched file for output, a watched file holding text[0, n) for
 * input. */
static int out_file() {
  int fd = sysprobe::temp_file(nullptr, 0);
  sysprobe::watch(fd);
  return fd;
}
static int in_file(unsigned int n) {
  fill_text();
  int fd = sysprobe::temp_file(text, n);
  sysprobe::watch(fd);
  return fd;
}

/* After the streambuf part: the 256-character array, then the descriptor. */
template <class Buf>
static void check_layout(int fd) {
  struct image {
    void* base[7];
    char buf[256];
    int fd;
  };
  CHECK_EQ(sizeof(Buf), sizeof(image));
  Buf b(fd);
  image m;
  memcpy(&m, static_cast<void*>(&b), sizeof m);
  CHECK_EQ(m.fd, fd);
}

TEST(layout) {
  check_layout<ifdstreambuf>(42);
  check_layout<ofdstreambuf>(43);
  /* The get area starts empty past the 16-character reserve; the put area
   * is the first 255 characters. */
  in_buf i(5);
  char* array = reinterpret_cast<char*>(&i) + 7 * sizeof(void*);
  CHECK_EQ(i.start(), array + 16);
  CHECK_EQ(i.next(), array + 16);
  CHECK_EQ(i.end(), array + 16);
  out_buf o(-1);
  array = reinterpret_cast<char*>(&o) + 7 * sizeof(void*);
  CHECK_EQ(o.start(), array);
  CHECK_EQ(o.end(), array + 255);
  CHECK_EQ(o.pending(), 0u);
}

TEST(a_full_area_and_one_more_leave_in_one_write) {
  int fd = out_file();
  fill_text();
  out_buf b(fd);
  for (int i = 0; i < 255; ++i) CHECK_EQ(b.sputc(text[i]), static_cast<unsigned char>(text[i]));
  CHECK_EQ(sysprobe::writes(), 0u);
  CHECK_EQ(b.sputc(text[255]), static_cast<unsigned char>(text[255]));
  CHECK_EQ(sysprobe::writes(), 1u);
  CHECK_EQ(file_size(fd), 256u);
  CHECK_BYTES(got, 256, text, 256);
  CHECK_EQ(b.pending(), 0u);
  close(fd);
}

TEST(blocks_of_128_bypass_the_area) {
  int fd = out_file();
  fill_text();
  out_buf b(fd);
  CHECK_EQ(b.sputn(text, 10), 10u);
  CHECK_EQ(b.sputn(text + 10, 128), 128u);
  CHECK_EQ(sysprobe::writes(), 2u); /* the 10 pending, then the 128 */
  CHECK_EQ(file_size(fd), 138u);
  CHECK_BYTES(got, 138, text, 138);
  CHECK_EQ(b.sputn(text + 138, 127), 127u);
  CHECK_EQ(sysprobe::writes(), 2u);
  CHECK_EQ(b.pending(), 127u);
  CHECK_EQ(b.sputn(text + 265, 1000), 1000u);
  CHECK_EQ(sysprobe::writes(), 4u);
  CHECK_EQ(file_size(fd), 1265u);
  CHECK_BYTES(got, 1265, text, 1265);
  /* 200 small pieces: the area fills and drains in 256-byte writes. */
  for (int i = 0; i < 200; ++i) b.sputn(text + 2 * i, 2);
  CHECK_EQ(sysprobe::writes(), 5u);
  CHECK_EQ(b.pending(), 400u - 256u);
  close(fd);
}

TEST(overflow_and_sync) {
  int fd = out_file();
  out_buf b(fd);
  CHECK_EQ(b.overflow(EOF), EOF);
  CHECK_EQ(sysprobe::writes(), 0u);
  CHECK_EQ(b.sync(), 0); /* nothing pending: no write */
  CHECK_EQ(sysprobe::writes(), 0u);
  b.sputn("ab", 2);
  CHECK_EQ(b.overflow('c'), 'c'); /* called early, it stores and flushes */
  CHECK_EQ(file_size(fd), 3u);
  CHECK_BYTES(got, 3, "abc", 3);
  CHECK_EQ(b.overflow(0xE9), 0xE9);
  CHECK_EQ(file_size(fd), 4u);
  CHECK_EQ(static_cast<unsigned char>(got[3]), 0xE9u);
  b.sputn("xyz", 3);
  CHECK_EQ(b.pubsync(), 0);
  CHECK_EQ(file_size(fd), 7u);
  CHECK_EQ(sysprobe::writes(), 3u);
  close(fd);
}

TEST(write_and_flushBuffer) {
  int fd = out_file();
  fill_text();
  out_buf b(fd);
  CHECK_EQ(b.write(text, 300), 300u);
  CHECK_EQ(b.write(text, 0), 0u);
  CHECK(b.flushBuffer());
  sysprobe::plan cut;
  cut.chunk = 7; /* partial writes are continued */
  sysprobe::plan_write(cut);
  CHECK_EQ(b.write(text + 300, 50), 50u);
  CHECK_EQ(file_size(fd), 350u);
  CHECK_BYTES(got, 350, text, 350);
  sysprobe::plan none;
  sysprobe::plan_write(none);
  /* EINTR is repeated, unreported. */
  sysprobe::plan intr;
  intr.at = 1;
  intr.error = EINTR;
  sysprobe::plan_write(intr);
  unsigned int before = sysprobe::writes();
  b.sputn(text, 20);
  CHECK(b.flushBuffer());
  CHECK_EQ(sysprobe::writes(), before + 2);
  CHECK_EQ(file_size(fd), 370u);
  /* Another error ends write with what went out before it. */
  sysprobe::plan fail;
  fail.chunk = 16;
  fail.at = 3;
  fail.error = EIO;
  sysprobe::plan_write(fail);
  CHECK_EQ(b.write(text, 100), 32u);
  close(fd);
}

/* A flush refused after part of the pending characters went out keeps only
 * the rest pending: a later flush sends no byte twice. */
TEST(partial_flush_keeps_only_the_rest) {
  int fd = out_file();
  out_buf b(fd);
  b.sputn("abcdefghij", 10);
  sysprobe::plan p;
  p.chunk = 4;
  p.at = 2;
  p.error = EIO;
  sysprobe::plan_write(p);
  CHECK(!b.flushBuffer());
  CHECK_EQ(b.pending(), 6u);
  CHECK_EQ(file_size(fd), 4u);
  sysprobe::plan none;
  sysprobe::plan_write(none);
  CHECK(b.flushBuffer());
  CHECK_EQ(file_size(fd), 10u);
  CHECK_BYTES(got, 10, "abcdefghij", 10);

  /* The same inside overflow: the overflowing character is taken back. */
  for (int i = 0; i < 255; ++i) b.sputc('a' + i % 26);
  sysprobe::plan r;
  r.chunk = 100;
  r.at = 2;
  r.error = EIO;
  sysprobe::plan_write(r);
  CHECK_EQ(b.sputc('#'), EOF);
  CHECK_EQ(b.pending(), 155u);
  sysprobe::plan_write(none);
  CHECK_EQ(b.pubsync(), 0);
  CHECK_EQ(file_size(fd), 265u);
  bool same = true;
  for (int i = 0; i < 255; ++i) same = same && got[10 + i] == 'a' + i % 26;
  CHECK(same);
  close(fd);
}

TEST(refused_writes_on_dev_full) {
  int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) return check::skip("no /dev/full");
  out_buf b(fd);
  CHECK_EQ(b.write("abc", 3), 0u);
  b.sputn("abc", 3);
  CHECK(!b.flushBuffer());
  CHECK_EQ(b.pending(), 3u); /* nothing went out, nothing is dropped */
  CHECK_EQ(b.pubsync(), -1);
  char big[200] = {};
  CHECK_EQ(b.sputn(big, 200), 0u); /* the pending flush fails first */

  ostream os(&b);
  os << "x";
  CHECK_EQ(os.rdstate(), 0u);
  os.flush();
  CHECK_EQ(os.rdstate(), unsigned(ios::badbit));
  os.clear();
  os.write(big, 200);
  CHECK_EQ(os.rdstate(), unsigned(ios::badbit));
  close(fd);
}

TEST(destruction_writes_but_does_not_close) {
  int fd = out_file();
  {
    ofdstreambuf b(fd);
    b.sputn("kept", 4);
    CHECK_EQ(file_size(fd), 0u);
  }
  CHECK_EQ(file_size(fd), 4u);
  CHECK_BYTES(got, 4, "kept", 4);
  CHECK(fcntl(fd, F_GETFD) != -1);

  streambuf* heap = new ofdstreambuf(fd);
  heap->sputn("more", 4);
  delete heap; /* through the virtual destructor */
  CHECK_EQ(file_size(fd), 8u);
  CHECK(fcntl(fd, F_GETFD) != -1);
  close(fd);
}

TEST(output_seeks_flush_first) {
  int fd = out_file();
  out_buf b(fd);
  b.sputn("abcdef", 6);
  CHECK_EQ(b.pubseekoff(0, ios::cur, ios::out), 6u);
  CHECK_EQ(file_size(fd), 6u);
  CHECK_EQ(b.pubseekpos(1, ios::out), 1u);
  b.sputn("XY", 2);
  CHECK_EQ(b.pubseekoff(static_cast<unsigned int>(-1), ios::end, ios::out), 5u);
  b.sputc('Z');
  b.pubsync();
  CHECK_EQ(file_size(fd), 6u);
  CHECK_BYTES(got, 6, "aXYdeZ", 6);
  CHECK_EQ(b.pubseekoff(static_cast<unsigned int>(-10), ios::beg, ios::out), -1u);

  /* On a pipe the seek fails; the pending characters went out anyway. */
  int p[2];
  CHECK_EQ(pipe(p), 0);
  out_buf w(p[1]);
  w.sputn("pipe", 4);
  CHECK_EQ(w.pubseekoff(0, ios::cur, ios::out), -1u);
  CHECK_EQ(w.pending(), 0u);
  char r[8];
  CHECK_EQ(read(p[0], r, sizeof r), 4);
  /* A refused flush skips the seek. */
  sysprobe::watch(fd);
  sysprobe::plan fail;
  fail.at = 1;
  fail.error = EIO;
  sysprobe::plan_write(fail);
  b.sputc('Q');
  CHECK_EQ(b.pubseekpos(0, ios::out), -1u);
  CHECK_EQ(lseek(fd, 0, SEEK_CUR), 6);
  CHECK_EQ(b.pubsync(), 0);
  close(p[0]);
  close(p[1]);
  close(fd);
}

TEST(reads_refill_240_at_a_time) {
  int fd = in_file(500);
  in_buf b(fd);
  CHECK_EQ(sysprobe::reads(), 0u);
  CHECK_EQ(b.sgetc(), static_cast<unsigned char>(text[0]));
  CHECK_EQ(sysprobe::reads(), 1u);
  CHECK_EQ(b.in_avail(), 240);
  unsigned int n = 0;
  bool same = true;
  for (int c; (c = b.sbumpc()) != EOF; ++n) same = same && c == static_cast<unsigned char>(text[n]);
  CHECK_EQ(n, 500u);
  CHECK(same);
  CHECK_EQ(sysprobe::reads(), 4u); /* 240, 240, 20, end */
  CHECK_EQ(b.sgetc(), EOF);
  close(fd);
}

/* After every refill the last character consumed before it can still be put
 * back, one and no more. */
TEST(put_back_across_refills) {
  int fd = in_file(500);
  in_buf b(fd);
  CHECK_EQ(b.sungetc(), EOF); /* nothing read yet */
  CHECK_EQ(b.sgetc(), static_cast<unsigned char>(text[0]));
  CHECK_EQ(b.sungetc(), EOF); /* a refill with nothing consumed keeps none */
  for (int i = 0; i < 240; ++i) b.sbumpc();
  CHECK_EQ(b.sbumpc(), static_cast<unsigned char>(text[240])); /* second refill */
  CHECK_EQ(b.sungetc(), static_cast<unsigned char>(text[240]));
  CHECK_EQ(b.sungetc(), static_cast<unsigned char>(text[239]));
  CHECK_EQ(b.sungetc(), EOF);
  CHECK_EQ(b.sbumpc(), static_cast<unsigned char>(text[239]));
  CHECK_EQ(b.sputbackc(text[239]), static_cast<unsigned char>(text[239]));
  CHECK_EQ(b.sputbackc('x'), EOF);

  /* At the end of the file a failed refill keeps the area as it was. */
  for (int i = 239; i < 500; ++i) b.sbumpc();
  CHECK_EQ(b.sgetc(), EOF);
  CHECK_EQ(b.sungetc(), static_cast<unsigned char>(text[499]));
  CHECK_EQ(b.sbumpc(), static_cast<unsigned char>(text[499]));
  CHECK_EQ(b.sgetc(), EOF);
  close(fd);
}

TEST(large_reads_go_straight_to_the_caller) {
  int fd = in_file(400);
  in_buf b(fd);
  CHECK_EQ(b.sbumpc(), static_cast<unsigned char>(text[0]));
  char s[1000];
  CHECK_EQ(b.sgetn(s, 1000), 399u); /* 239 buffered, 160 read */
  CHECK_BYTES(s, 399, text + 1, 399);
  CHECK_EQ(sysprobe::reads(), 3u); /* refill, 160, end */
  CHECK_EQ(b.in_avail(), 0);
  CHECK_EQ(b.sungetc(), static_cast<unsigned char>(text[399]));
  CHECK_EQ(b.sungetc(), EOF);
  CHECK_EQ(b.sbumpc(), static_cast<unsigned char>(text[399]));
  CHECK_EQ(b.sgetc(), EOF);

  /* Served by the buffer alone. */
  int fd2 = in_file(300);
  in_buf c(fd2);
  c.sgetc();
  CHECK_EQ(c.sgetn(s, 200), 200u);
  CHECK_EQ(sysprobe::reads(), 1u);
  CHECK_EQ(c.sbumpc(), static_cast<unsigned char>(text[200]));
  /* 127 goes through the area. */
  CHECK_EQ(c.sgetn(s, 99), 99u);
  CHECK_EQ(c.sgetn(s, 127), 0u);

  /* Nothing at all: no put-back either. */
  int fd3 = in_file(0);
  in_buf d(fd3);
  CHECK_EQ(d.sgetn(s, 500), 0u);
  CHECK_EQ(d.sungetc(), EOF);
  close(fd);
  close(fd2);
  close(fd3);
}

TEST(input_seeks) {
  int fd = in_file(340);
  in_buf b(fd);
  for (int i = 0; i < 140; ++i) b.sbumpc(); /* 240 buffered, 100 unread */
  CHECK_EQ(lseek(fd, 0, SEEK_CUR), 240);
  CHECK_EQ(b.pubseekoff(0, ios::cur, ios::in), 140u);
  CHECK_EQ(lseek(fd, 0, SEEK_CUR), 140);
  CHECK_EQ(b.in_avail(), 0);
  CHECK_EQ(b.sungetc(), EOF);
  char s[100];
  CHECK_EQ(b.sgetn(s, 100), 100u);
  CHECK_BYTES(s, 100, text + 140, 100);

  CHECK_EQ(b.pubseekoff(static_cast<unsigned int>(-40), ios::end, ios::in), 300u);
  CHECK_EQ(b.sbumpc(), static_cast<unsigned char>(text[300]));
  CHECK_EQ(b.pubseekpos(7, ios::in), 7u);
  CHECK_EQ(b.sbumpc(), static_cast<unsigned char>(text[7]));
  CHECK_EQ(b.pubseekoff(static_cast<unsigned int>(-3), ios::cur, ios::in), 5u);
  CHECK_EQ(b.sbumpc(), static_cast<unsigned char>(text[5]));
  /* A failed seek leaves the buffered characters. */
  CHECK_EQ(b.pubseekoff(static_cast<unsigned int>(-100), ios::beg, ios::in), -1u);
  CHECK_EQ(b.sbumpc(), static_cast<unsigned char>(text[6]));
  CHECK_EQ(b.pubseekpos(static_cast<unsigned int>(-1), ios::in), -1u);
  CHECK_EQ(b.sbumpc(), static_cast<unsigned char>(text[7]));
  close(fd);
}

TEST(pipes_cannot_seek) {
  int p[2];
  CHECK_EQ(pipe(p), 0);
  CHECK_EQ(write(p[1], "hello world", 11), 11);
  in_buf b(p[0]);
  CHECK_EQ(b.sbumpc(), 'h');
  CHECK_EQ(b.pubseekoff(0, ios::cur, ios::in), -1u);
  istream is(&b);
  char w[8];
  is >> w;
  CHECK_BYTES(w, strlen(w), "ello", 4);
  close(p[1]);
  is >> w;
  CHECK_BYTES(w, strlen(w), "world", 5);
  CHECK_EQ(is.rdstate(), unsigned(ios::eofbit));
  close(p[0]);
}

TEST(read_errors_look_like_the_end) {
  int wfd = open("/dev/null", O_WRONLY);
  in_buf b(wfd); /* reading a write-only descriptor fails (EBADF) */
  char s[4];
  CHECK_EQ(b.read(s, 4), 0);
  CHECK_EQ(errno, EBADF);
  CHECK_EQ(b.sgetc(), EOF);

  /* EINTR is repeated; a short read is a short read. */
  int rfd = in_file(50);
  in_buf c(rfd);
  sysprobe::plan p;
  p.at = 1;
  p.error = EINTR;
  sysprobe::plan_read(p);
  char t[64];
  CHECK_EQ(c.read(t, 64), 50);
  CHECK_EQ(sysprobe::reads(), 2u);
  CHECK_EQ(c.read(t, 64), 0);
  /* Any other error ends the input as the end of file would. */
  int rfd2 = in_file(50);
  in_buf d(rfd2);
  sysprobe::plan q;
  q.at = 1;
  q.error = EIO;
  sysprobe::plan_read(q);
  istream is(&d);
  CHECK_EQ(is.get(), EOF);
  CHECK_EQ(is.rdstate(), unsigned(ios::eofbit | ios::failbit));
  close(wfd);
  close(rfd);
  close(rfd2);
}
