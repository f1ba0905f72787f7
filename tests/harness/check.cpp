/*
 * Collects tests from registrars that run before main, then runs them in turn and reports on each.
 * A failing check calls fail(), which raises the running test's count and prints the CONTEXT
 * labels in scope; the check then yields false, and the test carries on unless it looks at that
 * result. Death checks run a statement in a forked child, bring its abort cause and stderr back
 * through two pipes, and judge the outcome in the parent. main resets the shared counters before
 * each test, so one test's failures do not count against the next.
 */
#include "check.h"

#include <errno.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <brisk/string.h>

namespace check {
namespace {

struct entry {
  const char* name;
  test_fn fn;
};

entry tests[512];
// Zero before any constructor runs, as static storage is, so registrars in other source files can
// append in whatever order they are constructed.
unsigned int test_count;
unsigned int failures;      /* checks failed in the running test */
const char* current_test;

enum { MAX_CONTEXT = 8 };
char contexts[MAX_CONTEXT][200];
// Counts open contexts including those past MAX_CONTEXT, whose text is dropped, so it can exceed
// the array's bounds and has to be checked before it is used as an index.
unsigned int context_depth;

void print_contexts() {
  for (unsigned int i = 0; i < context_depth && i < MAX_CONTEXT; ++i)
    fprintf(stderr, "    in: %s\n", contexts[i]);
}

/* Escaped, quoted view of n bytes. */
void escape(char* out, unsigned int cap, const unsigned char* p, unsigned int n) {
  unsigned int o = 0;
  out[o++] = '"';
  // The 8 spare bytes cover the longest step, a four-character \x0a with snprintf's NUL, and after
  // it the two dots, the closing quote and the final NUL. With cap 160, copying stops once o
  // reaches 152.
  for (unsigned int i = 0; i < n && o + 8 < cap; ++i) {
    unsigned char c = p[i];
    if (c == '"' || c == '\\') {
      out[o++] = '\\';
      out[o++] = static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out[o++] = static_cast<char>(c);
    } else {
      o += static_cast<unsigned int>(snprintf(out + o, cap - o, "\\x%02x", c));
    }
  }
  if (o + 8 >= cap && n) {
    out[o++] = '.';
    out[o++] = '.';
  }
  out[o++] = '"';
  out[o] = 0;
}

}  // namespace

registrar::registrar(const char* name, test_fn fn) {
  if (test_count == sizeof tests / sizeof tests[0]) {
    fprintf(stderr, "too many tests\n");
    abort();
  }
  tests[test_count].name = name;
  tests[test_count].fn = fn;
  ++test_count;
}

// The text is returned by value, so in equal() both buffers live until fail() has returned. The
// cast gives the type that the format expects after promotion, such as int for a short.
#define SHOW(type, fmt, cast)                          \
  text show(type v) {                                  \
    text t;                                            \
    snprintf(t.buf, sizeof t.buf, fmt, (cast)v);       \
    return t;                                          \
  }
SHOW(long long, "%lld", long long)
SHOW(unsigned long long, "%llu", unsigned long long)
SHOW(long, "%ld", long)
SHOW(unsigned long, "%lu", unsigned long)
SHOW(int, "%d", int)
SHOW(unsigned int, "%u", unsigned int)
SHOW(short, "%d", int)
SHOW(unsigned short, "%u", unsigned int)
SHOW(signed char, "%d", int)
SHOW(double, "%.17g", double)
SHOW(const void*, "%p", const void*)
#undef SHOW

text show(unsigned char v) {
  text t;
  snprintf(t.buf, sizeof t.buf, "%u (0x%02x)", v, v);
  return t;
}
text show(char v) {
  text t;
  unsigned char c = static_cast<unsigned char>(v);
  escape(t.buf, sizeof t.buf, &c, 1);
  return t;
}
text show(bool v) {
  text t;
  snprintf(t.buf, sizeof t.buf, "%s", v ? "true" : "false");
  return t;
}
text show(decltype(nullptr)) {
  text t;
  snprintf(t.buf, sizeof t.buf, "nullptr");
  return t;
}
text show(const char* v) {
  text t;
  if (!v)
    snprintf(t.buf, sizeof t.buf, "(null)");
  else
    escape(t.buf, sizeof t.buf, reinterpret_cast<const unsigned char*>(v),
           static_cast<unsigned int>(strlen(v)));
  return t;
}
// Goes by size(), so bytes after an embedded NUL are shown too, unlike in the const char* form.
text show(const string& s) {
  text t;
  escape(t.buf, sizeof t.buf, reinterpret_cast<const unsigned char*>(s.data()), s.size());
  return t;
}

void fail(const char* file, int line, const char* expr, const char* a, const char* b) {
  ++failures;
  fprintf(stderr, "%s:%d: FAILED in %s: %s\n", file, line, current_test, expr);
  if (a) fprintf(stderr, "    left:  %s\n    right: %s\n", a, b);
  print_contexts();
}

bool bytes_equal(const char* file, int line, const char* expr, const void* p, unsigned int n,
                 const void* q, unsigned int m) {
  // Two empty ranges are equal before memcmp is reached, since it must not be given a null pointer
  // even for zero bytes.
  if (n == m && (n == 0 || memcmp(p, q, n) == 0)) return true;
  char a[400], b[400];
  escape(a, sizeof a, static_cast<const unsigned char*>(p), n);
  escape(b, sizeof b, static_cast<const unsigned char*>(q), m);
  char an[440], bn[440];
  snprintf(an, sizeof an, "%s (%u bytes)", a, n);
  snprintf(bn, sizeof bn, "%s (%u bytes)", b, m);
  fail(file, line, expr, an, bn);
  return false;
}

// The text is formatted on entry, so the arguments need not outlive the constructor.
context::context(const char* fmt, ...) {
  if (context_depth < MAX_CONTEXT) {
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(contexts[context_depth], sizeof contexts[0], fmt, ap);
    va_end(ap);
  }
  ++context_depth;
}
context::~context() { --context_depth; }

/* Death checks. The child reports eAbortCause through a pipe from its
 * SIGABRT handler, then dies of the signal as it would have. */
static int cause_fd = -1;

static void on_abort(int) {
  const char* c = eAbortCause;
  if (c) {
    ssize_t r = write(cause_fd, c, strlen(c));
    (void)r;
  }
  // Where SIGABRT is blocked during its own handler, the raise stays pending until the return and
  // then kills the child by the restored default action, so the parent still sees a death by
  // SIGABRT.
  signal(SIGABRT, SIG_DFL);
  raise(SIGABRT);
}

static void read_all(int fd, char* buf, unsigned int cap) {
  unsigned int n = 0;
  for (;;) {
    char tmp[256];
    ssize_t r = read(fd, tmp, sizeof tmp);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    // Stores at most cap - 1 bytes but keeps reading to end of file, so that a long report does
    // not leave the writer stuck on a full pipe.
    for (ssize_t i = 0; i < r; ++i)
      if (n + 1 < cap) buf[n++] = tmp[i];
  }
  buf[n] = 0;
}

death run_in_child(thunk fn, void* arg) {
  death d;
  memset(&d, 0, sizeof d);
  int cause[2], err[2];
  if (pipe(cause) != 0 || pipe(err) != 0) {
    perror("pipe");
    abort();
  }
  // Pending output is written before the fork; otherwise the child would inherit a copy of the
  // buffers and could print it a second time.
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) {
    perror("fork");
    abort();
  }
  if (pid == 0) {
    close(cause[0]);
    close(err[0]);
    cause_fd = cause[1];
    dup2(err[1], 2);
    signal(SIGABRT, on_abort);
    fn(arg);
    // Reached when the statement survived, which the parent sees as status 0 and no signal. _exit
    // skips the exit handlers and static destructors copied from the parent.
    _exit(0);
  }
  // The parent's copies of the write ends must go before reading, or read_all would never see end
  // of file.
  close(cause[1]);
  close(err[1]);
  read_all(cause[0], d.cause, sizeof d.cause);
  read_all(err[0], d.err, sizeof d.err);
  close(cause[0]);
  close(err[0]);
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(st))
    d.signal = WTERMSIG(st);
  else
    d.status = WEXITSTATUS(st);
  return d;
}

