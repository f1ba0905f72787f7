/* The core operations that never read their object (list_base's link,
 * unlink and transfer, seclist_base::transfer, tree_base::copy) are still
 * ordinary members: a caller passes the object first. Called here through
 * member pointers of exactly that type, on objects that own none of the
 * nodes, so every argument must land where it belongs. */
#include <stdlib.h>
#include <string.h>

#include <brisk/list.h>
#include <brisk/seclist.h>
#include <brisk/tree.h>
#include "check.h"

namespace {

typedef list_node_base* (list_base::*link_fn)(list_node_base*, list_node_base*);
typedef list_node_base* (list_base::*unlink_range_fn)(list_node_base*, list_node_base*);
typedef list_node_base* (list_base::*unlink_fn)(list_node_base*);
typedef void (list_base::*transfer_fn)(list_node_base*, list_node_base*, list_node_base*);
typedef void (seclist_base::*sec_transfer_fn)(seclist_node*, seclist_node*, seclist_node*);
typedef tree_node_base* (tree_base::*copy_fn)(tree_node_base*, tree_node_base*,
                                               tree_base::cloner_fn);

/* Volatile, so that each call goes through the pointer as written. */
link_fn volatile link_p = &list_base::link;
unlink_range_fn volatile unlink_range_p = &list_base::unlink;
unlink_fn volatile unlink_p = &list_base::unlink;
transfer_fn volatile transfer_p = &list_base::transfer;
sec_transfer_fn volatile sec_transfer_p = &seclist_base::transfer;
copy_fn volatile copy_p = &tree_base::copy;

struct named : list_node_base {
  char name;
};

/* The names along the ring from sentinel s, each prev checked against the
 * next before it; '!' marks a break. */
void names(const list_node_base* s, char* out, unsigned int cap) {
  unsigned int n = 0;
  for (const list_node_base* p = s->next; n + 1 < cap; p = p->next) {
    if (p->prev->next != p) {
      out[n++] = '!';
      break;
    }
    if (p == s) break;
    out[n++] = static_cast<const named*>(p)->name;
  }
  out[n] = 0;
}

#define CHECK_NAMES(sentinel, want)                          \
  do {                                                       \
    char got_[32];                                           \
    names((sentinel), got_, sizeof got_);                    \
    CHECK_BYTES(got_, strlen(got_), (want), strlen(want));   \
  } while (0)

}  // namespace

TEST(list_base_link_operations_take_their_object) {
  list_base a, b, bystander;
  named n[5];
  for (int i = 0; i < 5; ++i) n[i].name = static_cast<char>('A' + i);
  for (int i = 0; i < 5; ++i) {
    list_node_base* made = i < 3 ? (bystander.*link_p)(a.head, &n[i]) : (a.*link_p)(b.head, &n[i]);
    CHECK_EQ(made, static_cast<list_node_base*>(&n[i]));
  }
  CHECK_NAMES(a.head, "ABC");
  CHECK_NAMES(b.head, "DE");
  CHECK_NAMES(bystander.head, "");

  /* Move B C before E: a range of one ring into another. */
  (bystander.*transfer_p)(&n[4], &n[1], a.head);
  CHECK_NAMES(a.head, "A");
  CHECK_NAMES(b.head, "DBCE");
  CHECK_EQ((bystander.*unlink_p)(&n[1]), static_cast<list_node_base*>(&n[2]));
  CHECK_NAMES(b.head, "DCE");
  CHECK_EQ((a.*unlink_range_p)(&n[3], &n[2]), static_cast<list_node_base*>(&n[2]));
  CHECK_NAMES(b.head, "CE");
  CHECK_EQ(n[3].next, static_cast<list_node_base*>(&n[2])); /* a removed node keeps its links */
  (a.*unlink_range_p)(&n[2], b.head);
  (a.*unlink_range_p)(&n[0], a.head);
  CHECK_NAMES(a.head, "");
  CHECK_NAMES(b.head, "");
}

