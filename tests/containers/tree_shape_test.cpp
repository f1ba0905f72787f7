/* The tree core against a plain red-black tree written here straight from
 * the rules (a parent pointer and a colour flag per node, no packed words):
 * fed the same insertions (with and without hints, equal and unique) and
 * erasures, tree_base and sectree_base must build the very same trees after
 * every step: shape, colours, which node stands where, the header's first
 * and last, and the spare bits the nodes came with. So a faster core still
 * links, rotates, recolours and unlinks exactly as the rules say. */
#include <stdlib.h>

#include <brisk/tree.h>
#include "check.h"
#include "rng.h"

namespace {

/* ---- the plain tree ---- */

struct pnode {
  // Equal keys are common in these runs, so id is what tells which of several equal nodes stands
  // in a given place.
  int key, id;
  pnode *p, *l, *r;
  bool red;
};

// The header is a sentinel inside the tree object: the root's p leads to it, and in an empty tree
// head.p is null while head.l and head.r point back at the header. release() frees only what hangs
// below head.p, so the header itself is never deleted.
struct ptree {
  pnode head; /* p: root, l: first, r: last */
  unsigned int count;

  ptree() : head(), count(0) { head.l = head.r = &head; }
  ~ptree() { release(head.p); }
  void release(pnode* n) {
    if (!n) return;
    release(n->l);
    release(n->r);
    delete n;
  }

  pnode* root() const { return head.p; }
  static bool less(const pnode* a, const pnode* b) { return a->key < b->key; }

  pnode* next(pnode* x) {
    if (x->r) {
      x = x->r;
      while (x->l) x = x->l;
      return x;
    }
    // Without a right subtree the successor is the first ancestor reached from a left side.
    // Stepping past the last node ends at the header.
    pnode* y = x->p;
    while (x == y->r) {
      x = y;
      y = y->p;
    }
    // When the root is also the last node, head.r equals the root, so the climb takes one step too
    // many: x becomes the header and y the root. Then x->r == y holds and x is the answer;
    // otherwise it is y.
    return x->r != y ? y : x;
  }
  // From the header this gives the last node, or the header again when the tree is empty. The
  // first node has no predecessor, so the insert methods test for head.l before they call this.
  pnode* prev(pnode* x) {
    if (x == &head) return head.r;
    if (x->l) {
      x = x->l;
      while (x->r) x = x->r;
      return x;
    }
    pnode* y = x->p;
    while (x == y->l) {
      x = y;
      y = y->p;
    }
    return y;
  }

  // Redirects only the downward link; the caller sets n->p, and n may be null when erase drops a
  // leaf. The header must be tested first, because its l and r mean first and last and are not
  // child links.
  void replace(pnode* old, pnode* n, pnode* p) {
    if (p == &head)
      head.p = n;
    else if (p->l == old)
      p->l = n;
    else
      p->r = n;
  }
  // Needs a right child. x->p is overwritten last, since both y->p and replace() still need the
  // old parent.
  void rotate_left(pnode* x) {
    pnode* y = x->r;
    x->r = y->l;
    if (y->l) y->l->p = x;
    y->p = x->p;
    replace(x, y, x->p);
    y->l = x;
    x->p = y;
  }
  void rotate_right(pnode* x) {
    pnode* y = x->l;
    x->l = y->r;
    if (y->r) y->r->p = x;
    y->p = x->p;
    replace(x, y, x->p);
    y->r = x;
    x->p = y;
  }

