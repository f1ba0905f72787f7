/* Sequences of tree operations decoded from the input, on a set and a
 * multiset (over tree_base) and on two intrusive trees (sectree_base, one
 * filled by unique and one by equal placement), each beside a sorted array.
 * After every step: the red-black invariants of all four, the elements in
 * the model's order (for the intrusive trees the very nodes, in the order
 * the placement rules give, hints included), answers of the searches, and
 * the nodes outside the intrusive trees zeroed, or untouched where an
 * insertion was refused; a node's spare bit travels with it. */
#include <string.h>

#include <brisk/set.h>
#include <brisk/tree.h>
#include "fuzz/fuzz.h"
#include "tests/reliability/rb_verify.h"

namespace {

enum { KEYS = 32, MAX_MULTI = 300, ITEMS = 128 };

struct input {
  const unsigned char* p;
  unsigned int size, at;
  unsigned int byte() { return at < size ? p[at++] : 0; }
};

/* A sorted array of keys. */
struct keys {
  int k[MAX_MULTI + 1];
  unsigned int n;
  unsigned int lower(int v) const {
    unsigned int i = 0;
    while (i < n && k[i] < v) ++i;
    return i;
  }
  unsigned int upper(int v) const {
    unsigned int i = lower(v);
    while (i < n && k[i] == v) ++i;
    return i;
  }
  void insert_at(unsigned int i, int v) {
    memmove(k + i + 1, k + i, (n - i) * sizeof *k);
    k[i] = v;
    ++n;
  }
  void erase(unsigned int i, unsigned int j) {
    memmove(k + i, k + j, (n - j) * sizeof *k);
    n -= j - i;
  }
};

/* A caller's object of the intrusive trees. */
struct item {
  tree_node_base node;
  int key;
  int tree; /* 0 in none, 1 in the unique tree, 2 in the equal one */
  bool spare;
};
item* of(tree_node_base* n) { return reinterpret_cast<item*>(n); }
bool item_less(tree_node_base* a, tree_node_base* b) { return of(a)->key < of(b)->key; }

/* The nodes of an intrusive tree in order. */
struct nodes {
  item* i[ITEMS];
  unsigned int n;
  unsigned int lower(int v) const {
    unsigned int j = 0;
    while (j < n && i[j]->key < v) ++j;
    return j;
  }
  unsigned int upper(int v) const {
    unsigned int j = lower(v);
    while (j < n && i[j]->key == v) ++j;
    return j;
  }
  void insert_at(unsigned int j, item* x) {
    memmove(i + j + 1, i + j, (n - j) * sizeof *i);
    i[j] = x;
    ++n;
  }
  void erase(unsigned int j) {
    memmove(i + j, i + j + 1, (n - j - 1) * sizeof *i);
    --n;
  }
};

struct world {
  set<int> s;
  multiset<int> ms;
  keys sm, msm;
  sectree_base u{item_less}, e{item_less};
  nodes um, em;
  item items[ITEMS];
  ~world() {
    u.clear();
    e.clear();
  }
};

template <class T>
typename T::iterator nth(T& t, unsigned int j) {
  typename T::iterator i = t.begin();
  while (j--) ++i;
  return i;
}
tree_iterator_base nth(sectree_base& t, unsigned int j) {
  tree_iterator_base i = {t.header.left};
  while (j--) i.incr();
  return i;
}
template <class T>
unsigned int index_of(T& t, typename T::iterator at) {
  unsigned int j = 0;
  for (typename T::iterator i = t.begin(); i != at; ++i) ++j;
  return j;
}
unsigned int index_of(sectree_base& t, tree_iterator_base at) {
  unsigned int j = 0;
  for (tree_iterator_base i = {t.header.left}; i != at; i.incr()) ++j;
  return j;
}

/* Garbage that an insertion must overwrite (never read: these addresses
 * fault), with the spare bit the node is to carry. */
void soil(item& x, bool spare) {
  x.node.parent = 0x40 | 1 | (spare ? 2 : 0);
  x.node.left = reinterpret_cast<tree_node_base*>(0x80);
  x.node.right = reinterpret_cast<tree_node_base*>(0xC0);
  x.spare = spare;
}
bool soiled(const item& x) {
  return (x.node.parent & ~static_cast<size_t>(2)) == (0x40 | 1) &&
         x.node.left == reinterpret_cast<tree_node_base*>(0x80) &&
         x.node.right == reinterpret_cast<tree_node_base*>(0xC0);
}
bool zeroed(const item& x) { return x.node.parent == 0 && !x.node.left && !x.node.right; }

item* free_item(world& w, int key) {
  for (item& x : w.items)
    if (!x.tree) {
      x.key = key;
      return &x;
    }
  return nullptr;
}

/* Insertion without a hint; whether the value went in. */
bool insert(set<int>& t, int k, set<int>::iterator& at) {
  pair<set<int>::iterator, bool> r = t.insert(k);
  at = r.first;
  return r.second;
}
bool insert(multiset<int>& t, int k, multiset<int>::iterator& at) {
  at = t.insert(k);
  return true;
}

bool value_less(tree_node_base* x, tree_node_base* y) {
  return *reinterpret_cast<int*>(x + 1) < *reinterpret_cast<int*>(y + 1);
}

/* The set and the multiset: the same operations, unique or equal. */
template <class T>
const char* ordered_step(T& t, keys& m, bool multi, unsigned int op, int k, unsigned int a,
                         unsigned int b) {
  switch (op) {
    case 0: { /* insert */
      if (m.n == MAX_MULTI) break;
      unsigned int at = m.upper(k);
      bool fresh = multi || m.lower(k) == at;
      unsigned int before = t.size();
      typename T::iterator i = t.begin();
      if (a & 1) {
        i = t.insert(nth(t, a % (m.n + 1)), k);
      } else if (insert(t, k, i) != fresh) {
        return "unique insert's flag";
      }
      if (*i != k) return "insert's position does not hold the value";
      if (fresh) m.insert_at(at, k);
      if (t.size() != before + (fresh ? 1 : 0)) return "insert's count";
      break;
    }
    case 1: { /* erase by key */
      unsigned int lo = m.lower(k), hi = m.upper(k);
      if (t.erase(k) != hi - lo) return "erase(k)'s count";
      m.erase(lo, hi);
      break;
    }
    case 2: /* erase one */
      if (m.n) {
        unsigned int j = a % m.n;
        typename T::iterator next = t.erase(nth(t, j));
        m.erase(j, j + 1);
        if (next != nth(t, j)) return "erase(pos) does not return the next position";
      }
      break;
    case 3: { /* erase a range (the whole of it at times) */
      unsigned int i = a % (m.n + 1), j = b % (m.n + 1);
      if (i > j) {
        unsigned int x = i;
        i = j;
        j = x;
      }
      t.erase(nth(t, i), nth(t, j));
      m.erase(i, j);
      break;
    }
    case 4: { /* searches */
      unsigned int lo = m.lower(k), hi = m.upper(k);
      if (index_of(t, t.lower_bound(k)) != lo) return "lower_bound";
      if (index_of(t, t.upper_bound(k)) != hi) return "upper_bound";
      if (index_of(t, t.find(k)) != (lo < hi ? lo : m.n)) return "find";
      if (t.count(k) != hi - lo) return "count";
      break;
    }
    case 5: { /* copies, assignment and swap */
      T c(t);
      if (a & 1) {
        T d;
        d.insert(k);
        c = d;
        c = t;
      }
      if (m.n < MAX_MULTI && (multi || m.lower(k) == m.upper(k))) {
        c.insert(k);
        m.insert_at(m.upper(k), k);
      }
      t.swap(c);
      break;
    }
    case 6:
      if (a < 8) {
        t.clear();
        m.n = 0;
      }
      break;
  }
  /* The end position is the tree's header. */
  if (const char* e = rb_verify::check(t.end().pos.node, t.size(), value_less)) return e;
  if (t.size() != m.n) return "size differs from the model";
  unsigned int j = 0;
  for (int v : t)
    if (v != m.k[j++]) return "elements differ from the model";
  return nullptr;
}

/* The intrusive trees: unique placement in u, equal placement in e. */
const char* intrusive_step(world& w, bool unique, unsigned int op, int k, unsigned int a) {
  sectree_base& t = unique ? w.u : w.e;
  nodes& m = unique ? w.um : w.em;
  switch (op) {
    case 0: { /* insert, with or without a hint */
      item* x = free_item(w, k);
      if (!x) break;
      soil(*x, a & 2);
      unsigned int lo = m.lower(k), hi = m.upper(k), at;
      bool hinted = a & 1, linked = true;
      unsigned int h = a % (m.n + 1);
      tree_iterator_base hint = nth(t, h);
      /* Where the rules put it: right before an accepted hint, else after
       * the equal ones (equal placement) or in the gap (unique). */
      bool accepted = hinted && (h == 0 ? m.n && (unique ? k < m.i[0]->key : !(m.i[0]->key < k))
                                 : h == m.n ? (unique ? m.i[m.n - 1]->key < k : !(k < m.i[m.n - 1]->key))
                                            : (unique ? m.i[h - 1]->key < k && k < m.i[h]->key
                                                      : !(k < m.i[h - 1]->key) && !(m.i[h]->key < k)));
      at = accepted ? h : hi;
      if (unique && !accepted && lo != hi) linked = false;
      tree_iterator_base r;
      if (unique && !hinted) {
        pair<tree_iterator_base, bool> p = t.insert_unique(&x->node);
        if (p.second != linked) return "insert_unique's flag";
        r = p.first;
      } else if (unique) {
        r = t.insert_unique(hint, &x->node);
      } else {
        r = hinted ? t.insert_equal(hint, &x->node) : t.insert_equal(&x->node);
      }
      if (!linked) {
        if (r.node != &m.i[lo]->node) return "a refused insert does not give the equal node";
        if (!soiled(*x) || x->node.spare() != x->spare) return "a refused node was written to";
        x->node.parent = 0;
        x->node.left = x->node.right = nullptr;
        break;
      }
      if (r.node != &x->node) return "insert does not give the new node";
      m.insert_at(at, x);
      x->tree = unique ? 1 : 2;
      break;
    }
    case 1: /* erase one */
      if (m.n) {
        unsigned int j = a % m.n;
        item* x = m.i[j];
        t.erase(nth(t, j));
        m.erase(j);
        x->tree = 0;
        if (!zeroed(*x)) return "an erased node is not zeroed";
      }
      break;
    case 2: { /* searches with a probe node outside the tree */
      item probe;
      probe.key = k;
      probe.node.parent = 0;
      probe.node.left = probe.node.right = nullptr;
      unsigned int lo = m.lower(k), hi = m.upper(k);
      if (index_of(t, t.lower_bound(&probe.node)) != lo) return "sectree lower_bound";
      if (index_of(t, t.upper_bound(&probe.node)) != hi) return "sectree upper_bound";
      if (index_of(t, t.find(&probe.node)) != (lo < hi ? lo : m.n)) return "sectree find";
      if (t.count(&probe.node) != hi - lo) return "sectree count";
      break;
    }
    case 3:
      if (a < 8) {
        t.clear();
        for (unsigned int j = 0; j < m.n; ++j) m.i[j]->tree = 0;
        m.n = 0;
      }
      break;
  }
  if (const char* e = rb_verify::check(&t.header, t.node_count, item_less)) return e;
  if (t.node_count != m.n) return "sectree count differs from the model";
  tree_iterator_base i = {t.header.left};
  for (unsigned int j = 0; j < m.n; ++j, i.incr()) {
    if (i.node != &m.i[j]->node) return "sectree nodes differ from the model";
    if (i.node->spare() != m.i[j]->spare) return "a node lost its spare bit";
  }
  for (const item& x : w.items)
    if (!x.tree && !zeroed(x)) return "a node outside the trees is not zeroed";
  return nullptr;
}

}  // namespace

FUZZ_TARGET(data, size) {
  world w;
  memset(w.items, 0, sizeof w.items);
  w.sm.n = w.msm.n = w.um.n = w.em.n = 0;
  input in = {data, size, 0};
  while (in.at < in.size) {
    unsigned int op = in.byte();
    int k = static_cast<int>(in.byte() % KEYS);
    unsigned int a = in.byte(), b = in.byte();
    const char* e;
    switch (op % 4) {
      case 0: e = ordered_step(w.s, w.sm, false, op / 4 % 7, k, a, b); break;
      case 1: e = ordered_step(w.ms, w.msm, true, op / 4 % 7, k, a, b); break;
      case 2: e = intrusive_step(w, true, op / 4 % 4, k, a); break;
      default: e = intrusive_step(w, false, op / 4 % 4, k, a); break;
    }
    if (e) return e;
  }
  return nullptr;
}
