/* cin, cout and cerr in child processes whose descriptors 0, 1 and 2 are
 * pipes: what reaches the descriptors, and what the end of the process
 * writes. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <brisk/iostream.h>
#include <brisk/new.h>
#include "check.h"

struct outcome {
  int status = -1;
  char out[4096];
  unsigned int out_n = 0;
  char err[4096];
  unsigned int err_n = 0;
};

static unsigned int drain(int fd, char* buf, unsigned int cap) {
  unsigned int n = 0;
  for (;;) {
    ssize_t r = read(fd, buf + n, cap - n);
    if (r <= 0) break;
    n += static_cast<unsigned int>(r);
  }
  return n;
}

/* How the child ends after its body: exit(0) runs the static destruction
 * of the program and the library as at the end of any program; _exit(0)
 * and abort() skip it, so they show what went out before the end. */
enum ending { by_exit, by__exit, by_abort };

static outcome run(void (*body)(), const char* input = "", ending how = by_exit) {
  int in[2], out[2], err[2];
  outcome o;
  if (pipe(in) || pipe(out) || pipe(err)) return o;
  fflush(stdout);
  fflush(stderr);
  pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
    body();
    if (how == by_abort) {
      signal(SIGABRT, SIG_DFL);
      abort();
    }
    if (how == by__exit) _exit(0);
    exit(0);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  ssize_t w = write(in[1], input, strlen(input));
  (void)w;
  close(in[1]);
  o.out_n = drain(out[0], o.out, sizeof o.out);
  o.err_n = drain(err[0], o.err, sizeof o.err);
  close(out[0]);
  close(err[0]);
  waitpid(child, &o.status, 0);
  return o;
}

#define CHECK_OUT(o, lit) CHECK_BYTES((o).out, (o).out_n, (lit), strlen(lit))
#define CHECK_ERR(o, lit) CHECK_BYTES((o).err, (o).err_n, (lit), strlen(lit))

TEST(ready_at_start) {
  CHECK_EQ(cin.rdstate(), 0u);
  CHECK_EQ(cout.rdstate(), 0u);
  CHECK_EQ(cerr.rdstate(), 0u);
  CHECK(cin.rdbuf() != nullptr);
  CHECK(cout.rdbuf() != nullptr);
  CHECK(cerr.rdbuf() != nullptr);
  CHECK(cout.rdbuf() != cerr.rdbuf());
  CHECK_EQ(cout.flags(), unsigned(ios::dec));
  CHECK_EQ(cout.precision(), 6u);
}

/* Before the end only what endl or flush sent has gone out. */
TEST(output_with_endl_or_flush_arrives) {
  outcome o = run(
      [] {
        cout << "kept " << 42 << endl;
        cerr << "err" << flush;
        cout << "not yet";
      },
      "", by__exit);
  CHECK_EQ(o.status, 0);
  CHECK_OUT(o, "kept 42\n");
  CHECK_ERR(o, "err");
}

TEST(pending_output_is_written_at_exit) {
  outcome o = run([] {
    cout << "kept " << 42 << endl << "done";
    cerr << "error";
  });
  CHECK_EQ(o.status, 0);
  CHECK_OUT(o, "kept 42\ndone");
  CHECK_ERR(o, "error");
}

/* Both on one pipe: what cerr holds comes before what cout holds, as if
 * cerr had written at once, and each after what it wrote before. */
TEST(pending_output_order_at_exit) {
  outcome o = run([] {
    dup2(1, 2);
    cout << "a" << flush;
    cout << "b";
    cerr << "c";
    cerr << "d" << flush;
    cerr << "e";
    cout << "f";
  });
  CHECK_EQ(o.status, 0);
  CHECK_OUT(o, "acdebf");
}

/* More than one area of output, the last part of it pending. */
TEST(pending_output_after_full_areas) {
  outcome o = run([] {
    for (int i = 0; i < 700; ++i) cout.put(static_cast<char>('a' + i % 26));
  });
  CHECK_EQ(o.out_n, 700u);
  bool same = o.out_n == 700;
  for (unsigned int i = 0; same && i < o.out_n; ++i) same = o.out[i] == static_cast<char>('a' + i % 26);
  CHECK(same);
}

/* The program's static objects are destroyed before the library is
 * unloaded (they were built after it was loaded), so what their
 * destructors write is written too; a function's static built during main
 * is destroyed earlier still. Armed in the child only. */
static struct writes_when_destroyed {
  bool armed = false;
  ~writes_when_destroyed() {
    if (armed) cout << " global";
  }
} program_static;

struct writes_to_cerr {
  ~writes_to_cerr() { cerr << "local static"; }
};

TEST(static_destructors_of_the_program_write_at_exit) {
  outcome o = run([] {
    program_static.armed = true;
    static writes_to_cerr local;
    cout << "main";
  });
  CHECK_EQ(o.status, 0);
  CHECK_OUT(o, "main global");
  CHECK_ERR(o, "local static");
}

/* A buffer the program put under cout and then destroyed is not touched:
 * the end writes the library's own buffer, whatever cout reads from. */
