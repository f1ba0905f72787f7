/* The list cores. Every operation is an ordinary member. */
#ifndef ABI_DECL_LISTS_H
#define ABI_DECL_LISTS_H

#include <stddef.h>

#include "decl_runtime.h"

/* Fixes the memory layout of three linked list cores, so that callers and library agree on each
   word. The first two are rings closed by a sentinel, which list_base reaches through a pointer;
   the third is a chain that starts with a null first. The nodes hold links and no element, and the
   static_asserts stop the build when a checked field moves. */
struct list_node_base {
  list_node_base* next;
  list_node_base* prev;
};
static_assert(sizeof(list_node_base) == 2 * word, "list node: next, prev");
static_assert(offsetof(list_node_base, prev) == word, "list node: prev second");

class list_base {
 public:
  list_node_base* head;  /* the sentinel, in a heap block of its own */
  list_base();
  ~list_base();
  list_node_base* link(list_node_base* pos, list_node_base* node);
  list_node_base* unlink(list_node_base* first, list_node_base* last);
  list_node_base* unlink(list_node_base* node);
  void swap(list_base& other);
  unsigned int count_nodes() const;
  list_node_base* node_at(unsigned int& n) const;
  void transfer(list_node_base* pos, list_node_base* first, list_node_base* last);
};
static_assert(sizeof(list_base) == word, "list_base: head");

void list_reverse(list_node_base* x);

struct seclist_node {
  seclist_node* next;
  seclist_node* prev;
};
static_assert(sizeof(seclist_node) == 2 * word, "seclist node: next, prev");

/* The list object is the sentinel of its ring. */
class seclist_base {
 public:
  seclist_node* next;
  seclist_node* prev;
  /* An empty ring points at itself both ways, so next == end() holds from the start and neither
     link is null. */
  seclist_base() : next(end()), prev(end()) {}
  /* The cast relies on next and prev standing first, in seclist_node's order; a virtual function
     or a field ahead of them would shift the links. */
  seclist_node* end() { return reinterpret_cast<seclist_node*>(this); }
  void clear();
  unsigned int size();
  void transfer(seclist_node* pos, seclist_node* first, seclist_node* last);
};
static_assert(sizeof(seclist_base) == 2 * word, "seclist_base: next, prev");

class sechlist_node {
 public:
  sechlist_node* next;
  /* Typed as the address of a link, so it can name either a predecessor's next or the list's
     first; erase takes no list argument. */
  sechlist_node** pprev;
  void erase();
};
static_assert(sizeof(sechlist_node) == 2 * word, "sechlist node: next, pprev");
static_assert(offsetof(sechlist_node, pprev) == word, "sechlist node: pprev second");

class sechlist_base {
 public:
  sechlist_node* first;
  sechlist_base() : first(nullptr) {}
  void clear();
  unsigned int size();
  void transfer(sechlist_node* pos, sechlist_node* first, sechlist_node* last);
};
static_assert(sizeof(sechlist_base) == word, "sechlist_base: first");

#endif