static void show_death(const death& d) {
  if (d.signal)
    fprintf(stderr, "    child died of signal %d, eAbortCause \"%s\"\n", d.signal, d.cause);
  else
    fprintf(stderr, "    child exited with status %d\n", d.status);
  if (d.err[0]) fprintf(stderr, "    child stderr: %s\n", d.err);
}

bool fatal_ok(const char* file, int line, const char* expr, const death& d, const char* msg) {
  if (d.signal == SIGABRT && strcmp(d.cause, msg) == 0) return true;
  char want[300];
  snprintf(want, sizeof want, "SIGABRT with eAbortCause \"%s\"", msg);
  fail(file, line, expr, "(see below)", want);
  show_death(d);
  return false;
}

bool assert_ok(const char* file, int line, const char* expr, const death& d, const char* txt) {
  // The cause must be empty: that tells a failed assertion from a fatal stop, which names its
  // cause. The report itself is searched for in the child's stderr.
  if (d.signal == SIGABRT && d.cause[0] == 0 && strstr(d.err, txt)) return true;
  char want[300];
  snprintf(want, sizeof want, "assertion failure reporting \"%s\"", txt);
  fail(file, line, expr, "(see below)", want);
  show_death(d);
  return false;
}

bool foreign_allocator() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  const char* pre = getenv("LD_PRELOAD");
  return pre && (strstr(pre, "vgpreload") || strstr(pre, "valgrind"));
#endif
}

static bool skipped;
// Only marks the test; the caller has to return by itself. A failed check outranks the mark, and a
// skipped test is counted as passed.
void skip(const char* why) {
  skipped = true;
  printf("    skipped: %s\n", why);
}

}  // namespace check

int main(int argc, char** argv) {
  using namespace check;
  unsigned int passed = 0, failed = 0, ran = 0;
  for (unsigned int i = 0; i < test_count; ++i) {
    if (argc > 1) {
      bool wanted = false;
      for (int a = 1; a < argc; ++a)
        if (strcmp(argv[a], tests[i].name) == 0) wanted = true;
      if (!wanted) continue;
    }
    ++ran;
    current_test = tests[i].name;
    failures = 0;
    skipped = false;
    context_depth = 0;
    tests[i].fn();
    fflush(stderr);
    if (failures) {
      ++failed;
      printf("FAIL %s\n", tests[i].name);
    } else {
      ++passed;
      printf("%s %s\n", skipped ? "SKIP" : "ok  ", tests[i].name);
    }
    fflush(stdout);
  }
  // A misspelt test name must not look like a successful run.
  if (ran == 0) {
    fprintf(stderr, "no test matched\n");
    return 1;
  }
  printf("%u passed, %u failed\n", passed, failed);
  return failed ? 1 : 0;
}
