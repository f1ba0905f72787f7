/* multiset<int> of random keys with duplicates (N keys drawn from N/4
 * values).
 *   insert N: insert all, walk in order
 *   mixed N:  insert all, N finds (about half of them hit), erase N/2 keys
 *             (every element equal to each), walk in order */
#include "common.h"

#ifdef BENCH_BRISK
#include <brisk/set.h>
typedef multiset<int> Set;
#else
#include <set>
typedef std::multiset<int> Set;
#endif

static uint64_t walk(uint64_t h, const Set& s) {
  uint64_t sum = 0, i = 0;
  for (Set::const_iterator it = s.begin(); it != s.end(); ++it) sum += static_cast<uint64_t>(*it) * ++i;
  return bench_mix(bench_mix(h, sum), s.size());
}

static void fill(Set& s, unsigned int n, struct bench_rng* r) {
  unsigned int range = n / 4 + 1;
  for (unsigned int i = 0; i < n; i++) s.insert(static_cast<int>(bench_below(r, range)));
}

static uint64_t insert(unsigned int n, unsigned int reps) {
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(31 + k);
    Set s;
    fill(s, n, &r);
    h = walk(h, s);
  }
  return h;
}

static uint64_t mixed(unsigned int n, unsigned int reps) {
  uint64_t h = BENCH_HASH_INIT;
  unsigned int range = n / 4 + 1;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(41 + k);
    Set s;
    fill(s, n, &r);
    uint64_t hits = 0, erased = 0;
    for (unsigned int i = 0; i < n; i++)
      if (s.find(static_cast<int>(bench_below(&r, 2 * range))) != s.end()) hits++;
    for (unsigned int i = 0; i < n / 2; i++) erased += s.erase(static_cast<int>(bench_below(&r, range)));
    h = walk(bench_mix(bench_mix(h, hits), erased), s);
  }
  return h;
}

int main(int argc, char** argv) {
  struct bench_args a = bench_parse(argc, argv);
  uint64_t h;
  if (bench_is(&a, "insert")) h = insert(a.n, a.reps);
  else if (bench_is(&a, "mixed")) h = mixed(a.n, a.reps);
  else return bench_unknown(&a), 2;
  bench_result(&a, h);
  return 0;
}
