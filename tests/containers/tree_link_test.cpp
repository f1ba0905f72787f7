/* How tree_base's own insertions link the new node: on the side their
 * search found, so that the comparator is asked once per node on the way
 * down and not again for the side; and a maker that returns null fails
 * insert_node's assertion, after the search and before the tree changes. */
#include <stdlib.h>

#include <brisk/tree.h>
#include "check.h"

namespace {

struct node {
  tree_node_base h;
  int key;
};
int key(tree_node_base* n) { return reinterpret_cast<node*>(n)->key; }

int compares;
bool by_key(void*, void* a, void* b) {
  ++compares;
  return *static_cast<int*>(a) < *static_cast<int*>(b);
}
tree_node_base* make(void* v) {
  node* n = static_cast<node*>(malloc(sizeof(node)));
  n->h.parent = 0;
  n->key = *static_cast<int*>(v);
  return &n->h;
}
tree_node_base* make_null(void*) { return nullptr; }
void destroy(tree_node_base* n) { free(n); }

/* The nodes a descent from the root to a null child meets for v, with
 * equal keys going right (equal placement). */
unsigned int depth_for(const tree_base& t, int v) {
  unsigned int d = 0;
  for (tree_node_base* x = t.root(); x; ++d) x = v < key(x) ? x->left : x->right;
  return d;
}

}  // namespace

TEST(own_insertions_ask_the_comparator_only_on_the_way_down) {
  tree_base t(&by_key, nullptr);
  for (int i = 0; i < 200; ++i) {
    int v = (i * 37) % 101;
    CONTEXT("value %d", v);
    unsigned int d = depth_for(t, v);
    compares = 0;
    t.insert_equal(&v, &make);
    CHECK_EQ(compares, static_cast<int>(d));
  }
  /* insert_node itself still decides by the rule: left of y when z orders
   * before y, which it must ask. */
  int v = -1;
  tree_node_base* first = t.header.left;
  compares = 0;
  tree_iterator_base p = t.insert_node(nullptr, first, make(&v));
  CHECK_EQ(compares, 1);
  CHECK_EQ(first->left, p.node);
  CHECK_EQ(t.header.left, p.node);
  t.clear(&destroy);
}

TEST(a_null_node_from_a_maker_fails_the_assertion) {
  tree_base t(&by_key, nullptr);
  for (int k = 0; k < 10; ++k) t.insert_equal(&k, &make);
  int v = 5;
  tree_iterator_base hint = {t.header.left};
  const char* what = "tree_base::insert_node";
  CHECK_ASSERTS(t.insert_equal(&v, &make_null), what);
  CHECK_ASSERTS(t.insert_equal(hint, &v, &make_null), what);
  int fresh = 50;
  CHECK_ASSERTS(t.insert_unique(&fresh, &make_null), what);
  CHECK_ASSERTS(t.insert_unique(hint, &fresh, &make_null), what);
  CHECK_ASSERTS(t.insert_equal(&v, &make_null), "y && z");
  /* A value already there makes nothing, so nothing fails. */
  CHECK(!t.insert_unique(&v, &make_null).second);
  CHECK_EQ(t.node_count, 10u);
  t.clear(&destroy);
}
