/* The red-black tree core and both trees. Positions travel by value as a
 * plain one-pointer struct; the unique insertions return a plain struct of
 * a position and a flag. */
#ifndef ABI_DECL_TREES_H
#define ABI_DECL_TREES_H

#include <stddef.h>

#include "decl_runtime.h"

/* Declares red-black trees in two styles over one node layout. tree_base takes values, has nodes
   made and destroyed by functions the caller passes in, and compares through a stored context
   pointer. sectree_base links nodes the caller supplies and compares them directly. Both keep a
   node count and a header node inside the object, and both hand out positions that are a single
   node pointer. */
struct tree_node_base {
  /* Nodes need at least 4-byte alignment, which leaves the two low address bits free. A red node
     whose parent is at 0x1000 stores 0x1001, and parent & ~3 gives the address back. Storing a
     bare address would also turn the node black. */
  unsigned long parent;  /* parent address | spare bit 2 | colour bit 1 (red) */
  tree_node_base* left;
  tree_node_base* right;
};
static_assert(sizeof(tree_node_base) == 3 * word, "tree node: parent, left, right");
static_assert(offsetof(tree_node_base, left) == word && offsetof(tree_node_base, right) == 2 * word,
              "tree node: word order");

struct tree_iterator_base {
  tree_node_base* node;
  void incr();
  void decr();
};
static_assert(sizeof(tree_iterator_base) == word, "tree position: one pointer");

struct position_and_flag {
  tree_iterator_base position;
  bool inserted;
};

tree_node_base* tree_minimum(tree_node_base* x);
tree_node_base* tree_maximum(tree_node_base* x);

typedef bool (*comparator)(void* context, void* a, void* b);
/* Builds a node from a value, so the tree needs to know neither the element type nor the full node
   size. */
typedef tree_node_base* (*maker)(void* value);
typedef void (*destroyer)(tree_node_base* node);
typedef tree_node_base* (*cloner)(tree_node_base* node);

/* No destructor is declared, and the destroyer is passed to the removing calls instead of being
   stored. The owner therefore has to call clear before the tree goes out of scope, or its
   remaining nodes stay allocated. */
class tree_base {
 public:
  unsigned int node_count;
  tree_node_base header;
  comparator compare;
  void* context;

  tree_base(comparator c, void* ctx);
  tree_iterator_base insert_node(tree_node_base* x, tree_node_base* y, tree_node_base* z);
  tree_iterator_base insert_equal(void* v, maker m);
  tree_iterator_base insert_equal(tree_iterator_base hint, void* v, maker m);
  position_and_flag insert_unique(void* v, maker m);
  tree_iterator_base insert_unique(tree_iterator_base hint, void* v, maker m);
  void erase(tree_iterator_base pos, destroyer d);
  void erase(tree_iterator_base first, tree_iterator_base last, destroyer d);
  unsigned int erase(void* k, destroyer d);
  void erase(tree_node_base* x, destroyer d);
  void clear(destroyer d);
  tree_iterator_base lower_bound(void* k) const;
  tree_iterator_base upper_bound(void* k) const;
  tree_iterator_base find(void* k) const;
  unsigned int count(void* k) const;
  tree_node_base* copy(tree_node_base* x, tree_node_base* p, cloner c);
  void copy_over(const tree_base& src, cloner c);
  void assign(const tree_base& src, cloner c, destroyer d);
  void swap(tree_base& other);
};
/* On a 64-bit target four bytes of padding follow the count, so header starts at 4 or 8 and the
   comparator at 16 or 32. */
static_assert(offsetof(tree_base, header) == word, "tree_base: count, then header");
static_assert(offsetof(tree_base, compare) == 4 * word, "tree_base: header, then comparator");
static_assert(offsetof(tree_base, context) == 5 * word, "tree_base: comparator, then context");
static_assert(sizeof(tree_base) == 6 * word, "tree_base: four members");

typedef bool (*node_comparator)(tree_node_base* a, tree_node_base* b);

class sectree_base {
 public:
  unsigned int node_count;
  tree_node_base header;
  node_comparator compare;

  /* Inline in the library's own headers, not exported: the empty state. */
  explicit sectree_base(node_comparator c) : node_count(0), compare(c) {
    /* A null parent address with the red bit set, which means there is no root yet. */
    header.parent = 1;
    /* Both links name the header itself, so the leftmost position of an empty tree equals the
       header. They hold this object's own address, and a bytewise copy would still point at the
       source. */
    header.left = header.right = &header;
  }
  tree_iterator_base insert_node(tree_node_base* x, tree_node_base* y, tree_node_base* z);
  tree_iterator_base insert_equal(tree_node_base* z);
  tree_iterator_base insert_equal(tree_iterator_base hint, tree_node_base* z);
  position_and_flag insert_unique(tree_node_base* z);
  tree_iterator_base insert_unique(tree_iterator_base hint, tree_node_base* z);
  void erase(tree_iterator_base pos);
  void erase(tree_node_base* x);
  void clear();
  /* The key is itself a node, so a caller can search with a temporary node that has just the
     compared fields filled in. */
  tree_iterator_base lower_bound(tree_node_base* k) const;
  tree_iterator_base upper_bound(tree_node_base* k) const;
  tree_iterator_base find(tree_node_base* k) const;
  unsigned int count(tree_node_base* k) const;
};
static_assert(offsetof(sectree_base, header) == word, "sectree_base: count, then header");
static_assert(offsetof(sectree_base, compare) == 4 * word, "sectree_base: header, then comparator");
static_assert(sizeof(sectree_base) == 5 * word, "sectree_base: three members");

#endif
