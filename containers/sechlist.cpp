/* sechlist: an intrusive list with a one-word head; each node knows the word
 * that points at it, so it can leave without knowing its list. */
#include <brisk/sechlist.h>
#include "runtime/internal.h"

void sechlist_node::erase() {
  *pprev = next;
  if (next) next->pprev = pprev;
  next = nullptr;
  pprev = nullptr;
}

void sechlist_base::clear() {
  while (first) first->erase();
}

unsigned int sechlist_base::size() {
  unsigned int n = 0;
  for (sechlist_node* p = first; p; p = p->next) ++n;
  return n;
}

/* Splicing would need the end of the range's list, which a one-word head
 * does not know. */
void sechlist_base::transfer(sechlist_node*, sechlist_node*, sechlist_node*) {
  brisk_assert_fail("0", "sechlist.cpp", __LINE__,
                    "void sechlist_base::transfer(sechlist_node*, sechlist_node*, sechlist_node*)");
}
