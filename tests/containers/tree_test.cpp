/* The red-black tree core through the owning tree_base: stepping, placement
 * with and without hints, unlinking, release and copy orders, assignment,
 * swap, the spare bit, and a randomized run against a sorted array. */
#include <stdlib.h>

#include <brisk/tree.h>
#include "check.h"
#include "rb_check.h"
#include "rng.h"

namespace {

/* A node: the header, then the value (key, and an id telling equal keys
 * apart). */
struct value {
  int key;
  int id;
};
struct node {
  tree_node_base h;
  value v;
};

// The value is found directly behind the header, which holds because struct node places v right
// after h and two ints need no padding there.
value* val(tree_node_base* n) { return reinterpret_cast<value*>(n + 1); }

/* What the callbacks saw, in order. */
struct events {
  // The arrays keep the first 64 keys only; later calls still do their work but are not recorded,
  // and the counters stop at 64.
  int made, compared, destroyed[64], cloned[64];
  unsigned int destroyed_n, cloned_n;
  int made_after_compares; /* comparisons done before the last maker call */
  bool spare_on_make;      /* makers leave the spare bit set */
};
events ev;

void reset_events() { ev = events(); }

// Counts twice: in the global events, which reset_events() clears, and in the counter of the tree
// that asked, which shows whose context was used.
bool compare(void* context, void* a, void* b) {
  ++ev.compared;
  ++*static_cast<int*>(context);
  return static_cast<value*>(a)->key < static_cast<value*>(b)->key;
}

// Notes how many comparisons had been done at this moment, so a test can tell that the search came
// before the allocation.
tree_node_base* make(void* v) {
  ev.made_after_compares = ev.compared;
  ++ev.made;
  node* n = static_cast<node*>(malloc(sizeof(node)));
  n->h.parent = ev.spare_on_make ? 2 : 0;
  n->h.left = n->h.right = reinterpret_cast<tree_node_base*>(1); /* linking must write them */
  n->v = *static_cast<value*>(v);
  return &n->h;
}

void destroy(tree_node_base* n) {
  if (ev.destroyed_n < 64) ev.destroyed[ev.destroyed_n++] = val(n)->key;
  free(n);
}

tree_node_base* clone(tree_node_base* s) {
  if (ev.cloned_n < 64) ev.cloned[ev.cloned_n++] = val(s)->key;
  node* n = static_cast<node*>(malloc(sizeof(node)));
  // Only the low two bits, the flags, are taken over. The rest of the word is the address of a
  // parent in the source tree, which the copy must not point to.
  n->h.parent = s->parent & 3;
  n->h.left = n->h.right = nullptr;
  n->v = *val(s);
  return &n->h;
}

/* A tree of values with its own comparison counter as context. */
struct itree {
  // Declared before t because the tree keeps this counter's address as its context; the counter
  // has to stay at that address as long as the tree is used.
  int calls = 0;
  tree_base t{&compare, &calls};
  // The nodes come from malloc in make and clone, and clear hands each one to destroy to be freed.
  ~itree() { t.clear(&destroy); }

  tree_iterator_base equal(int key, int id = 0) {
    value v = {key, id};
    return t.insert_equal(&v, &make);
  }
  pair<tree_iterator_base, bool> unique(int key, int id = 0) {
    value v = {key, id};
    return t.insert_unique(&v, &make);
  }
  tree_iterator_base find(int key) {
    value v = {key, 0};
    return t.find(&v);
  }
  tree_iterator_base end() const { return tree_iterator_base{t.end_node()}; }
  tree_iterator_base first() const { return tree_iterator_base{t.header.left}; }
  bool valid() const {
    return rb::valid(&t.header, t.node_count,
                     [](tree_node_base* a, tree_node_base* b) { return val(a)->key < val(b)->key; });
  }
  /* The keys in order, by stepping. */
  unsigned int keys(int* out, unsigned int cap) const {
    unsigned int n = 0;
    for (tree_iterator_base i = first(); i.node != t.end_node() && n < cap; i.incr()) out[n++] = val(i.node)->key;
    return n;
  }
};

bool same_ints(const int* a, unsigned int n, const int* b, unsigned int m) {
  // Differing lengths end the comparison here, before the loop could read past the shorter array.
  bool ok = CHECK_EQ(n, m);
  for (unsigned int i = 0; ok && i < n; ++i) ok &= CHECK_EQ(a[i], b[i]);
  return ok;
}

}  // namespace

