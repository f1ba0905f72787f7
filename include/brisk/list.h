/* list<T>: a doubly linked list over a ring through a sentinel that lives
 * in its own heap block (so swap exchanges one word and moving a list moves
 * no node). No count is stored: size() walks the list. Running out of
 * memory ends the process; eAbortCause names the operation. */
#ifndef BRISK_LIST_H
#define BRISK_LIST_H

#include <brisk/iterator.h>
#include <brisk/node_alloc.h>
#include <brisk/utility.h>

/* A linked node is named by its neighbours. */
struct list_node_base {
  list_node_base* next;
  list_node_base* prev;
};

/* The ring steps, written once for every ring of list_node_base: the
 * owning list's (list_base) and the intrusive one's (seclist_base), which
 * has no list_base to call them on. They touch only nodes. */

/* Links node before pos; returns node. */
inline list_node_base* list_link(list_node_base* pos, list_node_base* node) {
  node->next = pos;
  node->prev = pos->prev;
  pos->prev->next = node;
  pos->prev = node;
  return node;
}

/* Takes [first, last) out of its ring; returns last. The removed nodes
 * keep their links, so the caller can still walk them to release them. */
inline list_node_base* list_unlink(list_node_base* first, list_node_base* last) {
  list_node_base* before = first->prev;
  before->next = last;
  last->prev = before;
  return last;
}

/* Moves [first, last), from any ring, before pos. Nothing moves when pos
 * bounds the range (first or last: the nodes already stand there) or the
 * range is empty; relinking would tie a node, or pos's predecessor, to
 * itself. The test lives here, not in the typed splices: it costs a compare
 * and keeps direct callers' rings whole too. pos strictly inside the range
 * cannot be seen without a walk and stays the caller's fault. */
inline void list_transfer(list_node_base* pos, list_node_base* first, list_node_base* last) {
  if (pos == last || pos == first || first == last) return;
  last->prev->next = pos;
  first->prev->next = last;
  pos->prev->next = first;
  list_node_base* t = pos->prev;
  pos->prev = last->prev;
  last->prev = first->prev;
  first->prev = t;
}

/* The ordering steps, on any ring, for list<T> and seclist<T> alike. They
 * relink nodes and allocate nothing; less, eq and pred see nodes. */

/* Opens the ring at head into a chain ended by null (through next) and
 * returns its first node; null for an empty ring. head is left stale. */
inline list_node_base* list_open(list_node_base* head) {
  if (head->next == head) return nullptr;
  head->prev->next = nullptr;
  return head->next;
}

/* Closes the chain into the ring at head, setting every prev on the way. */
inline void list_close(list_node_base* head, list_node_base* chain) {
  list_node_base* p = head;
  for (; chain; p = chain, chain = chain->next) {
    p->next = chain;
    chain->prev = p;
  }
  p->next = head;
  head->prev = p;
}

/* Merges two sorted chains; among equal nodes, a's come first. */
template <class Less>
list_node_base* list_chain_merge(list_node_base* a, list_node_base* b, Less& less) {
  list_node_base* first;
  list_node_base** tail = &first;
  while (a && b) {
    list_node_base*& take = less(b, a) ? b : a;
    *tail = take;
    tail = &take->next;
    take = take->next;
  }
  *tail = a ? a : b;
  return first;
}

/* A stable bottom-up merge sort of the ring at head, O(n log n). Sorted
 * chains of 2^k nodes wait in bin k, later nodes in lower bins, like the
 * digits of a binary counter; one bin per bit of an address is more than
 * memory can fill, so a fixed array does (no recursion, no allocation).
 * prev is set once, at the end. */
template <class Less>
void list_sort(list_node_base* head, Less less) {
  if (head->next == head->prev) return; /* none or one */
  list_node_base* bins[sizeof(void*) * 8];
  unsigned int used = 0;
  for (list_node_base* x = list_open(head); x;) {
    list_node_base* carry = x;
    x = x->next;
    carry->next = nullptr;
    unsigned int k = 0;
    for (; k < used && bins[k]; ++k) {
      carry = list_chain_merge(bins[k], carry, less);
      bins[k] = nullptr;
    }
    if (k == used) ++used;
    bins[k] = carry;
  }
  list_node_base* sorted = nullptr;
  for (unsigned int k = 0; k < used; ++k)
    if (bins[k]) sorted = sorted ? list_chain_merge(bins[k], sorted, less) : bins[k];
  list_close(head, sorted);
}

