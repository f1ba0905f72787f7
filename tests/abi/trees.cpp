/* Every operation of the tree core, the owning tree and the intrusive
 * tree, called as ordinary members, with callbacks that check they receive
 * exactly the pointers the caller passed. */
#include <string.h>

#include "decl_trees.h"
#include "expect.h"
#include "guarded.h"

namespace {

// h has to stay the first member: the tree hands out pointers to h, and as_node casts them
// straight back to the whole node.
struct node {
  tree_node_base h;
  int value;
};
// value_at relies on this distance when it steps back from a value to its node.
static_assert(offsetof(node, value) == 3 * word, "a value follows the three words");

/* Everything the callbacks see, so that each test can say what they must
 * have received. */
struct recorder {
  // Nodes are taken from here in order and their places are not reused before the next reset.
  // Nothing checks the limit of 32; the test that copies twice needs 7 + 7 + 2 + 7 = 23.
  node pool[32];
  bool live[32];
  unsigned int used;
  void* context;        /* the comparator's context must be this */
  void* value;          /* the caller's value pointer of the running call */
  const tree_base* src; /* the tree whose nodes the cloner may be handed */
  unsigned int makes, destroys, clones, compares;
  // Destroying and cloning each index this array with their own counter, so the entries mean
  // something only where a test does just one of the two.
  int order[32];        /* values destroyed or cloned, in call order */
  unsigned int bad;     /* calls that received a pointer nobody passed */
};
recorder rec;

void reset(void* ctx) {
  // Clearing the record also forgets the nodes, value and src of the previous test, so call this
  // before the first insertion and before src is set.
  memset(&rec, 0, sizeof rec);
  rec.context = ctx;
}

node* as_node(tree_node_base* n) { return reinterpret_cast<node*>(n); }
bool is_live(const void* n) {
  // Only addresses are compared and n is never read, so a pointer to a destroyed node may be asked
  // about.
  for (unsigned int i = 0; i < rec.used; ++i)
    if (rec.live[i] && static_cast<const void*>(&rec.pool[i]) == n) return true;
  return false;
}
/* A value pointer is the caller's or that of a live node. */
int value_at(void* p) {
  // The caller's pointer is tested first, since it need not lie inside a node. Any other pointer
  // must be exactly three words into a live node. If neither holds, the call is counted as bad and
  // 0 is returned without reading through the pointer.
  if (p == rec.value) return *static_cast<int*>(p);
  void* n = static_cast<char*>(p) - 3 * word;
  if (is_live(n)) return as_node(static_cast<tree_node_base*>(n))->value;
  ++rec.bad;
  return 0;
}

bool less(void* ctx, void* a, void* b) {
  ++rec.compares;
  // A wrong context is only counted; the comparison still runs, so the test can reach its own
  // checks.
  if (ctx != rec.context) ++rec.bad;
  return value_at(a) < value_at(b);
}

node* fresh(int v, unsigned long low_bits) {
  node* n = &rec.pool[rec.used];
  rec.live[rec.used++] = true;
  // The pattern fills the whole node first, so a field left unset does not pass for zero. The
  // links and the value are set afterwards.
  memset(n, 0x5A, sizeof *n);
  n->h.parent = low_bits;
  n->h.left = n->h.right = nullptr;
  n->value = v;
  return n;
}

tree_node_base* make(void* v) {
  ++rec.makes;
  // The maker must get the caller's own pointer, not one to a copy or to a value inside a node.
  if (v != rec.value) ++rec.bad;
  return &fresh(*static_cast<int*>(v), 0)->h;
}

void destroy(tree_node_base* n) {
  // A second destruction of the same node also ends here, because its live flag is already gone.
  if (!is_live(n)) {
    ++rec.bad;
    return;
  }
  rec.order[rec.destroys++] = as_node(n)->value;
  rec.live[as_node(n) - rec.pool] = false;
}

bool in_tree(const tree_base& t, const tree_node_base* n) {
  // Walks from the smallest node up to the header, which is the end position.
  for (tree_iterator_base i = {t.header.left}; i.node != &t.header; i.incr())
    if (i.node == n) return true;
  return false;
}

tree_node_base* clone(tree_node_base* n) {
  // Without a source tree, or with a node from elsewhere, nothing is cloned and null is returned.
  if (!rec.src || !in_tree(*rec.src, n)) {
    ++rec.bad;
    return nullptr;
  }
  rec.order[rec.clones++] = as_node(n)->value;
  // Bit 0 of the parent word goes into the copy; the address in the other bits belongs to the
  // source tree and must not.
  return &fresh(as_node(n)->value, n->parent & 1)->h;
}

tree_node_base* root(const tree_base& t) {
  // The two low bits of a parent word are not part of the address and have to be masked off. For
  // an empty tree the word is 1, which gives null.
  return reinterpret_cast<tree_node_base*>(t.header.parent & ~3ul);
}
tree_node_base* parent(const tree_node_base* n) {
  return reinterpret_cast<tree_node_base*>(n->parent & ~3ul);
}

/* The values of t in order, read by stepping with incr, and backwards
 * with decr: they must agree. */
struct values {
  int v[32];
  unsigned int n;
};
values walk(tree_base& t) {
  values r;
  r.n = 0;
  // The limit of 32 protects r.v and also ends the walk if damaged links form a cycle.
  for (tree_iterator_base i = {t.header.left}; i.node != &t.header && r.n < 32; i.incr())
    r.v[r.n++] = as_node(i.node)->value;
  unsigned int k = r.n;
  // The way back starts at the header, from which decr must reach the largest node.
  for (tree_iterator_base i = {&t.header}; k > 0; --k) {
    i.decr();
    // 99 marks a disagreement: no list used here is that long, so holds then fails. The loop
    // counts with k and is not affected.
    if (as_node(i.node)->value != r.v[k - 1]) r.n = 99;
  }
  return r;
}
bool holds(tree_base& t, const int* want, unsigned int n) {
  values r = walk(t);
  // The length is tested first, so memcmp reads only values that were stored.
  return r.n == n && memcmp(r.v, want, n * sizeof *want) == 0 && t.node_count == n;
}

/* Inserts value v through insert_equal without hint. */
tree_iterator_base put(tree_base& t, int v) {
  // v is a local copy, so its address is valid for this call only. Setting rec.value back to null
  // makes a later use of that pointer count as bad.
  rec.value = &v;
  tree_iterator_base r = t.insert_equal(&v, make);
  rec.value = nullptr;
  return r;
}

void fill(tree_base& t, const int* v, unsigned int n) {
  // If this is the first filling after reset, v[i] ends up in rec.pool[i]; several tests below
  // name nodes by that index.
  for (unsigned int i = 0; i < n; ++i) put(t, v[i]);
}

// Only the addresses of these two matter, to tell one comparator context from another.
char ctx_a, ctx_b;

}  // namespace