struct small_buffer : streambuf {
  char area[16];
  small_buffer() { setp(area, area + sizeof area); }
};

TEST(exit_writes_the_own_buffer_not_a_replaced_one) {
  outcome o = run([] {
    cout << "own";
    alignas(small_buffer) static unsigned char block[sizeof(small_buffer)];
    small_buffer* b = new (block) small_buffer;
    cout.rdbuf(b);
    cout << "replaced";
    b->~small_buffer();
    memset(block, 0xA5, sizeof(small_buffer)); /* a call through it would crash */
  });
  CHECK_EQ(o.status, 0);
  CHECK_OUT(o, "own");
}

/* Whether the text t is somewhere in what was read. */
static bool holds(const char* got, unsigned int n, const char* t) {
  unsigned int k = static_cast<unsigned int>(strlen(t));
  for (unsigned int i = 0; i + k <= n; ++i)
    if (memcmp(got + i, t, k) == 0) return true;
  return false;
}

/* No static destruction, nothing written: abort(), _exit() and the fatal
 * stop (which aborts). (An emulator may report the signal on stderr.) */
TEST(abort_and__exit_write_nothing) {
  static const ending endings[] = {by_abort, by__exit};
  for (ending how : endings) {
    CONTEXT("ending %d", how);
    outcome o = run(
        [] {
          cout << "pending out";
          cerr << "pending err";
        },
        "", how);
    CHECK_EQ(o.out_n, 0u);
    CHECK(!holds(o.err, o.err_n, "pending"));
    CHECK(how == by__exit ? WIFEXITED(o.status) : WIFSIGNALED(o.status));
  }
  outcome f = run([] {
    cout << "pending out";
    cerr << "pending err";
    cout.iword(-1);
  });
  CHECK(WIFSIGNALED(f.status) && WTERMSIG(f.status) == SIGABRT);
  CHECK_EQ(f.out_n, 0u);
  CHECK(!holds(f.err, f.err_n, "pending"));
}

/* Both are buffered: characters written straight to the descriptor in the
 * meantime come first. */
TEST(cerr_is_buffered_like_cout) {
  outcome o = run([] {
    cerr << "abc";
    cout << "def";
    ssize_t r = write(2, "Z", 1) + write(1, "Y", 1);
    (void)r;
    cerr.flush();
    cout.flush();
  });
  CHECK_ERR(o, "Zabc");
  CHECK_OUT(o, "Ydef");
}

/* A full area goes out at once; what follows is pending. */
TEST(a_full_area_goes_out_at_once) {
  outcome o = run(
      [] {
        for (int i = 0; i < 300; ++i) cout.put('x');
      },
      "", by__exit);
  CHECK_EQ(o.out_n, 256u);
  outcome big = run(
      [] {
        char block[200];
        memset(block, 'b', sizeof block);
        cerr << "a";
        cerr.write(block, sizeof block); /* 128 or more: written at once */
        cerr << "c";
      },
      "", by__exit);
  CHECK_EQ(big.err_n, 201u);
}

TEST(cin_reads_descriptor_0) {
  outcome o = run(
      [] {
        char word[16];
        int n = 0;
        double d = 0;
        cin >> word >> n >> d;
        string rest;
        getline(cin, rest);
        getline(cin, rest);
        cout << word << '|' << n << '|' << d << '|' << rest << endl;
        int more = 7;
        cin >> more;
        cout << more << ' ' << cin.eof() << cin.fail() << endl;
      },
      "hello 42 2.5\nsecond line\n");
  CHECK_OUT(o, "hello|42|2.500000|second line\n0 11\n");
}

/* The usual loop over the lines of cin, the last one without a newline, and
 * more than one refill of the buffer long. */
TEST(cin_line_loop_takes_the_last_line) {
  static char input[700];
  memset(input, 'x', 600);
  memcpy(input + 600, "\nlast", 6);
  outcome o = run(
      [] {
        string line;
        while (getline(cin, line)) cout << line.size() << ':' << line.data()[0] << ' ';
        cout << cin.rdstate() << endl;
      },
      input);
  CHECK_OUT(o, "600:x 4:l 6\n");
}

/* Reading cin does not flush cout. */
TEST(no_stream_is_tied) {
  outcome o = run(
      [] {
        cout << "prompt";
        cin.get();
        ssize_t r = write(1, "Z", 1);
        (void)r;
        cout.flush();
      },
      "x");
  CHECK_OUT(o, "Zprompt");
}

TEST(seek_on_a_piped_cin_fails_and_keeps_the_input) {
  outcome o = run(
      [] {
        int c = cin.get();
        unsigned int r = cin.rdbuf()->pubseekoff(0, ios::cur, ios::in);
        unsigned int t = cin.tellg();
        string w;
        cin >> w;
        cout << static_cast<char>(c) << ' ' << (r == -1u) << (t == -1u) << ' ' << w << ' '
             << cin.rdstate() << endl;
      },
      "hello");
  CHECK_OUT(o, "h 11 ello 2\n");
}