/* Moves every node of the sorted ring at other into the sorted ring at
 * head, stably: among equals, head's first. other is left empty; a ring
 * merged with itself stays as it is. */
template <class Less>
void list_merge(list_node_base* head, list_node_base* other, Less less) {
  if (other == head) return;
  list_node_base* b = list_open(other);
  if (!b) return;
  other->next = other->prev = other;
  list_close(head, list_chain_merge(list_open(head), b, less));
}

/* Hands take every node of the ring at head that pred holds for, in order;
 * take may unlink it. Returns how many it took. */
template <class Pred, class Take>
unsigned int list_take_if(list_node_base* head, Pred pred, Take take) {
  unsigned int n = 0;
  for (list_node_base* p = head->next; p != head;) {
    list_node_base* at = p;
    p = p->next;
    if (pred(at)) {
      take(at);
      ++n;
    }
  }
  return n;
}

/* The predicate of unique: holds for a node equal, by eq(kept, node), to
 * the last node it let pass, so that each run keeps its first. */
template <class Eq>
struct list_repeat {
  Eq& eq;
  list_node_base* kept;
  bool operator()(list_node_base* n) {
    if (kept && eq(kept, n)) return true;
    kept = n;
    return false;
  }
};

/* Untyped core. The link operations touch only nodes, never this list
 * object, so they work across lists; they are members all the same. */
class BRISK_API list_base {
 public:
  list_node_base* head; /* the sentinel: the end position */

  list_base();
  ~list_base();
  list_base(const list_base&) = delete;
  list_base& operator=(const list_base&) = delete;

  /* list_link, list_unlink, list_transfer. */
  list_node_base* link(list_node_base* pos, list_node_base* node);
  list_node_base* unlink(list_node_base* first, list_node_base* last);
  list_node_base* unlink(list_node_base* node); /* returns its follower */
  void swap(list_base& other);
  unsigned int count_nodes() const;
  /* The node at index n, or the sentinel; n is left at the number of places
   * the index lay past the end (0 when it existed or was the end). */
  list_node_base* node_at(unsigned int& n) const;
  void transfer(list_node_base* pos, list_node_base* first, list_node_base* last);
};

/* Reverses the ring through x; on a sentinel, the whole list. */
BRISK_API void list_reverse(list_node_base* x);

template <class T>
struct list_node : list_node_base {
  T value;
  template <class... A>
  explicit list_node(A&&... a) : value(forward<A>(a)...) {}
};

/* Bidirectional position over list_node_base rings; V is T or const T.
 * Node is how a ring node reaches its element. */
template <class V, class Node>
class list_iter {
 public:
  typedef bidirectional_iterator_tag iterator_category;
  typedef V value_type;
  typedef ptrdiff_t difference_type;
  typedef V& reference;
  typedef V* pointer;

  list_node_base* node;

  list_iter() : node(nullptr) {}
  explicit list_iter(list_node_base* n) : node(n) {}
  template <class W, enable_if_const_of<V, W> = 0>
  list_iter(const list_iter<W, Node>& i) : node(i.node) {}

  V& operator*() const { return Node::value_of(node); }
  V* operator->() const { return &Node::value_of(node); }
  list_iter& operator++() {
    node = node->next;
    return *this;
  }
  list_iter& operator--() {
    node = node->prev;
    return *this;
  }
  list_iter operator++(int) {
    list_iter i(*this);
    node = node->next;
    return i;
  }
  list_iter operator--(int) {
    list_iter i(*this);
    node = node->prev;
    return i;
  }
};

template <class A, class B, class N>
bool operator==(const list_iter<A, N>& a, const list_iter<B, N>& b) { return a.node == b.node; }
template <class A, class B, class N>
bool operator!=(const list_iter<A, N>& a, const list_iter<B, N>& b) { return a.node != b.node; }

/* Calls f on the elements of nodes: the ordering steps see nodes, the
 * callers' comparisons and predicates elements. */
template <class Access, class F>
struct list_value_fn {
  F& f;
  bool operator()(list_node_base* a) const { return f(Access::value_of(a)); }
  bool operator()(list_node_base* a, list_node_base* b) const {
    return f(Access::value_of(a), Access::value_of(b));
  }
};

template <class T>
class list {
  typedef list_node<T> node;

