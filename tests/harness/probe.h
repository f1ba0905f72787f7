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

}  // namespace probe

#endif