TEST(tree_base_constructs_the_empty_state) {
  reset(&ctx_a);
  guarded<tree_base> g;
  tree_base* t = new (g.place()) tree_base(less, &ctx_a);
  EXPECT(g.tail_intact());
  EXPECT_EQ(t->node_count, 0u);
  // The value 1 is a null root address with the low bit set; left and right of an empty tree lead
  // back to the header.
  EXPECT_EQ(t->header.parent, 1ul);
  EXPECT_EQ(t->header.left, &t->header);
  EXPECT_EQ(t->header.right, &t->header);
  EXPECT_EQ(t->compare, &less);
  EXPECT_EQ(t->context, static_cast<void*>(&ctx_a));
}

TEST(insert_unique_returns_position_and_flag) {
  reset(&ctx_a);
  tree_base t(less, &ctx_a);
  int v = 5;
  rec.value = &v;
  position_and_flag r = t.insert_unique(&v, make);
  EXPECT(r.inserted);
  EXPECT_EQ(r.position.node, &rec.pool[0].h);
  EXPECT_EQ(rec.makes, 1u);
  // A single node is root, leftmost and rightmost at once, and its parent is the header.
  EXPECT_EQ(root(t), &rec.pool[0].h);
  EXPECT_EQ(parent(root(t)), &t.header);
  EXPECT_EQ(t.header.left, &rec.pool[0].h);
  EXPECT_EQ(t.header.right, &rec.pool[0].h);
  EXPECT_EQ(t.node_count, 1u);
  // A second variable with the same value: the refusal must come from the comparator, not from
  // equal addresses. The maker is not called, so makes stays at 1.
  int w = 5;
  rec.value = &w;
  r = t.insert_unique(&w, make);
  EXPECT(!r.inserted);
  EXPECT_EQ(r.position.node, &rec.pool[0].h);
  EXPECT_EQ(rec.makes, 1u);
  EXPECT(rec.compares > 0);
  EXPECT_EQ(rec.bad, 0u);
}