  /* insert_node(x, y, z): the side rule, linking, rebalancing. */
  pnode* link(pnode* x, pnode* y, pnode* z) {
    // A non-null x forces the left side without comparing, which lets a hinted insert go in front
    // of an equal key. Otherwise an equal key goes right, because less(z, y) is false.
    bool left = y == &head || x || less(z, y);
    if (left) {
      // With the header as y this same write sets head.l, the first node, so the branch below has
      // only the root and the last node left to fill in.
      y->l = z;
      if (y == &head) {
        head.p = z;
        head.r = z;
      } else if (y == head.l) {
        head.l = z;
      }
    } else {
      y->r = z;
      if (y == head.r) head.r = z;
    }
    z->l = z->r = nullptr;
    z->p = y;
    z->red = true;
    // The new node is red, so the only rule it can break is that a red node has no red parent. A
    // red parent is never the root, which is black between calls, so the grandparent g is a real
    // node and not the header.
    for (pnode* n = z; n != root() && n->p->red;) {
      pnode* p = n->p;
      pnode* g = p->p;
      if (p == g->l) {
        pnode* u = g->r;
        // With a red uncle, recolouring is enough here, but g is now red and may clash with its
        // own parent, so the loop goes on from g, two levels up.
        if (u && u->red) {
          p->red = u->red = false;
          g->red = true;
          n = g;
        } else {
          // An inner grandchild is first turned into an outer one. Inserting 3, 1, 2: 2 lands
          // right of 1, rotating left at 1 puts 2 above it, then 2 turns black, 3 red, and
          // rotating right at 3 leaves 2 as the root over red 1 and 3.
          if (n == p->r) {
            n = p;
            rotate_left(n);
          }
          n->p->red = false;
          n->p->p->red = true;
          rotate_right(n->p->p);
        }
      } else {
        pnode* u = g->l;
        if (u && u->red) {
          p->red = u->red = false;
          g->red = true;
          n = g;
        } else {
          if (n == p->l) {
            n = p;
            rotate_right(n);
          }
          n->p->red = false;
          n->p->p->red = true;
          rotate_left(n->p->p);
        }
      }
    }
    // The first node arrives here red, and recolouring can also redden the root: inserting 1, 2,
    // 3, 4 turns 1 and 3 black and 2 red before this line makes 2 black again.
    root()->red = false;
    ++count;
    return z;
  }

  pnode* make(int key, int id) {
    pnode* n = new pnode();
    n->key = key;
    n->id = id;
    return n;
  }

  pnode* insert_equal(int key, int id) {
    pnode* z = make(key, id);
    pnode* y = &head;
    for (pnode* x = root(); x;) {
      y = x;
      x = less(z, x) ? x->l : x->r;
    }
    return link(nullptr, y, z);
  }
  /* Null when the key is there (nothing made). */
  pnode* insert_unique(int key, int id, pnode** there) {
    // Searching with a probe on the stack means no node is allocated when the key turns out to be
    // present.
    pnode probe = {key, id, nullptr, nullptr, nullptr, false};
    pnode* y = &head;
    bool went_left = true;
    for (pnode* x = root(); x;) {
      y = x;
      went_left = less(&probe, x);
      x = went_left ? x->l : x->r;
    }
    // Only the in-order predecessor of the insertion point can hold an equal key. That is y itself
    // if the descent ended to the right, otherwise the node before y.
    pnode* j = y;
    if (went_left) {
      // Nothing precedes the first node, so the key is new. This also covers the empty tree, where
      // y and head.l are both the header.
      if (y == head.l) return link(nullptr, y, make(key, id));
      j = prev(j);
    }
    if (!less(j, &probe)) {
      *there = j;
      return nullptr;
    }
    return link(nullptr, y, make(key, id));
  }
  pnode* insert_equal(pnode* h, int key, int id) {
    pnode probe = {key, id, nullptr, nullptr, nullptr, false};
    // In an empty tree the header is also head.l, so this branch catches it; count keeps the
    // header's key from being compared and the call falls through to the plain insert.
    if (h == head.l) {
      if (count && !less(h, &probe)) return link(h, h, make(key, id));
    } else if (h == &head) {
      if (!less(&probe, head.r)) return link(nullptr, head.r, make(key, id));
    } else {
      pnode* b = prev(h);
      // The hint is taken when b <= key <= h. Of two neighbours, either b has no right child or h
      // is the leftmost node of b's right subtree and has no left child, so one of the two links
      // is free.
      if (!less(&probe, b) && !less(h, &probe))
        return b->r ? link(h, h, make(key, id)) : link(nullptr, b, make(key, id));
    }
    return insert_equal(key, id);
  }
  // The comparisons are strict here, so a key equal to a neighbour refuses the hint and reaches
  // the full search, which reports the node already there.
  pnode* insert_unique(pnode* h, int key, int id, pnode** there) {
    pnode probe = {key, id, nullptr, nullptr, nullptr, false};
    if (h == head.l) {
      if (count && less(&probe, h)) return link(h, h, make(key, id));
    } else if (h == &head) {
      if (less(head.r, &probe)) return link(nullptr, head.r, make(key, id));
    } else {
      pnode* b = prev(h);
      if (less(b, &probe) && less(&probe, h))
        return b->r ? link(h, h, make(key, id)) : link(nullptr, b, make(key, id));
    }
    return insert_unique(key, id, there);
  }

