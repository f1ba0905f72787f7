/* The opt-in report of a fatal stop: with brisk_report_fatal() installed, a
 * process that ends in SIGABRT writes "fatal: " and eAbortCause on
 * descriptor 2 when the cause is set, nothing when it is not, and still
 * dies of SIGABRT, whoever raised it. Without the call nothing is
 * written. Each case runs in a child process. */
#include <signal.h>
#include <stdlib.h>
#include <string.h>

#include <brisk/new.h>
#include "check.h"

extern "C" void __cxa_pure_virtual();

namespace {

void fatal_stop() { __cxa_pure_virtual(); }
void plain_abort() { abort(); }
void raised() { raise(SIGABRT); }
void cause_then_raise() {
  eAbortCause = "set by the program";
  raise(SIGABRT);
}
void returns() {}

/* What the child wrote itself: qemu-user adds a line of its own when the
 * program it runs dies of a signal. */
unsigned int own_length(const char* err) {
  const char* emulator = strstr(err, "qemu: uncaught target signal ");
  return static_cast<unsigned int>(emulator ? emulator - err : strlen(err));
}

struct report_case {
  const char* what;
  int installs; /* brisk_report_fatal() calls */
  void (*end)();
  int signal;
  const char* err;
};

const report_case cases[] = {
    {"fatal stop", 1, fatal_stop, SIGABRT, "fatal: pure virtual function called\n"},
    {"fatal stop, installed twice", 2, fatal_stop, SIGABRT, "fatal: pure virtual function called\n"},
    {"abort without a cause", 1, plain_abort, SIGABRT, ""},
    {"SIGABRT raised without a cause", 1, raised, SIGABRT, ""},
    {"SIGABRT raised with a cause", 1, cause_then_raise, SIGABRT, "fatal: set by the program\n"},
    {"normal end", 1, returns, 0, ""},
    {"fatal stop, not installed", 0, fatal_stop, SIGABRT, ""},
};

}  // namespace

TEST(report_of_the_abort_signal) {
  for (const report_case& c : cases) {
    CONTEXT("%s", c.what);
    check::death d = check::in_child([&] {
      /* The harness catches SIGABRT in its children; the default stands
       * for a program of its own. */
      signal(SIGABRT, SIG_DFL);
      for (int i = 0; i < c.installs; ++i) brisk_report_fatal();
      c.end();
    });
    CHECK_EQ(d.signal, c.signal);
    CHECK_EQ(d.status, 0);
    CHECK_BYTES(d.err, own_length(d.err), c.err, static_cast<unsigned int>(strlen(c.err)));
  }
}
