/* Every list core operation, called as an ordinary member of the list or
 * node it names. */
#include <string.h>

#include "decl_lists.h"
#include "expect.h"
#include "guarded.h"

namespace {

struct named : list_node_base {
  char name;
};

/* Names along a ring from its sentinel, "!" if a prev does not mirror a
 * next. */
struct ring {
  char s[32];
};
// Checks that p->next->prev leads back to p before each step, the closing step to the sentinel
// included, so a text other than "!" means that both directions agree. An empty ring, its sentinel
// linked to itself, gives "".
ring walk(const list_node_base* sentinel) {
  ring r;
  unsigned int n = 0;
  const list_node_base* p = sentinel;
  do {
    // The bound also keeps s from overrunning: at most 21 letters are stored, and the terminator
    // still fits in the 32 bytes.
    if (!p->next || p->next->prev != p || n > 20) {
      strcpy(r.s, "!");
      return r;
    }
    p = p->next;
    // The sentinel is a bare list_node_base without a name, so the cast is made for the other
    // nodes only.
    if (p != sentinel) r.s[n++] = static_cast<const named*>(p)->name;
  } while (p != sentinel);
  r.s[n] = 0;
  return r;
}

/* A list_base holding nodes named by the letters of text, linked by hand
 * so that each test below rests on the one operation it names. */
struct letters {
  list_base l;
  named nodes[8];
  // Appends each letter between the last node and the sentinel, so "AB" gives head, A, B, head.
  // text may have at most 8 letters, the size of nodes.
  explicit letters(const char* text) {
    for (unsigned int i = 0; text[i]; ++i) {
      nodes[i].name = text[i];
      list_node_base* last = l.head->prev;
      nodes[i].next = l.head;
      nodes[i].prev = last;
      last->next = &nodes[i];
      l.head->prev = &nodes[i];
    }
  }
  // Searches the array and not the ring, so a node is still found after it was unlinked or moved
  // to another list. Ask only for letters of text: they come before the slots that the constructor
  // left unfilled.
  named* at(char c) {
    for (named& n : nodes)
      if (n.name == c) return &n;
    return nullptr;
  }
};

// A macro, so that a failure reports the line of the test. The block gives each use its own r_.
#define EXPECT_RING(sentinel, want)            \
  do {                                         \
    ring r_ = walk(sentinel);                  \
    EXPECT_TEXT(r_.s, strlen(r_.s), want);     \
  } while (0)

}  // namespace

TEST(list_base_constructs_an_empty_ring_in_one_word) {
  guarded<list_base> g;
  list_base* l = new (g.place()) list_base;
  EXPECT(g.tail_intact());
  EXPECT(l->head != nullptr);
  EXPECT_EQ(l->head->next, l->head);
  EXPECT_EQ(l->head->prev, l->head);
  EXPECT_EQ(l->count_nodes(), 0u);
  // The object sits in a plain byte array, so its destructor runs only if called by hand.
  l->~list_base();
}

TEST(link_puts_the_node_before_pos_and_returns_it) {
  list_base l;
  named a, b;
  a.name = 'A';
  b.name = 'B';
  // In an empty list pos is the sentinel, which becomes both neighbours of the new node.
  EXPECT_EQ(l.link(l.head, &a), &a);
  EXPECT_EQ(a.next, l.head);
  EXPECT_EQ(a.prev, l.head);
  EXPECT_EQ(l.link(&a, &b), &b);
  EXPECT_RING(l.head, "BA");
  EXPECT_EQ(l.count_nodes(), 2u);
}

TEST(unlink_of_a_range_returns_its_last) {
  letters x("ABCD");
  named* b = x.at('B');
  named* d = x.at('D');
  // The range is half open: B and C go, D stays and is returned.
  EXPECT_EQ(x.l.unlink(b, d), d);
  EXPECT_RING(x.l.head, "AD");
  /* The removed nodes still name their former neighbours. */
  EXPECT_EQ(b->prev, x.at('A'));
  EXPECT_EQ(x.at('C')->next, d);
}