  // y is the node whose place in the tree disappears: z itself, or its successor when z has two
  // children. x is the child that moves up into the gap; it may be null, so its parent is carried
  // separately in xp.
  void erase(pnode* z) {
    pnode* y = z;
    pnode* x;
    pnode* xp;
    if (!z->l)
      x = z->r;
    else if (!z->r)
      x = z->l;
    else {
      y = z->r;
      while (y->l) y = y->l;
      x = y->r;
    }
    bool gone_red;
    if (y != z) {
      z->l->p = y;
      y->l = z->l;
      // If the successor is z's own right child it keeps its right subtree, and the gap's parent
      // is y itself. Otherwise x takes y's old place and y adopts z's right subtree.
      if (y != z->r) {
        xp = y->p;
        if (x) x->p = y->p;
        y->p->l = x;
        y->r = z->r;
        z->r->p = y;
      } else {
        xp = y;
      }
      replace(z, y, z->p);
      y->p = z->p;
      // y's own colour must be read before it takes over z's, because the colour lost from the
      // tree is the one at y's old place.
      gone_red = y->red;
      y->red = z->red;
    } else {
      xp = z->p;
      if (x) x->p = z->p;
      replace(z, x, z->p);
      // First and last can change only in this branch, since a node with two children is neither.
      // If the only node goes, z->p is the header, which gives the empty state.
      if (head.l == z) {
        if (z->r) {
          head.l = x;
          while (head.l->l) head.l = head.l->l;
        } else {
          head.l = z->p;
        }
      }
      if (head.r == z) {
        if (z->l) {
          head.r = x;
          while (head.r->r) head.r = head.r->r;
        } else {
          head.r = z->p;
        }
      }
      gone_red = z->red;
    }
    if (!head.p) head.l = head.r = &head;
    if (!gone_red) {
      // Removing a black node leaves the paths through x one black short. A red x can absorb that
      // at the end; until then the shortage is settled by rotation or passed upwards. The sibling
      // w is never null, as its side still holds that extra black node.
      while (x != root() && (!x || !x->red)) {
        if (x == xp->l) {
          pnode* w = xp->r;
          // A red sibling is rotated above xp first, so that the cases below can count on a black
          // one.
          if (w->red) {
            w->red = false;
            xp->red = true;
            rotate_left(xp);
            w = xp->r;
          }
          if ((!w->l || !w->l->red) && (!w->r || !w->r->red)) {
            w->red = true;
            x = xp;
            xp = xp->p;
          } else {
            // The last rotation needs a red child on the sibling's far side. If only the near
            // child is red, rotating at w brings it round.
            if (!w->r || !w->r->red) {
              if (w->l) w->l->red = false;
              w->red = true;
              rotate_right(w);
              w = xp->r;
            }
            w->red = xp->red;
            xp->red = false;
            if (w->r) w->r->red = false;
            rotate_left(xp);
            break;
          }
        } else {
          pnode* w = xp->l;
          if (w->red) {
            w->red = false;
            xp->red = true;
            rotate_right(xp);
            w = xp->l;
          }
          if ((!w->r || !w->r->red) && (!w->l || !w->l->red)) {
            w->red = true;
            x = xp;
            xp = xp->p;
          } else {
            if (!w->l || !w->l->red) {
              if (w->r) w->r->red = false;
              w->red = true;
              rotate_left(w);
              w = xp->l;
            }
            w->red = xp->red;
            xp->red = false;
            if (w->l) w->l->red = false;
            rotate_right(xp);
            break;
          }
        }
      }
      if (x) x->red = false;
    }
    --count;
    delete z;
  }

