/* Helpers shared by the stream sources (hidden). */
#ifndef BRISK_STREAMS_INTERNAL_H
#define BRISK_STREAMS_INTERNAL_H

#include <brisk/istream.h>
#include <brisk/string.h>
#include <brisk/new.h>

/* 8 with ios::oct, else 16 with ios::hex, else 10. */
static inline int number_base(unsigned int flags) {
  return flags & ios::oct ? 8 : flags & ios::hex ? 16 : 10;
}

/* Set by ios::standard_text: the inserters write the standard's text. */
extern bool brisk_standard_text;

/* The one padding writer of every formatted item: fill up to the width
 * (after the text with ios::left, else before), then width 0, also when
 * nothing can be written. The library's own text also resets the
 * adjustment to ios::right; the standard text keeps it, pads after the
 * text only when the adjustment is exactly ios::left, and with
 * ios::internal after the first split characters of a number (its sign or
 * 0x). */
ostream& write_padded(ostream& os, const char* s, unsigned int n, unsigned int split);
/* The same for the item s[0, at), then zeros '0' characters, then s[at, n);
 * split <= at. */
ostream& write_padded(ostream& os, const char* s, unsigned int n, unsigned int split,
                      unsigned int at, unsigned int zeros);

/* The get area of any buffer, for the reads that take it a run at a time. */
struct brisk_get_area {
  static char*& next(streambuf* sb) { return sb->gptr; }
  static char* end(streambuf* sb) { return sb->egptr; }
};

/* take_run's stop: the first place in [p, e) to stop at, or e; arg is the
 * stop's own (a delimiter). */
typedef char* (*run_stop)(char* p, char* e, int arg);
/* take_run's put: k characters for to. */
typedef void (*run_put)(void* to, const char* p, unsigned int k);

/* take_run's answer once bound characters are taken. */
enum { RUN_FULL = -2 };

/* Takes characters from sb while fewer than bound are taken and stop does
 * not hold, hands them to put (when not null) a run at a time and counts
 * them in taken. Returns the character stop held for, which stays in the
 * stream, EOF at the end of input, or RUN_FULL once bound are taken,
 * without looking further.
 *
 * A run of the get area is what as many sbumpc calls would give. The next
 * character is looked at with sgetc and taken only when it belongs to the
 * read, so nothing is ever put back: a buffer without put-back room loses
 * nothing. One without a get area gives one character per uflow. */
int take_run(streambuf* sb, unsigned int bound, unsigned int& taken, run_stop stop, int arg,
             run_put put, void* to);

/* Stops at the character arg (0..255; anything else never matches). */
char* stop_at_char(char* p, char* e, int arg);
/* Copies to the place *(char**)to and moves it on. */
void put_copy(void* to, const char* p, unsigned int k);

/* Appends take_run's runs to s. A text of one run (most tokens and lines)
 * grows its string as an append does; one that needs more growth doubles
 * its block, so that a line of any length takes time in proportion to it,
 * and finish() then moves it to the block that growth to its final length
 * asks for (unless the allocator's slack held the rest of it): the memory
 * of a text built by push_back. */
class text_builder {
 public:
  explicit text_builder(string& s) : s_(s), room_(s.capacity() - s.size()), asked_(0) {}
  /* take_run's put, to a text_builder. */
  static void put(void* to, const char* p, unsigned int k);
  void finish() {
    if (asked_ > s_.size()) trim();
  }

 private:
  void trim();

  string& s_;
  unsigned int room_;  /* capacity left */
  unsigned int asked_; /* what the last growth asked for, 0 before any */
};

/* The C-string token: ws, then up to bound characters into s, terminated.
 * The count stored; -1u, with failbit and s untouched, when the stream is
 * not good or ws met the end of input. */
unsigned int read_cstring(istream& is, char* s, unsigned int bound);

/* Memory for a buffer object the library creates and owns; cause names the
 * creator for the fatal stop when there is none. */
void* buffer_memory(unsigned int size, const char* cause);
/* Runs sb's destructor and frees it; null is ignored. */
void destroy_buffer(streambuf* sb);

/* lseek with the offset's 32 bits taken as signed: the new position or -1. */
unsigned int seek_descriptor(int fd, unsigned int off, unsigned int dir);

#endif