TEST(empty_tree_finds_nothing) {
  itree e;
  value v = {7, 0};
  CHECK_EQ(e.t.lower_bound(&v).node, e.t.end_node());
  CHECK_EQ(e.t.upper_bound(&v).node, e.t.end_node());
  CHECK_EQ(e.t.find(&v).node, e.t.end_node());
  CHECK_EQ(e.t.count(&v), 0u);
  CHECK_EQ(e.t.header.parent, static_cast<size_t>(1));
  CHECK(e.valid());
}

TEST(first_node_is_root_first_and_last_and_black) {
  itree e;
  tree_iterator_base p = e.equal(4);
  CHECK_EQ(e.t.root(), p.node);
  CHECK_EQ(e.t.header.left, p.node);
  CHECK_EQ(e.t.header.right, p.node);
  CHECK(!p.node->is_red());
  CHECK_EQ(p.node->parent_node(), &e.t.header);
  CHECK(!p.node->left && !p.node->right);
  CHECK_EQ(e.t.node_count, 1u);
}

TEST(stepping_reaches_the_end_and_comes_back) {
  /* The last node as the root, then deeper in the tree. */
  for (unsigned int n : {1u, 2u, 7u, 100u}) {
    CONTEXT("%u ascending nodes", n);
    itree e;
    for (unsigned int i = 0; i < n; ++i) e.equal(static_cast<int>(i));
    tree_iterator_base last = {e.t.header.right};
    CHECK_EQ(val(last.node)->key, static_cast<int>(n - 1));
    if (n == 1) CHECK_EQ(last.node, e.t.root());
    tree_iterator_base i = last;
    i.incr();
    CHECK_EQ(i.node, e.t.end_node());
    i.decr();
    CHECK_EQ(i.node, last.node);
    // Walking back from the end must take exactly n steps to reach the first node.
    unsigned int back = 0;
    for (i = e.end(); i.node != e.t.header.left; i.decr()) ++back;
    CHECK_EQ(back, n);
    CHECK(e.valid());
  }
}

TEST(equal_elements_stay_in_insertion_order) {
  itree e;
  e.equal(3);
  tree_iterator_base a = e.equal(5, 1);
  e.equal(5, 2);
  e.equal(9);
  e.equal(5, 3);
  CHECK_EQ(e.find(5).node, a.node);
  int ids[3], n = 0;
  // The run of fives ends at 9, so the loop writes three ids when the tree is right. Other keys
  // are inserted in between to show that order among equals survives rebalancing.
  for (tree_iterator_base i = a; i.node != e.end().node && val(i.node)->key == 5; i.incr()) ids[n++] = val(i.node)->id;
  CHECK_EQ(n, 3);
  CHECK_EQ(ids[0], 1);
  CHECK_EQ(ids[1], 2);
  CHECK_EQ(ids[2], 3);
  value five = {5, 0};
  CHECK_EQ(e.t.count(&five), 3u);

  /* A hint at the first position that holds an equal value puts the new one
   * first. */
  itree f;
  for (int id = 1; id <= 3; ++id) f.equal(5, id);
  value v = {5, 9};
  tree_iterator_base p = f.t.insert_equal(f.first(), &v, &make);
  CHECK_EQ(p.node, f.t.header.left);
  CHECK_EQ(val(f.t.header.left)->id, 9);
  CHECK(f.valid());
}

TEST(unique_placement_finds_the_present_value) {
  itree e;
  // This insertion order gives a full tree with 4 at the root, 1 first and 7 last, so the keys
  // looked up below cover both ends and the root.
  for (int k : {4, 2, 6, 1, 3, 5, 7}) CHECK(e.unique(k).second);
  for (int k : {1, 4, 7}) {
    CONTEXT("key %d", k);
    reset_events();
    tree_iterator_base there = e.find(k);
    pair<tree_iterator_base, bool> r = e.unique(k, 99);
    CHECK(!r.second);
    CHECK_EQ(r.first.node, there.node);
    CHECK_EQ(ev.made, 0);
    // Whether the hint is the value itself, an end or the root, the present node must come back,
    // and no new node may be made.
    for (tree_iterator_base hint : {e.first(), e.end(), there, tree_iterator_base{e.t.root()}}) {
      value v = {k, 99};
      CHECK_EQ(e.t.insert_unique(hint, &v, &make).node, there.node);
    }
    CHECK_EQ(ev.made, 0);
    CHECK_EQ(e.t.node_count, 7u);
  }
}

