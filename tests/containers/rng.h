/* A seeded generator for the model tests: the same operations on every
 * target. */
#ifndef BRISK_TEST_RNG_H
#define BRISK_TEST_RNG_H

struct rng {
  unsigned int s;
  explicit rng(unsigned int seed) : s(seed ? seed : 1) {}
  unsigned int next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  unsigned int below(unsigned int n) { return next() % n; }
};

#endif
