/* The opt-in report of a fatal stop: a SIGABRT handler that writes
 * eAbortCause on descriptor 2, then lets the signal end the process as it
 * would have (status SIGABRT, a core file where they are enabled). Only
 * async-signal-safe calls in the handler: write, strlen, raise. */
#include <errno.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <brisk/new.h>

static void put(const char* p, size_t n) {
  while (n) {
    ssize_t r = write(2, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    p += r;
    n -= static_cast<size_t>(r);
  }
}

static void report(int sig) {
  /* Null when the abort is not a fatal stop (an assertion, which has
   * printed its own line, or the program's own abort). */
  const char* cause = eAbortCause;
  if (cause) {
    put("fatal: ", 7);
    put(cause, strlen(cause));
    put("\n", 1);
  }
  /* SA_RESETHAND has restored the default action: the signal, held while
   * this runs, ends the process on return, also when it was raised by
   * something that would go on after a handler returns (raise, kill). */
  raise(sig);
}

void brisk_report_fatal() {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = report;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGABRT, &sa, nullptr);
}
