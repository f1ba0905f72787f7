/* stack<T, C>: last in, first out, over a container C (deque<T> unless
 * given; vector<T> and list<T> serve too) that has push_back, pop_back
 * and back. It is C and nothing more: the same size and costs. */
#ifndef BRISK_STACK_H
#define BRISK_STACK_H

#include <brisk/deque.h>

template <class T, class C = deque<T>>
class stack {
 public:
  typedef C container_type;
  typedef typename C::value_type value_type;
  typedef typename C::size_type size_type;
  typedef typename C::reference reference;
  typedef typename C::const_reference const_reference;

  stack() : c() {}
  explicit stack(const C& c0) : c(c0) {}
  explicit stack(C&& c0) : c(move(c0)) {}

  bool empty() const { return c.empty(); }
  size_type size() const { return c.size(); }
  reference top() { return c.back(); }
  const_reference top() const { return c.back(); }
  void push(const value_type& v) { c.push_back(v); }
  void push(value_type&& v) { c.push_back(move(v)); }
  template <class... A>
  void emplace(A&&... a) {
    c.emplace_back(forward<A>(a)...);
  }
  void pop() { c.pop_back(); }
  void swap(stack& s) { ::swap(c, s.c); }

  template <class U, class D>
  friend bool operator==(const stack<U, D>& a, const stack<U, D>& b);
  template <class U, class D>
  friend bool operator<(const stack<U, D>& a, const stack<U, D>& b);

 protected:
  C c;
};

template <class T, class C>
bool operator==(const stack<T, C>& a, const stack<T, C>& b) { return a.c == b.c; }
template <class T, class C>
bool operator!=(const stack<T, C>& a, const stack<T, C>& b) { return !(a == b); }
template <class T, class C>
bool operator<(const stack<T, C>& a, const stack<T, C>& b) { return a.c < b.c; }
template <class T, class C>
bool operator>(const stack<T, C>& a, const stack<T, C>& b) { return b < a; }
template <class T, class C>
bool operator<=(const stack<T, C>& a, const stack<T, C>& b) { return !(b < a); }
template <class T, class C>
bool operator>=(const stack<T, C>& a, const stack<T, C>& b) { return !(a < b); }
template <class T, class C>
void swap(stack<T, C>& a, stack<T, C>& b) { a.swap(b); }

#endif
