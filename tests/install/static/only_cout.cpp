/* Uses cout alone, from a static object's constructor and destructor too:
 * linked statically, the standard streams must still be built before the
 * program's objects, and what cout holds must still be written after the
 * last of them is destroyed. */
#include <brisk/iostream.h>

static struct early {
  early() { cout << "built, "; }
  ~early() { cout << "destroyed"; }
} object;

int main() {
  cout << "main, ";
  return 0;
}