TEST(hinted_insertions_take_a_position_by_value) {
  reset(&ctx_a);
  tree_base t(less, &ctx_a);
  static const int start[] = {10, 20, 30};
  fill(t, start, 3);
  // The header serves as the end position, a fitting hint for 40, which becomes the new rightmost
  // node.
  tree_iterator_base end = {&t.header};
  int v = 40;
  rec.value = &v;
  tree_iterator_base r = t.insert_equal(end, &v, make);
  EXPECT_EQ(r.node, &rec.pool[3].h);
  EXPECT_EQ(t.header.right, &rec.pool[3].h);
  tree_iterator_base first = {t.header.left};
  int u = 5;
  rec.value = &u;
  r = t.insert_unique(first, &u, make);
  EXPECT_EQ(r.node, &rec.pool[4].h);
  EXPECT_EQ(t.header.left, &rec.pool[4].h);
  /* An equal value with a hint: the existing position, no node made. */
  int again = 20;
  rec.value = &again;
  // find calls the comparator too, so rec.value has to be set before it.
  tree_iterator_base at20 = t.find(&again);
  r = t.insert_unique(at20, &again, make);
  EXPECT_EQ(r.node, at20.node);
  // Three from fill plus the two hinted insertions of 40 and 5; the refused 20 adds none.
  EXPECT_EQ(rec.makes, 5u);
  static const int want[] = {5, 10, 20, 30, 40};
  EXPECT(holds(t, want, 5));
  EXPECT_EQ(rec.bad, 0u);
}

TEST(searches_are_const_and_return_positions) {
  reset(&ctx_a);
  tree_base t(less, &ctx_a);
  static const int start[] = {2, 4, 4, 4, 8};
  fill(t, start, 5);
  const tree_base& c = t;
  int k = 4;
  rec.value = &k;
  tree_iterator_base lo = c.lower_bound(&k);
  tree_iterator_base hi = c.upper_bound(&k);
  tree_iterator_base f = c.find(&k);
  // Equal values keep their order of insertion, so the first 4 is pool[1] and the range ends at
  // pool[4], the 8: three elements.
  EXPECT_EQ(lo.node, &rec.pool[1].h);
  EXPECT_EQ(f.node, &rec.pool[1].h);
  EXPECT_EQ(hi.node, &rec.pool[4].h);
  EXPECT_EQ(c.count(&k), 3u);
  int missing = 5;
  rec.value = &missing;
  // Not found is reported as the end position, that is the header, not as null.
  EXPECT_EQ(c.find(&missing).node, &t.header);
  EXPECT_EQ(c.count(&missing), 0u);
  EXPECT_EQ(rec.bad, 0u);
}

TEST(stepping_and_extremes) {
  reset(&ctx_a);
  tree_base t(less, &ctx_a);
  static const int start[] = {50, 20, 70, 10, 30, 60, 80};
  fill(t, start, 7);
  EXPECT_EQ(tree_minimum(root(t)), t.header.left);
  EXPECT_EQ(tree_maximum(root(t)), t.header.right);
  EXPECT_EQ(as_node(t.header.left)->value, 10);
  EXPECT_EQ(as_node(t.header.right)->value, 80);
  tree_iterator_base i = {t.header.right};
  // Stepping past the largest node reaches the header, and stepping back from there returns to
  // that node.
  i.incr();
  EXPECT_EQ(i.node, &t.header);
  i.decr();
  EXPECT_EQ(i.node, t.header.right);
  static const int want[] = {10, 20, 30, 50, 60, 70, 80};
  EXPECT(holds(t, want, 7));
}

