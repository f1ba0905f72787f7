/* "hello, world" through the standard output stream: libbrisk's cout, or
 * the GNU C++ library's. */
#ifdef BENCH_BRISK
#include <brisk/iostream.h>
#else
#include <iostream>
using std::cout;
using std::endl;
#endif

#ifdef BENCH_HEAP
extern "C" void bench_heap_mark(const char* label);
#endif

int main() {
#ifdef BENCH_HEAP
  bench_heap_mark("main");
#endif
  cout << "hello, world" << endl;
  return 0;
}
