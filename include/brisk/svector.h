/* svector<T>: a vector that costs one pointer. The end of the elements is
 * kept in the heap block, in a word just before the first element; an empty
 * svector owns no block, and erasing all elements gives the block back.
 * Growth doubles (at least two elements), so appends are amortised: pick it
 * over vector<T> for long runs of push_back or for many mostly empty
 * vectors; reserve() a known size first.
 *
 * The interface is vector<T>'s (see <brisk/contiguous.h>). The elements
 * follow one pointer-sized word, so T may not need a stricter alignment than
 * a pointer. Running out of memory ends the process; eAbortCause names the
 * operation. */
#ifndef BRISK_SVECTOR_H
#define BRISK_SVECTOR_H

#include <brisk/contiguous.h>

/* Untyped core: begin is the block's start plus one word, which holds the
 * end pointer. */
class BRISK_API svector_base {
 public:
  char* begin;

  svector_base() : begin(nullptr) {}
  ~svector_base();
  svector_base(const svector_base&) = delete;
  svector_base& operator=(const svector_base&) = delete;

  /* Capacity at least bytes; a new block is asked for
   * round8(max(bytes, 2 * size, 2 * elemSize) + one word). */
  void reserve_raw(unsigned int bytes, unsigned int elemSize);
  /* Opens count * elemSize uninitialised bytes before pos; returns them
   * (null when nothing was opened in a vector without block). */
  char* insert_raw(char* pos, unsigned int count, unsigned int elemSize);
  /* Removes [first, last); returns first, or null once the whole contents
   * went and the block with them. */
  char* erase_raw(char* first, char* last);

  char* first() const { return begin; }
  char* last() const { return begin ? reinterpret_cast<char* const*>(begin)[-1] : nullptr; }
  /* With a block only. */
  void set_last(char* p) { reinterpret_cast<char**>(begin)[-1] = p; }
  unsigned int capacity_bytes() const {
    return begin ? brisk_usable_size(begin - sizeof(char*)) - sizeof(char*) : 0;
  }
  /* Whether bytes more fit after the elements: one query, and the end
   * read after it, so that nothing is kept across the call (which leaves
   * begin as it was). */
  bool room(unsigned int bytes) const {
    if (!begin) return false;
    size_t usable = brisk_usable_size(begin - sizeof(char*));
    if (!begin) __builtin_unreachable();
    return usable - static_cast<size_t>(last() - begin) >= bytes + sizeof(char*);
  }
  /* The capacity a growth to bytes asks for (the header word comes on
   * top): at least double the size, and two elements. */
  unsigned int grown_capacity(unsigned int bytes, unsigned int elemSize) const {
    unsigned long long size = last() - begin;
    unsigned long long want = 2 * (size > elemSize ? size : elemSize);
    return brisk_saturated(want > bytes ? want : bytes);
  }
  void swap_raw(svector_base& v) { ::swap(begin, v.begin); }
};

/* The elements follow the end word. */
template <>
struct brisk_block_alignment<svector_base> {
  static constexpr size_t value = sizeof(char*);
};

template <class T>
class svector : public contiguous<T, svector_base> {
  static_assert(alignof(T) <= sizeof(char*),
                "svector elements follow a pointer-sized word: use vector<T>");

 public:
  typedef svector relocatable;
  using contiguous<T, svector_base>::contiguous;
  using contiguous<T, svector_base>::operator=;
  svector() {}

  T& at(unsigned int i) { return this->checked(i, "svector::at out of range"); }
  const T& at(unsigned int i) const { return this->checked(i, "svector::at out of range"); }
};

#endif