TEST(makers_run_once_after_the_search) {
  itree e;
  for (int k = 0; k < 50; k += 2) e.equal(k);
  struct {
    const char* what;
    int key;
    int hint_key; /* -1: no hint, 1000: the end */
  } cases[] = {
      {"equal, no hint", 11, -1},          {"equal, accepted hint", 11, 12},
      {"equal, refused hint", 11, 40},     {"equal, end hint refused", 3, 1000},
      {"equal, end hint accepted", 60, 1000},
  };
  for (const auto& c : cases) {
    CONTEXT("%s", c.what);
    reset_events();
    value v = {c.key, 0};
    tree_iterator_base p;
    if (c.hint_key < 0)
      p = e.t.insert_equal(&v, &make);
    else
      p = e.t.insert_equal(c.hint_key == 1000 ? e.end() : e.find(c.hint_key), &v, &make);
    CHECK_EQ(ev.made, 1);
    CHECK(ev.made_after_compares > 0);
    CHECK_EQ(val(p.node)->key, c.key);
    CHECK(e.valid());
  }
  reset_events();
  value v = {13, 0};
  e.t.insert_unique(e.find(30), &v, &make); /* refused hint, new value */
  CHECK_EQ(ev.made, 1);
  CHECK(ev.made_after_compares > 0);
}

TEST(hints_at_either_end_need_no_search) {
  itree e;
  for (int k = 0; k < 1000; ++k) {
    int before = e.calls;
    value v = {k, 0};
    e.t.insert_unique(e.end(), &v, &make);
    // The first insert has no last node to compare with and is left out. After that an end hint
    // needs only the last node, however large the tree grows.
    if (k > 0) CHECK(e.calls - before <= 2);
  }
  for (int k = -1; k > -1000; --k) {
    int before = e.calls;
    value v = {k, 0};
    e.t.insert_equal(e.first(), &v, &make);
    CHECK(e.calls - before <= 2);
  }
  CHECK_EQ(e.t.node_count, 1999u);
  CHECK(e.valid());
  /* A hint right after the value's place is taken from the middle too. */
  itree m;
  for (int k = 0; k < 1000; k += 2) m.equal(k);
  tree_iterator_base hint = m.find(502);
  // The count is taken after find(), so only the insert's own comparisons are measured. 501 fits
  // between 500 and 502, and checking the two neighbours is enough.
  int before = m.calls;
  value v = {501, 0};
  tree_iterator_base p = m.t.insert_unique(hint, &v, &make);
  CHECK(m.calls - before <= 4);
  tree_iterator_base next = p;
  next.incr();
  CHECK_EQ(val(next.node)->key, 502);
  CHECK(m.valid());
}

TEST(unlinking_a_node_with_two_children_moves_its_successor_node) {
  itree e;
  tree_iterator_base pos[32];
  for (int k = 0; k < 32; ++k) pos[k] = e.equal(k);
  tree_node_base* z = e.t.root();
  CHECK(z->left && z->right);
  // The successor of a node with two children is the leftmost node of its right subtree.
  tree_node_base* y = tree_minimum(z->right);
  // z was made with a clear spare bit, so if y still has its bit afterwards, it took z's colour
  // without taking z's spare bit.
  y->set_spare(true);
  // These are read before the erase, because destroy frees z.
  tree_node_base* zp = z->parent_node();
  tree_node_base* zl = z->left;
  bool z_red = z->is_red();
  int zkey = val(z)->key;
  e.t.erase(tree_iterator_base{z}, &destroy);
  CHECK_EQ(e.t.root(), y);
  CHECK_EQ(y->parent_node(), zp);
  CHECK_EQ(y->left, zl);
  CHECK_EQ(y->is_red(), z_red);
  CHECK(y->spare());
  /* Every other position still names its element. */
  for (int k = 0; k < 32; ++k)
    if (k != zkey) CHECK_EQ(val(pos[k].node)->key, k);
  y->set_spare(false);
  CHECK(e.valid());
}

