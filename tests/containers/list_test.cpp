/* The list cores (list_base, seclist_base, sechlist) and the typed list,
 * seclist and sechlist against plain arrays. */
#include <string.h>

#include <brisk/list.h>
#include <brisk/seclist.h>
#include <brisk/sechlist.h>
#include "check.h"
#include "counted.h"
#include "rng.h"

namespace {

// Checks the untyped list cores first, then the typed lists. The core tests link nodes by hand and
// compare pointers, or read a ring back as a string of names. The typed tests apply the same
// random operations to a list and to an array_model and compare the two after every step. One
// table of self-splices serves both list and seclist. The nodes of seclist and sechlist belong to
// the tests, so their lifetime against that of the list matters throughout.
struct named : list_node_base {
  char name;
};

/* The names along a ring from its sentinel, after checking that every
 * prev mirrors a next; "!" when the ring is broken. */
struct ring_text {
  char s[64];
};
ring_text walk(const list_node_base* sentinel) {
  ring_text t;
  unsigned int n = 0;
  const list_node_base* p = sentinel;
  do {
    // The count stops a ring that never returns to its sentinel. A ring of 60 names still passes,
    // and index 60 is the highest one written, which fits the 64 bytes.
    if (p->next->prev != p || n > 60) {
      t.s[0] = '!';
      t.s[1] = 0;
      return t;
    }
    p = p->next;
    // The sentinel carries no name, so only the other nodes may be cast to named.
    if (p != sentinel) t.s[n++] = static_cast<const named*>(p)->name;
  } while (p != sentinel);
  t.s[n] = 0;
  return t;
}

/* A list_base holding nodes named by the letters of text. */
struct letters {
  list_base l;
  named nodes[16];
  // Linking before the sentinel appends, so nodes[i] starts at position i of the ring. The text
  // may have at most 16 letters.
  explicit letters(const char* text) {
    for (unsigned int i = 0; text[i]; ++i) {
      nodes[i].name = text[i];
      l.link(l.head, &nodes[i]);
    }
  }
  // Searches the array and not the ring, so the result does not depend on where, or whether, the
  // node is linked.
  named* at(char c) {
    for (named& n : nodes)
      if (n.name == c) return &n;
    return nullptr;
  }
};

}  // namespace

// The walk's result is kept in a local because its text is read twice. want is evaluated twice as
// well, so it must have no side effects.
#define CHECK_RING(sentinel, want)                                         \
  do {                                                                     \
    ring_text t_ = walk(sentinel);                                         \
    CHECK_BYTES(t_.s, strlen(t_.s), (want), strlen(want));                 \
  } while (0)

TEST(node_at_leaves_the_remainder) {
  static const struct {
    const char* text;
    unsigned int index, node, rest; /* node: index of the result, 3 for the sentinel */
  } cases[] = {
      {"", 0, 3, 0},   {"", 3, 3, 3},    {"ABC", 0, 0, 0}, {"ABC", 1, 1, 0},
      {"ABC", 3, 3, 0}, {"ABC", 5, 3, 2}, {"ABC", 2, 2, 0},
  };
  for (const auto& c : cases) {
    CONTEXT("\"%s\" node_at(%u)", c.text, c.index);
    letters l(c.text);
    unsigned int n = c.index;
    // node_at changes the index it is given. With "ABC" and 5 it passes three nodes, stops at the
    // sentinel and leaves 2; an index that names a node, or exactly the end, leaves 0.
    list_node_base* p = l.l.node_at(n);
    CHECK_EQ(p, c.node == 3 ? l.l.head : static_cast<list_node_base*>(&l.nodes[c.node]));
    CHECK_EQ(n, c.rest);
  }
  letters none("");
  CHECK_EQ(none.l.count_nodes(), 0u);
  letters three("ABC");
  CHECK_EQ(three.l.count_nodes(), 3u);
}

TEST(unlink_returns_the_follower_and_leaves_the_node_as_it_was) {
  letters l("ABC");
  named* b = l.at('B');
  CHECK_EQ(l.l.unlink(b), static_cast<list_node_base*>(l.at('C')));
  CHECK_RING(l.l.head, "AC");
  CHECK_EQ(b->prev, static_cast<list_node_base*>(l.at('A')));
  CHECK_EQ(b->next, static_cast<list_node_base*>(l.at('C')));
  /* A range, and an empty one. */
  letters m("ABCDE");
  // The range is half open: B, C and D are taken out, while E stays linked and is returned.
  CHECK_EQ(m.l.unlink(m.at('B'), m.at('E')), static_cast<list_node_base*>(m.at('E')));
  CHECK_RING(m.l.head, "AE");
  m.l.unlink(m.at('E'), m.at('E'));
  CHECK_RING(m.l.head, "AE");
}

