/* Leaves output pending in cout and cerr, also from the destructors of a
 * global and a function's static object, and returns from main with 3;
 * return_from_main.sh checks that all of it is written. */
#include <brisk/iostream.h>

static struct global_object {
  ~global_object() { cout << " global"; }
} global;

struct local_object {
  ~local_object() { cerr << " local"; }
};

int main() {
  static local_object local;
  cout << "out";
  cerr << "err";
  return 3;
}
