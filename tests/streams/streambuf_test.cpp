#include <string.h>

#include <brisk/streambuf.h>
#include "check.h"

/* The base behaviour, protected parts opened. */
struct opened : streambuf {
  using streambuf::setbuf;
  using streambuf::seekoff;
  using streambuf::seekpos;
  using streambuf::sync;
  using streambuf::showmanyc;
  using streambuf::xsgetn;
  using streambuf::underflow;
  using streambuf::uflow;
  using streambuf::pbackfail;
  using streambuf::xsputn;
  using streambuf::overflow;
  using streambuf::setg;
  using streambuf::setp;
  char* get_next() const { return gptr; }
  char* get_end() const { return egptr; }
  char* get_start() const { return eback; }
  char* put_next() const { return pptr; }
  char* put_start() const { return pbase; }
  char* put_end() const { return epptr; }
};

/* Counts the hook calls. */
struct open_buf : opened {
  int underflows = 0, uflows = 0, overflows = 0, pbackfails = 0;
  int underflow_result = EOF;

 protected:
  int underflow() override {
    ++underflows;
    return underflow_result;
  }
  int uflow() override {
    ++uflows;
    return streambuf::uflow();
  }
  int overflow(int c) override {
    ++overflows;
    return streambuf::overflow(c);
  }
  int pbackfail(int c) override {
    ++pbackfails;
    return streambuf::pbackfail(c);
  }
};

/* Layout: the virtual-table pointer, then the six area pointers in the
 * order eback, gptr, egptr, pbase, pptr, epptr. */
TEST(layout) {
  CHECK_EQ(sizeof(streambuf), 7 * sizeof(void*));
  open_buf b;
  char a[8];
  b.setg(a, a + 1, a + 2);
  b.setp(a + 3, a + 5);
  char* p[7];
  memcpy(p, static_cast<const void*>(static_cast<streambuf*>(&b)), sizeof p);
  CHECK_EQ(p[1], a);
  CHECK_EQ(p[2], a + 1);
  CHECK_EQ(p[3], a + 2);
  CHECK_EQ(p[4], a + 3);
  CHECK_EQ(p[5], a + 3);
  CHECK_EQ(p[6], a + 5);
}

/* An Itanium member pointer to a virtual function holds the slot's byte
 * offset in the table: plus 1 in the pointer word, or (where function
 * addresses may be odd, as on MIPS) as is, with bit 0 of the adjustment
 * word set. The destructor takes the first two slots. */
template <class M>
static unsigned int slot(M m) {
  struct {
    __UINTPTR_TYPE__ ptr;
    __INTPTR_TYPE__ adj;
  } w;
  static_assert(sizeof w == sizeof m, "two words");
  memcpy(&w, &m, sizeof w);
  __UINTPTR_TYPE__ offset = w.adj & 1 ? w.ptr : w.ptr - 1;
  return static_cast<unsigned int>(offset / sizeof(void*));
}

TEST(virtual_slot_order) {
  CHECK_EQ(slot(&opened::setbuf), 2u);
  CHECK_EQ(slot(&opened::seekoff), 3u);
  CHECK_EQ(slot(&opened::seekpos), 4u);
  CHECK_EQ(slot(&opened::sync), 5u);
  CHECK_EQ(slot(&opened::showmanyc), 6u);
  CHECK_EQ(slot(&opened::xsgetn), 7u);
  CHECK_EQ(slot(&opened::underflow), 8u);
  CHECK_EQ(slot(&opened::uflow), 9u);
  CHECK_EQ(slot(&opened::pbackfail), 10u);
  CHECK_EQ(slot(&opened::xsputn), 11u);
  CHECK_EQ(slot(&opened::overflow), 12u);
}

