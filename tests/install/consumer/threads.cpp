/* A threaded program of its own, built against the installed package like
 * main.cpp: several threads, released together, first reach function-local
 * statics (a string and a vector behind the static-local guards), and each
 * builds its own line. With the argument "exit" every thread ends by
 * pthread_exit, which unwinds its stack: in a static program through the
 * unwinder linked in (libgcc_eh.a), which the C library's thread
 * cancellation names. Prints "threads: 4 saw brisk 1 time(s), sum 10" (the
 * sum of what the threads found). */
#include <pthread.h>
#include <string.h>

#include <brisk/iostream.h>
#include <brisk/string.h>
#include <brisk/vector.h>

namespace {

enum { THREADS = 4 };

int built; /* times the statics' initialisers ran */
pthread_barrier_t go;
bool by_exit;

const string& name() {
  static const string n(++built > 0 ? "brisk" : "");
  return n;
}

const vector<unsigned int>& weights() {
  static const vector<unsigned int> w{1, 2, 3, 4};
  return w;
}

void* work(void* arg) {
  unsigned int i = *static_cast<unsigned int*>(arg);
  pthread_barrier_wait(&go);
  unsigned int seen = name() == "brisk" ? weights()[i] : 100;
  *static_cast<unsigned int*>(arg) = seen;
  if (by_exit) pthread_exit(arg);
  return arg;
}

}  // namespace

int main(int argc, char** argv) {
  by_exit = argc > 1 && strcmp(argv[1], "exit") == 0;
  pthread_t t[THREADS];
  unsigned int slot[THREADS];
  pthread_barrier_init(&go, nullptr, THREADS);
  for (unsigned int i = 0; i < THREADS; ++i) {
    slot[i] = i;
    if (pthread_create(&t[i], nullptr, work, &slot[i]) != 0) return 1;
  }
  unsigned int sum = 0;
  for (unsigned int i = 0; i < THREADS; ++i) {
    void* r = nullptr;
    if (pthread_join(t[i], &r) != 0 || r != &slot[i]) return 2;
    sum += slot[i];
  }
  cout << "threads: " << THREADS << " saw " << name() << ' ' << built << " time(s), sum " << sum
       << endl;
  return 0;
}
