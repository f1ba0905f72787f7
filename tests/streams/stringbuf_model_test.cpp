/* Seeded random operation sequences on a stringbuf against its model (the
 * same decoding as the fuzz target): the same sequences on every target. */
#include "check.h"
#include "tests/containers/rng.h"
#include "tests/streams/stringbuf_model.h"

TEST(random_sequences_agree_with_the_model) {
  unsigned char bytes[768];
  for (unsigned int seed = 1; seed <= 2000; ++seed) {
    rng r(seed);
    /* Lengths from a few operations to a few hundred. */
    unsigned int n = 16 + r.below(sizeof bytes - 16);
    for (unsigned int i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(r.next() >> 7);
    CONTEXT("seed %u, %u bytes", seed, n);
    CHECK_EQ(stringbuf_model::run(bytes, n), static_cast<const char*>(nullptr));
  }
}