TEST(erasing_the_only_node_empties_the_tree) {
  itree e;
  tree_iterator_base p = e.equal(1);
  e.t.erase(p, &destroy);
  CHECK_EQ(e.t.node_count, 0u);
  CHECK_EQ(e.t.header.parent, static_cast<size_t>(1));
  CHECK_EQ(e.t.header.left, &e.t.header);
  CHECK_EQ(e.t.header.right, &e.t.header);
}

TEST(release_orders) {
  itree e;
  reset_events();
  e.t.clear(&destroy);
  CHECK_EQ(ev.destroyed_n, 0u);
  CHECK_EQ(e.t.header.parent, static_cast<size_t>(1));

  // No reset is needed after the empty clear, which recorded nothing, so the events hold just
  // these three nodes.
  for (int k : {1, 2, 3}) e.equal(k);
  e.t.clear(&destroy);
  const int down[] = {3, 2, 1};
  same_ints(ev.destroyed, ev.destroyed_n, down, 3);
  CHECK(e.valid());

  /* The whole range goes through clear, descending; a smaller one
   * ascending. */
  for (int k = 1; k <= 5; ++k) e.equal(k);
  reset_events();
  tree_iterator_base last = e.find(5);
  // The end of the range is not erased: 5 stays, and adding 1 to 4 again gives five nodes for the
  // full-range case.
  e.t.erase(e.first(), last, &destroy);
  const int up[] = {1, 2, 3, 4};
  same_ints(ev.destroyed, ev.destroyed_n, up, 4);
  CHECK(e.valid());
  for (int k = 1; k <= 4; ++k) e.equal(k);
  reset_events();
  e.t.erase(e.first(), e.end(), &destroy);
  const int all_down[] = {5, 4, 3, 2, 1};
  same_ints(ev.destroyed, ev.destroyed_n, all_down, 5);
  CHECK(e.valid());
}

TEST(erase_by_key_takes_the_first_equal_only) {
  itree e;
  e.equal(1);
  for (int id = 1; id <= 3; ++id) e.equal(5, id);
  e.equal(8);
  value five = {5, 0};
  reset_events();
  CHECK_EQ(e.t.erase(&five, &destroy), 1u);
  CHECK_EQ(ev.destroyed_n, 1u);
  CHECK_EQ(e.t.count(&five), 2u);
  // The fives were inserted with ids 1, 2, 3 and keep that order, so once the first is gone id 2
  // leads the run.
  CHECK_EQ(val(e.find(5).node)->id, 2);
  value six = {6, 0};
  reset_events();
  CHECK_EQ(e.t.erase(&six, &destroy), 0u);
  CHECK_EQ(ev.destroyed_n, 0u);
  CHECK_EQ(e.t.node_count, 4u);
  CHECK(e.valid());
}

/* The order in which copy hands nodes to the cloner: a node, its right
 * subtree, then down its left chain. */
static void expected_clone_order(tree_node_base* x, int* out, unsigned int& n) {
  // Only right subtrees recurse, while the left chain is followed by the loop. A root 2 with
  // children 1 and 3 gives 2, 3, 1. n is shared by reference so that nested calls go on filling
  // the same array.
  for (; x; x = x->left) {
    out[n++] = val(x)->key;
    if (x->right) expected_clone_order(x->right, out, n);
  }
}

TEST(copies_keep_structure_colours_and_order) {
  for (unsigned int size : {1u, 2u, 5u, 40u}) {
    CONTEXT("%u nodes", size);
    itree src;
    rng r(size);
    // The keys jump between three bands: i = 0, 1, 2 draw from 0 to 99, 100 to 199 and 200 to 299.
    // Repeated keys are dropped, so the tree may hold fewer than size nodes and is compared with
    // the source, not with size.
    for (unsigned int i = 0; i < size; ++i) src.unique(static_cast<int>(r.below(100)) + 100 * static_cast<int>(i % 3));
    itree dst;
    // Building the source has already raised the counters, so they are cleared just before the
    // copy.
    reset_events();
    dst.t.copy_over(src.t, &clone);
    int want[64];
    unsigned int n = 0;
    expected_clone_order(src.t.root(), want, n);
    same_ints(ev.cloned, ev.cloned_n, want, n);
    CHECK_EQ(dst.t.node_count, src.t.node_count);
    CHECK(dst.valid());
    int a[64], b[64];
    unsigned int na = dst.keys(a, 64), nb = src.keys(b, 64);
    same_ints(a, na, b, nb);
    /* Same shape and colours, node for node. */
    tree_iterator_base i = dst.first(), j = src.first();
    for (; j.node != src.end().node; i.incr(), j.incr()) {
      CHECK_EQ(i.node->is_red(), j.node->is_red());
      CHECK_EQ(!i.node->left, !j.node->left);
      CHECK_EQ(!i.node->right, !j.node->right);
    }
    CHECK_EQ(dst.calls, 0); /* copying compares nothing */
  }
}

