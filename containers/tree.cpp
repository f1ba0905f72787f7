/* The red-black tree core and the two trees on it: the owning tree_base and
 * the intrusive sectree_base. Both run the same linking and unlinking, and
 * the search and placement rules of brisk/tree_rules.h; they differ in how
 * an element is compared (an ordering below) and in what becomes of a node
 * that leaves. */
#include <brisk/tree.h>
#include <brisk/tree_rules.h>
#include "runtime/internal.h"

typedef tree_node_base rbnode;

static const size_t RED = 1, SPARE = 2, LOW = 3;

/* Parent words: every write keeps the node's own low bits (colour and the
 * spare bit) unless it means to change the colour. */
static inline rbnode* parent_of(const rbnode* n) { return n->parent_node(); }
static inline void set_parent(rbnode* n, rbnode* p) {
  n->parent = reinterpret_cast<size_t>(p) | (n->parent & LOW);
}
static inline bool is_black(const rbnode* n) { return !n || !(n->parent & RED); }
static inline void set_black(rbnode* n) { n->parent &= ~RED; }
static inline void set_red(rbnode* n) { n->parent |= RED; }
static inline rbnode* root_of(const rbnode* h) { return parent_of(h); }

/* The library's own walks use these, not the exported functions, whose
 * calls the compiler may not inline. */
static inline rbnode* leftmost(rbnode* x) {
  while (x->left) x = x->left;
  return x;
}
static inline rbnode* rightmost(rbnode* x) {
  while (x->right) x = x->right;
  return x;
}

rbnode* tree_minimum(rbnode* x) { return leftmost(x); }
rbnode* tree_maximum(rbnode* x) { return rightmost(x); }

static rbnode* successor(rbnode* x) {
  if (x->right) return leftmost(x->right);
  rbnode* y = parent_of(x);
  while (x == y->right) {
    x = y;
    y = parent_of(y);
  }
  /* Climbing from the last node when it is the root passes the header and
   * comes back to the root; the test leaves the position on the header. */
  return x->right != y ? y : x;
}

void tree_iterator_base::incr() { node = successor(node); }

void tree_iterator_base::decr() {
  rbnode* x = node;
  if ((x->parent & RED) && parent_of(parent_of(x)) == x) {
    node = x->right; /* the header: to the last node */
    return;
  }
  if (x->left) {
    node = rightmost(x->left);
    return;
  }
  rbnode* y = parent_of(x);
  while (x == y->left) {
    x = y;
    y = parent_of(y);
  }
  node = y;
}

/* The mirror cases are written once, over the two child links: L and R are
 * left and right, or the other way round. */
typedef rbnode* rbnode::*side;
constexpr side LEFT = &rbnode::left, RIGHT = &rbnode::right;

/* Makes n take old's place under old's parent p (or as the root: only the
 * root's parent is the header). */
static inline void replace_child(rbnode* old, rbnode* n, rbnode* p, rbnode* h) {
  if (p == h)
    set_parent(h, n);
  else if (old == p->left)
    p->left = n;
  else
    p->right = n;
}

/* Rotates x towards L: its R child y takes its place. */
template <side L, side R>
static inline void rotate(rbnode* x, rbnode* h) {
  rbnode* y = x->*R;
  x->*R = y->*L;
  if (y->*L) set_parent(y->*L, x);
  rbnode* p = parent_of(x);
  set_parent(y, p);
  replace_child(x, y, p, h);
  y->*L = x;
  set_parent(x, y);
}

/* x and its parent p are red, p being g's L child; returns the node to go
 * on from. */
template <side L, side R>
static rbnode* insert_fixup(rbnode* x, rbnode* p, rbnode* g, rbnode* h) {
  rbnode* u = g->*R;
  if (!is_black(u)) {
    set_black(p);
    set_black(u);
    set_red(g);
    return g;
  }
  if (x == p->*R) {
    rotate<L, R>(p, h); /* x and p change places */
    rbnode* t = p;
    p = x;
    x = t;
  }
  set_black(p);
  set_red(g);
  rotate<R, L>(g, h);
  return x;
}

