/* Red-black invariant checker for the tree tests: the whole structure of a
 * tree head (header word, first and last, parent links, colours, black
 * heights, order, count). Reports through CHECK and returns whether all
 * held. */
#ifndef BRISK_TEST_RB_CHECK_H
#define BRISK_TEST_RB_CHECK_H

#include <brisk/tree.h>
#include "check.h"

namespace rb {

/* Black height of the subtree under n (1 for null), or -1 when broken. */
inline int black_height(const tree_node_base* n, const tree_node_base* parent, unsigned int& nodes) {
  if (!n) return 1;
  ++nodes;
  if (!CHECK_EQ(n->parent_node(), parent)) return -1;
  if (n->is_red()) {
    if (!CHECK(!(n->left && n->left->is_red()) && !(n->right && n->right->is_red()))) return -1;
  }
  int l = black_height(n->left, n, nodes);
  int r = black_height(n->right, n, nodes);
  if (l < 0 || r < 0 || !CHECK_EQ(l, r)) return -1;
  return l + (n->is_red() ? 0 : 1);
}

/* less(a, b) orders two nodes of the tree. */
template <class Less>
bool valid(const tree_node_base* header, unsigned int count, Less less) {
  bool ok = true;
  tree_node_base* h = const_cast<tree_node_base*>(header);
  const tree_node_base* root = header->parent_node();
  ok &= CHECK_EQ(header->parent & 3, static_cast<size_t>(1)); /* red, spare clear */
  if (!root) {
    ok &= CHECK_EQ(count, 0u);
    ok &= CHECK_EQ(header->left, h);
    ok &= CHECK_EQ(header->right, h);
    return ok;
  }
  ok &= CHECK(!root->is_red());
  unsigned int nodes = 0;
  ok &= CHECK(black_height(root, header, nodes) > 0);
  ok &= CHECK_EQ(nodes, count);
  ok &= CHECK_EQ(header->left, tree_minimum(const_cast<tree_node_base*>(root)));
  ok &= CHECK_EQ(header->right, tree_maximum(const_cast<tree_node_base*>(root)));
  /* In-order walk by the iterator steps: ordered, count nodes, and back. */
  unsigned int steps = 0;
  tree_iterator_base i = {header->left};
  for (tree_node_base* prev = nullptr; i.node != h && steps <= count; i.incr(), ++steps) {
    if (prev) ok &= CHECK(!less(i.node, prev));
    prev = i.node;
  }
  ok &= CHECK_EQ(steps, count);
  for (i.node = h, steps = 0; steps < count; ++steps) i.decr();
  ok &= CHECK_EQ(i.node, header->left);
  return ok;
}

}  // namespace rb

#endif