TEST(assign_replaces_contents_and_keeps_the_comparator) {
  itree a, b, empty;
  for (int k : {1, 2, 3}) a.equal(k);
  for (int k : {7, 8}) b.equal(k);
  reset_events();
  // Assigning a tree to itself must leave it alone; releasing the old contents first would destroy
  // the very nodes to be copied.
  a.t.assign(a.t, &clone, &destroy);
  CHECK_EQ(ev.destroyed_n + ev.cloned_n, 0u);
  CHECK_EQ(a.t.node_count, 3u);

  a.t.assign(b.t, &clone, &destroy);
  CHECK_EQ(ev.destroyed_n, 3u);
  CHECK_EQ(ev.cloned_n, 2u);
  int k[8];
  const int want[] = {7, 8};
  same_ints(k, a.keys(k, 8), want, 2);
  // The context must remain a's own counter. Taking b's would make a count its comparisons in
  // another object and depend on that object's lifetime.
  CHECK_EQ(a.t.context, static_cast<void*>(&a.calls));
  CHECK(a.t.compare == &compare);
  CHECK(a.valid());

  a.t.assign(empty.t, &clone, &destroy);
  CHECK_EQ(a.t.node_count, 0u);
  CHECK(a.valid());
  CHECK_EQ(a.t.context, static_cast<void*>(&a.calls));
}

TEST(swap_repairs_the_self_links) {
  itree a, b;
  for (int k : {1, 2, 3, 4}) a.equal(k);
  a.t.swap(b.t);
  CHECK_EQ(a.t.node_count, 0u);
  CHECK_EQ(b.t.node_count, 4u);
  // An empty header points at itself, so exchanging the raw words would leave a pointing into b.
  // In the same way the moved root's parent must now be b's header.
  CHECK_EQ(a.t.header.left, &a.t.header);
  CHECK_EQ(a.t.header.right, &a.t.header);
  CHECK_EQ(b.t.root()->parent_node(), &b.t.header);
  CHECK(a.valid());
  CHECK(b.valid());
  CHECK_EQ(b.t.context, static_cast<void*>(&b.calls)); /* comparators stay */
  b.t.swap(b.t);
  CHECK(b.valid());
  itree c;
  for (int k : {9}) c.equal(k);
  // Here both trees have nodes, so the links back to the header need repair on both sides.
  b.t.swap(c.t);
  CHECK(b.valid());
  CHECK(c.valid());
  CHECK_EQ(b.t.node_count, 1u);
  CHECK_EQ(c.t.node_count, 4u);
}

static void insert_with_failing_maker(tree_base& t) {
  value v = {1, 0};
  t.insert_equal(&v, [](void*) -> tree_node_base* { return nullptr; });
}

TEST(insert_node_asserts_on_null) {
  itree e;
  tree_node_base n = {};
  // This text has to match insert_node's signature as written in the core, so a change to its name
  // or parameters needs the same change here.
  const char* func =
      "tree_iterator_base tree_base::insert_node(tree_node_base*, tree_node_base*, tree_node_base*)";
  CHECK_ASSERTS(e.t.insert_node(nullptr, nullptr, &n), "y && z");
  CHECK_ASSERTS(e.t.insert_node(nullptr, &e.t.header, nullptr), func);
  CHECK_ASSERTS(e.t.insert_node(nullptr, nullptr, &n), "tree.cpp");
  /* A maker that fails ends there, before the tree changed. */
  CHECK_ASSERTS(insert_with_failing_maker(e.t), func);
  CHECK_EQ(e.t.node_count, 0u);
}