 public:
  struct access {
    static T& value_of(list_node_base* n) { return static_cast<node*>(n)->value; }
  };
  typedef T value_type;
  typedef T& reference;
  typedef const T& const_reference;
  typedef unsigned int size_type;
  typedef ptrdiff_t difference_type;
  typedef list_iter<T, access> iterator;
  typedef list_iter<const T, access> const_iterator;
  typedef ::reverse_iterator<iterator> reverse_iterator;
  typedef ::reverse_iterator<const_iterator> const_reverse_iterator;

  list() {}
  explicit list(unsigned int n) { resize(n); }
  list(unsigned int n, const T& v) { insert(end(), n, v); }
  template <class It, enable_if_iterator<It> = 0>
  list(It first, It last) { insert(end(), first, last); }
  list(std::initializer_list<T> l) { insert(end(), l.begin(), l.end()); }
  list(const list& l) { insert(end(), l.begin(), l.end()); }
  list(list&& l) noexcept { l_.swap(l.l_); }
  ~list() { clear(); }

  list& operator=(const list& l) {
    if (this != &l) assign(l.begin(), l.end());
    return *this;
  }
  list& operator=(list&& l) noexcept {
    list old(move(*this));
    l_.swap(l.l_);
    return *this;
  }
  list& operator=(std::initializer_list<T> l) {
    assign(l.begin(), l.end());
    return *this;
  }
  void assign(unsigned int n, const T& v) {
    list l(n, v);
    swap(l);
  }
  template <class It, enable_if_iterator<It> = 0>
  void assign(It first, It last) {
    list l(first, last);
    swap(l);
  }