TEST(transfer_splices_and_an_empty_range_changes_nothing) {
  static const struct {
    const char* a;
    const char* b; /* the second list, "" for none */
    char pos, first, last; /* in a, or in b when upper case is b's; '.' is a's end */
    bool from_b;
    const char* want_a;
    const char* want_b;
  } cases[] = {
      {"ABC", "", 'C', 'A', 'C', false, "ABC", ""},       /* pos equals last */
      {"ABC", "", 'B', 'B', 'C', false, "ABC", ""},       /* pos equals first */
      {"ABC", "", 'A', 'A', '.', false, "ABC", ""},       /* pos equals first, all of it */
      {"ABC", "", 'A', 'B', 'C', false, "BAC", ""},       /* middle before the front */
      {"ABC", "", '.', 'A', 'B', false, "BCA", ""},       /* front to the end */
      {"ABC", "", 'A', 'B', 'B', false, "ABC", ""},       /* empty range, pos elsewhere */
      {"ABC", "", '.', 'C', 'C', false, "ABC", ""},       /* empty range before the end */
      {"ABC", "xyz", 'B', 'x', 'z', true, "AxyBC", "z"},  /* from another list */
      {"ABC", "xyz", 'B', 'y', 'y', true, "ABC", "xyz"},  /* empty range of another list */
      {"ABC", "xyz", '.', 'x', '.', true, "ABCxyz", ""},  /* a whole list */
  };
  for (const auto& c : cases) {
    CONTEXT("\"%s\" \"%s\": %c <- [%c, %c)", c.a, c.b, c.pos, c.first, c.last);
    letters a(c.a), b(c.b);
    list_node_base* pos = c.pos == '.' ? a.l.head : a.at(c.pos);
    letters& src = c.from_b ? b : a;
    list_node_base* first = src.at(c.first);
    // A '.' means the sentinel of the list that owns the range, not always a's; that is how 'x'
    // and '.' name the whole of "xyz".
    list_node_base* last = c.last == '.' ? src.l.head : src.at(c.last);
    // With pos B and the range from x up to z, the nodes x and y land between A and B: a reads
    // AxyBC and b keeps z.
    a.l.transfer(pos, first, last);
    CHECK_RING(a.l.head, c.want_a);
    // Checked for the rows within one list too, where b must still be an empty ring.
    CHECK_RING(b.l.head, c.want_b);
  }
}

TEST(reverse_and_swap) {
  letters e("");
  list_reverse(e.l.head);
  CHECK_RING(e.l.head, "");
  letters l("ABC");
  list_reverse(l.l.head);
  CHECK_RING(l.l.head, "CBA");
  CHECK_EQ(l.l.head->next, static_cast<list_node_base*>(l.at('C')));
  // swap exchanges the two head pointers and leaves the nodes alone, so each ring follows its own
  // sentinel to the other list_base.
  list_node_base* heads[2] = {e.l.head, l.l.head};
  e.l.swap(l.l);
  CHECK_EQ(e.l.head, heads[1]);
  CHECK_EQ(l.l.head, heads[0]);
  CHECK_RING(e.l.head, "CBA");
  CHECK_RING(l.l.head, "");
}

namespace {
struct snode : seclist_node {
  char name;
};
struct hnode : sechlist_node {
  int v;
};
}  // namespace

