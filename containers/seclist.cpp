/* seclist_base: an intrusive ring whose sentinel is the list object. Its
 * nodes are list_node_base rings too, so the ring steps are list.h's. */
#include <brisk/seclist.h>

void seclist_base::clear() {
  while (next != this) remove(next);
}

unsigned int seclist_base::size() {
  unsigned int n = 0;
  for (list_node_base* p = next; p != this; p = p->next) ++n;
  return n;
}

void seclist_base::transfer(seclist_node* pos, seclist_node* first, seclist_node* last) {
  list_transfer(pos, first, last);
}
