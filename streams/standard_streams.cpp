/* The standard streams, in one unit so that they are built in this order
 * (cin, cout, cerr) and destroyed in the reverse one. Their buffers are
 * never destroyed; what cerr and cout still hold is written at unload. */
#include <brisk/iostream.h>
#include "streams/internal.h"

static ofdstreambuf* output_buffer(int fd, const char* cause) {
  return new (buffer_memory(sizeof(ofdstreambuf), cause)) ofdstreambuf(fd);
}

istream cin(new (buffer_memory(sizeof(ifdstreambuf), "cin out of memory")) ifdstreambuf(0));
static ofdstreambuf* const cout_buffer = output_buffer(1, "cout out of memory");
ostream cout(cout_buffer);
static ofdstreambuf* const cerr_buffer = output_buffer(2, "cerr out of memory");
ostream cerr(cerr_buffer);

/* Built after the streams, so destroyed before them, and after the static
 * objects of the program, which are built later: what their destructors
 * write goes out too. The library's own buffers, whatever the streams read
 * from by then (a replaced one may be gone); cerr's text first, where an
 * unbuffered cerr would have shown it. */
static struct pending_output {
  ~pending_output() {
    cerr_buffer->flushBuffer();
    cout_buffer->flushBuffer();
  }
} pending;
