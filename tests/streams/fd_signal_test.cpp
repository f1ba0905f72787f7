/* Real interruptions: a handler installed without SA_RESTART, and a child
 * process that signals while the parent blocks in read or write on a pipe.
 * The buffers repeat the call and the caller never sees EINTR. */
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <brisk/fdstreambuf.h>
#include <brisk/istream.h>
#include "check.h"

static volatile sig_atomic_t hits;
static void on_signal(int) { hits = hits + 1; }

static void catch_without_restart(struct sigaction* old) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGUSR1, &sa, old);
  hits = 0;
}

/* Signals the parent a few times, 50 ms apart, before it does its part. */
static void pester(pid_t parent) {
  for (int i = 0; i < 4; ++i) {
    usleep(50000);
    kill(parent, SIGUSR1);
  }
  usleep(50000);
}

TEST(interrupted_read_is_repeated) {
  struct sigaction old;
  catch_without_restart(&old);
  int p[2];
  CHECK_EQ(pipe(p), 0);
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    close(p[0]);
    pester(parent);
    ssize_t r = write(p[1], "late data", 9);
    _exit(r == 9 ? 0 : 1);
  }
  close(p[1]);
  ifdstreambuf b(p[0]);
  istream is(&b);
  char w[8];
  is >> w; /* blocks until the child writes */
  CHECK_BYTES(w, strlen(w), "late", 4);
  is >> w;
  CHECK_BYTES(w, strlen(w), "data", 4);
  CHECK_EQ(is.rdstate(), unsigned(ios::eofbit));
  int status = -1;
  waitpid(child, &status, 0);
  CHECK_EQ(status, 0);
  CHECK(hits >= 1);
  close(p[0]);
  sigaction(SIGUSR1, &old, nullptr);
}

enum { BLOCK = 300000 };
static char block[BLOCK];

TEST(interrupted_write_is_repeated) {
  for (unsigned int i = 0; i < BLOCK; ++i) block[i] = static_cast<char>(i % 251);
  struct sigaction old;
  catch_without_restart(&old);
  int p[2];
  CHECK_EQ(pipe(p), 0);
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    /* Reads everything once the parent is stuck on a full pipe, and says
     * by its exit status whether every byte came, once and in order. */
    close(p[1]);
    pester(parent);
    unsigned int n = 0;
    bool same = true;
    char buf[4096];
    for (;;) {
      ssize_t r = read(p[0], buf, sizeof buf);
      if (r <= 0) break;
      for (ssize_t i = 0; i < r; ++i, ++n)
        same = same && n < BLOCK + 3 && buf[i] == (n < 3 ? "abc"[n] : block[n - 3]);
    }
    _exit(same && n == BLOCK + 3 ? 0 : 1);
  }
  close(p[0]);
  ofdstreambuf b(p[1]);
  ostream os(&b);
  os << "abc";
  os.write(block, BLOCK); /* through the descriptor straight away */
  CHECK_EQ(os.rdstate(), 0u);
  close(p[1]);
  int status = -1;
  waitpid(child, &status, 0);
  CHECK_EQ(status, 0);
  CHECK(hits >= 1);
  sigaction(SIGUSR1, &old, nullptr);
}