TEST(erasing_hands_each_node_to_the_destroyer) {
  reset(&ctx_a);
  tree_base t(less, &ctx_a);
  static const int start[] = {1, 2, 3, 4, 5, 6, 7};
  fill(t, start, 7);
  /* One position. */
  tree_iterator_base p = {t.header.left};
  // Saved beforehand, since the node must not be reached through the tree once it is erased.
  tree_node_base* first = p.node;
  t.erase(p, destroy);
  EXPECT_EQ(rec.destroys, 1u);
  EXPECT(!is_live(first));
  /* A range: ascending. */
  tree_iterator_base a = {t.header.left}, b = a;
  // Two steps from the 2 lead to the 4, which is the excluded end: only 2 and 3 go.
  b.incr();
  b.incr();
  t.erase(a, b, destroy);
  EXPECT_EQ(rec.destroys, 3u);
  EXPECT_EQ(rec.order[1], 2);
  EXPECT_EQ(rec.order[2], 3);
  /* By key: the count of removed elements. */
  int k = 6;
  rec.value = &k;
  EXPECT_EQ(t.erase(static_cast<void*>(&k), destroy), 1u);
  EXPECT_EQ(rec.order[3], 6);
  EXPECT_EQ(t.erase(static_cast<void*>(&k), destroy), 0u);
  static const int want[] = {4, 5, 7};
  EXPECT(holds(t, want, 3));
  /* clear: descending. */
  t.clear(destroy);
  // One by position, two by range, one by key and the last three here make seven. These three went
  // as 7, 5, 4.
  EXPECT_EQ(rec.destroys, 7u);
  EXPECT_EQ(rec.order[4], 7);
  EXPECT_EQ(rec.order[6], 4);
  EXPECT_EQ(t.node_count, 0u);
  EXPECT_EQ(t.header.parent, 1ul);
  EXPECT_EQ(t.header.left, &t.header);
  EXPECT_EQ(rec.bad, 0u);
}

TEST(subtree_release_leaves_links_and_count) {
  reset(&ctx_a);
  tree_base t(less, &ctx_a);
  static const int start[] = {2, 1, 3};
  fill(t, start, 3);
  // Releases right subtree, node, then left subtree, so 3, 2, 1. The header and the count still
  // describe the old tree, and the tree may not be walked until they are reset.
  t.erase(root(t), destroy);
  EXPECT_EQ(rec.destroys, 3u);
  EXPECT_EQ(rec.order[0], 3);
  EXPECT_EQ(rec.order[1], 2);
  EXPECT_EQ(rec.order[2], 1);
  EXPECT_EQ(t.node_count, 3u);
  /* The nodes are gone: back to the empty state by hand. */
  t.node_count = 0;
  t.header.parent = 1;
  t.header.left = t.header.right = &t.header;
  EXPECT_EQ(rec.bad, 0u);
}

TEST(insert_node_links_under_y_and_asserts_on_null) {
  reset(&ctx_a);
  tree_base t(less, &ctx_a);
  // Both values compared in this test lie in live pool nodes, so rec.value can stay null.
  node* z = fresh(9, 0);
  tree_iterator_base r = t.insert_node(nullptr, &t.header, &z->h);
  EXPECT_EQ(r.node, &z->h);
  EXPECT_EQ(root(t), &z->h);
  EXPECT_EQ(t.node_count, 1u);
  node* w = fresh(3, 0);
  // With a null first argument the side under y is chosen by comparison: 3 is less than 9, so it
  // goes left and becomes the new leftmost node.
  r = t.insert_node(nullptr, &z->h, &w->h);
  EXPECT_EQ(r.node, &w->h);
  EXPECT_EQ(z->h.left, &w->h);
  EXPECT_EQ(t.header.left, &w->h);
}

namespace {

void insert_null_parent(void* p) {
  tree_base* t = static_cast<tree_base*>(p);
  // z can stay unfilled: the null y alone makes the asserted condition y && z false.
  node z;
  t->insert_node(nullptr, nullptr, &z.h);
}

}  // namespace

TEST(insert_node_assertion) {
  tree_base t(less, &ctx_a);
  EXPECT_ASSERTS(insert_null_parent, &t,
                 "tree_iterator_base tree_base::insert_node(tree_node_base*, tree_node_base*, "
                 "tree_node_base*)");
#if defined(__GLIBC__)
  // The wording around the expression comes from the C library, so the expected text differs
  // between glibc and others.
  EXPECT_ASSERTS(insert_null_parent, &t, "Assertion `y && z' failed");
#else
  EXPECT_ASSERTS(insert_null_parent, &t, "Assertion failed: y && z");
#endif
}

namespace {

/* Seven values, inserted so that the shape is known: 4 at the root, 2 and
 * 6 below it, the others leaves. */
struct seven {
  tree_base src;
  seven() : src(less, &ctx_a) {
    // reset has to come before fill and before rec.src is set, since it wipes both the pool and
    // that pointer. Building src earlier, in the initializer, is fine because an empty tree
    // compares nothing.
    reset(&ctx_a);
    static const int start[] = {4, 2, 6, 1, 3, 5, 7};
    fill(src, start, 7);
    rec.src = &src;
  }
};
const int one_to_seven[] = {1, 2, 3, 4, 5, 6, 7};

}  // namespace

