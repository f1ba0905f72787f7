/* vector<unsigned char>: a byte vector of its own, growing by doubling. */
#include <brisk/vector.h>
#include "containers/bytes.h"
#include "runtime/internal.h"

// Keeps its bytes between b_ and e_ in one heap block and stores no capacity: the block's usable
// size is queried whenever room is tested. Insertions, and resize and assign when they add bytes,
// open a gap with insert_int, which grows through reserve_int and alloc_int. A vector without a
// block has both pointers null. Growth moves the bytes to a new block, so older pointers into them
// become invalid.
typedef vector<unsigned char> bytes;

bytes::vector() : b_(nullptr), e_(nullptr) {}

bytes::vector(const unsigned char* first, const unsigned char* last) {
  unsigned int n = bytes_between(first, last);
  alloc_int(n);
  bytes_copy(b_, first, n);
  e_ = b_ + n;
}

bytes::vector(const vector<unsigned char>& v) : vector(v.b_, v.e_) {}

bytes::vector(unsigned int n) : vector(n, 0) {}

bytes::vector(unsigned int n, const unsigned char& v) {
  alloc_int(n);
  if (n) memset(b_, v, n);
  e_ = b_ + n;
}

bytes::~vector() { free(b_); }

void bytes::swap(vector<unsigned char>& v) {
  ::swap(b_, v.b_);
  ::swap(e_, v.e_);
}

unsigned char* bytes::erase(unsigned char* first, unsigned char* last) {
  bytes_move(first, last, e_ - last);
  e_ -= last - first;
  return first;
}

bytes bytes::substr(unsigned int pos, unsigned int n) const {
  // pos must not exceed the size. n is clipped to what is left: with 10 bytes, pos 7 and n 5 give
  // 3.
  unsigned int rest = (e_ - b_) - pos;
  const unsigned char* first = b_ + pos;
  return vector(first, first + (n < rest ? n : rest));
}

/* Leaves any old block to the caller. */
void bytes::alloc_int(unsigned int n) {
  b_ = e_ = nullptr;
  if (!n) return;
  b_ = e_ = static_cast<unsigned char*>(malloc8(n));
  if (!b_) brisk_fatal("vector<unsigned char>::alloc_int out of memory");
}

void bytes::reserve_int(unsigned int n) {
  if (sizeOfAllocatedMem(b_) >= n) return;
  unsigned char* old = b_;
  unsigned int size = e_ - b_;
  // Computed in 64 bits so that doubling cannot wrap. Size 5 needing 6 requests 16, size 100
  // needing 101 requests 200, size 10 needing 50 requests 50.
  unsigned long long want = 2ull * size;
  if (want < 16) want = 16;
  if (want < n) want = n;
  alloc_int(brisk_saturated(want));
  bytes_copy(b_, old, size);
  e_ = b_ + size;
  free(old);
}

/* Only capacity gained is zeroed: what the old block held stays. */
void bytes::reserve(unsigned int n) {
  unsigned int had = sizeOfAllocatedMem(b_);
  reserve_int(n);
  unsigned int has = sizeOfAllocatedMem(b_);
  if (has > had) memset(b_ + had, 0, has - had);
}

unsigned char* bytes::insert_int(unsigned char* pos, unsigned int n) {
  // Kept as an index, because reserve_int may replace the block and leave pos dangling.
  unsigned int i = pos - b_;
  unsigned int size = e_ - b_;
  reserve_int(brisk_saturated(1ull * size + n));
  unsigned char* gap = b_ + i;
  bytes_move(gap + n, gap, e_ - gap);
  e_ += n;
  return gap;
}

unsigned char* bytes::insert(unsigned char* pos, unsigned int n, const unsigned char& v) {
  unsigned char* gap = insert_int(pos, n);
  if (n) memset(gap, v, n);
  return gap;
}

unsigned char* bytes::insert(unsigned char* pos, const unsigned char* first, const unsigned char* last) {
  unsigned int n = bytes_between(first, last);
  unsigned char* gap = insert_int(pos, n);
  bytes_copy(gap, first, n);
  return gap;
}

void bytes::resize(unsigned int n, const unsigned char& v) {
  unsigned int size = e_ - b_;
  if (n < size)
    erase(b_ + n, e_);
  else
    insert(e_, n - size, v);
}

void bytes::assign(unsigned int n, const unsigned char& v) {
  // With the size already zero, a growing reserve_int copies no old bytes and requests n, or 16 if
  // that is more.
  e_ = b_;
  insert(b_, n, v);
}

void bytes::assign(const unsigned char* first, const unsigned char* last) {
  e_ = b_;
  insert(b_, first, last);
}
