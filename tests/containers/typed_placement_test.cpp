/* The typed trees run the placement rules inline with their own ordering;
 * the cores run the same rules through comparator pointers. Fed the same
 * operations (hints anywhere, equal keys, refusals, erasures), both must
 * build the very same trees: shape, colours, and the order of equal
 * elements. The typed makers run once, after the search. */
#include <stdlib.h>

#include <brisk/map.h>
#include <brisk/sectree.h>
#include <brisk/set.h>
#include "check.h"
#include "rng.h"

namespace {

/* An element as both sides see it: the key, and an id telling equal keys
 * apart. */
struct kv {
  int key;
  int id;
};

/* Same shape, colours, keys and ids under a and b. */
template <class A, class B>
bool same_tree(const tree_node_base* a, const tree_node_base* b, A of_a, B of_b) {
  if (!a || !b) return CHECK_EQ(!a, !b);
  kv x = of_a(a), y = of_b(b);
  return CHECK_EQ(a->is_red(), b->is_red()) && CHECK_EQ(x.key, y.key) && CHECK_EQ(x.id, y.id) &&
         same_tree(a->left, b->left, of_a, of_b) && same_tree(a->right, b->right, of_a, of_b);
}

/* Two whole trees by their headers: the tree, its count, first and last. */
template <class A, class B>
bool same_trees(const tree_node_base* ha, unsigned int na, const tree_node_base* hb, unsigned int nb, A of_a,
                B of_b) {
  if (!CHECK_EQ(na, nb) || !same_tree(ha->parent_node(), hb->parent_node(), of_a, of_b)) return false;
  if (!na) return CHECK(ha->left == ha && hb->left == hb);
  return CHECK_EQ(of_a(ha->left).id, of_b(hb->left).id) && CHECK_EQ(of_a(ha->right).id, of_b(hb->right).id);
}

/* ---- the owning core beside map and multimap ---- */

kv* val(tree_node_base* n) { return reinterpret_cast<kv*>(n + 1); }
kv core_kv(const tree_node_base* n) { return *val(const_cast<tree_node_base*>(n)); }

bool core_less(void*, void* a, void* b) { return static_cast<kv*>(a)->key < static_cast<kv*>(b)->key; }
tree_node_base* core_make(void* v) {
  tree_node_base* n = static_cast<tree_node_base*>(malloc(sizeof(tree_node_base) + sizeof(kv)));
  n->parent = 0;
  *val(n) = *static_cast<kv*>(v);
  return n;
}
void core_destroy(tree_node_base* n) { free(n); }

/* The i-th position of a core tree (i = size: the end). */
tree_iterator_base nth_pos(const tree_node_base* header, unsigned int i) {
  tree_iterator_base p = {header->left};
  while (i--) p.incr();
  return p;
}

struct core {
  tree_base t{&core_less, nullptr};
  ~core() { t.clear(&core_destroy); }
  tree_iterator_base at(unsigned int i) const { return nth_pos(&t.header, i); }
};

typedef pair<const int, int> entry;
kv typed_kv(const tree_node_base* n) {
  const entry* e = reinterpret_cast<const entry*>(n + 1);
  return kv{e->first, e->second};
}

template <class C>
typename C::iterator nth(C& c, unsigned int i) {
  typename C::iterator p = c.begin();
  while (i--) ++p;
  return p;
}

template <class C>
bool same_as_core(const C& c, const core& k) {
  return same_trees(c.end().pos.node, c.size(), &k.t.header, k.t.node_count, typed_kv, core_kv);
}

}  // namespace

