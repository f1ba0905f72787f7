#include <brisk/vector.h>
#include "containers/bytes.h"
#include "runtime/internal.h"

vector_base::vector_base() : begin(nullptr), end(nullptr) {}

vector_base::~vector_base() { free(begin); }

void vector_base::swap_raw(vector_base& v) {
  ::swap(begin, v.begin);
  ::swap(end, v.end);
}

char* vector_base::erase_raw(char* first, char* last) {
  bytes_move(first, last, end - last);
  end -= last - first;
  return first;
}

/* The capacity test of reserve_raw, which insert_raw also makes before
 * calling it, so that an insert with room makes no call beyond the
 * usable-size query. */
static inline bool fits(const vector_base& v, unsigned int bytes) { return v.capacity_bytes() >= bytes; }

/* Exact growth: memory first; the allocator's slack is the only
 * amortisation (the typed appends add their own). */
void vector_base::reserve_raw(unsigned int bytes, unsigned int) {
  if (fits(*this, bytes)) return;
  char* block = static_cast<char*>(malloc8(bytes));
  if (!block) brisk_fatal("vector_base::reserve_raw out of memory");
  unsigned int size = end - begin;
  bytes_copy(block, begin, size);
  free(begin);
  begin = block;
  end = block + size;
}

char* vector_base::insert_raw(char* pos, unsigned int count, unsigned int elemSize) {
  unsigned long long k = 1ull * count * elemSize;
  unsigned int i = pos - begin;
  if (!k) return pos;
  unsigned int size = end - begin;
  unsigned int need = brisk_saturated(size + k);
  if (!fits(*this, need)) reserve_raw(need, elemSize);
  char* gap = begin + i;
  bytes_move(gap + k, gap, end - gap);
  end += k;
  return gap;
}