TEST(seclist_base_transfer_takes_its_object) {
  struct snode : seclist_node {
    char name;
  };
  seclist_base a, b, bystander;
  snode n[4];
  /* A B C in a, D in b, linked by hand. */
  for (int i = 0; i < 4; ++i) {
    n[i].name = static_cast<char>('A' + i);
    seclist_base& l = i < 3 ? a : b;
    n[i].next = &l;
    n[i].prev = l.prev;
    l.prev->next = &n[i];
    l.prev = &n[i];
  }
  (bystander.*sec_transfer_p)(&n[3], &n[0], &n[2]);
  char got[8];
  unsigned int k = 0;
  for (list_node_base* p = b.next; p != &b && k < 7; p = p->next)
    got[k++] = static_cast<snode*>(p)->name;
  CHECK_BYTES(got, k, "ABD", 3);
  CHECK_EQ(a.next, static_cast<list_node_base*>(&n[2]));
  CHECK_EQ(n[2].prev, static_cast<list_node_base*>(&a));
  CHECK_EQ(b.prev, static_cast<list_node_base*>(&n[3]));
  CHECK_EQ(n[3].prev, static_cast<list_node_base*>(&n[1]));
  CHECK_EQ(a.size(), 1u);
  CHECK_EQ(b.size(), 3u);
  CHECK_EQ(bystander.size(), 0u);
  a.clear();
  b.clear();
}

namespace {

struct tnode {
  tree_node_base h;
  int key;
};

int cloned[16];
unsigned int cloned_n;

tree_node_base* clone(tree_node_base* s) {
  tnode* n = static_cast<tnode*>(malloc(sizeof(tnode)));
  n->h.parent = s->parent & 3;
  n->h.left = n->h.right = nullptr;
  n->key = reinterpret_cast<tnode*>(s)->key;
  if (cloned_n < 16) cloned[cloned_n++] = n->key;
  return &n->h;
}

/* Whether c is a copy of s hanging under parent: keys, colours, shape. */
bool same_tree(const tree_node_base* c, const tree_node_base* s, const tree_node_base* parent) {
  if (!c || !s) return CHECK_EQ(!c, !s);
  return CHECK_EQ(c->parent_node(), parent) && CHECK_EQ(c->is_red(), s->is_red()) &&
         CHECK_EQ(reinterpret_cast<const tnode*>(c)->key, reinterpret_cast<const tnode*>(s)->key) &&
         same_tree(c->left, s->left, c) && same_tree(c->right, s->right, c);
}

void free_tree(tree_node_base* x) {
  if (!x) return;
  free_tree(x->left);
  free_tree(x->right);
  free(x);
}

}  // namespace

TEST(tree_base_copy_takes_its_object) {
  /* A hand-built source: 4 black over 2 and 6 red, 6 over 5 and 7 black. */
  tnode s[5];
  const int keys[5] = {4, 2, 6, 5, 7};
  for (int i = 0; i < 5; ++i) {
    s[i].key = keys[i];
    s[i].h.left = s[i].h.right = nullptr;
  }
  tree_node_base top; /* stands for the source's header */
  s[0].h.parent = reinterpret_cast<size_t>(&top);
  s[1].h.parent = reinterpret_cast<size_t>(&s[0].h) | 1;
  s[2].h.parent = reinterpret_cast<size_t>(&s[0].h) | 1;
  s[3].h.parent = reinterpret_cast<size_t>(&s[2].h);
  s[4].h.parent = reinterpret_cast<size_t>(&s[2].h);
  s[0].h.left = &s[1].h;
  s[0].h.right = &s[2].h;
  s[2].h.left = &s[3].h;
  s[2].h.right = &s[4].h;

  tree_base t(nullptr, nullptr);
  cloned_n = 0;
  tree_node_base* root = (t.*copy_p)(&s[0].h, &t.header, &clone);
  CHECK(same_tree(root, &s[0].h, &t.header));
  /* A node, its right subtree, then its left child. */
  const int order[5] = {4, 6, 7, 5, 2};
  CHECK_EQ(cloned_n, 5u);
  for (unsigned int i = 0; i < 5 && i < cloned_n; ++i) CHECK_EQ(cloned[i], order[i]);
  CHECK_EQ(t.node_count, 0u); /* copy hangs the nodes only; the header stays */
  CHECK_EQ(t.header.parent, static_cast<size_t>(1));
  free_tree(root);
}
