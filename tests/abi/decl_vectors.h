/* The contiguous vectors and the gap table. */
#ifndef ABI_DECL_VECTORS_H
#define ABI_DECL_VECTORS_H

#include <stddef.h>

#include "decl_runtime.h"

/* Declares contiguous storage in two shapes and the gap table of a Shell sort. vector_base and the
   byte vector hold begin and end pointers, while svector_base shrinks to one pointer by keeping
   the end in the heap block. The raw members work on char pointers and take the element size as an
   argument, so one body can serve many element types. */
class vector_base {
 public:
  char* begin_;
  char* end_;
  vector_base();
  ~vector_base();
  void swap_raw(vector_base& v);
  char* erase_raw(char* first, char* last);
  void reserve_raw(unsigned int bytes, unsigned int elemSize);
  char* insert_raw(char* pos, unsigned int count, unsigned int elemSize);
};
static_assert(sizeof(vector_base) == 2 * word, "vector_base: begin, end");

/* Declared without a body, so an element type that has no specialization is rejected at compile
   time wherever a complete vector is needed. */
template <class T> class vector;

template <> class vector<unsigned char> {
 public:
  unsigned char* begin_;
  unsigned char* end_;
  unsigned int size() const { return static_cast<unsigned int>(end_ - begin_); }

  vector();
  vector(const unsigned char* first, const unsigned char* last);
  vector(const vector<unsigned char>& v);
  /* Not explicit, so a plain integer converts to a vector of that many elements where a vector is
     expected. */
  vector(unsigned int n);
  vector(unsigned int n, const unsigned char& v);
  ~vector();
  void swap(vector<unsigned char>& v);
  unsigned char* erase(unsigned char* first, unsigned char* last);
  vector<unsigned char> substr(unsigned int pos, unsigned int n) const;
  void alloc_int(unsigned int n);
  void reserve_int(unsigned int n);
  void reserve(unsigned int n);
  unsigned char* insert_int(unsigned char* pos, unsigned int n);
  unsigned char* insert(unsigned char* pos, unsigned int n, const unsigned char& v);
  unsigned char* insert(unsigned char* pos, const unsigned char* first, const unsigned char* last);
  void resize(unsigned int n, const unsigned char& v);
  void assign(unsigned int n, const unsigned char& v);
  void assign(const unsigned char* first, const unsigned char* last);
};
static_assert(sizeof(vector<unsigned char>) == 2 * word, "byte vector: begin, end");

/* One pointer; the end lives in a header word before the elements. */
class svector_base {
 public:
  char* begin_;
  svector_base() : begin_(nullptr) {}
  ~svector_base();
  void reserve_raw(unsigned int bytes, unsigned int elemSize);
  char* insert_raw(char* pos, unsigned int count, unsigned int elemSize);
  char* erase_raw(char* first, char* last);
  /* The null test comes first because without a block there is no header word to read. With begin_
     at 0x1008 the end is read from 0x1004 with 4-byte words and from 0x1000 with 8-byte words.
     Freeing or resizing must likewise account for the word ahead of begin_. */
  char* end() const { return begin_ ? *reinterpret_cast<char**>(begin_ - word) : nullptr; }
};
static_assert(sizeof(svector_base) == word, "svector_base: begin");

/* The bound belongs to the type, so a definition with another number of entries that sees this
   declaration does not compile. */
extern const unsigned int shellSortGapSequence[17];

#endif
