/* string as documented: two pointers, every member ordinary except the
 * comparison core, which is static. */
#ifndef ABI_DECL_STRING_H
#define ABI_DECL_STRING_H

#include <stddef.h>

#include "decl_runtime.h"

/* Describes a character string as the half-open range from begin_ to end_, with its length derived
   from the two pointers and no capacity stored in the object. Editing members take places in the
   text either as pointers or as 32-bit offsets with a count, and the searches work with offsets.
   The comparison core takes two pointer ranges and no object, so it can serve text that is not
   held in a string. */
class string {
 public:
  char* begin_;  /* null while no block is held */
  char* end_;    /* the byte here is NUL while a block is held */

  /* Two null pointers subtract to 0, so a string without a block needs no separate test. With
     begin_ at 0x1000 and end_ at 0x1005 the size is 5, the terminator not counted. The cast keeps
     the low 32 bits of the difference. */
  unsigned int size() const { return static_cast<unsigned int>(end_ - begin_); }

  /* 2.1 */
  string();
  /* The count comes first. Characters and integers convert silently, so string('a', 3) asks for 97
     characters of value 3. */
  string(unsigned int n, char c);
  string(const string& s);
  string(const string& s, unsigned int pos, unsigned int n);
  /* The explicit length lets the text contain NUL characters, which the form taking p alone cannot
     tell from the end. */
  string(const char* p, unsigned int n);
  string(const char* p);
  string(const char* first, const char* last);
  ~string();
  void allocateBlock(unsigned int n);
  void rangeInitialize(const char* first, const char* last);
  void reserve(unsigned int n);
  void clear();
  void swap(string& s);
  string& assign(const char* first, const char* last);
  string& assign(const string& s, unsigned int pos, unsigned int n);
  string& assign(const char* p, unsigned int n);
  string& assign(const char* p);
  string& assign(const string& s);
  string& operator=(const string& s);

  /* 2.2 */
  string& append(unsigned int n, char c);
  string& append(const char* first, const char* last);
  string& append(const string& s, unsigned int pos, unsigned int n);
  string& append(const char* p, unsigned int n);
  string& append(const char* p);
  string& append(const string& s);
  void push_back(char c);
  string& insert(char* p, unsigned int n, char c);
  /* A literal 0 as the position fits both this overload and the char* one above, so insert(0, 1,
     'x') is ambiguous; 0u selects this one. */
  string& insert(unsigned int pos, unsigned int n, char c);
  string& insert(char* p, const char* first, const char* last);
  string& insert(unsigned int pos, const char* p);
  string& insert(unsigned int pos, const char* p, unsigned int n);
  string& insert(unsigned int pos, const string& s, unsigned int spos, unsigned int n);
  string& insert(unsigned int pos, const string& s);
  string& erase(char* p);
  string& erase(const char* first, const char* last);
  string& erase(unsigned int pos, unsigned int n);
  string& replace(const char* first, const char* last, unsigned int n, char c);
  string& replace(unsigned int pos, unsigned int n, unsigned int count, char c);
  /* The first pair marks the text to be replaced and the second its replacement. All four have one
     type, so swapped pairs still compile. */
  string& replace(const char* first, const char* last, const char* sfirst, const char* slast);
  string& replace(const char* first, const char* last, const char* p);
  string& replace(const char* first, const char* last, const char* p, unsigned int n);
  string& replace(const char* first, const char* last, const string& s);
  string& replace(unsigned int pos, unsigned int n, const char* p, unsigned int pn);
  string& replace(unsigned int pos, unsigned int n, const char* p);
  string& replace(unsigned int pos, unsigned int n, const string& s, unsigned int spos,
                  unsigned int sn);
  string& replace(unsigned int pos, unsigned int n, const string& s);
  void resize(unsigned int n, char c);
  string& assign(unsigned int n, char c);

  /* 2.3 */
  static int compare(const char* first1, const char* last1, const char* first2,
                     const char* last2);
  int compare(const string& s) const;
  int compare(unsigned int pos, unsigned int n, const string& s) const;
  int compare(unsigned int pos, unsigned int n, const string& s, unsigned int spos,
              unsigned int sn) const;
  int compare(const char* p) const;
  int compare(unsigned int pos, unsigned int n, const char* p, unsigned int pn) const;
  int compare(unsigned int pos, unsigned int n, const char* p) const;
/* Declares four overloads per name: counted text, terminated text, a string and a single
   character. The six uses below give 24 declarations, and a signature changed here changes in all
   six families. */
#define ABI_SEARCH(X)                                              \
  unsigned int X(const char* s, unsigned int pos, unsigned int n) const; \
  unsigned int X(const char* s, unsigned int pos) const;          \
  unsigned int X(const string& s, unsigned int pos) const;        \
  unsigned int X(char c, unsigned int pos) const;
  ABI_SEARCH(find)
  ABI_SEARCH(rfind)
  ABI_SEARCH(find_first_of)
  ABI_SEARCH(find_last_of)
  ABI_SEARCH(find_first_not_of)
  ABI_SEARCH(find_last_not_of)
#undef ABI_SEARCH
  unsigned int copy(char* dst, unsigned int n, unsigned int pos) const;
  string substr(unsigned int pos, unsigned int n) const;
};

static_assert(sizeof(string) == 2 * word, "string: begin, end");
static_assert(offsetof(string, end_) == word, "string: end follows begin");

/* The largest 32-bit value, 2^32 - 1, the same as -1 converted to unsigned int. On a 64-bit target
   it is not equal to std::string::npos, which is as wide as size_t there. */
const unsigned int npos = 4294967295u;

#endif
