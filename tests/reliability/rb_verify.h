/* Red-black structure of a tree head, for programs without the test harness
 * (the tree fuzz target and the load run): the header word, first and last
 * node, parent links, colours, equal black heights, order by less (which
 * takes two nodes), the count, and stepping both ways. Returns null when all
 * holds, else what is broken. */
#ifndef BRISK_RELIABILITY_RB_VERIFY_H
#define BRISK_RELIABILITY_RB_VERIFY_H

#include <brisk/tree.h>

namespace rb_verify {

/* Black height under n (1 for null), or -1 with *why set. */
inline int black_height(const tree_node_base* n, const tree_node_base* parent, unsigned int& nodes,
                        const char** why) {
  if (!n) return 1;
  ++nodes;
  if (n->parent_node() != parent) {
    *why = "a parent link is wrong";
    return -1;
  }
  if (n->is_red() && ((n->left && n->left->is_red()) || (n->right && n->right->is_red()))) {
    *why = "a red node has a red child";
    return -1;
  }
  int l = black_height(n->left, n, nodes, why);
  if (l < 0) return -1;
  int r = black_height(n->right, n, nodes, why);
  if (r < 0) return -1;
  if (l != r) {
    *why = "black heights differ";
    return -1;
  }
  return l + (n->is_red() ? 0 : 1);
}

template <class Less>
const char* check(const tree_node_base* header, unsigned int count, Less less) {
  tree_node_base* h = const_cast<tree_node_base*>(header);
  tree_node_base* root = header->parent_node();
  if ((header->parent & 3) != 1) return "the header is not red with its spare bit clear";
  if (!root) {
    if (count) return "no root but a count";
    return header->left == h && header->right == h ? nullptr : "an empty tree's header links";
  }
  if (root->is_red()) return "the root is red";
  const char* why = nullptr;
  unsigned int nodes = 0;
  if (black_height(root, header, nodes, &why) < 0) return why;
  if (nodes != count) return "the count is not the number of nodes";
  if (header->left != tree_minimum(root)) return "the header's first node is not the minimum";
  if (header->right != tree_maximum(root)) return "the header's last node is not the maximum";
  unsigned int steps = 0;
  tree_iterator_base i = {header->left};
  for (tree_node_base* prev = nullptr; i.node != h; i.incr(), ++steps) {
    if (steps == count) return "stepping forward does not reach the end";
    if (prev && less(i.node, prev)) return "the nodes are out of order";
    prev = i.node;
  }
  if (steps != count) return "stepping forward visits too few nodes";
  for (i.node = h, steps = 0; steps < count; ++steps) i.decr();
  return i.node == header->left ? nullptr : "stepping back from the end does not reach the first";
}

}  // namespace rb_verify

#endif
