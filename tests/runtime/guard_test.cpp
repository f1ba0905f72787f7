/* Function-local statics first reached from several threads at once, with
 * real threads released together by a barrier: the initialiser runs once
 * and every thread sees the built object; an initialisation given up
 * (__cxa_guard_abort) passes to one of the threads waiting for it; a
 * thread that waits inside an initialiser of its own waits, while one that
 * re-enters its own initialisation stops. The initialisers sleep a little
 * so that the other threads surely arrive while they run. */
#include <pthread.h>
#include <time.h>

#include "check.h"

extern "C" int __cxa_guard_acquire(unsigned char*);
extern "C" void __cxa_guard_release(unsigned char*);
extern "C" void __cxa_guard_abort(unsigned char*);

namespace {

enum { THREADS = 8, BUILT = 42 };

void pause_ms(long ms) {
  timespec t = {0, ms * 1000000L};
  while (nanosleep(&t, &t) != 0) {
  }
}

int load(const int& v) { return __atomic_load_n(&v, __ATOMIC_ACQUIRE); }
void store(int& v, int x) { __atomic_store_n(&v, x, __ATOMIC_RELEASE); }

/* Starts n threads on fn(i) and joins them. */
struct crowd {
  void (*fn)(unsigned int);
  unsigned int i;
};
void* crowd_main(void* arg) {
  crowd* c = static_cast<crowd*>(arg);
  c->fn(c->i);
  return nullptr;
}
bool run_threads(unsigned int n, void (*fn)(unsigned int)) {
  pthread_t t[THREADS];
  crowd c[THREADS];
  bool ok = true;
  unsigned int started = 0;
  for (; started < n; ++started) {
    c[started] = crowd{fn, started};
    if (pthread_create(&t[started], nullptr, crowd_main, &c[started]) != 0) {
      ok = false;
      break;
    }
  }
  for (unsigned int i = 0; i < started; ++i) pthread_join(t[i], nullptr);
  return ok;
}

pthread_barrier_t go;

int runs; /* of slow's constructor */

}  // namespace

/* Outside the unnamed namespace, so that the guard of the static is a
 * global symbol that the test can name. */
struct slow {
  int value;
  slow() : value(0) {
    __atomic_add_fetch(&runs, 1, __ATOMIC_RELAXED);
    pause_ms(20);
    value = BUILT;
  }
};
inline slow& guard_test_slow() {
  static slow s;
  return s;
}
extern unsigned char guard_test_slow_guard[8] __asm__("_ZGVZ15guard_test_slowvE1s");

namespace {

struct sight {
  slow* object;
  int value;
};
sight seen[THREADS];

void reach_slow(unsigned int i) {
  pthread_barrier_wait(&go);
  slow& s = guard_test_slow();
  seen[i] = sight{&s, s.value};
}

}  // namespace

TEST(threads_released_together_build_once) {
  pthread_barrier_init(&go, nullptr, THREADS);
  CHECK(run_threads(THREADS, reach_slow));
  pthread_barrier_destroy(&go);
  CHECK_EQ(runs, 1);
  for (unsigned int i = 0; i < THREADS; ++i) {
    CONTEXT("thread %u", i);
    CHECK_EQ(seen[i].object, &guard_test_slow());
    CHECK_EQ(seen[i].value, static_cast<int>(BUILT));
  }
  CHECK_EQ(guard_test_slow_guard[0], 1);
}

/* Compiled code calls __cxa_guard_abort only when an initialiser throws,
 * which nothing built without exceptions does: the test drives the guard
 * itself as compiled code would. */