TEST(map_and_multimap_build_the_trees_the_core_builds) {
  for (unsigned int seed : {3u, 4u, 5u}) {
    CONTEXT("seed %u", seed);
    rng r(seed);
    multimap<int, int> mm;
    map<int, int> m;
    core me, mu; /* beside mm (equal placement) and m (unique placement) */
    bool ok = true;
    for (int id = 1; id <= 3000 && ok; ++id) {
      CONTEXT("operation %d", id);
      kv v = {static_cast<int>(r.below(40)), id};
      switch (r.below(9)) {
        case 0:
          if (mm.size() > 200) break;
          mm.insert(entry(v.key, id));
          me.t.insert_equal(&v, &core_make);
          break;
        case 1: {
          if (mm.size() > 200) break;
          unsigned int i = r.below(mm.size() + 1);
          ok &= CHECK_EQ(mm.insert(nth(mm, i), entry(v.key, id))->second, id);
          ok &= CHECK_EQ(val(me.t.insert_equal(me.at(i), &v, &core_make).node)->id, id);
          break;
        }
        case 2:
          if (mm.size() > 200) break;
          mm.emplace(v.key, id);
          me.t.insert_equal(&v, &core_make);
          break;
        case 3: {
          pair<map<int, int>::iterator, bool> a = m.insert(entry(v.key, id));
          pair<tree_iterator_base, bool> b = mu.t.insert_unique(&v, &core_make);
          ok &= CHECK_EQ(a.second, b.second) && CHECK_EQ(a.first->second, val(b.first.node)->id);
          break;
        }
        case 4: {
          unsigned int i = r.below(m.size() + 1);
          map<int, int>::iterator a = m.insert(nth(m, i), entry(v.key, id));
          ok &= CHECK_EQ(a->second, val(mu.t.insert_unique(mu.at(i), &v, &core_make).node)->id);
          break;
        }
        case 5: { /* a present key keeps its node and takes the new id */
          m[v.key] = id;
          val(mu.t.insert_unique(&v, &core_make).first.node)->id = id;
          break;
        }
        case 6: {
          ok &= CHECK_EQ(m.erase(v.key), mu.t.erase(&v, &core_destroy));
          unsigned int n = mm.count(v.key);
          ok &= CHECK_EQ(mm.erase(v.key), n);
          me.t.erase(me.t.lower_bound(&v), me.t.upper_bound(&v), &core_destroy);
          break;
        }
        case 7: {
          if (mm.empty()) break;
          unsigned int i = r.below(mm.size());
          mm.erase(nth(mm, i));
          me.t.erase(me.at(i), &core_destroy);
          break;
        }
        default: { /* the searches land on the same elements */
          multimap<int, int>::iterator f = mm.find(v.key);
          tree_iterator_base g = me.t.find(&v);
          ok &= CHECK_EQ(f == mm.end(), g.node == me.t.end_node());
          if (f != mm.end()) ok &= CHECK_EQ(f->second, val(g.node)->id);
          ok &= CHECK_EQ(mm.count(v.key), me.t.count(&v));
          pair<multimap<int, int>::iterator, multimap<int, int>::iterator> er = mm.equal_range(v.key);
          tree_iterator_base lo = me.t.lower_bound(&v), hi = me.t.upper_bound(&v);
          ok &= CHECK_EQ(er.first == mm.end(), lo.node == me.t.end_node()) &&
                CHECK_EQ(er.second == mm.end(), hi.node == me.t.end_node());
          if (er.first != mm.end()) ok &= CHECK_EQ(er.first->second, val(lo.node)->id);
          if (er.second != mm.end()) ok &= CHECK_EQ(er.second->second, val(hi.node)->id);
        }
      }
      ok &= same_as_core(mm, me) && same_as_core(m, mu);
    }
  }
}

/* ---- the intrusive core beside sectree ---- */

namespace {

struct item : sectree_node {
  int key = 0;
  int id = 0;
  bool operator<(const item& o) const { return key < o.key; }
};

bool item_less(tree_node_base* a, tree_node_base* b) { return static_cast<item*>(a)->key < static_cast<item*>(b)->key; }
kv item_kv(const tree_node_base* n) {
  const item* i = static_cast<const item*>(n);
  return kv{i->key, i->id};
}

}  // namespace

TEST(sectree_builds_the_trees_the_core_builds) {
  enum { N = 160 };
  for (unsigned int seed : {7u, 8u}) {
    CONTEXT("seed %u", seed);
    rng r(seed);
    /* a[i] goes into the typed trees, b[i] into the cores, alike; where[i]
     * tells which pair holds them (0 none, 1 equal, 2 unique). */
    static item a[N], b[N];
    int where[N] = {};
    for (int i = 0; i < N; ++i) a[i].id = b[i].id = i;
    sectree<item> te, tu;
    sectree_base ce(&item_less), cu(&item_less);
    bool ok = true;
    for (unsigned int op = 0; op < 4000 && ok; ++op) {
      CONTEXT("operation %u", op);
      unsigned int i = r.below(N);
      if (where[i] == 1) {
        te.erase(a[i]);
        ce.erase(tree_iterator_base{&b[i]});
        where[i] = 0;
      } else if (where[i] == 2) {
        tu.erase(a[i]);
        cu.erase(tree_iterator_base{&b[i]});
        where[i] = 0;
      } else {
        a[i].key = b[i].key = static_cast<int>(r.below(30));
        bool hinted = r.below(2);
        if (r.below(2)) {
          unsigned int j = r.below(te.size() + 1);
          item& x = hinted ? *te.insert_equal(nth(te, j), a[i]) : *te.insert_equal(a[i]);
          tree_node_base* y = hinted ? ce.insert_equal(nth_pos(&ce.header, j), &b[i]).node : ce.insert_equal(&b[i]).node;
          ok &= CHECK_EQ(&x, &a[i]) && CHECK_EQ(y, static_cast<tree_node_base*>(&b[i]));
          where[i] = 1;
        } else {
          unsigned int j = r.below(tu.size() + 1);
          item& x = hinted ? *tu.insert_unique(nth(tu, j), a[i]) : *tu.insert_unique(a[i]).first;
          tree_node_base* y = hinted ? cu.insert_unique(nth_pos(&cu.header, j), &b[i]).node : cu.insert_unique(&b[i]).first.node;
          ok &= CHECK_EQ(x.id, item_kv(y).id);
          if (&x == &a[i])
            where[i] = 2;
          else /* refused: left as it was */
            ok &= CHECK(!a[i].is_linked() && !a[i].left && !a[i].right);
        }
      }
      /* The searches land on the same nodes' twins. */
      item k;
      k.key = static_cast<int>(r.below(30));
      pair<sectree<item>::iterator, sectree<item>::iterator> er = te.equal_range(k);
      tree_node_base* ends[] = {er.first.pos.node, er.second.pos.node, te.find(k).pos.node,
                                ce.lower_bound(&k).node, ce.upper_bound(&k).node, ce.find(&k).node};
      for (int e = 0; e < 3; ++e)
        ok &= ends[e] == te.end().pos.node ? CHECK_EQ(ends[e + 3], &ce.header)
                                           : CHECK_EQ(item_kv(ends[e]).id, item_kv(ends[e + 3]).id);
      ok &= CHECK_EQ(te.count(k), ce.count(&k));
      ok &= same_trees(te.end().pos.node, te.size(), &ce.header, ce.node_count, item_kv, item_kv) &&
            same_trees(tu.end().pos.node, tu.size(), &cu.header, cu.node_count, item_kv, item_kv);
    }
    te.clear();
    tu.clear();
    ce.clear();
    cu.clear();
  }
}

