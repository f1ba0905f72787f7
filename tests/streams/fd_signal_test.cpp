/* Real interruptions: a handler installed without SA_RESTART, and a child
 * process that signals while the parent blocks in read or write on a pipe.
 * The buffers repeat the call and the caller never sees EINTR. */
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <brisk/fdstreambuf.h>
#include <brisk/istream.h>
#include "check.h"

static volatile sig_atomic_t hits;
static void on_signal(int) { hits = hits + 1; }

/* nanosleep, not usleep: small C libraries (uClibc-ng) may leave the
 * obsolete call out. */
static void pause_50ms() {
  struct timespec t = {0, 50 * 1000 * 1000};
  nanosleep(&t, nullptr);
}

/* A pipe and a child holding one end of it (the write end for a reader in
 * the parent, the read end for a writer): the child first signals the
 * parent a few times, 50 ms apart, then runs its part and exits with its
 * result. The parent catches the signal without SA_RESTART and keeps the
 * other end. */
static pid_t pestering_child(int p[2], bool child_writes, int (*part)(int fd)) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  sigaction(SIGUSR1, &sa, nullptr);
  hits = 0;
  if (pipe(p)) return -1;
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    close(child_writes ? p[0] : p[1]);
    for (int i = 0; i < 4; ++i) {
      pause_50ms();
      kill(parent, SIGUSR1);
    }
    pause_50ms();
    _exit(part(child_writes ? p[1] : p[0]));
  }
  close(child_writes ? p[1] : p[0]);
  return child;
}

static int finish(pid_t child) {
  int status = -1;
  waitpid(child, &status, 0);
  signal(SIGUSR1, SIG_DFL);
  return status;
}

TEST(interrupted_read_is_repeated) {
  int p[2];
  pid_t child =
      pestering_child(p, true, [](int fd) { return write(fd, "late data", 9) == 9 ? 0 : 1; });
  CHECK(child > 0);
  ifdstreambuf b(p[0]);
  istream is(&b);
  char w[8];
  is >> w; /* blocks until the child writes */
  CHECK_BYTES(w, strlen(w), "late", 4);
  is >> w;
  CHECK_BYTES(w, strlen(w), "data", 4);
  CHECK_EQ(is.rdstate(), unsigned(ios::eofbit));
  CHECK_EQ(finish(child), 0);
  CHECK(hits >= 1);
  close(p[0]);
}

enum { BLOCK = 300000 };
static char block[BLOCK];

/* The child reads everything once the parent is stuck on a full pipe, and
 * says by its exit status whether every byte came, once and in order. */
static int read_all_of_it(int fd) {
  unsigned int n = 0;
  bool same = true;
  char buf[4096];
  for (;;) {
    ssize_t r = read(fd, buf, sizeof buf);
    if (r <= 0) break;
    for (ssize_t i = 0; i < r; ++i, ++n)
      same = same && n < BLOCK + 3 && buf[i] == (n < 3 ? "abc"[n] : block[n - 3]);
  }
  return same && n == BLOCK + 3 ? 0 : 1;
}

TEST(interrupted_write_is_repeated) {
  for (unsigned int i = 0; i < BLOCK; ++i) block[i] = static_cast<char>(i % 251);
  int p[2];
  pid_t child = pestering_child(p, false, read_all_of_it);
  CHECK(child > 0);
  ofdstreambuf b(p[1]);
  ostream os(&b);
  os << "abc";
  os.write(block, BLOCK); /* through the descriptor straight away */
  CHECK_EQ(os.rdstate(), 0u);
  close(p[1]);
  CHECK_EQ(finish(child), 0);
  CHECK(hits >= 1);
}
