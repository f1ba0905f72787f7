/* Node memory of the typed lists and trees. Like every allocation of the
 * library it comes from malloc directly; when malloc fails the process ends
 * by the fatal stop, with eAbortCause naming the operation. */
#ifndef BRISK_NODE_ALLOC_H
#define BRISK_NODE_ALLOC_H

#include <brisk/new.h>

[[noreturn]] inline void brisk_out_of_memory(const char* what) { brisk_stop(what); }

inline void* brisk_node_alloc(size_t n, const char* what) {
  void* p = __builtin_malloc(n);
  if (!p) brisk_out_of_memory(what);
  return p;
}

inline void brisk_node_free(void* p) { __builtin_free(p); }

#endif
