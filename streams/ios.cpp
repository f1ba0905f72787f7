#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/internal.h"
#include "streams/internal.h"

/* Next free user-word index; one per process. */
static int next_word_index;

bool brisk_standard_text;

bool ios::standard_text(bool on) {
  bool old = brisk_standard_text;
  brisk_standard_text = on;
  return old;
}

ios::ios()
    : flags_(dec),
      precision_(6),
      width_(0),
      fill_(' '),
      gcount_(0),
      state_(0),
      buf_(nullptr),
      words_(nullptr),
      nwords_(0) {}

/* Most streams never get user words; the standard streams end at exit,
 * where a first call of free would cost a lookup. */
ios::~ios() {
  if (words_) free(words_);
}

void ios::init(streambuf* sb) {
  buf_ = sb;
  clear(0);
}

streambuf* ios::rdbuf(streambuf* sb) {
  streambuf* old = buf_;
  buf_ = sb;
  clear(0);
  return old;
}

int ios::xalloc() { return next_word_index++; }

void ios::reserve_words(int i) {
  unsigned int n = static_cast<unsigned int>(i);
  if (n < static_cast<unsigned int>(nwords_)) return;
  grow_words(n, "ios::reserve_words out of memory");
}

/* Exactly to index i: no spare room, so each larger index reallocates.
 * Compared unsigned, a negative index is a huge one. The count must stay a
 * positive int and its byte size must not wrap (32-bit targets): past that
 * no array can be had. A gcount kept after the words moves to the new end. */
void ios::grow_words(unsigned int i, const char* cause) {
  unsigned int hidden = gcount_ == gcount_escape;
  const size_t most = SIZE_MAX / sizeof(word) < INT_MAX ? SIZE_MAX / sizeof(word) : INT_MAX;
  unsigned int n = i + 1;
  word* w = i < most - hidden ? static_cast<word*>(malloc((n + hidden) * sizeof(word))) : nullptr;
  if (!w) brisk_fatal(cause);
  unsigned int old = static_cast<unsigned int>(nwords_);
  if (old) memcpy(w, words_, old * sizeof(word));
  memset(w + old, 0, (n - old) * sizeof(word));
  if (hidden) w[n] = words_[old];
  free(words_);
  words_ = w;
  nwords_ = static_cast<int>(n);
}

long& ios::iword(int i) {
  reserve_words(i);
  return words_[i].i;
}

void*& ios::pword(int i) {
  reserve_words(i);
  return words_[i].p;
}

ios& showbase(ios& s) {
  s.setf(ios::showbase);
  return s;
}

ios& hex(ios& s) {
  s.setf(ios::hex, ios::basefield);
  return s;
}
