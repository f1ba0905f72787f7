/* reverse_iterator over any bidirectional position (pointers, the lists'
 * and the trees' iterators), the stepping helpers next, prev, advance and
 * distance, and back_inserter. A reverse position holds the position after
 * the element it shows, as the standard's does, so rbegin() is end()
 * wrapped. */
#ifndef BRISK_ITERATOR_H
#define BRISK_ITERATOR_H

#include <brisk/utility.h>

/* The iterator categories, for generic code that dispatches on them.
 * iterator_traits gives a pointer's and those of any iterator that names
 * them as members (the library's own iterators do); of any other type it
 * has no members. iterator is a base that names them for a class. */
struct input_iterator_tag {};
struct output_iterator_tag {};
struct forward_iterator_tag : input_iterator_tag {};
struct bidirectional_iterator_tag : forward_iterator_tag {};
struct random_access_iterator_tag : bidirectional_iterator_tag {};

template <class It, class = void>
struct brisk_member_traits {};
template <class It>
struct brisk_member_traits<It, typename brisk_void<typename It::iterator_category>::type> {
  typedef typename It::iterator_category iterator_category;
  typedef typename It::value_type value_type;
  typedef typename It::difference_type difference_type;
  typedef typename It::pointer pointer;
  typedef typename It::reference reference;
};
template <class It>
struct iterator_traits : brisk_member_traits<It> {};
template <class T>
struct iterator_traits<T*> {
  typedef random_access_iterator_tag iterator_category;
  typedef typename remove_const<T>::type value_type;
  typedef ptrdiff_t difference_type;
  typedef T* pointer;
  typedef T& reference;
};

/* The category of a position that reverse_iterator wraps: its own where it
 * names one, else bidirectional, all that reverse_iterator needs. */
template <class It, class = void>
struct brisk_category {
  typedef bidirectional_iterator_tag type;
};
template <class It>
struct brisk_category<It, typename brisk_void<typename iterator_traits<It>::iterator_category>::type> {
  typedef typename iterator_traits<It>::iterator_category type;
};

template <class It>
class reverse_iterator {
 public:
  typedef It iterator_type;
  typedef typename brisk_category<It>::type iterator_category;
  typedef decltype(*declval<It&>()) reference;
  typedef typename remove_reference<reference>::type value_type;
  typedef value_type* pointer;
  typedef ptrdiff_t difference_type;

  constexpr reverse_iterator() : cur_() {}
  constexpr explicit reverse_iterator(It i) : cur_(i) {}
  /* iterator to const_iterator, as the wrapped positions convert (and
   * only then: the overload drops out for the other way round). */
  template <class U, class = typename enable_if<brisk_converts<const U&, It>::value>::type>
  constexpr reverse_iterator(const reverse_iterator<U>& r) : cur_(r.base()) {}

  constexpr It base() const { return cur_; }

  reference operator*() const {
    It t = cur_;
    return *--t;
  }
  pointer operator->() const { return &**this; }
  reverse_iterator& operator++() {
    --cur_;
    return *this;
  }
  reverse_iterator& operator--() {
    ++cur_;
    return *this;
  }
  reverse_iterator operator++(int) {
    reverse_iterator r(*this);
    --cur_;
    return r;
  }
  reverse_iterator operator--(int) {
    reverse_iterator r(*this);
    ++cur_;
    return r;
  }

  /* Random access, where It has it. */
  reverse_iterator operator+(ptrdiff_t n) const { return reverse_iterator(cur_ - n); }
  reverse_iterator operator-(ptrdiff_t n) const { return reverse_iterator(cur_ + n); }
  reverse_iterator& operator+=(ptrdiff_t n) {
    cur_ -= n;
    return *this;
  }
  reverse_iterator& operator-=(ptrdiff_t n) {
    cur_ += n;
    return *this;
  }
  reference operator[](ptrdiff_t n) const { return *(*this + n); }

 private:
  It cur_;
};

