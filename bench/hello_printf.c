/* "hello, world" through the C library alone. */
#include <stdio.h>

#ifdef BENCH_HEAP
void bench_heap_mark(const char* label);
#endif

int main(void) {
#ifdef BENCH_HEAP
  bench_heap_mark("main");
#endif
  printf("hello, world\n");
  return 0;
}
