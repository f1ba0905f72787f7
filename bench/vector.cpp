/* Vectors of int grown by push_back.
 *   push_back N: vector from empty (libbrisk: exact growth)
 *   svector N:   libbrisk's svector from empty (doubling); the reference is
 *                the same std::vector as for push_back
 *   reserve N:   reserve(N) first, then push_back */
#include "common.h"

#ifdef BENCH_BRISK
#include <brisk/svector.h>
#include <brisk/vector.h>
typedef vector<int> Vec;
typedef svector<int> SVec;
#else
#include <vector>
typedef std::vector<int> Vec;
typedef std::vector<int> SVec;
#endif

template <class V>
static uint64_t fill(unsigned int n, unsigned int reps, bool reserve) {
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    V v;
    if (reserve) v.reserve(n);
    for (unsigned int i = 0; i < n; i++) v.push_back(static_cast<int>(i * 2654435761u));
    uint64_t sum = 0;
    for (unsigned int i = 0; i < v.size(); i++) sum += static_cast<unsigned int>(v[i]);
    h = bench_mix(h, sum + v.size());
  }
  return h;
}

int main(int argc, char** argv) {
  struct bench_args a = bench_parse(argc, argv);
  uint64_t h;
  if (bench_is(&a, "push_back")) h = fill<Vec>(a.n, a.reps, false);
  else if (bench_is(&a, "svector")) h = fill<SVec>(a.n, a.reps, false);
  else if (bench_is(&a, "reserve")) h = fill<Vec>(a.n, a.reps, true);
  else return bench_unknown(&a), 2;
  bench_result(&a, h);
  return 0;
}