TEST(default_buffer_has_nothing) {
  opened b;
  streambuf& plain = b;
  CHECK_EQ(plain.in_avail(), 0);
  CHECK_EQ(plain.sgetc(), EOF);
  CHECK_EQ(plain.sbumpc(), EOF);
  CHECK_EQ(plain.snextc(), EOF);
  CHECK_EQ(plain.sputc('a'), EOF);
  char s[3] = {'x', 'y', 'z'};
  CHECK_EQ(plain.sputn("abc", 3), 0u);
  CHECK_EQ(plain.sgetn(s, 3), 0u);
  CHECK_EQ(s[0], 'x');
  CHECK_EQ(plain.sungetc(), EOF);
  CHECK_EQ(plain.sputbackc('a'), EOF);
  CHECK_EQ(plain.pubseekoff(0, ios::cur, ios::in), -1u);
  CHECK_EQ(plain.pubseekpos(0, ios::out), -1u);
  CHECK_EQ(plain.pubsync(), 0);
  CHECK_EQ(b.setbuf(s, 3), &plain);
  CHECK_EQ(b.seekoff(0, ios::beg, ios::out), -1u);
  CHECK_EQ(b.seekpos(0, ios::in), -1u);
  CHECK_EQ(b.sync(), 0);
  CHECK_EQ(b.get_next(), nullptr);
  CHECK_EQ(b.put_next(), nullptr);
  CHECK_EQ(b.showmanyc(), 0);
  CHECK_EQ(b.pbackfail('a'), EOF);
  CHECK_EQ(b.overflow('a'), EOF);
  CHECK_EQ(b.underflow(), EOF);
  CHECK_EQ(b.uflow(), EOF);
}

TEST(get_area_reads_and_puts_back) {
  open_buf b;
  char a[] = "abc";
  b.setg(a, a, a + 3);
  CHECK_EQ(b.sgetc(), 'a');
  CHECK_EQ(b.sgetc(), 'a');
  CHECK_EQ(b.in_avail(), 3);
  CHECK_EQ(b.sbumpc(), 'a');
  CHECK_EQ(b.snextc(), 'c');
  CHECK_EQ(b.get_next(), a + 2);
  CHECK_EQ(b.in_avail(), 1);
  CHECK_EQ(b.underflows + b.uflows, 0);

  CHECK_EQ(b.sputbackc('b'), 'b');
  CHECK_EQ(b.get_next(), a + 1);
  CHECK_EQ(b.sputbackc('x'), EOF); /* a mismatch leaves gptr */
  CHECK_EQ(b.get_next(), a + 1);
  CHECK_EQ(b.pbackfails, 1);
  CHECK_EQ(b.sungetc(), 'a');
  CHECK_EQ(b.get_next(), a);
  CHECK_EQ(b.sungetc(), EOF);
  CHECK_EQ(b.sputbackc('a'), EOF);
  CHECK_EQ(b.pbackfails, 3);
  CHECK_EQ(b.get_next(), a);
}

TEST(characters_are_unsigned) {
  open_buf b;
  char a[2] = {static_cast<char>(0xE9), static_cast<char>(0xFF)};
  b.setg(a, a, a + 2);
  CHECK_EQ(b.sgetc(), 233);
  CHECK_EQ(b.sbumpc(), 233);
  CHECK_EQ(b.sbumpc(), 255); /* 0xFF is a character, not EOF */
  CHECK_EQ(b.sungetc(), 255);
  CHECK_EQ(b.sputbackc(static_cast<char>(0xE9)), 233);
  char out[1];
  b.setp(out, out + 1);
  CHECK_EQ(b.sputc(static_cast<char>(0xE9)), 233);
  CHECK_EQ(out[0], static_cast<char>(0xE9));
}

