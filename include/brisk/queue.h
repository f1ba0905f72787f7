/* queue<T, C>: first in, first out, over a container C (deque<T> unless
 * given; list<T> serves too) that has push_back, pop_front, front and
 * back. It is C and nothing more: the same size and costs. */
#ifndef BRISK_QUEUE_H
#define BRISK_QUEUE_H

#include <brisk/deque.h>

template <class T, class C = deque<T>>
class queue {
 public:
  typedef C container_type;
  typedef typename C::value_type value_type;
  typedef typename C::size_type size_type;
  typedef typename C::reference reference;
  typedef typename C::const_reference const_reference;

  queue() : c() {}
  explicit queue(const C& c0) : c(c0) {}
  explicit queue(C&& c0) : c(move(c0)) {}

  bool empty() const { return c.empty(); }
  size_type size() const { return c.size(); }
  reference front() { return c.front(); }
  const_reference front() const { return c.front(); }
  reference back() { return c.back(); }
  const_reference back() const { return c.back(); }
  void push(const value_type& v) { c.push_back(v); }
  void push(value_type&& v) { c.push_back(move(v)); }
  template <class... A>
  void emplace(A&&... a) {
    c.emplace_back(forward<A>(a)...);
  }
  void pop() { c.pop_front(); }
  void swap(queue& q) { ::swap(c, q.c); }

  template <class U, class D>
  friend bool operator==(const queue<U, D>& a, const queue<U, D>& b);
  template <class U, class D>
  friend bool operator<(const queue<U, D>& a, const queue<U, D>& b);

 protected:
  C c;
};

template <class T, class C>
bool operator==(const queue<T, C>& a, const queue<T, C>& b) { return a.c == b.c; }
template <class T, class C>
bool operator!=(const queue<T, C>& a, const queue<T, C>& b) { return !(a == b); }
template <class T, class C>
bool operator<(const queue<T, C>& a, const queue<T, C>& b) { return a.c < b.c; }
template <class T, class C>
bool operator>(const queue<T, C>& a, const queue<T, C>& b) { return b < a; }
template <class T, class C>
bool operator<=(const queue<T, C>& a, const queue<T, C>& b) { return !(b < a); }
template <class T, class C>
bool operator>=(const queue<T, C>& a, const queue<T, C>& b) { return !(a < b); }
template <class T, class C>
void swap(queue<T, C>& a, queue<T, C>& b) { a.swap(b); }

#endif