TEST(unlink_of_one_node_returns_its_follower) {
  letters x("ABC");
  EXPECT_EQ(x.l.unlink(x.at('B')), x.at('C'));
  EXPECT_RING(x.l.head, "AC");
  // C is the last node here, so its follower is the sentinel.
  EXPECT_EQ(x.l.unlink(x.at('C')), x.l.head);
  EXPECT_RING(x.l.head, "A");
}

TEST(swap_exchanges_the_heads) {
  letters x("AB");
  list_base empty;
  list_node_base* hx = x.l.head;
  list_node_base* he = empty.head;
  x.l.swap(empty);
  EXPECT_EQ(x.l.head, he);
  EXPECT_EQ(empty.head, hx);
  EXPECT_RING(empty.head, "AB");
  EXPECT_EQ(x.l.count_nodes(), 0u);
  // Gives each list its first head back before the destructors run.
  empty.swap(x.l);
}

// node_at takes its count by reference and leaves in it the steps it could not make. With three
// nodes, index 3 ends on the sentinel with 0 left, and index 5 stops there with 2 left.
TEST(node_at_rewrites_its_count) {
  static const struct {
    unsigned int index, node, rest; /* node 3: the sentinel */
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {5, 3, 2}};
  letters x("ABC");
  const list_base& cl = x.l;
  for (const auto& c : cases) {
    // A copy, because the call writes to its argument and the table is const.
    unsigned int n = c.index;
    list_node_base* want = c.node == 3 ? x.l.head : static_cast<list_node_base*>(&x.nodes[c.node]);
    EXPECT_EQ(cl.node_at(n), want);
    EXPECT_EQ(n, c.rest);
  }
  EXPECT_EQ(cl.count_nodes(), 3u);
}

TEST(transfer_moves_a_range_before_pos) {
  letters x("ABC");
  // Moves B alone, as C is the excluded end: ABC becomes BAC.
  x.l.transfer(x.at('A'), x.at('B'), x.at('C'));
  EXPECT_RING(x.l.head, "BAC");
  /* From another ring, with no call on that list. */
  letters y("XYZ");
  // X and Y leave the other ring and Z stays, so the links around the gap in y must be closed too.
  x.l.transfer(x.at('C'), y.at('X'), y.at('Z'));
  EXPECT_RING(x.l.head, "BAXYC");
  EXPECT_RING(y.l.head, "Z");
  /* pos equal to last: nothing. */
  x.l.transfer(x.at('A'), x.at('B'), x.at('A'));
  EXPECT_RING(x.l.head, "BAXYC");
}

TEST(list_reverse_reverses_the_ring) {
  letters x("ABC");
  // Both links of every node have to be exchanged, the sentinel's as well, or walk gives "!".
  list_reverse(x.l.head);
  EXPECT_RING(x.l.head, "CBA");
  EXPECT_EQ(x.l.head->next, x.at('C'));
}

namespace {

struct sec_named : seclist_node {
  char name;
};

// Appends n. l.prev has to change last, since the lines before it still read the old last node
// from it.
void sec_push(seclist_base& l, seclist_node* n) {
  n->next = l.end();
  n->prev = l.prev;
  l.prev->next = n;
  l.prev = n;
}

// Stops after 20 letters if the links never come back to end(), which keeps the text within the 32
// bytes of s.
ring sec_walk(seclist_base& l) {
  ring r;
  unsigned int n = 0;
  for (seclist_node* p = l.next; p != l.end() && n < 20; p = p->next) {
    if (p->next->prev != p) {
      strcpy(r.s, "!");
      return r;
    }
    r.s[n++] = static_cast<sec_named*>(p)->name;
  }
  r.s[n] = 0;
  return r;
}

}  // namespace