  iterator begin() { return iterator(l_.head->next); }
  iterator end() { return iterator(l_.head); }
  const_iterator begin() const { return const_iterator(l_.head->next); }
  const_iterator end() const { return const_iterator(l_.head); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const { return rbegin(); }
  const_reverse_iterator crend() const { return rend(); }

  bool empty() const { return l_.head->next == l_.head; }
  unsigned int size() const { return l_.count_nodes(); }
  T& front() { return *begin(); }
  const T& front() const { return *begin(); }
  T& back() { return *--end(); }
  const T& back() const { return *--end(); }

  template <class... A>
  iterator emplace(const_iterator pos, A&&... a) {
    void* mem = brisk_node_alloc(sizeof(node), "list::make_node out of memory");
    return iterator(l_.link(pos.node, ::new (mem) node(forward<A>(a)...)));
  }
  template <class... A>
  T& emplace_back(A&&... a) { return *emplace(end(), forward<A>(a)...); }
  template <class... A>
  T& emplace_front(A&&... a) { return *emplace(begin(), forward<A>(a)...); }
  void push_back(const T& v) { emplace(end(), v); }
  void push_back(T&& v) { emplace(end(), move(v)); }
  void push_front(const T& v) { emplace(begin(), v); }
  void push_front(T&& v) { emplace(begin(), move(v)); }
  void pop_back() { erase(--end()); }
  void pop_front() { erase(begin()); }

  iterator insert(const_iterator pos, const T& v) { return emplace(pos, v); }
  iterator insert(const_iterator pos, T&& v) { return emplace(pos, move(v)); }
  /* Returns the first element inserted, or pos when none was. */
  iterator insert(const_iterator pos, unsigned int n, const T& v) {
    iterator first(pos.node);
    for (unsigned int i = 0; i < n; ++i) {
      iterator made = emplace(pos, v);
      if (i == 0) first = made;
    }
    return first;
  }
  template <class It, enable_if_iterator<It> = 0>
  iterator insert(const_iterator pos, It first, It last) {
    iterator r(pos.node);
    for (bool at_first = true; first != last; ++first, at_first = false) {
      iterator made = emplace(pos, *first);
      if (at_first) r = made;
    }
    return r;
  }
  iterator insert(const_iterator pos, std::initializer_list<T> l) {
    return insert(pos, l.begin(), l.end());
  }

  iterator erase(const_iterator pos) {
    list_node_base* next = l_.unlink(pos.node);
    release(pos.node);
    return iterator(next);
  }
  iterator erase(const_iterator first, const_iterator last) {
    l_.unlink(first.node, last.node);
    release(first.node, last.node); /* the removed nodes still chain to last */
    return iterator(last.node);
  }
  void clear() { erase(begin(), end()); }

  void resize(unsigned int n) {
    unsigned int at = n;
    list_node_base* p = l_.node_at(at);
    if (at == 0)
      erase(const_iterator(p), end());
    else
      while (at--) emplace_back();
  }
  void resize(unsigned int n, const T& v) {
    unsigned int at = n;
    list_node_base* p = l_.node_at(at);
    if (at == 0)
      erase(const_iterator(p), end());
    else
      insert(end(), at, v);
  }

  void swap(list& l) { l_.swap(l.l_); }
  void reverse() { list_reverse(l_.head); }

  /* Splices move nodes between lists; no element is copied. Within one
   * list, a pos bounding the moved range (i or next(i), first or last)
   * changes nothing. */
  void splice(const_iterator pos, list& l) { splice(pos, l, l.begin(), l.end()); }
  void splice(const_iterator pos, list& l, const_iterator i) {
    const_iterator next = i;
    splice(pos, l, i, ++next);
  }
  void splice(const_iterator pos, list&, const_iterator first, const_iterator last) {
    l_.transfer(pos.node, first.node, last.node);
  }

  /* Sorting and merging relink the nodes: no element is copied or moved,
   * and nothing is allocated. Both are stable. */
  void sort() { sort(less<T>()); }
  template <class Cmp>
  void sort(Cmp cmp) { list_sort(l_.head, list_value_fn<access, Cmp>{cmp}); }
  /* Moves every element of the sorted l into this sorted list; among
   * equals, this list's come first. l is left empty. */
  void merge(list& l) { merge(l, less<T>()); }
  void merge(list&& l) { merge(l, less<T>()); }
  template <class Cmp>
  void merge(list& l, Cmp cmp) { list_merge(l_.head, l.l_.head, list_value_fn<access, Cmp>{cmp}); }
  template <class Cmp>
  void merge(list&& l, Cmp cmp) { merge(l, cmp); }

  /* These erase and return how many. What they take out is destroyed only
   * after the walk, so v, or what pred reads, may be one of the elements. */
  unsigned int remove(const T& v) {
    return remove_if([&v](const T& x) -> bool { return x == v; });
  }
  template <class Pred>
  unsigned int remove_if(Pred pred) { return take_out(list_value_fn<access, Pred>{pred}); }
  /* Keeps the first of each run of elements equal, eq(kept, x), to the
   * last one kept. */
  unsigned int unique() {
    return unique([](const T& a, const T& b) -> bool { return a == b; });
  }
  template <class Eq>
  unsigned int unique(Eq eq) {
    list_value_fn<access, Eq> f{eq};
    return take_out(list_repeat<list_value_fn<access, Eq>>{f, nullptr});
  }

 private:
  list_base l_;

  static void release(list_node_base* n) {
    node* p = static_cast<node*>(n);
    p->~node();
    brisk_node_free(p);
  }
  /* Releases the nodes chained from n up to, not including, last. */
  static void release(list_node_base* n, list_node_base* last) {
    while (n != last) {
      list_node_base* next = n->next;
      release(n);
      n = next;
    }
  }
  /* Gathers what pred holds for in a ring of its own on the stack, then
   * releases it. */
  template <class Pred>
  unsigned int take_out(Pred pred) {
    list_node_base dead;
    dead.next = dead.prev = &dead;
    unsigned int n = list_take_if(l_.head, pred, [&dead](list_node_base* x) {
      list_transfer(&dead, x, x->next);
    });
    release(dead.next, &dead);
    return n;
  }
};

/* No count is stored: one walk over both, rather than their sizes first. */
template <class T>
bool operator==(const list<T>& a, const list<T>& b) {
  typename list<T>::const_iterator i = a.begin(), j = b.begin();
  for (; i != a.end() && j != b.end(); ++i, ++j)
    if (!(*i == *j)) return false;
  return i == a.end() && j == b.end();
}
template <class T>
bool operator!=(const list<T>& a, const list<T>& b) { return !(a == b); }
/* Lexicographic, by the elements' < alone. */
template <class T>
bool operator<(const list<T>& a, const list<T>& b) {
  return brisk_range_less(a.begin(), a.end(), b.begin(), b.end());
}
template <class T>
bool operator>(const list<T>& a, const list<T>& b) { return b < a; }
template <class T>
bool operator<=(const list<T>& a, const list<T>& b) { return !(b < a); }
template <class T>
bool operator>=(const list<T>& a, const list<T>& b) { return !(a < b); }

#endif
