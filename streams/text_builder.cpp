#include "streams/internal.h"

/* The first growth asks for what the run needs, as an append would; later
 * ones for twice the text, which bounds the copying by the final length. */
void text_builder::put(void* to, const char* p, unsigned int k) {
  text_builder& b = *static_cast<text_builder*>(to);
  if (k > b.room_) {
    unsigned int n = b.s_.size();
    unsigned int want = k > -1u - n ? -1u : n + k; /* -1u: past any string, a fatal stop */
    if (b.asked_ && n <= -1u / 2 && 2 * n > want) want = 2 * n;
    b.s_.reserve(want);
    b.asked_ = want;
    b.room_ = b.s_.capacity() - n;
  }
  b.s_.append(p, k);
  b.room_ -= k;
}

/* Only a doubled growth leads here, so the text is longer than the 15
 * bytes of the smallest growth, and then a copy's block is the one growth
 * to its length asks for. */
void text_builder::trim() {
  string t(s_);
  s_.swap(t);
}