TEST(seclist_core) {
  seclist_base l;
  // Comparing raw bytes shows that clear on an empty list leaves the object exactly as
  // construction set it.
  unsigned char before[sizeof l], after[sizeof l];
  memcpy(before, &l, sizeof l);
  l.clear();
  memcpy(after, &l, sizeof l);
  CHECK_BYTES(after, sizeof l, before, sizeof l);
  // The list object is its own sentinel here, so an empty ring points back at l itself.
  CHECK_EQ(l.next, static_cast<list_node_base*>(&l));
  CHECK_EQ(l.size(), 0u);
  snode a, b;
  list_link(&l, &a);
  list_link(&l, &b);
  CHECK_EQ(l.size(), 2u);
  /* An empty range spliced elsewhere leaves the ring whole. */
  l.transfer(&l, &a, &a);
  CHECK_EQ(l.next, static_cast<list_node_base*>(&a));
  CHECK_EQ(a.next, static_cast<list_node_base*>(&b));
  CHECK_EQ(b.next, static_cast<list_node_base*>(&l));
  CHECK_EQ(l.prev, static_cast<list_node_base*>(&b));
  /* pos bounding the range, as first or as last, moves nothing. */
  l.transfer(&a, &a, &b);
  l.transfer(&b, &a, &b);
  CHECK_EQ(l.next, static_cast<list_node_base*>(&a));
  CHECK_EQ(a.next, static_cast<list_node_base*>(&b));
  CHECK_EQ(b.prev, static_cast<list_node_base*>(&a));
  CHECK_EQ(a.prev, static_cast<list_node_base*>(&l));
  // This one does move something: the range from b to the end goes before a, which makes b the
  // first node.
  l.transfer(&a, &b, &l);
  CHECK_EQ(l.next, static_cast<list_node_base*>(&b));
  // a and b are declared after l and are destroyed before it, so they must be unlinked before l's
  // own destructor runs.
  l.clear();
  CHECK(!a.next && !a.prev && !b.next && !b.prev);
  CHECK_EQ(l.next, static_cast<list_node_base*>(&l));
  CHECK_EQ(l.prev, static_cast<list_node_base*>(&l));
}

TEST(sechlist_core) {
  sechlist_base l;
  CHECK_EQ(l.size(), 0u);
  hnode a, b, c;
  // link_at takes the address of the pointer that is to lead to the node: &l.first for the front,
  // &b.next for the place after b. Linking b and then a at the front gives the order a, b.
  sechlist_node::link_at(&l.first, &b);
  sechlist_node::link_at(&l.first, &a);
  CHECK_EQ(l.size(), 2u);
  // erase is given no list. The node's pprev tells it which pointer to rewrite, here l.first, and
  // the follower's pprev must then name that same pointer.
  a.erase();
  CHECK_EQ(l.first, static_cast<sechlist_node*>(&b));
  CHECK_EQ(b.pprev, &l.first);
  CHECK(!a.next && !a.pprev);
  sechlist_node::link_at(&b.next, &c);
  // c is the last node, so there is no follower to repair and b.next must become null.
  c.erase();
  CHECK(!b.next);
  CHECK(!c.next && !c.pprev);
  sechlist_node::link_at(&l.first, &a);
  l.clear();
  CHECK(!l.first);
  CHECK(!a.next && !a.pprev && !b.next && !b.pprev);
}

TEST(sechlist_transfer_is_refused) {
  sechlist_base l;
  hnode a;
  sechlist_node::link_at(&l.first, &a);
  // The refusal is matched against three texts in turn: the asserted expression, the function's
  // signature and the source file name. Null arguments are refused just as a linked node is.
  CHECK_ASSERTS(l.transfer(&a, &a, nullptr), "0");
  CHECK_ASSERTS(l.transfer(nullptr, nullptr, nullptr),
                "void sechlist_base::transfer(sechlist_node*, sechlist_node*, sechlist_node*)");
  CHECK_ASSERTS(l.transfer(nullptr, nullptr, nullptr), "sechlist.cpp");
  l.clear();
}

namespace {

/* A plain array as the reference. */
struct array_model {
  enum { N = 256 };
  int v[N];
  unsigned int n = 0;
  // Shifts from the back so that no value is overwritten before it has been copied. at must be at
  // most n and n must be below N; neither is checked here, so callers have to ensure both.
  void insert(unsigned int at, int x) {
    for (unsigned int i = n; i > at; --i) v[i] = v[i - 1];
    v[at] = x;
    ++n;
  }
  // at must be below n. On an empty model the unsigned count would wrap.
  void erase(unsigned int at) {
    for (unsigned int i = at; i + 1 < n; ++i) v[i] = v[i + 1];
    --n;
  }
  // Stopping at n / 2 leaves the middle value of an odd length in place: for n = 5 the swaps are 0
  // with 4 and 1 with 3.
  void reverse() {
    for (unsigned int i = 0; i < n / 2; ++i) {
      int t = v[i];
      v[i] = v[n - 1 - i];
      v[n - 1 - i] = t;
    }
  }
};

template <class L, class Value>
bool same(const L& l, const array_model& m, Value value) {
  bool ok = CHECK_EQ(l.size(), m.n);
  unsigned int i = 0;
  // i is tested before m.v[i] is read, so a list that is too long, or a ring without an end, fails
  // at i == m.n and stops the loop. A list that is too short is caught by the last check.
  for (auto it = l.begin(); it != l.end() && ok; ++it, ++i) ok &= i < m.n && CHECK_EQ(value(*it), m.v[i]);
  return ok && CHECK_EQ(i, m.n);
}

// Never looks for the end, so n must not exceed the number of steps left to it.
template <class It>
It advance(It i, unsigned int n) {
  while (n--) ++i;
  return i;
}
}  // namespace

