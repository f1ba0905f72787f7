/* svector_base: the end pointer lives in the block, one word before the
 * first element. */
#include <brisk/svector.h>
#include "containers/bytes.h"
#include "runtime/internal.h"

static const unsigned int WORD = sizeof(char*);

static char* block_of(char* begin) { return begin - WORD; }

svector_base::~svector_base() {
  if (begin) free(block_of(begin));
}

/* The capacity test of reserve_raw, which insert_raw also makes before
 * calling it, so that an insert with room makes no call beyond the
 * usable-size query. */
static inline bool fits(const svector_base& v, unsigned int bytes) {
  return v.begin ? v.capacity_bytes() >= bytes : bytes == 0;
}

void svector_base::reserve_raw(unsigned int bytes, unsigned int elemSize) {
  if (fits(*this, bytes)) return;
  unsigned int size = last() - begin;
  unsigned long long want = 1ull * grown_capacity(bytes, elemSize) + WORD;
  char* block = static_cast<char*>(malloc8(brisk_saturated(want)));
  if (!block) brisk_fatal("svector_base::reserve_raw out of memory");
  bytes_copy(block + WORD, begin, size);
  if (begin) free(block_of(begin));
  begin = block + WORD;
  set_last(begin + size);
}

char* svector_base::insert_raw(char* pos, unsigned int count, unsigned int elemSize) {
  unsigned long long k = 1ull * count * elemSize;
  unsigned int i = pos - begin;
  unsigned int size = last() - begin;
  unsigned int need = brisk_saturated(size + k);
  if (!fits(*this, need)) reserve_raw(need, elemSize);
  if (!begin) return nullptr;
  char* gap = begin + i;
  char* end = begin + size;
  bytes_move(gap + k, gap, end - gap);
  set_last(end + k);
  return gap;
}

char* svector_base::erase_raw(char* first, char* last) {
  if (!begin) return nullptr;
  char* end = this->last();
  if (first == begin && last == end) {
    free(block_of(begin));
    begin = nullptr;
    return nullptr;
  }
  bytes_move(first, last, end - last);
  set_last(end - (last - first));
  return first;
}
