/* sechlist<T>: an intrusive singly linked list whose head is one word. Each
 * node keeps its successor and the address of the word that points at it,
 * so a node can leave its list without knowing it. T derives from
 * sechlist_node; removal zeroes the node. Appending walks the list (no
 * tail pointer). A list with a one-word head cannot splice ranges, so
 * sechlist<T> has no splice. */
#ifndef BRISK_SECHLIST_H
#define BRISK_SECHLIST_H

#include <brisk/iterator.h>
#include <brisk/utility.h>

struct BRISK_API sechlist_node {
  sechlist_node* next;
  sechlist_node** pprev; /* the word holding this node's address */

  sechlist_node() : next(nullptr), pprev(nullptr) {}
  sechlist_node(const sechlist_node&) : sechlist_node() {}
  sechlist_node& operator=(const sechlist_node&) { return *this; }

  /* Leaves the list and zeroes the node. */
  void erase();
  bool is_linked() const { return pprev != nullptr; }

  /* Links n at the word w (a list's first or a node's next). */
  static void link_at(sechlist_node** w, sechlist_node* n) {
    n->next = *w;
    if (*w) (*w)->pprev = &n->next;
    *w = n;
    n->pprev = w;
  }
};

class BRISK_API sechlist_base {
 public:
  sechlist_node* first; /* the first node's pprev names this word */

  sechlist_base() : first(nullptr) {}
  sechlist_base(const sechlist_base&) = delete;
  sechlist_base& operator=(const sechlist_base&) = delete;

  void clear();
  unsigned int size();
  /* The one-word head cannot splice ranges: always fails an assertion, whose
   * message names only the expression "0". Kept for the exported interface;
   * sechlist<T> offers no splice. */
  void transfer(sechlist_node*, sechlist_node*, sechlist_node*);
};

/* Forward position; the end is null. */
template <class V>
class sechlist_iter {
 public:
  typedef forward_iterator_tag iterator_category;
  typedef V value_type;
  typedef ptrdiff_t difference_type;
  typedef V& reference;
  typedef V* pointer;

  sechlist_node* node;

  sechlist_iter() : node(nullptr) {}
  explicit sechlist_iter(sechlist_node* n) : node(n) {}
  template <class W, enable_if_const_of<V, W> = 0>
  sechlist_iter(const sechlist_iter<W>& i) : node(i.node) {}

  V& operator*() const { return static_cast<V&>(*node); }
  V* operator->() const { return static_cast<V*>(node); }
  sechlist_iter& operator++() {
    node = node->next;
    return *this;
  }
  sechlist_iter operator++(int) {
    sechlist_iter i(*this);
    node = node->next;
    return i;
  }
};

template <class A, class B>
bool operator==(const sechlist_iter<A>& a, const sechlist_iter<B>& b) { return a.node == b.node; }
template <class A, class B>
bool operator!=(const sechlist_iter<A>& a, const sechlist_iter<B>& b) { return a.node != b.node; }

template <class T>
class sechlist {
 public:
  typedef T value_type;
  typedef unsigned int size_type;
  typedef sechlist_iter<T> iterator;
  typedef sechlist_iter<const T> const_iterator;

  sechlist() {}
  ~sechlist() { l_.clear(); }

  iterator begin() { return iterator(l_.first); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(l_.first); }
  const_iterator end() const { return const_iterator(); }
  iterator iterator_to(T& x) { return iterator(&x); }

  bool empty() const { return !l_.first; }
  unsigned int size() const { return const_cast<sechlist_base&>(l_).size(); }
  T& front() { return *begin(); }

  void push_front(T& x) { sechlist_node::link_at(&l_.first, &x); }
  /* Walks to the end. */
  void push_back(T& x) { sechlist_node::link_at(tail(), &x); }
  /* Links x before pos (at the end for end(), which walks). */
  iterator insert(const_iterator pos, T& x) {
    sechlist_node::link_at(pos.node ? pos.node->pprev : tail(), &x);
    return iterator(&x);
  }
  iterator insert_after(const_iterator pos, T& x) {
    sechlist_node::link_at(&pos.node->next, &x);
    return iterator(&x);
  }

  iterator erase(const_iterator pos) {
    sechlist_node* next = pos.node->next;
    pos.node->erase();
    return iterator(next);
  }
  void erase(T& x) { static_cast<sechlist_node&>(x).erase(); }
  void pop_front() { l_.first->erase(); }
  void clear() { l_.clear(); }

  void reverse() {
    sechlist_node* n = l_.first;
    l_.first = nullptr;
    while (n) {
      sechlist_node* next = n->next;
      sechlist_node::link_at(&l_.first, n);
      n = next;
    }
  }
  void swap(sechlist& l) {
    ::swap(l_.first, l.l_.first);
    if (l_.first) l_.first->pprev = &l_.first;
    if (l.l_.first) l.l_.first->pprev = &l.l_.first;
  }

  static bool is_linked(const T& x) { return static_cast<const sechlist_node&>(x).is_linked(); }

 private:
  sechlist_base l_;

  sechlist_node** tail() {
    sechlist_node** w = &l_.first;
    while (*w) w = &(*w)->next;
    return w;
  }
};

#endif