/* ---- when the typed makers run ---- */

namespace {

/* Counts comparisons, and notes how many had been made at each copy (the
 * copy is the node being made). */
struct probe {
  static int compares, copies, compares_at_copy;
  int v;
  probe(int x) : v(x) {}
  probe(const probe& o) : v(o.v) {
    ++copies;
    compares_at_copy = compares;
  }
};
int probe::compares, probe::copies, probe::compares_at_copy;
struct probe_less {
  bool operator()(const probe& a, const probe& b) const {
    ++probe::compares;
    return a.v < b.v;
  }
};

void reset_probes() { probe::compares = probe::copies = probe::compares_at_copy = 0; }

/* Made once, after the search: at most the side test of the core's
 * insert_node follows the making. */
bool made_once_after_search() {
  return CHECK_EQ(probe::copies, 1) && CHECK(probe::compares_at_copy > 0) &&
         CHECK(probe::compares - probe::compares_at_copy <= 1);
}

}  // namespace

TEST(typed_makers_run_once_after_the_search) {
  multiset<probe, probe_less> ms;
  set<probe, probe_less> s;
  for (int k = 0; k < 50; k += 2) {
    ms.insert(probe(k));
    s.insert(probe(k));
  }
  struct {
    const char* what;
    int key;
    int hint; /* -1: no hint, 1000: the end, else the element's key */
  } cases[] = {
      {"no hint", 11, -1},           {"accepted hint", 13, 14},        {"refused hint", 15, 40},
      {"end hint refused", 3, 1000}, {"end hint accepted", 60, 1000}, {"first accepted", -5, 0},
  };
  for (const auto& c : cases) {
    CONTEXT("%s", c.what);
    probe v(c.key);
    for (int unique = 0; unique < 2; ++unique) {
      CONTEXT(unique ? "set" : "multiset");
      reset_probes();
      int got;
      if (c.hint < 0) {
        got = unique ? s.insert(v).first->v : ms.insert(v)->v;
      } else if (unique) {
        got = s.insert(c.hint == 1000 ? s.end() : s.find(probe(c.hint)), v)->v;
      } else {
        got = ms.insert(c.hint == 1000 ? ms.end() : ms.find(probe(c.hint)), v)->v;
      }
      CHECK_EQ(got, c.key);
      made_once_after_search();
    }
  }
  /* A present key makes nothing, with or without a hint. */
  probe two(2);
  reset_probes();
  CHECK(!s.insert(two).second);
  for (auto hint : {s.begin(), s.end(), s.find(two), s.find(probe(30))}) CHECK_EQ(s.insert(hint, two)->v, 2);
  CHECK_EQ(probe::copies, 0);
  CHECK_EQ(s.size(), 31u);
  map<probe, int, probe_less> m;
  m[probe(7)] = 1;
  reset_probes();
  m[probe(7)] = 2;
  CHECK_EQ(probe::copies, 0);
  CHECK_EQ(m.size(), 1u);
  CHECK_EQ(m[probe(7)], 2);
  reset_probes();
  m[probe(8)] = 3;
  made_once_after_search();
}