TEST(typed_list_matches_an_array) {
  rng r(21);
  list<counted> l, other;
  array_model m, mo;
  bool ok = true;
  auto value = [](const counted& c) { return c.v; };
  for (int op = 0; op < 4000 && ok; ++op) {
    CONTEXT("operation %d", op);
    // The range includes m.n, so an insertion can land at the end. Erasing has to exclude that
    // value, hence the at < m.n test below.
    unsigned int at = r.below(m.n + 1);
    int x = static_cast<int>(r.below(20));
    switch (r.below(10)) {
      case 0:
      case 1:
        if (m.n < array_model::N - 1) {
          l.insert(advance(l.begin(), at), counted(x));
          m.insert(at, x);
        }
        break;
      case 2:
        if (m.n < array_model::N - 1) {
          l.push_front(counted(x));
          m.insert(0, x);
        }
        break;
      case 3:
        if (at < m.n) {
          l.erase(advance(l.begin(), at));
          m.erase(at);
        }
        break;
      case 4:
        l.reverse();
        m.reverse();
        break;
      case 5: /* a range of other before at */
        if (mo.n && m.n + mo.n < array_model::N) {
          // t runs from f to mo.n inclusive, so the range can be empty but not reversed: with five
          // elements and f = 3, t is 3, 4 or 5.
          unsigned int f = r.below(mo.n), t = f + r.below(mo.n - f + 1);
          l.splice(advance(l.begin(), at), other, advance(other.begin(), f), advance(other.begin(), t));
          for (unsigned int i = f; i < t; ++i) m.insert(at + i - f, mo.v[i]);
          // Erases index f every time, because each erase moves the next value of the range down
          // to f.
          for (unsigned int i = f; i < t; ++i) mo.erase(f);
        }
        break;
      case 6:
        if (mo.n < array_model::N - 1) {
          other.push_back(counted(x));
          mo.insert(mo.n, x);
        }
        break;
      case 7:
        if (m.n) { /* removes equal ones through a reference to one of them */
          unsigned int k = r.below(m.n);
          int gone = m.v[k];
          l.remove(*advance(l.begin(), k));
          // Goes downward because erase shifts the later values; going up would skip the second of
          // two equal neighbours.
          for (unsigned int i = m.n; i-- > 0;)
            if (m.v[i] == gone) m.erase(i);
        }
        break;
      case 8: {
        // Gives 0 up to m.n + 2, so resize is tried shrinking, unchanged and growing by one or two
        // elements of value 7.
        unsigned int n = r.below(m.n + 3);
        if (n < array_model::N) {
          l.resize(n, counted(7));
          while (m.n > n) m.erase(m.n - 1);
          while (m.n < n) m.insert(m.n, 7);
        }
        break;
      }
      default:
        if (m.n) {
          l.pop_back();
          m.erase(m.n - 1);
        }
    }
    ok &= same(l, m, value);
    ok &= same(other, mo, value);
    // The temporaries are gone by now, so the live count must equal the elements of both lists. A
    // leak or a double destruction shows at the operation that caused it.
    ok &= CHECK_EQ(counted::live, static_cast<int>(m.n + mo.n));
  }
  list<counted> copy(l);
  CHECK(copy == l);
  list<counted> moved(move(copy));
  CHECK(moved == l && copy.empty());
  // Assigns into the list that was just moved from, which must still be usable.
  copy = {counted(1), counted(2)};
  CHECK_EQ(copy.size(), 2u);
  // Cleared by hand because the live count is checked while all four lists are still in scope.
  l.clear();
  other.clear();
  moved.clear();
  copy.clear();
  CHECK_EQ(counted::live, 0);
}

TEST(list_splice_of_an_empty_range_changes_nothing) {
  list<int> a{1, 2, 3}, b{4, 5};
  a.splice(++a.begin(), b, b.begin(), b.begin());
  a.splice(a.begin(), a, ++a.begin(), ++a.begin());
  b.splice(b.end(), b, b.end(), b.end());
  CHECK(a == list<int>({1, 2, 3}));
  CHECK(b == list<int>({4, 5}));
  // The only call here that moves elements: all of b goes to the end of a.
  a.splice(a.end(), b);
  CHECK(a == list<int>({1, 2, 3, 4, 5}));
  CHECK(b.empty());
}