/* Random inserts and erases against a sorted array of (key, id), with the
 * invariants and the spare bits checked after every step. */
TEST(random_operations_match_a_sorted_array) {
  enum { N = 400, OPS = 4000 };
  for (unsigned int seed : {1u, 2u, 3u}) {
    CONTEXT("seed %u", seed);
    rng r(seed);
    itree e;
    // Kept sorted by key. Among equal keys the order may differ from the tree's after a hinted
    // insert, so the checks compare keys and use ids only to find a particular element.
    value model[N];
    unsigned int n = 0;
    int next_id = 1;
    bool ok = true;
    for (unsigned int op = 0; op < OPS && ok; ++op) {
      CONTEXT("operation %u", op);
      // Of ten values, 0 to 4 insert, 5 to 7 erase and 8 and 9 look up. A full model turns an
      // insert into an erase, and an empty one turns an erase into a lookup.
      unsigned int what = r.below(10);
      int key = static_cast<int>(r.below(60));
      value v = {key, next_id};
      /* Where key's equal run starts and ends in the model. */
      unsigned int lo = 0, hi;
      while (lo < n && model[lo].key < key) ++lo;
      for (hi = lo; hi < n && model[hi].key == key; ++hi) {}
      if (what < 5 && n < N) {
        // Tying the spare bit to the key lets the walk at the end of each step work out the
        // expected bit from the model alone.
        ev.spare_on_make = key % 3 == 0;
        // A new element goes behind its equals: with keys 3 5 5 8 and a new 5, lo is 1, hi is 3,
        // and it is stored at index 3.
        unsigned int at = hi;
        bool inserted = true;
        if (what == 0) {
          tree_iterator_base hint = e.first();
          for (unsigned int s = r.below(n + 1); s; --s) hint.incr();
          e.t.insert_equal(hint, &v, &make);
          /* A taken hint may put it anywhere among the equal ones. */
        } else if (what == 1) {
          inserted = e.t.insert_unique(&v, &make).second;
          // The insert must succeed exactly when the model has no equal key, that is, when the run
          // from lo to hi is empty.
          ok &= CHECK_EQ(inserted, lo == hi);
        } else {
          e.t.insert_equal(&v, &make);
        }
        ev.spare_on_make = false;
        if (inserted) {
          // Shifting starts from the back so that no element is overwritten before it has been
          // moved.
          for (unsigned int i = n; i > at; --i) model[i] = model[i - 1];
          model[at] = v;
          ++n;
          ++next_id;
        }
      } else if (what < 8 && n) {
        tree_iterator_base pos = e.first();
        unsigned int at = r.below(n);
        for (unsigned int s = at; s; --s) pos.incr();
        // The id is read before the erase frees the node. The position cannot be used for the
        // model, because equal keys may stand in another order there; ids are unique, so the
        // search below finds the right entry.
        int id = val(pos.node)->id;
        e.t.erase(pos, &destroy);
        unsigned int i = 0;
        while (model[i].id != id) ++i;
        for (; i + 1 < n; ++i) model[i] = model[i + 1];
        --n;
      } else {
        // The run from lo to hi gives all three answers: its length is the count, lo is the lower
        // bound and hi the upper bound. An index equal to n stands for the end.
        ok &= CHECK_EQ(e.t.count(&v), hi - lo);
        tree_iterator_base lb = e.t.lower_bound(&v), ub = e.t.upper_bound(&v);
        ok &= CHECK(lo == n ? lb.node == e.end().node : val(lb.node)->key == model[lo].key);
        ok &= CHECK(hi == n ? ub.node == e.end().node : val(ub.node)->key == model[hi].key);
      }
      ok &= CHECK_EQ(e.t.node_count, n);
      ok &= e.valid();
      /* Keys in order; the spare bit on exactly the nodes made with it. */
      unsigned int i = 0;
      // The bound on i keeps the walk inside the model, and the check after the loop catches a
      // walk that ended early.
      for (tree_iterator_base p = e.first(); p.node != e.end().node && i < n; p.incr(), ++i) {
        ok &= CHECK_EQ(val(p.node)->key, model[i].key);
        ok &= CHECK_EQ(p.node->spare(), model[i].key % 3 == 0);
      }
      ok &= CHECK_EQ(i, n);
    }
  }
}
