#include "expect.h"

#include "decl_runtime.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

namespace expect {
namespace {

struct entry {
  const char* name;
  test_fn fn;
};
entry tests[128];
unsigned int test_count;
unsigned int failures;
const char* current;

}  // namespace

registrar::registrar(const char* name, test_fn fn) {
  if (test_count == sizeof tests / sizeof tests[0]) abort();
  tests[test_count].name = name;
  tests[test_count].fn = fn;
  ++test_count;
}

void fail(const char* file, int line, const char* expr, unsigned long long a,
          unsigned long long b, bool values) {
  ++failures;
  fprintf(stderr, "%s:%d: FAILED in %s: %s\n", file, line, current, expr);
  if (values) fprintf(stderr, "    left:  %llu (0x%llx)\n    right: %llu (0x%llx)\n", a, a, b, b);
}

bool text_equal(const char* file, int line, const char* expr, const char* p, unsigned int n,
                const char* want) {
  /* A string without block shows an empty text through a null pointer. */
  if (n == strlen(want) && (n == 0 || (p && memcmp(p, want, n) == 0))) return true;
  ++failures;
  fprintf(stderr, "%s:%d: FAILED in %s: %s\n    left:  \"%.*s\" (%u bytes)\n    right: \"%s\"\n",
          file, line, current, expr, p ? static_cast<int>(n) : 0, p ? p : "", n, want);
  return false;
}

namespace {

struct outcome {
  int signal; /* 0 if the child exited */
  int status;
  char err[2048];   /* what it wrote to stderr */
  char cause[256];  /* eAbortCause when SIGABRT came */
};

int cause_fd = -1;

void on_abort(int) {
  if (const char* c = eAbortCause) {
    ssize_t r = write(cause_fd, c, strlen(c));
    (void)r;
  }
  signal(SIGABRT, SIG_DFL);
  raise(SIGABRT);
}

void read_all(int fd, char* buf, unsigned int cap) {
  unsigned int n = 0;
  for (;;) {
    ssize_t r = read(fd, buf + n, cap - 1 - n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    n += static_cast<unsigned int>(r);
  }
  buf[n] = 0;
}

/* fn(arg) in a child, its stderr and eAbortCause brought back by pipes. */
outcome run_in_child(void (*fn)(void*), void* arg) {
  outcome o;
  memset(&o, 0, sizeof o);
  int err[2], cause[2];
  if (pipe(err) != 0 || pipe(cause) != 0) abort();
  fflush(stdout);
  fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) abort();
  if (pid == 0) {
    close(err[0]);
    close(cause[0]);
    dup2(err[1], 2);
    cause_fd = cause[1];
    signal(SIGABRT, on_abort);
    fn(arg);
    _exit(0);
  }
  close(err[1]);
  close(cause[1]);
  read_all(err[0], o.err, sizeof o.err);
  read_all(cause[0], o.cause, sizeof o.cause);
  close(err[0]);
  close(cause[0]);
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(st))
    o.signal = WTERMSIG(st);
  else
    o.status = WEXITSTATUS(st);
  return o;
}

bool died(const char* file, int line, const char* expr, const outcome& o, bool ok,
          const char* want) {
  if (ok) return true;
  ++failures;
  fprintf(stderr, "%s:%d: FAILED in %s: %s must end in %s\n", file, line, current, expr, want);
  if (o.signal)
    fprintf(stderr, "    child died of signal %d, eAbortCause \"%s\", stderr: %s\n", o.signal,
            o.cause, o.err);
  else
    fprintf(stderr, "    child exited with status %d, stderr: %s\n", o.status, o.err);
  return false;
}

}  // namespace

bool asserts(const char* file, int line, const char* expr, void (*fn)(void*), void* arg,
             const char* text) {
  outcome o = run_in_child(fn, arg);
  return died(file, line, expr, o, o.signal == SIGABRT && !o.cause[0] && strstr(o.err, text),
              "an assertion failure");
}

bool fatal(const char* file, int line, const char* expr, void (*fn)(void*), void* arg,
           const char* message) {
  outcome o = run_in_child(fn, arg);
  return died(file, line, expr, o, o.signal == SIGABRT && strcmp(o.cause, message) == 0,
              "the fatal stop");
}

bool foreign_allocator() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  const char* pre = getenv("LD_PRELOAD");
  return pre && (strstr(pre, "vgpreload") || strstr(pre, "valgrind"));
#endif
}

}  // namespace expect

/* Each test runs in a child of its own: a declaration that disagrees with
 * the library tends to crash, and the other tests must still report. */
int main() {
  using namespace expect;
  unsigned int failed = 0;
  for (unsigned int i = 0; i < test_count; ++i) {
    current = tests[i].name;
    fflush(stdout);
    fflush(stderr);
    pid_t pid = fork();
    if (pid < 0) abort();
    if (pid == 0) {
      /* A ring or tree that a wrong call has wound into a loop would keep
       * the child walking it for good: end it. */
      alarm(120);
      failures = 0;
      tests[i].fn();
      /* exit, not _exit: the child ends as a process would, with its
       * static objects destroyed, so that a leak checker sees only what a
       * test itself kept. */
      exit(failures ? 1 : 0);
    }
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    bool ok = WIFEXITED(st) && WEXITSTATUS(st) == 0;
    if (WIFSIGNALED(st)) printf("FAIL %s (signal %d)\n", current, WTERMSIG(st));
    else printf("%s %s\n", ok ? "ok  " : "FAIL", current);
    fflush(stdout);
    if (!ok) ++failed;
  }
  printf("%u passed, %u failed\n", test_count - failed, failed);
  return failed ? 1 : 0;
}
