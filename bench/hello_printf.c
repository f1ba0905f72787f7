/* "hello, world" through the C library alone; built as hello.empty it also
 * loads an empty shared object. */
#include <stdio.h>

#ifdef BENCH_HEAP
void bench_heap_mark(const char* label);
#endif
#ifdef BENCH_EMPTY
int bench_empty(void);
#endif

int main(void) {
#ifdef BENCH_HEAP
  bench_heap_mark("main");
#endif
  printf("hello, world\n");
#ifdef BENCH_EMPTY
  return bench_empty();
#else
  return 0;
#endif
}