TEST(copy_clones_node_right_subtree_then_left_chain) {
  seven s;
  // Only the address of holder is needed, as the parent of the copied root.
  tree_node_base holder;
  tree_node_base* top = s.src.copy(root(s.src), &holder, clone);
  EXPECT_EQ(rec.clones, 7u);
  EXPECT_EQ(as_node(top)->value, 4);
  EXPECT_EQ(parent(top), &holder);
  // The root 4 comes first, then its right subtree as 6, 7, 5, then the left child 2 with its
  // right child 3 before 1.
  static const int order[] = {4, 6, 7, 5, 2, 3, 1};
  EXPECT(memcmp(rec.order, order, sizeof order) == 0);
  EXPECT_EQ(as_node(top->left)->value, 2);
  EXPECT_EQ(parent(top->left), top);
  EXPECT_EQ(rec.bad, 0u);
}

TEST(copy_over_and_assign_go_through_the_cloner) {
  seven s;
  // dst has a context other than the one recorded, so a comparison made through dst while copying
  // would be counted as bad. The copy has to take over the order as it stands.
  tree_base dst(less, &ctx_b);
  dst.copy_over(s.src, clone);
  EXPECT_EQ(rec.clones, 7u);
  EXPECT(holds(dst, one_to_seven, 7));
  EXPECT_EQ(dst.context, static_cast<void*>(&ctx_b));
  EXPECT_EQ(parent(root(dst)), &dst.header);

  /* assign: this tree's nodes out, copies in. */
  tree_base other(less, &ctx_a);
  static const int old[] = {100, 200};
  fill(other, old, 2);
  other.assign(s.src, clone, destroy);
  EXPECT_EQ(rec.destroys, 2u);
  // Seven from copy_over above and seven more now.
  EXPECT_EQ(rec.clones, 14u);
  EXPECT(holds(other, one_to_seven, 7));
  EXPECT_EQ(rec.bad, 0u);
}

TEST(swap_exchanges_elements_not_comparators) {
  reset(&ctx_a);
  tree_base a(less, &ctx_a), b(less, &ctx_b);
  static const int av[] = {1, 2, 3};
  fill(a, av, 3);
  a.swap(b);
  EXPECT_EQ(a.node_count, 0u);
  // The headers lie inside the tree objects, so swapping words is not enough: the emptied tree
  // must point to its own header, and the moved root must name b's header as its parent.
  EXPECT_EQ(a.header.left, &a.header);
  EXPECT_EQ(a.header.parent, 1ul);
  EXPECT_EQ(b.node_count, 3u);
  EXPECT_EQ(parent(root(b)), &b.header);
  EXPECT_EQ(b.context, static_cast<void*>(&ctx_b));
  EXPECT_EQ(a.context, static_cast<void*>(&ctx_a));
  rec.context = &ctx_b;
  EXPECT(holds(b, av, 3));
  b.clear(destroy);
  EXPECT_EQ(rec.bad, 0u);
}

/* The intrusive tree: the comparator sees nodes, never values. */
namespace {

struct sec_node {
  tree_node_base h;
  int value;
};
// Points at an array local to the running test, so a test sets it and sec_count before its first
// insertion.
sec_node* sec_pool;
unsigned int sec_count;
tree_node_base* sec_probe; /* the one node outside the pool a call may hand over */
unsigned int sec_bad;

bool node_less(tree_node_base* a, tree_node_base* b) {
  auto ok = [](tree_node_base* n) {
    if (n == sec_probe) return true;
    for (unsigned int i = 0; i < sec_count; ++i)
      if (&sec_pool[i].h == n) return true;
    return false;
  };
  // A node that is neither in the pool nor the probe is counted and its value is not read.
  if (!ok(a) || !ok(b)) {
    ++sec_bad;
    return false;
  }
  return reinterpret_cast<sec_node*>(a)->value < reinterpret_cast<sec_node*>(b)->value;
}

// Nodes outside a tree are expected to have three zero words, flag bits in the parent word
// included.
bool zeroed(const sec_node& n) { return !n.h.parent && !n.h.left && !n.h.right; }

}  // namespace

