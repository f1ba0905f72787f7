/* Red-black invariant check for the tree tests: the structure checker
 * shared with the fuzz target and the load run, reported through CHECK. */
#ifndef BRISK_TEST_RB_CHECK_H
#define BRISK_TEST_RB_CHECK_H

#include "check.h"
#include "tests/reliability/rb_verify.h"

namespace rb {

/* less(a, b) orders two nodes of the tree. */
template <class Less>
bool valid(const tree_node_base* header, unsigned int count, Less less) {
  return CHECK_EQ(rb_verify::check(header, count, less), static_cast<const char*>(nullptr));
}

}  // namespace rb

#endif