  // Position count yields the header, so the result can serve as an end hint as well as name an
  // element.
  pnode* at(unsigned int i) {
    pnode* n = head.l;
    while (i--) n = next(n);
    return n;
  }
};

/* ---- the cores, with nodes carrying key, id and a spare bit of their
 * own choosing (odd ids) ---- */

struct value {
  int key, id;
};
// The header must stay the first member, because val() and free() both treat a pointer to it as a
// pointer to the whole node.
struct cnode {
  tree_node_base h;
  value v;
};
value* val(const tree_node_base* n) { return &reinterpret_cast<cnode*>(const_cast<tree_node_base*>(n))->v; }

bool core_less(void*, void* a, void* b) { return static_cast<value*>(a)->key < static_cast<value*>(b)->key; }
tree_node_base* core_make(void* v) {
  cnode* n = static_cast<cnode*>(malloc(sizeof(cnode)));
  n->v = *static_cast<value*>(v);
  // Bit 1 of the parent word is the spare bit, set for odd ids, so same() can work out from the id
  // alone what each node should still carry.
  n->h.parent = n->v.id % 2 ? 2 : 0;
  // A non-null filler makes a link that insertion forgot to write show up as a mismatch against
  // the model's null.
  n->h.left = n->h.right = reinterpret_cast<tree_node_base*>(1);
  return &n->h;
}
void core_destroy(tree_node_base* n) { free(n); }

bool node_less(tree_node_base* a, tree_node_base* b) { return val(a)->key < val(b)->key; }

/* The same tree under both: shape, colours, nodes, spare bits, parents. */
bool same(const tree_node_base* c, const tree_node_base* cparent, const pnode* p, const pnode* pparent) {
  // Both must be null together; a mismatch ends the descent before anything is dereferenced. The
  // && chain below likewise stops at the first difference.
  if (!c || !p) return CHECK_EQ(!c, !p);
  return CHECK_EQ(val(c)->key, p->key) && CHECK_EQ(val(c)->id, p->id) && CHECK_EQ(c->is_red(), p->red) &&
         CHECK_EQ(c->spare(), p->id % 2 == 1) && CHECK(c->parent_node() == cparent) && CHECK(p->p == pparent) &&
         same(c->left, c, p->l, p) && same(c->right, c, p->r, p);
}

bool same_trees(const tree_node_base* h, unsigned int n, ptree& m) {
  if (!CHECK_EQ(n, m.count) || !CHECK_EQ(h->parent & 3, static_cast<size_t>(1))) return false;
  if (!same(h->parent_node(), h, m.root(), &m.head)) return false;
  // An empty tree has to return here, since the header carries no value that val() could read.
  if (!n) return CHECK(h->left == h && h->right == h);
  return CHECK_EQ(val(h->left)->id, m.head.l->id) && CHECK_EQ(val(h->right)->id, m.head.r->id);
}

tree_iterator_base nth(const tree_node_base* h, unsigned int i) {
  tree_iterator_base p = {h->left};
  while (i--) p.incr();
  return p;
}

/* The id at a position, -1 for the end. */
int id_at(tree_iterator_base p, const tree_node_base* h) { return p.node == h ? -1 : val(p.node)->id; }

}  // namespace

TEST(tree_base_builds_the_trees_of_the_rules) {
  for (unsigned int seed : {11u, 12u, 13u}) {
    CONTEXT("seed %u", seed);
    rng r(seed);
    tree_base t(&core_less, nullptr);
    ptree m;
    bool ok = true;
    for (int id = 1; id <= 4000 && ok; ++id) {
      CONTEXT("operation %d", id);
      // With 48 keys and trees of up to a few hundred nodes, equal keys are frequent. i may equal
      // the count, which names the end and tests end hints.
      value v = {static_cast<int>(r.below(48)), id};
      unsigned int i = r.below(m.count + 1);
      switch (r.below(8)) {
        case 0:
          if (m.count < 300) ok &= CHECK_EQ(val(t.insert_equal(&v, &core_make).node)->id, m.insert_equal(v.key, id)->id);
          break;
        case 1:
          if (m.count < 300)
            ok &= CHECK_EQ(val(t.insert_equal(nth(&t.header, i), &v, &core_make).node)->id,
                           m.insert_equal(m.at(i), v.key, id)->id);
          break;
        case 2: {
          pnode* there = nullptr;
          pnode* made = m.insert_unique(v.key, id, &there);
          pair<tree_iterator_base, bool> c = t.insert_unique(&v, &core_make);
          ok &= CHECK_EQ(c.second, made != nullptr) && CHECK_EQ(val(c.first.node)->id, (made ? made : there)->id);
          break;
        }
        case 3: {
          pnode* there = nullptr;
          pnode* made = m.insert_unique(m.at(i), v.key, id, &there);
          ok &= CHECK_EQ(val(t.insert_unique(nth(&t.header, i), &v, &core_make).node)->id, (made ? made : there)->id);
          break;
        }
        case 4:
        case 5:
          if (m.count) {
            // An end position cannot be erased, so i == count wraps to 0, the first node.
            i %= m.count;
            t.erase(nth(&t.header, i), &core_destroy);
            m.erase(m.at(i));
          }
          break;
        case 6: { /* the first equal one, by key */
          pnode* f = m.head.l;
          while (f != &m.head && f->key != v.key) f = m.next(f);
          ok &= CHECK_EQ(t.erase(&v, &core_destroy), f != &m.head ? 1u : 0u);
          if (f != &m.head) m.erase(f);
          break;
        }
        default: { /* a short range, ascending, never the whole tree */
          unsigned int n = r.below(4);
          // The model erases one node at a time at the same index, as later ones move down into
          // it. Erasing the whole tree is left out because that goes through clear, which works in
          // another order.
          if (i + n > m.count || (i == 0 && n == m.count)) break;
          t.erase(nth(&t.header, i), nth(&t.header, i + n), &core_destroy);
          for (unsigned int k = 0; k < n; ++k) m.erase(m.at(i));
        }
      }
      ok &= same_trees(&t.header, t.node_count, m);
    }
    t.clear(&core_destroy);
  }
}

