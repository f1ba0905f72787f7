/* Helpers shared by the stream sources (hidden). */
#ifndef BRISK_STREAMS_INTERNAL_H
#define BRISK_STREAMS_INTERNAL_H

#include <brisk/istream.h>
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
