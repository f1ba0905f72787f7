/* list_base: a ring through a sentinel in its own block, so that the list
 * object holds no address of itself and swap exchanges one word. */
#include <stdlib.h>

#include <brisk/list.h>
#include "runtime/internal.h"

// Links nodes into a circular list whose sentinel, head, also serves as the end position. An empty
// list is head pointing at itself, so walks stop at head rather than at null.
list_base::list_base() {
  head = static_cast<list_node_base*>(malloc(sizeof(list_node_base)));
  if (!head) brisk_fatal("list_base::list_base out of memory");
  head->next = head->prev = head;
}

// Frees the sentinel alone; nodes still linked are not released here.
list_base::~list_base() { free(head); }

list_node_base* list_base::link(list_node_base* pos, list_node_base* node) {
  return list_link(pos, node);
}

list_node_base* list_base::unlink(list_node_base* first, list_node_base* last) {
  return list_unlink(first, last);
}

list_node_base* list_base::unlink(list_node_base* node) { return list_unlink(node, node->next); }

void list_base::swap(list_base& other) { ::swap(head, other.head); }

unsigned int list_base::count_nodes() const {
  unsigned int n = 0;
  for (const list_node_base* p = head->next; p != head; p = p->next) ++n;
  return n;
}

// n counts down during the walk and returns the shortfall: with 3 nodes, 1 gives the second node
// and leaves 0, while 5 gives head and leaves 2.
list_node_base* list_base::node_at(unsigned int& n) const {
  list_node_base* p = head->next;
  for (; n && p != head; --n) p = p->next;
  return p;
}

void list_base::transfer(list_node_base* pos, list_node_base* first, list_node_base* last) {
  list_transfer(pos, first, last);
}

void list_reverse(list_node_base* x) {
  list_node_base* c = x;
  for (;;) {
    list_node_base* m = c->next;
    c->next = c->prev;
    c->prev = m;
    // m is the old next, saved before the swap; reaching x again means the whole ring is turned.
    if (m == x) return;
    c = m;
  }
}
