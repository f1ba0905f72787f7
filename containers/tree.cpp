/* The red-black tree core and the two trees on it: the owning tree_base and
 * the intrusive sectree_base. Both run the same linking and unlinking, and
 * the search and placement rules of brisk/tree_rules.h; they differ in how
 * an element is compared (an ordering below) and in what becomes of a node
 * that leaves.
 *
 * Every typed tree links, unlinks and steps through here, so this unit is
 * built for speed inside the -Os library (CMakeLists.txt; scripts/size.sh
 * shows what it costs). The colour shares the parent word with the spare
 * bit: the code below reads a node's word once and writes it once, with the
 * colour it must have and the spare bit it had, rather than masking bit by
 * bit. */
#include <brisk/tree.h>
#include <brisk/tree_rules.h>
#include "runtime/internal.h"

typedef tree_node_base rbnode;

static const size_t RED = 1, SPARE = 2, LOW = 3;

static inline rbnode* addr(size_t w) { return reinterpret_cast<rbnode*>(w & ~LOW); }
static inline size_t word(const rbnode* n) { return reinterpret_cast<size_t>(n); }
static inline rbnode* parent_of(const rbnode* n) { return addr(n->parent); }
/* A new parent address under the node's own colour and spare bit. */
static inline void set_parent(rbnode* n, rbnode* p) { n->parent = word(p) | (n->parent & LOW); }
static inline bool is_red(const rbnode* n) { return n && (n->parent & RED); }
static inline void set_black(rbnode* n) { n->parent &= ~RED; }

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