static inline void link_node(rbnode* h, rbnode* y, rbnode* z, bool left) {
  if (left) {
    y->left = z;
    if (y == h) {
      set_parent(h, z);
      h->right = z;
    } else if (y == h->left) {
      h->left = z;
    }
  } else {
    y->right = z;
    if (y == h->right) h->right = z;
  }
  z->left = z->right = nullptr;
  z->parent = reinterpret_cast<size_t>(y) | RED | (z->parent & SPARE);

  /* Up while x is not the root (whose parent is the header) and its parent
   * is red. */
  for (rbnode* x = z;;) {
    rbnode* p = parent_of(x);
    if (p == h || is_black(p)) break;
    rbnode* g = parent_of(p);
    x = p == g->left ? insert_fixup<LEFT, RIGHT>(x, p, g, h) : insert_fixup<RIGHT, LEFT>(x, p, g, h);
  }
  set_black(root_of(h));
}

/* x (possibly null) is xp's L child and one black short; returns whether
 * the deficit is settled. */
template <side L, side R>
static bool erase_fixup(rbnode*& x, rbnode*& xp, rbnode* h) {
  rbnode* w = xp->*R;
  if (!is_black(w)) {
    set_black(w);
    set_red(xp);
    rotate<L, R>(xp, h);
    w = xp->*R;
  }
  if (is_black(w->*L) && is_black(w->*R)) {
    set_red(w);
    x = xp;
    xp = parent_of(xp);
    return false;
  }
  if (is_black(w->*R)) {
    if (w->*L) set_black(w->*L);
    set_red(w);
    rotate<R, L>(w, h);
    w = xp->*R;
  }
  w->parent = (w->parent & ~RED) | (xp->parent & RED);
  set_black(xp);
  if (w->*R) set_black(w->*R);
  rotate<L, R>(xp, h);
  return true;
}

/* Takes z out. With two children its successor node (not a value) takes
 * its place, so every other position stays valid. */
static void unlink_node(rbnode* h, rbnode* z) {
  rbnode* y = z;
  rbnode* x;
  rbnode* xp;
  if (!z->left) {
    x = z->right;
  } else if (!z->right) {
    x = z->left;
  } else {
    y = leftmost(z->right);
    x = y->right;
  }
  if (y != z) {
    set_parent(z->left, y);
    y->left = z->left;
    if (y != z->right) {
      xp = parent_of(y);
      if (x) set_parent(x, xp);
      xp->left = x;
      y->right = z->right;
      set_parent(z->right, y);
    } else {
      xp = y;
    }
    rbnode* p = parent_of(z);
    replace_child(z, y, p, h);
    /* y takes z's parent and colour and keeps its spare bit; z takes y's
     * colour, which tells what left the tree. */
    size_t yw = y->parent, zw = z->parent;
    y->parent = (zw & ~SPARE) | (yw & SPARE);
    z->parent = (zw & ~RED) | (yw & RED);
  } else {
    xp = parent_of(z);
    if (x) set_parent(x, xp);
    replace_child(z, x, xp, h);
    if (h->left == z) h->left = z->right ? leftmost(x) : xp;
    if (h->right == z) h->right = z->left ? rightmost(x) : xp;
  }
  if (z->parent & RED) return;
  /* x is the root exactly when its parent xp is the header. */
  while (xp != h && is_black(x)) {
    bool done = x == xp->left ? erase_fixup<LEFT, RIGHT>(x, xp, h)
                              : erase_fixup<RIGHT, LEFT>(x, xp, h);
    if (done) break;
  }
  if (x) set_black(x);
}

/* Calls f on every node under x, in descending order; recursion only into
 * right subtrees, so the depth stays within the height. */
template <class F>
static void each_node_down(rbnode* x, F f) {
  while (x) {
    each_node_down(x->right, f);
    rbnode* l = x->left;
    f(x);
    x = l;
  }
}

static void zero(rbnode* n) {
  n->parent = 0;
  n->left = n->right = nullptr;
}

/* ---- the orderings of the placement rules (brisk/tree_rules.h) ----
 * key(n) is what the comparator receives for a node, less(a, b) the test. */

