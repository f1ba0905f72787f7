/* Red-black tree cores: the node header, positions, the owning tree
 * tree_base (nodes made, copied and released through the caller's
 * callbacks) and the intrusive tree sectree_base (nodes owned by the
 * caller). The typed containers are in <brisk/set.h>, <brisk/map.h> and
 * <brisk/sectree.h>. */
#ifndef BRISK_TREE_H
#define BRISK_TREE_H

#include <brisk/utility.h>

/* Three words; the colour (bit 0, 1 = red) and a spare bit (bit 1) share
 * the parent word, so nodes must be 4-byte aligned. No tree operation sets
 * or clears the spare bit: it travels with its node. */
struct tree_node_base {
  size_t parent;
  tree_node_base* left;
  tree_node_base* right;

  tree_node_base* parent_node() const {
    return reinterpret_cast<tree_node_base*>(parent & ~static_cast<size_t>(3));
  }
  bool is_red() const { return parent & 1; }
  bool spare() const { return parent & 2; }
  void set_spare(bool on) { parent = (parent & ~static_cast<size_t>(2)) | (on ? 2 : 0); }
};

/* A position: a node, or the tree's header for the end. */
struct BRISK_API tree_iterator_base {
  tree_node_base* node;

  void incr(); /* to the next node in order (the end after the last) */
  void decr(); /* to the previous one (the last from the end) */
};

inline bool operator==(tree_iterator_base a, tree_iterator_base b) { return a.node == b.node; }
inline bool operator!=(tree_iterator_base a, tree_iterator_base b) { return a.node != b.node; }

BRISK_API tree_node_base* tree_minimum(tree_node_base* x);
BRISK_API tree_node_base* tree_maximum(tree_node_base* x);

/* The header of an empty tree: no root, red, first and last at itself. */
inline void tree_header_clear(tree_node_base* h) {
  h->parent = 1;
  h->left = h->right = h;
}

/* The owning tree. A node is a tree_node_base immediately followed by its
 * value; compare(context, a, b) receives value addresses (of stored values,
 * just past the node's three words, or the caller's pointers unchanged) and
 * tells whether a orders before b. The tree itself never allocates: the
 * maker builds a node from the caller's value pointer, the destroyer
 * releases one, the cloner copies one (with its colour bits). There is no
 * destructor: the typed container clears the tree. */
class BRISK_API tree_base {
 public:
  typedef bool (*compare_fn)(void*, void*, void*);
  typedef tree_node_base* (*maker_fn)(void*);
  typedef void (*destroyer_fn)(tree_node_base*);
  typedef tree_node_base* (*cloner_fn)(tree_node_base*);

  unsigned int node_count;
  tree_node_base header; /* root, first and last node; the end position (the links name it) */
  compare_fn compare;
  void* context;

  tree_base(compare_fn compare, void* context);
  tree_base(const tree_base&) = delete;
  tree_base& operator=(const tree_base&) = delete;

  /* Links z under y, on the left when y is the header, x is not null or z
   * orders before y; asserts that y and z are not null. */
  tree_iterator_base insert_node(tree_node_base* x, tree_node_base* y, tree_node_base* z);
  /* After the equal ones. */
  tree_iterator_base insert_equal(void* v, maker_fn maker);
  tree_iterator_base insert_equal(tree_iterator_base hint, void* v, maker_fn maker);
  /* The maker is called only when v is new. */
  pair<tree_iterator_base, bool> insert_unique(void* v, maker_fn maker);
  tree_iterator_base insert_unique(tree_iterator_base hint, void* v, maker_fn maker);

  void erase(tree_iterator_base pos, destroyer_fn destroyer);
  void erase(tree_iterator_base first, tree_iterator_base last, destroyer_fn destroyer);
  /* The first element equal to k only; returns 1 or 0. */
  unsigned int erase(void* k, destroyer_fn destroyer);
  /* Releases the subtree under x, leaving links and count alone. */
  void erase(tree_node_base* x, destroyer_fn destroyer);
  void clear(destroyer_fn destroyer);

  tree_iterator_base lower_bound(void* k) const;
  tree_iterator_base upper_bound(void* k) const;
  tree_iterator_base find(void* k) const; /* the first equal, or the end */
  unsigned int count(void* k) const;

  /* Copies the non-empty subtree under x and hangs it under p; reads
   * nothing of this tree, but is a member like the rest. */
  tree_node_base* copy(tree_node_base* x, tree_node_base* p, cloner_fn cloner);
  /* Makes this (empty) tree a copy of src, which must not be empty. */
  void copy_over(const tree_base& src, cloner_fn cloner);
  void assign(const tree_base& src, cloner_fn cloner, destroyer_fn destroyer);
  /* Exchanges the elements; each tree keeps its comparator and context. */
  void swap(tree_base& other);

  tree_node_base* root() const { return header.parent_node(); }
  tree_node_base* end_node() const { return const_cast<tree_node_base*>(&header); }
};

/* The intrusive tree: the caller's objects carry the nodes, compare(a, b)
 * receives nodes (those in the tree and the ones given as keys) and tells
 * whether a orders before b. Nodes leaving the tree are zeroed; nothing is
 * allocated, copied or released. */
class BRISK_API sectree_base {
 public:
  typedef bool (*compare_fn)(tree_node_base*, tree_node_base*);

  unsigned int node_count;
  tree_node_base header;
  compare_fn compare;

  explicit sectree_base(compare_fn c) : node_count(0), compare(c) { tree_header_clear(&header); }
  sectree_base(const sectree_base&) = delete;
  sectree_base& operator=(const sectree_base&) = delete;

  /* z must not be in a tree; only its spare bit is kept. */
  tree_iterator_base insert_node(tree_node_base* x, tree_node_base* y, tree_node_base* z);
  tree_iterator_base insert_equal(tree_node_base* z);
  tree_iterator_base insert_equal(tree_iterator_base hint, tree_node_base* z);
  /* z is left untouched when an equal node is there. */
  pair<tree_iterator_base, bool> insert_unique(tree_node_base* z);
  tree_iterator_base insert_unique(tree_iterator_base hint, tree_node_base* z);

  void erase(tree_iterator_base pos); /* unlinks and zeroes the node */
  void erase(tree_node_base* x);      /* zeroes a subtree, nothing else */
  void clear();

  tree_iterator_base lower_bound(tree_node_base* k) const;
  tree_iterator_base upper_bound(tree_node_base* k) const;
  tree_iterator_base find(tree_node_base* k) const;
  unsigned int count(tree_node_base* k) const;

  tree_node_base* root() const { return header.parent_node(); }
  tree_node_base* end_node() const { return const_cast<tree_node_base*>(&header); }
};

#endif