static inline rbnode* successor(rbnode* x) {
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

/* Rotates x towards L: its R child y takes its place; colours stay. */
template <side L, side R>
static inline void rotate(rbnode* x, rbnode* h) {
  rbnode* y = x->*R;
  rbnode* b = y->*L;
  x->*R = b;
  if (b) set_parent(b, x);
  size_t xw = x->parent;
  y->parent = (xw & ~LOW) | (y->parent & LOW);
  replace_child(x, y, addr(xw), h);
  y->*L = x;
  x->parent = word(y) | (xw & LOW);
}

/* After linking: x (parent word xw) and its parent p (word pw) are red, p
 * being g's L child. Either the colours move up (x becomes g, red, and the
 * caller goes on above it; returns false) or one or two rotations settle
 * it (returns true). The rotations are written out, so that each node's
 * word is written once with its new parent and colour. */
template <side L, side R>
static inline bool insert_fixup(rbnode*& x, size_t& xw, rbnode* p, size_t pw, rbnode* g, rbnode* h) {
  size_t gw = g->parent;
  rbnode* u = g->*R;
  size_t uw = u ? u->parent : 0;
  if (uw & RED) {
    p->parent = pw & ~RED;
    u->parent = uw & ~RED;
    x = g;
    xw = gw | RED;
    g->parent = xw;
    return false;
  }
  if (x == p->*R) {
    /* p rotated towards L: x takes its place under g, p becomes x's L
     * child, and the two swap roles. */
    rbnode* b = x->*L;
    p->*R = b;
    if (b) set_parent(b, p);
    g->*L = x;
    x->*L = p;
    p->parent = word(x) | (pw & LOW);
    pw = (pw & ~LOW) | (xw & LOW);
    x->parent = pw;
    p = x;
  }
  /* p black, g red, g rotated towards R: p takes its place. */
  rbnode* b = p->*R;
  g->*L = b;
  if (b) set_parent(b, g);
  p->parent = (gw & ~LOW) | (pw & SPARE);
  replace_child(g, p, addr(gw), h);
  p->*R = g;
  g->parent = word(p) | RED | (gw & SPARE);
  return true;
}

/* Inline in tree_base::insert_node and in link_counted, through which every
 * other insertion links: every insertion runs it. */
static inline __attribute__((always_inline)) void link_node(rbnode* h, rbnode* y, rbnode* z, bool left) {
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
  size_t xw = word(y) | RED | (z->parent & SPARE);
  z->parent = xw;

  /* Up while x is red under a red parent. Only here, with x the root
   * (its parent the header), can the root have turned red. */
  for (rbnode* x = z;;) {
    rbnode* p = addr(xw);
    if (p == h) {
      x->parent = xw & ~RED;
      return;
    }
    size_t pw = p->parent;
    if (!(pw & RED)) return;
    rbnode* g = addr(pw); /* a red p is not the root */
    bool done = p == g->left ? insert_fixup<LEFT, RIGHT>(x, xw, p, pw, g, h)
                             : insert_fixup<RIGHT, LEFT>(x, xw, p, pw, g, h);
    if (done) return;
  }
}

/* x (possibly null) is xp's L child and one black short; returns whether
 * the deficit is settled. */
template <side L, side R>
static inline bool erase_fixup(rbnode*& x, rbnode*& xp, rbnode* h) {
  rbnode* w = xp->*R;
  if (w->parent & RED) {
    set_black(w);
    xp->parent |= RED;
    rotate<L, R>(xp, h);
    w = xp->*R;
  }
  rbnode* wr = w->*R;
  if (!is_red(wr)) {
    rbnode* wl = w->*L;
    if (!is_red(wl)) {
      w->parent |= RED;
      x = xp;
      xp = parent_of(xp);
      return false;
    }
    set_black(wl);
    w->parent |= RED;
    rotate<R, L>(w, h);
    w = xp->*R;
    wr = w->*R;
  }
  size_t pw = xp->parent;
  w->parent = (w->parent & ~RED) | (pw & RED);
  xp->parent = pw & ~RED;
  if (wr) set_black(wr);
  rotate<L, R>(xp, h);
  return true;
}

/* Takes z out. With two children its successor node (not a value) takes
 * its place, so every other position stays valid. */
static void unlink_node(rbnode* h, rbnode* z) {
  rbnode* zl = z->left;
  rbnode* zr = z->right;
  size_t zw = z->parent;
  rbnode* zp = addr(zw);
  rbnode* x;
  rbnode* xp;
  size_t gone; /* the colour that leaves the tree */
  if (zl && zr) {
    rbnode* y = leftmost(zr);
    x = y->right;
    size_t yw = y->parent;
    set_parent(zl, y);
    y->left = zl;
    if (y != zr) {
      xp = addr(yw);
      if (x) set_parent(x, xp);
      xp->left = x;
      y->right = zr;
      set_parent(zr, y);
    } else {
      xp = y;
    }
    replace_child(z, y, zp, h);
    /* y takes z's parent and colour and keeps its spare bit; z takes y's
     * colour, which tells what left the tree. */
    y->parent = (zw & ~SPARE) | (yw & SPARE);
    z->parent = (zw & ~RED) | (yw & RED);
    gone = yw & RED;
  } else {
    x = zl ? zl : zr;
    xp = zp;
    if (x) set_parent(x, zp);
    replace_child(z, x, zp, h);
    if (h->left == z) h->left = zr ? leftmost(x) : zp;
    if (h->right == z) h->right = zl ? rightmost(x) : zp;
    gone = zw & RED;
  }
  if (gone) return;
  /* x is the root exactly when its parent xp is the header. */
  while (xp != h && !is_red(x)) {
    bool done = x == xp->left ? erase_fixup<LEFT, RIGHT>(x, xp, h) : erase_fixup<RIGHT, LEFT>(x, xp, h);
    if (done) return; /* x is still black or null */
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

/* The comparator and context copied out of the tree: a call through the
 * pointer could change the tree as far as the compiler knows, and the
 * descents would read them again at every node. */
struct value_order {
  tree_base::compare_fn compare;
  void* context;
  explicit value_order(const tree_base* t) : compare(t->compare), context(t->context) {}
  void* key(rbnode* n) const { return n + 1; }
  bool less(void* a, void* b) const { return compare(context, a, b); }
};

struct node_order {
  sectree_base::compare_fn compare;
  void* key(rbnode* n) const { return n; }
  bool less(void* a, void* b) const {
    return compare(static_cast<rbnode*>(a), static_cast<rbnode*>(b));
  }
};

/* The library's own insertions link on the side their search found: the
 * comparator is not asked again. */
__attribute__((noinline)) tree_iterator_base link_counted(unsigned int& count, rbnode* h, tree_slot s, rbnode* z) {
  link_node(h, s.y, z, s.left);
  ++count;
  return tree_iterator_base{z};
}

/* insert_node's test of its parent and node (also of a maker's node when
 * the library links it itself). */
void check_link(rbnode* y, rbnode* z) {
  if (!(y && z))
    brisk_assert_fail("y && z", "tree.cpp", __LINE__,
                      "tree_iterator_base tree_base::insert_node(tree_node_base*, tree_node_base*, "
                      "tree_node_base*)");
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
  check_link(y, z);
  link_node(&header, y, z, tree_hangs_left(value_order(this), &header, x, y, z));
  ++node_count;
  return tree_iterator_base{z};
}

/* The makers run after the search, only when a node is to be linked. */
tree_iterator_base tree_base::insert_equal(void* v, maker_fn maker) {
  tree_slot s = tree_equal_slot(value_order(this), &header, v);
  rbnode* z = maker(v);
  check_link(s.y, z);
  return link_counted(node_count, &header, s, z);
}

tree_iterator_base tree_base::insert_equal(tree_iterator_base hint, void* v, maker_fn maker) {
  tree_slot s = tree_equal_hint_slot(value_order(this), &header, hint.node, v);
  rbnode* z = maker(v);
  check_link(s.y, z);
  return link_counted(node_count, &header, s, z);
}

pair<tree_iterator_base, bool> tree_base::insert_unique(void* v, maker_fn maker) {
  tree_placement p = tree_unique_slot(value_order(this), &header, v);
  if (p.equal) return pair<tree_iterator_base, bool>(tree_iterator_base{p.equal}, false);
  rbnode* z = maker(v);
  check_link(p.s.y, z);
  return pair<tree_iterator_base, bool>(link_counted(node_count, &header, p.s, z), true);
}

tree_iterator_base tree_base::insert_unique(tree_iterator_base hint, void* v, maker_fn maker) {
  tree_placement p = tree_unique_hint_slot(value_order(this), &header, hint.node, v);
  if (p.equal) return tree_iterator_base{p.equal};
  rbnode* z = maker(v);
  check_link(p.s.y, z);
  return link_counted(node_count, &header, p.s, z);
}

/* One element out: unlinked, released, counted. */
static inline void erase_one(tree_base& t, rbnode* n, tree_base::destroyer_fn destroyer) {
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

/* Through find, so that the descent is written out once. */
unsigned int tree_base::erase(void* k, destroyer_fn destroyer) {
  rbnode* j = find(k).node;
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
  return tree_iterator_base{tree_bound<false>(value_order(this), end_node(), k)};
}

tree_iterator_base tree_base::upper_bound(void* k) const {
  return tree_iterator_base{tree_bound<true>(value_order(this), end_node(), k)};
}

tree_iterator_base tree_base::find(void* k) const {
  return tree_iterator_base{tree_find(value_order(this), end_node(), k)};
}

unsigned int tree_base::count(void* k) const { return tree_count(value_order(this), end_node(), k); }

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
  return link_counted(node_count, &header, tree_slot{x, y, tree_hangs_left(node_order{compare}, &header, x, y, z)}, z);
}

tree_iterator_base sectree_base::insert_equal(rbnode* z) {
  return link_counted(node_count, &header, tree_equal_slot(node_order{compare}, &header, z), z);
}

tree_iterator_base sectree_base::insert_equal(tree_iterator_base hint, rbnode* z) {
  return link_counted(node_count, &header, tree_equal_hint_slot(node_order{compare}, &header, hint.node, z), z);
}

pair<tree_iterator_base, bool> sectree_base::insert_unique(rbnode* z) {
  tree_placement p = tree_unique_slot(node_order{compare}, &header, z);
  if (p.equal) return pair<tree_iterator_base, bool>(tree_iterator_base{p.equal}, false);
  return pair<tree_iterator_base, bool>(link_counted(node_count, &header, p.s, z), true);
}

tree_iterator_base sectree_base::insert_unique(tree_iterator_base hint, rbnode* z) {
  tree_placement p = tree_unique_hint_slot(node_order{compare}, &header, hint.node, z);
  if (p.equal) return tree_iterator_base{p.equal};
  return link_counted(node_count, &header, p.s, z);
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
