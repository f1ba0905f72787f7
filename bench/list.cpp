/* Lists of int.
 *   push N:    push_back N elements, walk them, free them
 *   splice N:  move the N elements one by one from one list to the front
 *              or back of another (chosen at random), then all back at once
 *   reverse N: reverse a list of N elements */
#include "common.h"

#ifdef BENCH_BRISK
#include <brisk/list.h>
typedef list<int> List;
#else
#include <list>
typedef std::list<int> List;
#endif

static uint64_t walk(uint64_t h, const List& l) {
  uint64_t sum = 0, i = 0;
  for (List::const_iterator it = l.begin(); it != l.end(); ++it) sum += static_cast<uint64_t>(*it) * ++i;
  return bench_mix(h, sum);
}

static void fill(List& l, unsigned int n) {
  for (unsigned int i = 0; i < n; i++) l.push_back(static_cast<int>(i));
}

static uint64_t push(unsigned int n, unsigned int reps) {
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    List l;
    fill(l, n);
    h = walk(h, l);
  }
  return h;
}

static uint64_t splice(unsigned int n, unsigned int reps) {
  List a, b;
  fill(a, n);
  struct bench_rng r = bench_seed(21);
  for (unsigned int k = 0; k < reps; k++) {
    while (!a.empty()) b.splice(bench_below(&r, 2) ? b.begin() : b.end(), a, a.begin());
    a.splice(a.end(), b);
  }
  return walk(BENCH_HASH_INIT, a);
}

static uint64_t reverse(unsigned int n, unsigned int reps) {
  List l;
  fill(l, n);
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    l.reverse();
    h = bench_mix(h, static_cast<uint64_t>(l.front()));
  }
  return walk(h, l);
}

int main(int argc, char** argv) {
  struct bench_args a = bench_parse(argc, argv);
  uint64_t h;
  if (bench_is(&a, "push")) h = push(a.n, a.reps);
  else if (bench_is(&a, "splice")) h = splice(a.n, a.reps);
  else if (bench_is(&a, "reverse")) h = reverse(a.n, a.reps);
  else return bench_unknown(&a), 2;
  bench_result(&a, h);
  return 0;
}