/* Two lists of nodes named by letters. */
struct sec_lists {
  seclist_base l, other;
  sec_named n[4];
  sec_lists() {
    for (unsigned int i = 0; i < 4; ++i) {
      n[i].name = "ABCD"[i];
      // A, B and C go into l, and D alone into other.
      sec_push(i < 3 ? l : other, &n[i]);
    }
  }
};

TEST(seclist_size_and_clear) {
  sec_lists x;
  EXPECT_EQ(x.l.size(), 3u);
  EXPECT_EQ(x.other.size(), 1u);
  x.l.clear();
  EXPECT_EQ(x.l.next, x.l.end());
  EXPECT_EQ(x.l.prev, x.l.end());
  for (unsigned int i = 0; i < 3; ++i) {
    // clear also detaches the nodes, it does not just reset the list's own links.
    EXPECT_EQ(x.n[i].next, nullptr);
    EXPECT_EQ(x.n[i].prev, nullptr);
  }
  EXPECT_EQ(x.l.size(), 0u);
  EXPECT_EQ(x.other.next, &x.n[3]);
}

TEST(seclist_transfer_moves_a_range_before_pos) {
  sec_lists x;
  x.l.transfer(&x.n[0], &x.n[1], &x.n[2]);
  ring r = sec_walk(x.l);
  EXPECT_TEXT(r.s, strlen(r.s), "BAC");
  // The range runs to the end of other, so D moves to the tail of l and other is left empty.
  x.l.transfer(x.l.end(), &x.n[3], x.other.end());
  r = sec_walk(x.l);
  EXPECT_TEXT(r.s, strlen(r.s), "BACD");
  EXPECT_EQ(x.other.next, x.other.end());
  EXPECT_EQ(x.other.prev, x.other.end());
}

namespace {

// pprev holds the address of the pointer that leads to the node: l.first for the first node,
// otherwise the next of the node before. The old first node must therefore be redirected to
// n->next.
void sech_push_front(sechlist_base& l, sechlist_node* n) {
  n->next = l.first;
  if (l.first) l.first->pprev = &n->next;
  l.first = n;
  n->pprev = &l.first;
}

}  // namespace

TEST(sechlist_erase_size_and_clear) {
  sechlist_base l;
  sechlist_node a, b, c;
  EXPECT_EQ(l.size(), 0u);
  sech_push_front(l, &c);
  sech_push_front(l, &b);
  sech_push_front(l, &a);
  EXPECT_EQ(l.size(), 3u);
  // No list is passed: erase reaches l.first through a.pprev.
  a.erase();
  EXPECT_EQ(l.first, &b);
  EXPECT_EQ(b.pprev, &l.first);
  EXPECT_EQ(a.next, nullptr);
  EXPECT_EQ(a.pprev, nullptr);
  // c is the last node, so there is no follower whose pprev needs an update.
  c.erase();
  EXPECT_EQ(b.next, nullptr);
  EXPECT_EQ(l.size(), 1u);
  sech_push_front(l, &a);
  l.clear();
  EXPECT_EQ(l.first, nullptr);
  EXPECT_EQ(a.next, nullptr);
  EXPECT_EQ(b.pprev, nullptr);
}

namespace {

void sech_transfer(void* p) {
  sechlist_base* l = static_cast<sechlist_base*>(p);
  sechlist_node a;
  l->transfer(&a, &a, nullptr);
}

}  // namespace

TEST(sechlist_transfer_fails_its_assertion) {
  sechlist_base l;
  // The text sought is the function's signature, which the assertion report includes.
  EXPECT_ASSERTS(sech_transfer, &l,
                 "void sechlist_base::transfer(sechlist_node*, sechlist_node*, sechlist_node*)");
#if defined(__GLIBC__)
  // This wording and its quotes are those of glibc, hence the condition around it.
  EXPECT_ASSERTS(sech_transfer, &l, "Assertion `0' failed");
#endif
}