TEST(block_transfers) {
  open_buf b;
  char s[8] = {};
  CHECK_EQ(b.xsgetn(s, 0), 0u);
  CHECK_EQ(b.xsputn("ab", 0), 0u);
  CHECK_EQ(b.underflows + b.uflows + b.overflows, 0);

  char a[] = "abc";
  b.setg(a, a, a + 3);
  CHECK_EQ(b.sgetn(s, 5), 3u);
  CHECK_BYTES(s, 3, "abc", 3);
  CHECK_EQ(b.get_next(), b.get_end());
  CHECK_EQ(b.uflows, 1);

  char area[4];
  b.setp(area, area + 4);
  CHECK_EQ(b.put_next(), area);
  CHECK_EQ(b.put_start(), area);
  CHECK_EQ(b.put_end(), area + 4);
  /* A block that just fits calls no hook. */
  CHECK_EQ(b.sputn("wxyz", 4), 4u);
  CHECK_EQ(b.put_next(), area + 4);
  CHECK_EQ(b.overflows, 0);
  b.setp(area, area + 4);
  CHECK_EQ(b.sputn("0123456789", 10), 4u);
  CHECK_BYTES(area, 4, "0123", 4);
  CHECK_EQ(b.overflows, 1);
  CHECK_EQ(b.sputc('x'), EOF);
}

/* A source that refills three characters at a time from a text, and a
 * destination whose overflow drains into a text: the block loops copy
 * whole stretches and call the hooks only at the edges. */
struct chunked : streambuf {
  const char* src;
  char window[3];
  char out[64];
  unsigned int out_n = 0;
  char area[4];
  int refills = 0, drains = 0;
  explicit chunked(const char* s) : src(s) { setp(area, area + 4); }
  int underflow() override {
    if (gptr < egptr) return static_cast<unsigned char>(*gptr);
    unsigned int n = 0;
    while (n < 3 && *src) window[n++] = *src++;
    if (!n) return EOF;
    ++refills;
    setg(window, window, window + n);
    return static_cast<unsigned char>(window[0]);
  }
  int overflow(int c) override {
    ++drains;
    for (char* p = pbase; p < pptr; ++p) out[out_n++] = *p;
    setp(area, area + 4);
    if (c != EOF) *pptr++ = static_cast<char>(c);
    return c;
  }
};

TEST(block_loops_over_refills_and_drains) {
  chunked b("abcdefgh");
  char s[16];
  CHECK_EQ(b.sgetn(s, 7), 7u);
  CHECK_BYTES(s, 7, "abcdefg", 7);
  CHECK_EQ(b.refills, 3);
  CHECK_EQ(b.sgetn(s, 4), 1u);
  CHECK_EQ(s[0], 'h');

  CHECK_EQ(b.sputn("0123456789", 10), 10u);
  CHECK_EQ(b.drains, 2);
  b.overflow(EOF);
  CHECK_BYTES(b.out, b.out_n, "0123456789", 10);
}

/* sputn of every length to 40 from and to every alignment a word has, into
 * a put area with room for one character less, exactly, and one more: all
 * of a block that fits lands and nothing around it changes; of one that
 * does not, what fits lands and overflow is asked for the next character. */
TEST(blocks_of_every_length_and_alignment) {
  char src[48];
  for (unsigned int i = 0; i < sizeof src; ++i) src[i] = static_cast<char>('a' + i % 26);
  for (unsigned int n = 0; n <= 40; ++n)
    for (unsigned int from = 0; from < 4; ++from)
      for (unsigned int to = 0; to < 8; ++to)
        for (int more = -1; more <= 1; ++more) {
          if (n == 0 && more < 0) continue;
          const unsigned int room = n + more;
          CONTEXT("%u characters from offset %u to offset %u, room %u", n, from, to, room);
          char dst[64];
          memset(dst, 'G', sizeof dst);
          open_buf b;
          b.setp(dst + to, dst + to + room);
          const unsigned int fits = room < n ? room : n;
          CHECK_EQ(b.sputn(src + from, n), fits);
          CHECK_EQ(b.put_next(), dst + to + fits);
          CHECK_EQ(b.overflows, room < n ? 1 : 0);
          CHECK_BYTES(dst + to, fits, src + from, fits);
          bool guards = true;
          for (unsigned int i = 0; i < sizeof dst; ++i)
            if (i < to || i >= to + fits) guards = guards && dst[i] == 'G';
          CHECK(guards);
        }
}
