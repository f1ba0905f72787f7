/* seclist<T>: an intrusive doubly linked ring whose sentinel is the list
 * object itself. The nodes belong to the caller: T derives from
 * seclist_node, and the list only links them; every removal zeroes the
 * node's links, so is_linked() tells whether a node is in a list. The list
 * object cannot be copied or moved (its nodes point at it). No count is
 * stored: size() walks. */
#ifndef BRISK_SECLIST_H
#define BRISK_SECLIST_H

#include <brisk/list.h>

/* A ring node like list_node_base; zero links while in no list. Copying an
 * object copies no membership. */
struct seclist_node : list_node_base {
  seclist_node() { next = prev = nullptr; }
  seclist_node(const seclist_node&) : seclist_node() {}
  seclist_node& operator=(const seclist_node&) { return *this; }
  bool is_linked() const { return next != nullptr; }
};

/* Untyped core: the object is the ring's sentinel and end position. */
class BRISK_API seclist_base : public seclist_node {
 public:
  seclist_base() { next = prev = this; }
  seclist_base(const seclist_base&) = delete;
  seclist_base& operator=(const seclist_base&) = delete;

  /* Takes every node out, from the front, zeroing each. */
  void clear();
  unsigned int size();
  /* list_transfer: moves [first, last) before pos. */
  void transfer(seclist_node* pos, seclist_node* first, seclist_node* last);

  /* Unlinks n and zeroes it: is_linked() reads the zero. */
  static void remove(list_node_base* n) {
    list_unlink(n, n->next);
    n->next = n->prev = nullptr;
  }
};

template <class T>
class seclist {
 public:
  struct access {
    static T& value_of(list_node_base* n) { return static_cast<T&>(*static_cast<seclist_node*>(n)); }
  };
  typedef T value_type;
  typedef unsigned int size_type;
  typedef ptrdiff_t difference_type;
  typedef list_iter<T, access> iterator;
  typedef list_iter<const T, access> const_iterator;
  typedef ::reverse_iterator<iterator> reverse_iterator;
  typedef ::reverse_iterator<const_iterator> const_reverse_iterator;

  seclist() {}
  /* Leaves every node unlinked. */
  ~seclist() { l_.clear(); }

  iterator begin() { return iterator(l_.next); }
  iterator end() { return iterator(&l_); }
  const_iterator begin() const { return const_iterator(l_.next); }
  const_iterator end() const { return const_iterator(const_cast<seclist_base*>(&l_)); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  const_reverse_iterator crbegin() const { return rbegin(); }
  const_reverse_iterator crend() const { return rend(); }
  /* The position of x, which must be in this list. */
  iterator iterator_to(T& x) { return iterator(node(x)); }

  bool empty() const { return l_.next == &l_; }
  unsigned int size() const { return const_cast<seclist_base&>(l_).size(); }
  T& front() { return *begin(); }
  T& back() { return *--end(); }

  /* x must not be in a list. */
  iterator insert(const_iterator pos, T& x) { return iterator(list_link(pos.node, node(x))); }
  void push_front(T& x) { insert(begin(), x); }
  void push_back(T& x) { insert(end(), x); }

  /* Unlinks and zeroes; returns the following position. */
  iterator erase(const_iterator pos) {
    list_node_base* next = pos.node->next;
    seclist_base::remove(pos.node);
    return iterator(next);
  }
  iterator erase(const_iterator first, const_iterator last) {
    while (first != last) first = erase(first);
    return iterator(last.node);
  }
  void erase(T& x) { seclist_base::remove(node(x)); }
  void pop_front() { erase(begin()); }
  void pop_back() { erase(--end()); }
  void clear() { l_.clear(); }

  /* As list<T>'s: a pos bounding its own moved range changes nothing. */
  void splice(const_iterator pos, seclist& l) { splice(pos, l, l.begin(), l.end()); }
  void splice(const_iterator pos, seclist& l, const_iterator i) {
    const_iterator next = i;
    splice(pos, l, i, ++next);
  }
  void splice(const_iterator pos, seclist&, const_iterator first, const_iterator last) {
    l_.transfer(ring(pos), ring(first), ring(last));
  }
  void reverse() { list_reverse(&l_); }
  /* As list<T>'s: stable, relinking only. */
  void sort() { sort(less<T>()); }
  template <class Cmp>
  void sort(Cmp cmp) { list_sort(&l_, list_value_fn<access, Cmp>{cmp}); }
  void merge(seclist& l) { merge(l, less<T>()); }
  template <class Cmp>
  void merge(seclist& l, Cmp cmp) { list_merge(&l_, &l.l_, list_value_fn<access, Cmp>{cmp}); }
  /* These unlink and zero what they take out, and return how many. */
  template <class Pred>
  unsigned int remove_if(Pred pred) {
    return list_take_if(&l_, list_value_fn<access, Pred>{pred}, seclist_base::remove);
  }
  unsigned int unique() {
    return unique([](const T& a, const T& b) -> bool { return a == b; });
  }
  template <class Eq>
  unsigned int unique(Eq eq) {
    list_value_fn<access, Eq> f{eq};
    list_repeat<list_value_fn<access, Eq>> repeat{f, nullptr};
    return list_take_if(&l_, repeat, seclist_base::remove);
  }
  void swap(seclist& l) {
    seclist t;
    t.splice(t.end(), *this);
    splice(end(), l);
    l.splice(l.end(), t);
  }

  static bool is_linked(const T& x) { return static_cast<const seclist_node&>(x).is_linked(); }

 private:
  seclist_base l_;

  static list_node_base* node(T& x) { return static_cast<seclist_node*>(&x); }
  static seclist_node* ring(const_iterator i) { return static_cast<seclist_node*>(i.node); }
};

#endif