namespace {

struct value_order {
  const tree_base* t;
  void* key(rbnode* n) const { return n + 1; }
  bool less(void* a, void* b) const { return t->compare(t->context, a, b); }
};

struct node_order {
  sectree_base::compare_fn compare;
  void* key(rbnode* n) const { return n; }
  bool less(void* a, void* b) const {
    return compare(static_cast<rbnode*>(a), static_cast<rbnode*>(b));
  }
};

template <class O>
tree_iterator_base insert_at(const O& o, unsigned int& count, rbnode* h, rbnode* x, rbnode* y, rbnode* z) {
  link_node(h, y, z, tree_hangs_left(o, h, x, y, z));
  ++count;
  return tree_iterator_base{z};
}

/* Returns the tree to the empty state after its nodes are gone. */
void make_empty(unsigned int& count, rbnode* h) {
  tree_header_clear(h);
  count = 0;
}

}  // namespace

/* ---- tree_base: the owning tree ---- */

tree_base::tree_base(compare_fn compare, void* context)
    : node_count(0), compare(compare), context(context) {
  tree_header_clear(&header);
}

tree_iterator_base tree_base::insert_node(rbnode* x, rbnode* y, rbnode* z) {
  if (!(y && z))
    brisk_assert_fail("y && z", "tree.cpp", __LINE__,
                      "tree_iterator_base tree_base::insert_node(tree_node_base*, tree_node_base*, "
                      "tree_node_base*)");
  return insert_at(value_order{this}, node_count, &header, x, y, z);
}

/* The makers run after the search, only when a node is to be linked. */
tree_iterator_base tree_base::insert_equal(void* v, maker_fn maker) {
  tree_slot s = tree_equal_slot(value_order{this}, &header, v);
  return insert_node(s.x, s.y, maker(v));
}

tree_iterator_base tree_base::insert_equal(tree_iterator_base hint, void* v, maker_fn maker) {
  tree_slot s = tree_equal_hint_slot(value_order{this}, &header, hint.node, v);
  return insert_node(s.x, s.y, maker(v));
}

pair<tree_iterator_base, bool> tree_base::insert_unique(void* v, maker_fn maker) {
  tree_placement p = tree_unique_slot(value_order{this}, &header, v);
  if (p.equal) return pair<tree_iterator_base, bool>(tree_iterator_base{p.equal}, false);
  return pair<tree_iterator_base, bool>(insert_node(p.s.x, p.s.y, maker(v)), true);
}

tree_iterator_base tree_base::insert_unique(tree_iterator_base hint, void* v, maker_fn maker) {
  tree_placement p = tree_unique_hint_slot(value_order{this}, &header, hint.node, v);
  if (p.equal) return tree_iterator_base{p.equal};
  return insert_node(p.s.x, p.s.y, maker(v));
}

/* One element out: unlinked, released, counted. */
static void erase_one(tree_base& t, rbnode* n, tree_base::destroyer_fn destroyer) {
  unlink_node(&t.header, n);
  destroyer(n);
  --t.node_count;
}

void tree_base::erase(tree_iterator_base pos, destroyer_fn destroyer) { erase_one(*this, pos.node, destroyer); }

/* The whole range goes without rebalancing; otherwise one by one in
 * ascending order, stepping on before each node is released. */
void tree_base::erase(tree_iterator_base first, tree_iterator_base last, destroyer_fn destroyer) {
  if (first.node == header.left && last.node == &header) {
    clear(destroyer);
    return;
  }
  for (rbnode* n = first.node; n != last.node;) {
    rbnode* next = successor(n);
    erase_one(*this, n, destroyer);
    n = next;
  }
}

unsigned int tree_base::erase(void* k, destroyer_fn destroyer) {
  rbnode* j = tree_find(value_order{this}, &header, k);
  if (j == &header) return 0;
  erase_one(*this, j, destroyer);
  return 1;
}

void tree_base::erase(rbnode* x, destroyer_fn destroyer) { each_node_down(x, destroyer); }

void tree_base::clear(destroyer_fn destroyer) {
  if (!node_count) return;
  erase(root(), destroyer);
  make_empty(node_count, &header);
}

tree_iterator_base tree_base::lower_bound(void* k) const {
  return tree_iterator_base{tree_bound<false>(value_order{this}, end_node(), k)};
}

tree_iterator_base tree_base::upper_bound(void* k) const {
  return tree_iterator_base{tree_bound<true>(value_order{this}, end_node(), k)};
}

tree_iterator_base tree_base::find(void* k) const {
  return tree_iterator_base{tree_find(value_order{this}, end_node(), k)};
}