template <class A, class B>
constexpr bool operator==(const reverse_iterator<A>& a, const reverse_iterator<B>& b) {
  return a.base() == b.base();
}
template <class A, class B>
constexpr bool operator!=(const reverse_iterator<A>& a, const reverse_iterator<B>& b) {
  return a.base() != b.base();
}
template <class A, class B>
constexpr bool operator<(const reverse_iterator<A>& a, const reverse_iterator<B>& b) {
  return b.base() < a.base();
}
template <class A, class B>
constexpr bool operator>(const reverse_iterator<A>& a, const reverse_iterator<B>& b) {
  return b < a;
}
template <class A, class B>
constexpr bool operator<=(const reverse_iterator<A>& a, const reverse_iterator<B>& b) {
  return !(b < a);
}
template <class A, class B>
constexpr bool operator>=(const reverse_iterator<A>& a, const reverse_iterator<B>& b) {
  return !(a < b);
}
template <class A, class B>
constexpr auto operator-(const reverse_iterator<A>& a, const reverse_iterator<B>& b)
    -> decltype(b.base() - a.base()) {
  return b.base() - a.base();
}
template <class It>
reverse_iterator<It> operator+(ptrdiff_t n, const reverse_iterator<It>& r) { return r + n; }

template <class It>
constexpr reverse_iterator<It> make_reverse_iterator(It i) { return reverse_iterator<It>(i); }

/* The node containers' positions step one at a time; pointers (the
 * vectors' and string's positions) jump. A forward-only position (sechlist's)
 * has no way back, and may not be asked to go back. */
template <class It, class N>
auto brisk_step_back(It& i, N n, int) -> decltype(--i, void()) {
  for (; n < 0; ++n) --i;
}
template <class It, class N>
void brisk_step_back(It&, N, long) {}
template <class It, class N>
void advance(It& i, N n) {
  for (; n > 0; --n) ++i;
  brisk_step_back(i, n, 0);
}
template <class T, class N>
void advance(T*& p, N n) {
  p += n;
}
template <class It>
It next(It i, int n = 1) {
  advance(i, n);
  return i;
}
template <class It>
It prev(It i, int n = 1) {
  advance(i, -n);
  return i;
}
template <class It>
int distance(It first, It last) {
  int n = 0;
  for (; first != last; ++first) ++n;
  return n;
}
template <class T>
int distance(T* first, T* last) {
  return static_cast<int>(last - first);
}

/* An output position that appends to a container with push_back. */
template <class C>
class back_insert_iterator {
  template <class V>
  using not_self = typename enable_if<
      !is_same<typename remove_reference<V>::type, back_insert_iterator>::value &&
          !is_same<typename remove_reference<V>::type, const back_insert_iterator>::value,
      int>::type;

 public:
  typedef C container_type;
  explicit back_insert_iterator(C& c) : c_(&c) {}
  template <class V, not_self<V> = 0>
  back_insert_iterator& operator=(V&& v) {
    c_->push_back(forward<V>(v));
    return *this;
  }
  back_insert_iterator& operator*() { return *this; }
  back_insert_iterator& operator++() { return *this; }
  back_insert_iterator operator++(int) { return *this; }

 private:
  C* c_;
};

template <class C>
back_insert_iterator<C> back_inserter(C& c) { return back_insert_iterator<C>(c); }

/* The containers' == and <, as the standard compares them (and
 * lexicographical_compare). Equal: as many elements (n and m, which the
 * caller has without a walk) and equal ones in order. Less: the first
 * difference decides by less (the elements' <) alone; without one, the
 * shorter range is the lesser. */
template <class I, class J>
bool brisk_range_equal(I i, I end, unsigned int n, J j, unsigned int m) {
  if (n != m) return false;
  for (; i != end; ++i, ++j)
    if (!(*i == *j)) return false;
  return true;
}
template <class I, class J, class Less = less<>>
bool brisk_range_less(I i, I iend, J j, J jend, Less less = Less()) {
  for (; i != iend && j != jend; ++i, ++j) {
    if (less(*i, *j)) return true;
    if (less(*j, *i)) return false;
  }
  return i == iend && j != jend;
}

#endif
