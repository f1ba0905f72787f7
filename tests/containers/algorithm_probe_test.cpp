/* What the algorithms ask of malloc: stable_sort one block of half the
 * range, given back before it returns, and the same order when malloc
 * refuses it; every other algorithm nothing. */
#include <brisk/algorithm.h>
#include <brisk/vector.h>
#include "check.h"
#include "probe.h"
#include "rng.h"

namespace {

struct tagged {
  int key;
  unsigned int id;
  bool operator<(const tagged& o) const { return key < o.key; }
};

tagged t[2000];

/* Keys from few values, so that most have equals; ids in input order. */
void make(unsigned int n, unsigned int keys, rng& r) {
  for (unsigned int i = 0; i < n; ++i) t[i] = tagged{static_cast<int>(r.below(keys)), i};
}

bool sorted_stably(unsigned int n) {
  for (unsigned int i = 1; i < n; ++i) {
    const tagged& a = t[i - 1];
    const tagged& b = t[i];
    if (!CHECK(a.key < b.key || (a.key == b.key && a.id < b.id))) return false;
  }
  return true;
}

}  // namespace

TEST(stable_sort_borrows_half_the_range) {
  static const struct {
    unsigned int n, calls;
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {16, 0}, {17, 1}, {18, 1}, {100, 1}, {1001, 1}, {2000, 1}};
  rng r(1);
  for (const auto& c : cases) {
    CONTEXT("%u elements", c.n);
    make(c.n, 10, r);
    unsigned int live = probe::live();
    probe::start();
    stable_sort(t, t + c.n);
    CHECK_EQ(probe::calls(), c.calls);
    if (c.calls) CHECK_EQ(probe::request(0), static_cast<unsigned int>(c.n / 2 * sizeof(tagged)));
    CHECK_EQ(probe::frees(), c.calls);
    CHECK_EQ(probe::live(), live);
    CHECK(sorted_stably(c.n));
  }
}

/* Refused, it merges in place, with the same result, over every size from
 * just past the insertion runs to a few of them and some larger ones. */
TEST(stable_sort_without_memory_gives_the_same_order) {
  rng r(2);
  for (unsigned int n = 17; n < 2000; n += n < 80 ? 1 : 97) {
    for (unsigned int keys : {1u, 3u, 50u, 100000u}) {
      CONTEXT("%u elements, %u keys", n, keys);
      make(n, keys, r);
      probe::start();
      probe::fail_at(1);
      stable_sort(t, t + n, [](const tagged& a, const tagged& b) { return a.key < b.key; });
      probe::fail_at(0);
      CHECK_EQ(probe::calls(), 1u);
      CHECK_EQ(probe::frees(), 0u);
      CHECK(sorted_stably(n));
    }
  }
}

TEST(the_other_algorithms_allocate_nothing) {
  rng r(3);
  make(500, 20, r);
  vector<int> v;
  for (unsigned int i = 0; i < 500; ++i) v.push_back(static_cast<int>(r.below(30)));
  int out[500];
  probe::start();
  sort(t, t + 500);
  sort(v.begin(), v.end(), [](int a, int b) { return a > b; });
  rotate(v.begin(), v.begin() + 123, v.end());
  reverse(v.begin(), v.end());
  copy(v.begin(), v.end(), out);
  copy_backward(out, out + 250, out + 500);
  fill_n(out, 10, 7);
  unique(v.begin(), v.end());
  remove_if(v.begin(), v.end(), [](int x) { return x % 3 == 0; });
  lower_bound(t, t + 500, tagged{5, 0});
  equal_range(t, t + 500, tagged{7, 0});
  min_element(v.begin(), v.end());
  equal(v.begin(), v.end(), out);
  CHECK_EQ(probe::calls(), 0u);
}