namespace {

/* Splices within one list of 1 2 3 4, by index (4 is the end). The ones
 * handed a position bounding their own moved range stay as they were. */
struct self_splice {
  const char* what;
  int form; /* 0: (pos, l); 1: (pos, l, i); 2: (pos, l, first, last) */
  // Form 1 reads first as the index of i and ignores last; form 0 uses pos alone. The unused
  // fields hold 0.
  unsigned int pos, first, last;
  const char* want;
};
// An element already stands before its own follower, so pos == next(i) changes nothing. One step
// further does: moving index 1 before index 3 turns 1 2 3 4 into 1 3 2 4.
const self_splice self_splices[] = {
    {"pos == i, at the front", 1, 0, 0, 0, "1234"},
    {"pos == i, inside", 1, 2, 2, 0, "1234"},
    {"pos == i, at the back", 1, 3, 3, 0, "1234"},
    {"pos == next(i)", 1, 2, 1, 0, "1234"},
    {"pos == next(i), the end", 1, 4, 3, 0, "1234"},
    {"pos two past i", 1, 3, 1, 0, "1324"},
    {"pos before i", 1, 0, 3, 0, "4123"},
    {"pos == first", 2, 1, 1, 3, "1234"},
    {"pos == first, range to the end", 2, 2, 2, 4, "1234"},
    {"pos == first, the whole list", 2, 0, 0, 4, "1234"},
    {"pos == last", 2, 3, 1, 3, "1234"},
    {"pos == last, the end", 2, 4, 0, 4, "1234"},
    {"pos after the range", 2, 4, 0, 2, "3412"},
    {"the list onto its own begin", 0, 0, 0, 0, "1234"},
    {"the list onto its own end", 0, 4, 0, 0, "1234"},
};

template <class L>
void splice_by_index(L& l, const self_splice& c) {
  // Every position is counted from begin() before the splice runs, so the indexes refer to the
  // original order.
  typename L::const_iterator b = l.begin();
  if (c.form == 0)
    l.splice(advance(b, c.pos), l);
  else if (c.form == 1)
    l.splice(advance(b, c.pos), l, advance(b, c.first));
  else
    l.splice(advance(b, c.pos), l, advance(b, c.first), advance(b, c.last));
}

/* The values both ways (bounded walks) and the size, against want. */
template <class L, class Value>
bool walks_as(const L& l, const char* want, Value value) {
  unsigned int n = static_cast<unsigned int>(strlen(want)), i = 0;
  bool ok = true;
  typename L::const_iterator it = l.begin();
  for (; ok && i < n && it != l.end(); ++it, ++i) ok = CHECK_EQ(value(*it), want[i] - '0');
  ok = ok && CHECK_EQ(i, n) && CHECK(it == l.end());
  // The way back tests the prev links, which a forward walk does not need. i counts down from n,
  // so want[i - 1] is the digit of the element just before the iterator.
  for (it = l.end(); ok && i > 0 && it != l.begin(); --i)
    ok = CHECK_EQ(value(*--it), want[i - 1] - '0');
  return ok && CHECK_EQ(i, 0u) && CHECK(it == l.begin()) && CHECK_EQ(l.size(), n);
}

}  // namespace

/* A ring broken by a splice is leaked rather than destroyed: releasing it
 * would loop or free twice. */
TEST(list_splice_within_itself) {
  auto value = [](const counted& c) { return c.v; };
  for (const self_splice& c : self_splices) {
    CONTEXT("%s", c.what);
    int before = counted::live;
    // On the heap so that a broken list can be abandoned; the destructor of a local would run even
    // after a failed walk.
    list<counted>* l = new list<counted>{1, 2, 3, 4};
    const counted* at[4];
    // Value v starts at index v - 1, so the address recorded here can be found again from the
    // value after the splice.
    for (int i = 0; i < 4; ++i) at[i] = &*advance(l->begin(), i);
    splice_by_index(*l, c);
    if (!walks_as(*l, c.want, value)) continue;
    for (const counted& e : *l) CHECK_EQ(&e, at[e.v - 1]); /* relinked, never copied */
    delete l;
    CHECK_EQ(counted::live, before);
  }
}

namespace {
struct item : seclist_node {
  int v = 0;
};
struct hitem : sechlist_node {
  int v = 0;
};
}  // namespace