TEST(sectree_base_builds_the_trees_of_the_rules) {
  for (unsigned int seed : {21u, 22u, 23u}) {
    CONTEXT("seed %u", seed);
    rng r(seed);
    sectree_base t(&node_less);
    ptree m;
    bool ok = true;
    for (int id = 1; id <= 4000 && ok; ++id) {
      CONTEXT("operation %d", id);
      value v = {static_cast<int>(r.below(48)), id};
      unsigned int i = r.below(m.count + 1);
      // This tree links nodes it is given rather than making them, so one is made for every
      // operation, and linked records whether the tree took it. A node that was not taken is freed
      // after the switch.
      tree_node_base* z = core_make(&v);
      bool linked = false;
      switch (r.below(6)) {
        case 0:
          if (m.count < 300) {
            ok &= CHECK_EQ(id_at(t.insert_equal(z), &t.header), m.insert_equal(v.key, id)->id);
            linked = true;
          }
          break;
        case 1:
          if (m.count < 300) {
            ok &= CHECK_EQ(id_at(t.insert_equal(nth(&t.header, i), z), &t.header), m.insert_equal(m.at(i), v.key, id)->id);
            linked = true;
          }
          break;
        case 2: {
          pnode* there = nullptr;
          pnode* made = m.insert_unique(v.key, id, &there);
          pair<tree_iterator_base, bool> c = t.insert_unique(z);
          ok &= CHECK_EQ(c.second, made != nullptr) && CHECK_EQ(id_at(c.first, &t.header), (made ? made : there)->id);
          linked = c.second;
          break;
        }
        case 3: {
          pnode* there = nullptr;
          pnode* made = m.insert_unique(m.at(i), v.key, id, &there);
          tree_iterator_base c = t.insert_unique(nth(&t.header, i), z);
          ok &= CHECK_EQ(id_at(c, &t.header), (made ? made : there)->id);
          linked = made != nullptr;
          break;
        }
        default:
          if (m.count) {
            i %= m.count;
            tree_iterator_base pos = nth(&t.header, i);
            t.erase(pos);
            // The unlinked node still belongs to the caller, who frees it. Its whole parent word
            // must be zero, including the spare bit that an odd id started with.
            ok &= CHECK(pos.node->parent == 0 && !pos.node->left && !pos.node->right);
            core_destroy(pos.node);
            m.erase(m.at(i));
          }
      }
      if (!linked) core_destroy(z);
      ok &= same_trees(&t.header, t.node_count, m);
    }
    /* Zeroed, then released. */
    tree_node_base* nodes[301];
    unsigned int n = 0;
    // The nodes have to be collected before clear(), which zeroes their links and leaves no way to
    // reach them.
    for (tree_iterator_base p = {t.header.left}; p.node != &t.header; p.incr()) nodes[n++] = p.node;
    t.clear();
    for (unsigned int k = 0; k < n; ++k) core_destroy(nodes[k]);
  }
}
