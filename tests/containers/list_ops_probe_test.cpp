/* The list's ordering operations only relink nodes: none of them asks the
 * allocator for anything, and the ones that take elements out give back
 * exactly the removed nodes' blocks, even with the allocator failing. */
#include <brisk/list.h>

#include "check.h"
#include "probe.h"

namespace {

// Runs each ordering operation of list<int> on short digit lists and counts the allocator traffic
// it causes. For every table row the test builds its inputs with of(), copies them, starts the
// probe and runs the operation picked by row number. It then checks the calls, the frees and,
// through holds(), the resulting digits. Each row runs twice, first with the allocator working and
// then with its next allocation set to fail.
struct greater {
  bool operator()(int a, int b) const { return a > b; }
};

list<int> of(const char* digits) {
  list<int> l;
  for (const char* p = digits; *p; ++p) l.push_back(*p - '0');
  return l;
}

bool holds(const list<int>& l, const char* digits) {
  char text[32];
  unsigned int k = 0;
  // The size limit keeps a ring that never reaches end() from overrunning text; the byte
  // comparison fails instead.
  for (list<int>::const_iterator i = l.begin(); i != l.end() && k < sizeof text; ++i)
    text[k++] = static_cast<char>('0' + *i);
  return CHECK_BYTES(text, k, digits, __builtin_strlen(digits));
}

}  // namespace

TEST(ordering_operations_allocate_nothing) {
  static const struct {
    const char* name;
    const char* before;
    const char* after;
    unsigned int freed;
  } cases[] = {
      {"sort", "5131420", "0112345", 0},
      {"sort(cmp)", "5131420", "5432110", 0},
      {"merge", "135", "1123345", 0},
      {"merge(cmp)", "531", "5433211", 0},
      {"unique", "1122231", "1231", 3},
      {"unique(pred)", "1122231", "1231", 3},
      {"remove", "1213141", "234", 4},
      {"remove by an element", "2123242", "134", 4}, /* the first element's key */
      {"remove_if", "1213141", "1111", 3},
      {"reverse", "123", "321", 0},
  };
  unsigned int row = 0;
  for (const auto& c : cases) {
    CONTEXT("%s of \"%s\"", c.name, c.before);
    // merge needs both inputs in its own order, so row 2 gets the ascending 1234 and row 3 the
    // descending 4321.
    list<int> l = of(c.before), other = of(row == 2 ? "1234" : "4321");
    const unsigned int freed = c.freed;
    for (unsigned int fail = 0; fail < 2; ++fail) {
      CONTEXT("%s", fail ? "the next allocation failing" : "allocator working");
      // Copied before the probe starts, so these nodes are not counted and do not meet the armed
      // failure.
      list<int> x = l, y = other;
      probe::start();
      probe::fail_at(fail);
      switch (row) {
        case 0:
          x.sort();
          break;
        case 1:
          x.sort(greater());
          break;
        case 2:
          x.merge(y);
          break;
        case 3:
          x.merge(y, greater());
          break;
        case 4:
          CHECK_EQ(x.unique(), freed);
          break;
        case 5:
          CHECK_EQ(x.unique([](int a, int b) { return a == b; }), freed);
          break;
        case 6:
          CHECK_EQ(x.remove(1), freed);
          break;
        case 7:
          CHECK_EQ(x.remove(x.front()), freed);
          break;
        case 8:
          CHECK_EQ(x.remove_if([](int v) { return v != 1; }), freed);
          break;
        default:
          x.reverse();
          break;
      }
      // Disarmed here because an unused failure would otherwise hit the lists built for the next
      // row.
      probe::fail_at(0);
      CHECK_EQ(probe::calls(), 0u);
      CHECK_EQ(probe::frees(), freed);
      holds(x, c.after);
      if (row == 2 || row == 3) CHECK(y.empty());
    }
    ++row;
  }
}
