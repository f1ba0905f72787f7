/* std::initializer_list, the one piece of namespace std that the compiler
 * builds itself for braced lists ({1, 2, 3}, range-for over a brace list,
 * container constructors). Layout fixed by the compilers: a pointer to the
 * first element, then the count. */
#ifndef BRISK_INITIALIZER_LIST_H
#define BRISK_INITIALIZER_LIST_H

#include <brisk/config.h>
#include <stddef.h>

namespace std {
template <class E>
class initializer_list {
 public:
  typedef E value_type;
  typedef const E& reference;
  typedef const E& const_reference;
  typedef size_t size_type;
  typedef const E* iterator;
  typedef const E* const_iterator;

  constexpr initializer_list() noexcept : first_(nullptr), count_(0) {}
  constexpr size_t size() const noexcept { return count_; }
  constexpr const E* begin() const noexcept { return first_; }
  constexpr const E* end() const noexcept { return first_ + count_; }

 private:
  /* Called by the compiler only. */
  constexpr initializer_list(const E* first, size_t count) : first_(first), count_(count) {}
  const E* first_;
  size_t count_;
};

template <class E>
constexpr const E* begin(initializer_list<E> l) noexcept { return l.begin(); }
template <class E>
constexpr const E* end(initializer_list<E> l) noexcept { return l.end(); }
}  // namespace std

#endif
