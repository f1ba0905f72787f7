/* stack<T, C>: last in, first out, over a container C (deque<T> unless
 * given; vector<T> and list<T> serve too) that has push_back, pop_back
 * and back. It is C and nothing more: the same size and costs. */
#ifndef BRISK_STACK_H
#define BRISK_STACK_H

#include <brisk/deque.h>

/* What stack and queue share: the container c, as the standard names it
 * (protected, for derived classes), what they say of it, and their
 * comparisons, which are c's (each adapter with its own kind only: D). */
template <class C, class D>
class brisk_adapter {
 public:
  typedef C container_type;
  typedef typename C::value_type value_type;
  typedef typename C::size_type size_type;
  typedef typename C::reference reference;
  typedef typename C::const_reference const_reference;

  brisk_adapter() : c() {}
  explicit brisk_adapter(const C& c0) : c(c0) {}
  explicit brisk_adapter(C&& c0) : c(move(c0)) {}

  bool empty() const { return c.empty(); }
  size_type size() const { return c.size(); }
  void push(const value_type& v) { c.push_back(v); }
  void push(value_type&& v) { c.push_back(move(v)); }
  template <class... A>
  void emplace(A&&... a) {
    c.emplace_back(forward<A>(a)...);
  }
  void swap(D& o) { ::swap(c, o.c); }

  friend bool operator==(const D& a, const D& b) { return a.c == b.c; }
  friend bool operator!=(const D& a, const D& b) { return !(a.c == b.c); }
  friend bool operator<(const D& a, const D& b) { return a.c < b.c; }
  friend bool operator>(const D& a, const D& b) { return b.c < a.c; }
  friend bool operator<=(const D& a, const D& b) { return !(b.c < a.c); }
  friend bool operator>=(const D& a, const D& b) { return !(a.c < b.c); }
  friend void swap(D& a, D& b) { a.swap(b); }

 protected:
  C c;
};

template <class T, class C = deque<T>>
class stack : public brisk_adapter<C, stack<T, C>> {
  typedef brisk_adapter<C, stack<T, C>> base;

 public:
  using base::base;
  stack() {}

  typename C::reference top() { return this->c.back(); }
  typename C::const_reference top() const { return this->c.back(); }
  void pop() { this->c.pop_back(); }
};

#endif