unsigned int tree_base::count(void* k) const { return tree_count(value_order{this}, end_node(), k); }

/* The cloner sees a node, its right subtree, then its left child with that
 * child's right subtree, and so on down the left chain. */
rbnode* tree_base::copy(rbnode* x, rbnode* p, cloner_fn cloner) {
  rbnode* top = cloner(x);
  set_parent(top, p);
  if (x->right) top->right = copy(x->right, top, cloner);
  rbnode* q = top;
  for (x = x->left; x; x = x->left) {
    rbnode* y = cloner(x);
    q->left = y;
    set_parent(y, q);
    if (x->right) y->right = copy(x->right, y, cloner);
    q = y;
  }
  return top;
}

void tree_base::copy_over(const tree_base& src, cloner_fn cloner) {
  rbnode* r = copy(src.root(), &header, cloner);
  set_parent(&header, r);
  header.left = leftmost(r);
  header.right = rightmost(r);
  node_count = src.node_count;
}

void tree_base::assign(const tree_base& src, cloner_fn cloner, destroyer_fn destroyer) {
  if (&src == this) return;
  clear(destroyer);
  make_empty(node_count, &header);
  if (src.root()) copy_over(src, cloner);
}

/* The headers hold addresses of themselves (an empty tree's first and
 * last, the root's parent): those follow the contents. */
void tree_base::swap(tree_base& other) {
  if (&other == this) return;
  rbnode* h = &header;
  rbnode* oh = &other.header;
  ::swap(node_count, other.node_count);
  ::swap(header, other.header);
  if (h->left == oh) h->left = h;
  if (oh->left == h) oh->left = oh;
  if (h->right == oh) h->right = h;
  if (oh->right == h) oh->right = oh;
  if (root() && parent_of(root()) == oh) set_parent(root(), h);
  if (other.root() && parent_of(other.root()) == h) set_parent(other.root(), oh);
}

/* ---- sectree_base: the intrusive tree ---- */

tree_iterator_base sectree_base::insert_node(rbnode* x, rbnode* y, rbnode* z) {
  return insert_at(node_order{compare}, node_count, &header, x, y, z);
}

tree_iterator_base sectree_base::insert_equal(rbnode* z) {
  tree_slot s = tree_equal_slot(node_order{compare}, &header, z);
  return insert_node(s.x, s.y, z);
}

tree_iterator_base sectree_base::insert_equal(tree_iterator_base hint, rbnode* z) {
  tree_slot s = tree_equal_hint_slot(node_order{compare}, &header, hint.node, z);
  return insert_node(s.x, s.y, z);
}

pair<tree_iterator_base, bool> sectree_base::insert_unique(rbnode* z) {
  tree_placement p = tree_unique_slot(node_order{compare}, &header, z);
  if (p.equal) return pair<tree_iterator_base, bool>(tree_iterator_base{p.equal}, false);
  return pair<tree_iterator_base, bool>(insert_node(p.s.x, p.s.y, z), true);
}

tree_iterator_base sectree_base::insert_unique(tree_iterator_base hint, rbnode* z) {
  tree_placement p = tree_unique_hint_slot(node_order{compare}, &header, hint.node, z);
  if (p.equal) return tree_iterator_base{p.equal};
  return insert_node(p.s.x, p.s.y, z);
}

void sectree_base::erase(tree_iterator_base pos) {
  unlink_node(&header, pos.node);
  --node_count;
  zero(pos.node);
}

void sectree_base::erase(rbnode* x) { each_node_down(x, zero); }

void sectree_base::clear() {
  if (!node_count) return;
  erase(root());
  make_empty(node_count, &header);
}

tree_iterator_base sectree_base::lower_bound(rbnode* k) const {
  return tree_iterator_base{tree_bound<false>(node_order{compare}, end_node(), k)};
}

tree_iterator_base sectree_base::upper_bound(rbnode* k) const {
  return tree_iterator_base{tree_bound<true>(node_order{compare}, end_node(), k)};
}

tree_iterator_base sectree_base::find(rbnode* k) const {
  return tree_iterator_base{tree_find(node_order{compare}, end_node(), k)};
}

unsigned int sectree_base::count(rbnode* k) const { return tree_count(node_order{compare}, end_node(), k); }
