/* The standard streams, in one unit so that they are built in this order
 * (cin, cout, cerr) and destroyed in the reverse one. Their buffers are
 * never destroyed; what cerr and cout still hold is written at unload. */
#include <brisk/iostream.h>
#include "streams/internal.h"

static ofdstreambuf* output_buffer(int fd, const char* cause) {
  return new (buffer_memory(sizeof(ofdstreambuf), cause)) ofdstreambuf(fd);
}

/* Built before the static objects of the program, as a library loaded
 * before it is, in a static link too, where the program's objects would
 * otherwise come first; so also destroyed after them. */
#define BUILT_FIRST [[gnu::init_priority(101)]]

BUILT_FIRST istream cin(new (buffer_memory(sizeof(ifdstreambuf), "cin out of memory")) ifdstreambuf(0));
BUILT_FIRST ostream cout(output_buffer(1, "cout out of memory"));
BUILT_FIRST ostream cerr(output_buffer(2, "cerr out of memory"));

/* Built after the streams, so destroyed before them, and before the static
 * objects of the program, so destroyed after them: what their destructors
 * write goes out too. The library's own buffers, taken before the program
 * runs, whatever the streams read from by then (a replaced one may be
 * gone); cerr's text first, where an unbuffered cerr would have shown it. */
BUILT_FIRST static struct pending_output {
  ofdstreambuf* const out = static_cast<ofdstreambuf*>(cout.rdbuf());
  ofdstreambuf* const err = static_cast<ofdstreambuf*>(cerr.rdbuf());
  ~pending_output() {
    err->flushBuffer();
    out->flushBuffer();
  }
} pending;