namespace {

enum { WAITERS = THREADS - 1 };

alignas(8) unsigned char handed_guard[8];
int given_up;  /* set by the first owner just before it aborts */
int finished;  /* set by the second owner just before it releases */

struct outcome {
  int acquired;
  int after_abort;
  int after_release;
};
outcome outcomes[WAITERS];

void wait_for_guard(unsigned int i) {
  pthread_barrier_wait(&go);
  int r = __cxa_guard_acquire(handed_guard);
  outcomes[i] = outcome{r, load(given_up), load(finished)};
  if (r == 1) {
    pause_ms(10); /* the others wait again, for this one */
    store(finished, 1);
    __cxa_guard_release(handed_guard);
  }
}

void owner_gives_up(unsigned int i) {
  if (i == WAITERS) {
    pthread_barrier_wait(&go);
    pause_ms(20);
    store(given_up, 1);
    __cxa_guard_abort(handed_guard);
  } else {
    wait_for_guard(i);
  }
}

}  // namespace

TEST(abort_hands_initialisation_to_a_waiter) {
  CHECK_EQ(__cxa_guard_acquire(handed_guard), 1);
  pthread_barrier_init(&go, nullptr, WAITERS + 1);
  CHECK(run_threads(WAITERS + 1, owner_gives_up));
  pthread_barrier_destroy(&go);
  unsigned int winners = 0;
  for (unsigned int i = 0; i < WAITERS; ++i) {
    CONTEXT("waiter %u returned %d", i, outcomes[i].acquired);
    CHECK(outcomes[i].acquired == 0 || outcomes[i].acquired == 1);
    CHECK_EQ(outcomes[i].after_abort, 1);
    if (outcomes[i].acquired == 1)
      ++winners;
    else
      CHECK_EQ(outcomes[i].after_release, 1);
  }
  CHECK_EQ(winners, 1u);
  CHECK_EQ(handed_guard[0], 1);
  CHECK_EQ(__cxa_guard_acquire(handed_guard), 0);
}

/* A thread that owns one initialisation and needs a static that another
 * thread is building waits for it: that is no recursion. */
namespace {

int first_runs;

struct first {
  int value;
  first() : value(0) {
    /* Only once: a second run (the fault this test looks for) must not
     * wait for a partner that will never come. */
    if (__atomic_fetch_add(&first_runs, 1, __ATOMIC_RELAXED) == 0)
      pthread_barrier_wait(&go); /* the second is in its initialiser now */
    pause_ms(20);
    value = BUILT;
  }
};
first& the_first() {
  static first f;
  return f;
}

struct second {
  int seen;
  second() : seen(0) {
    pthread_barrier_wait(&go); /* the first is in its initialiser now */
    seen = the_first().value;
  }
};
second& the_second() {
  static second s;
  return s;
}

void build_one(unsigned int i) {
  if (i == 0)
    the_first();
  else
    the_second();
}

}  // namespace

TEST(waiting_inside_an_initialiser_is_no_recursion) {
  pthread_barrier_init(&go, nullptr, 2);
  CHECK(run_threads(2, build_one));
  pthread_barrier_destroy(&go);
  CHECK_EQ(the_second().seen, static_cast<int>(BUILT));
  CHECK_EQ(first_runs, 1);
}

namespace {

int reentered() {
  static int v = reentered() + 1;
  return v;
}

}  // namespace

TEST(reentered_initialisation_stops) {
  CHECK_FATAL(reentered(), "function-local static initialised recursively");
}

/* The first byte is the one compiled code tests; the second marks an
 * initialisation in progress. */
TEST(guard_bytes_on_one_thread) {
  alignas(8) unsigned char g[8] = {};
  CHECK_EQ(__cxa_guard_acquire(g), 1);
  CHECK_EQ(g[0], 0);
  CHECK(g[1] != 0);
  __cxa_guard_abort(g);
  CHECK_EQ(g[0], 0);
  CHECK_EQ(g[1], 0);
  CHECK_EQ(__cxa_guard_acquire(g), 1);
  __cxa_guard_release(g);
  CHECK_EQ(g[0], 1);
  CHECK_EQ(g[1], 0);
  CHECK_EQ(__cxa_guard_acquire(g), 0);
}