TEST(typed_seclist_matches_an_array) {
  rng r(22);
  // Declared outside the block that holds the list, so the nodes are still there when its
  // destructor unlinks them and for the check at the end. At most 64 can be linked, well below the
  // model's 256.
  item pool[64];
  for (int i = 0; i < 64; ++i) pool[i].v = i;
  array_model m;
  bool ok = true;
  {
    seclist<item> l;
    auto value = [](const item& i) { return i.v; };
    for (int op = 0; op < 4000 && ok; ++op) {
      CONTEXT("operation %d", op);
      item& x = pool[r.below(64)];
      unsigned int at = r.below(m.n + 1);
      switch (r.below(4)) {
        case 0:
        case 1:
          if (!seclist<item>::is_linked(x)) {
            l.insert(advance(l.begin(), at), x);
            m.insert(at, x.v);
          }
          break;
        case 2:
          if (x.is_linked()) {
            // The values in the pool are distinct and x is linked, so the search ends at x's own
            // index while model and list agree.
            unsigned int i = 0;
            while (m.v[i] != x.v) ++i;
            l.erase(x);
            m.erase(i);
            ok &= CHECK(!x.next && !x.prev);
          }
          break;
        default:
          if (r.below(2)) {
            l.reverse();
            m.reverse();
          } else if (m.n) { /* the front element to position at */
            // to runs from 1 to m.n, so it may be the place right after the front, where nothing
            // moves. The model inserts first and erases index 0 afterwards: 1 2 3 with to = 2
            // becomes 1 2 1 3 and then 2 1 3.
            unsigned int to = 1 + r.below(m.n);
            l.splice(advance(l.begin(), to), l, l.begin());
            m.insert(to, m.v[0]);
            m.erase(0);
          }
      }
      ok &= same(l, m, value);
    }
  }
  for (item& x : pool) CHECK(!x.is_linked());
}

TEST(seclist_splice_within_itself) {
  auto value = [](const item& i) { return i.v; };
  for (const self_splice& c : self_splices) {
    CONTEXT("%s", c.what);
    // The nodes are on the heap too, since an abandoned list may still be linked to them.
    item* x = new item[4];
    seclist<item>* l = new seclist<item>;
    for (int i = 0; i < 4; ++i) {
      x[i].v = i + 1;
      l->push_back(x[i]);
    }
    splice_by_index(*l, c);
    if (!walks_as(*l, c.want, value)) continue; /* leaked, as for list */
    // The list goes before its nodes: its destructor has to reset their links, and the check below
    // reads them before the array is released.
    delete l;
    for (int i = 0; i < 4; ++i) CHECK(!x[i].is_linked());
    delete[] x;
  }
}

TEST(typed_sechlist_matches_an_array) {
  rng r(23);
  hitem pool[64];
  for (int i = 0; i < 64; ++i) pool[i].v = i;
  array_model m;
  bool ok = true;
  {
    sechlist<hitem> l;
    auto value = [](const hitem& i) { return i.v; };
    for (int op = 0; op < 4000 && ok; ++op) {
      CONTEXT("operation %d", op);
      hitem& x = pool[r.below(64)];
      unsigned int at = r.below(m.n + 1);
      switch (r.below(5)) {
        case 0:
        case 1:
          if (!x.is_linked()) {
            l.insert(advance(l.begin(), at), x);
            m.insert(at, x.v);
          }
          break;
        case 2:
          if (!x.is_linked() && m.n) {
            // insert_after needs an existing element, so the end position is folded back: with
            // three elements, at = 3 becomes 0 and the new node lands at index 1.
            l.insert_after(advance(l.begin(), at % m.n), x);
            m.insert(at % m.n + 1, x.v);
          }
          break;
        case 3:
          if (x.is_linked()) {
            unsigned int i = 0;
            while (m.v[i] != x.v) ++i;
            l.erase(x);
            m.erase(i);
            ok &= CHECK(!x.next && !x.pprev);
          }
          break;
        default:
          l.reverse();
          m.reverse();
      }
      ok &= same(l, m, value);
    }
    sechlist<hitem> s;
    s.swap(l);
    ok &= same(s, m, value);
    CHECK(l.empty());
    if (m.n) { /* the first node's back link follows it to the new head */
      // Erased through the node and not through s, so only its back link is used. A link still
      // naming l.first would leave s pointing at the removed node.
      s.begin()->erase();
      m.erase(0);
      ok &= same(s, m, value);
    }
  }
  // Nodes still linked when s was destroyed must have been unlinked by its destructor.
  for (hitem& x : pool) CHECK(!x.is_linked());
}
