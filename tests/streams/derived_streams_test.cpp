/* Stream classes of the program's own over the library's: the program's
 * vtables, VTTs and construction vtables (the virtual ios base) reach the
 * library's constructors and destructors, the library's formatting reaches
 * the program's overrides, and the program's calls reach the library's
 * through its own classes. Also built as a fixed-address executable. */
#include <string.h>
#include <unistd.h>

#include <brisk/fdstreambuf.h>
#include <brisk/sstream.h>
#include "check.h"
#include "fixture.h"

namespace {

/* Which destructors ran, innermost last. */
char gone[64];
void note_gone(const char* who) { strncat(gone, who, sizeof gone - strlen(gone) - 1); }
#define CHECK_GONE(want) CHECK_BYTES(gone, strlen(gone), (want), strlen(want))

/* Upper-cases what it takes, one character at a time through overflow
 * (no put area), and counts the syncs. */
struct shouting : streambuf {
  sink out;
  int syncs = 0;
  ~shouting() override { note_gone("shouting "); }

 protected:
  int overflow(int c) override {
    if (c == EOF) return EOF;
    char u = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
    return out.sputc(u);
  }
  int sync() override {
    ++syncs;
    return 0;
  }
};

/* Gives its text one character per refill. */
struct trickle : streambuf {
  const char* text;
  char slot;
  explicit trickle(const char* t) : text(t), slot(0) {}

 protected:
  int underflow() override {
    if (gptr < egptr) return static_cast<unsigned char>(*gptr);
    if (!*text) return EOF;
    slot = *text++;
    setg(&slot, &slot, &slot + 1);
    return static_cast<unsigned char>(slot);
  }
};

/* Streams that hold their buffer: constructed before it, as stringstream
 * is, through the VTT of the program's class. */
struct loud_ostream : ostream {
  shouting buf;
  loud_ostream() : ostream(&buf) {}
  ~loud_ostream() override { note_gone("loud_ostream "); }
};

struct slow_istream : istream {
  trickle buf;
  explicit slow_istream(const char* t) : istream(&buf), buf(t) {}
  ~slow_istream() override { note_gone("slow_istream "); }
};

struct both_ways : iostream {
  stringbuf buf;
  both_ways() : iostream(&buf) {}
  ~both_ways() override { note_gone("both_ways "); }
};

/* Over the library's concrete classes, each with its own vtable (and VTT). */
struct tagged_ostringstream : ostringstream {
  int id;
  explicit tagged_ostringstream(int i) : id(i) { *this << '#' << i << ' '; }
  ~tagged_ostringstream() override { note_gone("tagged_ostringstream "); }
};

struct counting_ofd : ofdstreambuf {
  int syncs = 0;
  explicit counting_ofd(int fd) : ofdstreambuf(fd) {}

 protected:
  int sync() override {
    ++syncs;
    return ofdstreambuf::sync();
  }
};

}  // namespace

TEST(library_formatting_reaches_the_program_buffer) {
  shouting b;
  ostream os(&b);
  os << "abc " << 42 << ' ' << -7 << endl;
  CHECK_TEXT(b.out, "ABC 42 -7\n");
  CHECK_EQ(b.syncs, 1);
  CHECK(os.good());

  trickle t("  19 words\n");
  istream is(&t);
  int n = 0;
  string w;
  is >> n >> w;
  CHECK_EQ(n, 19);
  CHECK_STR(w, "words");
  CHECK(is.good());
  is >> w;
  CHECK(is.eof());
  CHECK(is.fail());
}

TEST(program_streams_over_their_own_buffers) {
  {
    loud_ostream o;
    o << "hello" << ' ' << 3u << flush;
    CHECK_TEXT(o.buf.out, "HELLO 3");
    CHECK_EQ(o.buf.syncs, 1);
    CHECK(o.rdbuf() == &o.buf);
  }
  {
    slow_istream i("7 8 nine");
    int a = 0, b = 0, c = 5;
    i >> a >> b;
    CHECK_EQ(a, 7);
    CHECK_EQ(b, 8);
    i >> c;
    CHECK(i.fail());
  }
  {
    both_ways s;
    s << "12 rest";
    int v = 0;
    string w;
    s >> v >> w;
    CHECK_EQ(v, 12);
    CHECK_STR(w, "rest");
    CHECK_STR(s.buf.str(), "12 rest");
  }
}

/* Deleted through each base the library declares: the virtual destructor
 * of the program's class runs, then the library's. */
TEST(destroyed_through_library_bases) {
  struct {
    const char* name;
    ios* (*make)();
    const char* want;
  } cases[] = {
      {"loud_ostream as ios", [] { return static_cast<ios*>(new loud_ostream); },
       "loud_ostream shouting "},
      {"slow_istream as ios", [] { return static_cast<ios*>(new slow_istream("")); },
       "slow_istream "},
      {"both_ways as ios", [] { return static_cast<ios*>(new both_ways); }, "both_ways "},
      {"tagged_ostringstream as ios",
       [] { return static_cast<ios*>(new tagged_ostringstream(1)); }, "tagged_ostringstream "},
  };
  for (const auto& c : cases) {
    CONTEXT("%s", c.name);
    gone[0] = 0;
    delete c.make();
    CHECK_GONE(c.want);
  }
  gone[0] = 0;
  ostream* o = new loud_ostream;
  *o << "x";
  delete o;
  CHECK_GONE("loud_ostream shouting ");
  gone[0] = 0;
  istream* i = new both_ways;
  delete i;
  CHECK_GONE("both_ways ");
}

TEST(program_classes_over_library_classes) {
  tagged_ostringstream s(5);
  s << "then " << 6;
  CHECK_STR(s.str(), "#5 then 6");
  ostream& base = s;
  base << '!';
  CHECK_STR(s.rdbuf()->str(), "#5 then 6!");

  int fds[2];
  CHECK_EQ(pipe(fds), 0);
  {
    counting_ofd b(fds[1]);
    ostream os(&b);
    os << "through " << 2 << " syncs" << endl << flush;
    CHECK_EQ(b.syncs, 2);
  }
  close(fds[1]);
  char got[64];
  ssize_t n = read(fds[0], got, sizeof got);
  close(fds[0]);
  CHECK_BYTES(got, n > 0 ? static_cast<unsigned int>(n) : 0u, "through 2 syncs\n", 16u);
}