TEST(sectree_every_operation) {
  sec_node n[6];
  static const int v[] = {1, 2, 2, 3, 0, 9};
  for (unsigned int i = 0; i < 6; ++i) {
    memset(&n[i], 0, sizeof n[i]);
    n[i].value = v[i];
  }
  sec_pool = n;
  sec_count = 6;
  sec_bad = 0;
  sectree_base t(node_less);

  // The tree links the caller's node itself, so the returned position is that very node and no
  // maker is involved.
  EXPECT_EQ(t.insert_equal(&n[0].h).node, &n[0].h);
  n[1].h.parent = 2; /* the spare bit travels with its node */
  EXPECT_EQ(t.insert_equal(&n[1].h).node, &n[1].h);
  tree_iterator_base end = {&t.header};
  EXPECT_EQ(t.insert_equal(end, &n[3].h).node, &n[3].h);
  position_and_flag r = t.insert_unique(&n[2].h);
  // The refused node must be left unlinked, as it is inserted again just below.
  EXPECT(!r.inserted);
  EXPECT_EQ(r.position.node, &n[1].h);
  EXPECT(zeroed(n[2]));
  // Hinted at the equal n[1], n[2] goes in front of it. The order is now n[0], n[2], n[1], n[3],
  // which is why find and lower_bound further down return n[2].
  EXPECT_EQ(t.insert_equal(r.position, &n[2].h).node, &n[2].h);
  r = t.insert_unique(&n[5].h);
  EXPECT(r.inserted);
  EXPECT_EQ(r.position.node, &n[5].h);
  tree_iterator_base first = {t.header.left};
  EXPECT_EQ(t.insert_unique(first, &n[4].h).node, &n[4].h);
  EXPECT_EQ(t.node_count, 6u);
  EXPECT_EQ(t.header.left, &n[4].h);
  EXPECT_EQ(t.header.right, &n[5].h);
  EXPECT(n[1].h.parent & 2);

  const sectree_base& c = t;
  sec_node probe;
  memset(&probe, 0, sizeof probe);
  probe.value = 2;
  // The probe is never linked; registering it lets the comparator accept it for the four searches.
  sec_probe = &probe.h;
  EXPECT_EQ(c.count(&probe.h), 2u);
  EXPECT_EQ(c.find(&probe.h).node, &n[2].h);
  EXPECT_EQ(c.lower_bound(&probe.h).node, &n[2].h);
  EXPECT_EQ(c.upper_bound(&probe.h).node, &n[3].h);
  sec_probe = nullptr;

  tree_iterator_base at = {&n[1].h};
  t.erase(at);
  // Erasing also clears the spare bit set earlier, so the parent word is zero again.
  EXPECT(zeroed(n[1]));
  EXPECT_EQ(t.node_count, 5u);

  t.clear();
  EXPECT_EQ(t.node_count, 0u);
  EXPECT_EQ(t.header.parent, 1ul);
  EXPECT_EQ(t.header.left, &t.header);
  for (const sec_node& x : n) EXPECT(zeroed(x));

  /* Linked by hand: under the header, then forced left by x. */
  EXPECT_EQ(t.insert_node(nullptr, &t.header, &n[3].h).node, &n[3].h);
  // A first argument that is not null forces the left side without comparing, so 9 ends up left of
  // 3. The order is broken on purpose, and the tree is only cleared afterwards, not searched.
  EXPECT_EQ(t.insert_node(&n[3].h, &n[3].h, &n[5].h).node, &n[5].h);
  EXPECT_EQ(n[3].h.left, &n[5].h);
  EXPECT_EQ(t.header.left, &n[5].h);
  EXPECT_EQ(t.node_count, 2u);
  t.clear();
  EXPECT_EQ(sec_bad, 0u);
}

TEST(sectree_subtree_zeroing) {
  sec_node n[3];
  for (unsigned int i = 0; i < 3; ++i) {
    memset(&n[i], 0, sizeof n[i]);
    n[i].value = static_cast<int>(i);
  }
  sec_pool = n;
  sec_count = 3;
  sectree_base t(node_less);
  for (sec_node& x : n) t.insert_equal(&x.h);
  // The root is read from the header because ascending insertions may have rotated another node to
  // the top.
  tree_node_base* top = reinterpret_cast<tree_node_base*>(t.header.parent & ~3ul);
  // This form zeroes the nodes of the subtree but does not adjust the count, which stays at 3.
  t.erase(top);
  for (const sec_node& x : n) EXPECT(zeroed(x));
  EXPECT_EQ(t.node_count, 3u);
}
