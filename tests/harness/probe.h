/* Allocation probe, for tests built as *_probe_test.cpp: the program's own
 * malloc, free, calloc, realloc, the aligned forms and malloc_usable_size,
 * which the library binds to in place of the C library's. It records what
 * is asked, can fail the k-th call, and reports usable sizes by a fixed
 * model so that growth is the same on every target:
 *   dlmalloc (default): as a 32-bit dlmalloc chunk, max(16, round8(n + 4)) - 4
 *   exact: the request itself. */
#ifndef BRISK_TEST_PROBE_H
#define BRISK_TEST_PROBE_H

namespace probe {

enum model { DLMALLOC, EXACT };
void set_model(model m);
unsigned int usable_for(unsigned int request);  /* under the current model */

/* Starts a fresh record of malloc calls (realloc and calloc count too). */
void start();
unsigned int calls();
unsigned int request(unsigned int i); /* size asked by call i since start() */
unsigned int last_request();
unsigned int frees();                  /* non-null frees since start() */
unsigned int live();                   /* blocks currently allocated by the program */

/* The k-th malloc-family call from now on (1 = the next) returns null;
 * 0 turns failing off. */
void fail_at(unsigned int k);

/* A block comes filled with DIRT up to its usable size (calloc's with
 * zeros), so that memory the library must clear is seen not cleared: the
 * arena alone would hand out zeros at first. */
const unsigned char DIRT = 0xA5;

/* The next block ends where an inaccessible page begins, so that a read
 * past it faults: its capacity ends there, and so does its usable size when
 * that is a multiple of 8 (the exact model, a request rounded to 8). The
 * block is 8-aligned; free gives the pages back. */
void guard_next();

}  // namespace probe

#endif
