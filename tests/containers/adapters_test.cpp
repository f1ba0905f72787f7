/* array, and stack and queue over each container they take. */
#include <brisk/array.h>
#include <brisk/list.h>
#include <brisk/queue.h>
#include <brisk/stack.h>
#include <brisk/string.h>
#include <brisk/vector.h>

#include "check.h"

// Checks array directly, and stack and queue through templates that take the underlying container,
// so that the same steps run over each one. stack_run and queue_run fill an adapter with 0 to 50,
// the last by emplace, drain it and then compare small adapters. Each test builds its own objects,
// so their order does not matter.
TEST(array_is_an_aggregate_with_the_containers_interface) {
  array<int, 4> a = {{4, 2, 3, 1}};
  static_assert(sizeof(a) == 4 * sizeof(int), "no more than its elements");
  CHECK_EQ(a.size(), 4u);
  CHECK(!a.empty());
  CHECK_EQ(a.front() + a.back(), 5);
  CHECK_EQ(*a.rbegin(), 1);
  CHECK_EQ(a.end() - a.begin(), 4);
  CHECK(a.data() == &a[0]);
  array<int, 4> b = a;
  b.fill(2);
  CHECK(a != b);
  CHECK(b < a && a > b && b <= a && !(b >= a));  // 2 < 4 decides
  swap(a, b);
  CHECK_EQ(a[3], 2);
  CHECK_EQ(b[0], 4);
  array<string, 2> s = {{string("x"), string("y")}};
  CHECK_EQ(s.at(1), "y");
  // Index 2 is the first one past a two-element array.
  CHECK_FATAL(s.at(2), "array::at out of range");
  array<int, 0> none{};
  CHECK(none.empty() && none.begin() == none.end());
  static_assert(is_relocatable<array<string, 2>>::value, "an array of strings moves as bytes");
}

template <class C>
static void stack_run() {
  stack<int, C> s;
  CHECK(s.empty());
  for (int i = 0; i < 50; ++i) s.push(i);
  s.emplace(50);
  CHECK_EQ(s.size(), 51u);
  int sum = 0;
  while (!s.empty()) {
    sum += s.top();
    s.pop();
  }
  // 0 to 50 add up to 50 * 51 / 2 = 1275, so a lost or repeated element shows.
  CHECK_EQ(sum, 1275);
  stack<int, C> a, b;
  a.push(1);
  b.push(2);
  CHECK(a < b && a != b);
  swap(a, b);
  CHECK_EQ(a.top(), 2);
}

template <class C>
static void queue_run() {
  queue<int, C> q;
  for (int i = 0; i < 50; ++i) q.push(i);
  q.emplace(50);
  CHECK_EQ(q.front(), 0);
  CHECK_EQ(q.back(), 50);
  int want = 0;
  bool in_order = true;
  while (!q.empty()) {
    // After a mismatch the && stops want from advancing, but pop still runs, so the loop ends and
    // want keeps the place of the break.
    in_order = in_order && q.front() == want++;
    q.pop();
  }
  CHECK(in_order);
  CHECK_EQ(want, 51);
  queue<int, C> a, b;
  a.push(1);
  b.push(1);
  CHECK(a == b && a <= b);
}

TEST(stack_over_deque_vector_and_list) {
  stack_run<deque<int>>();
  stack_run<vector<int>>();
  stack_run<list<int>>();
  static_assert(sizeof(stack<int>) == sizeof(deque<int>), "the container alone");
}

TEST(queue_over_deque_and_list) {
  queue_run<deque<int>>();
  queue_run<list<int>>();
  // The adapter starts from a ready-made container, whose first element becomes the front.
  queue<string> q(deque<string>{string("a"), string("b")});
  CHECK_EQ(q.front(), "a");
}
