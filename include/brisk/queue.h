/* queue<T, C>: first in, first out, over a container C (deque<T> unless
 * given; list<T> serves too) that has push_back, pop_front, front and
 * back. It is C and nothing more: the same size and costs. */
#ifndef BRISK_QUEUE_H
#define BRISK_QUEUE_H

#include <brisk/stack.h>

template <class T, class C = deque<T>>
class queue : public brisk_adapter<C, queue<T, C>> {
  typedef brisk_adapter<C, queue<T, C>> base;

 public:
  using base::base;
  queue() {}

  typename C::reference front() { return this->c.front(); }
  typename C::const_reference front() const { return this->c.front(); }
  typename C::reference back() { return this->c.back(); }
  typename C::const_reference back() const { return this->c.back(); }
  void pop() { this->c.pop_front(); }
};

#endif
