/* An ordinary C++ program: new and delete, virtual destructors (sized
 * delete), arrays, a pure virtual interface, function-local statics and
 * strings, linked against libbrisk alone. */
#include <brisk/string.h>
#include "check.h"

namespace {

int built;

struct shape {
  virtual ~shape() {}
  virtual int area() const = 0;
};
struct rect : shape {
  int w, h;
  rect(int w, int h) : w(w), h(h) {}
  int area() const override { return w * h; }
};
struct square : rect {
  explicit square(int s) : rect(s, s) {}
};

struct counter {
  int n;
  counter() : n(++built) {}
};

counter& the_counter() {
  static counter c;
  return c;
}

struct named {
  string name;
  explicit named(const char* n) : name(n) {}
};

}  // namespace

TEST(program_runs) {
  shape* shapes[3] = {new rect(2, 3), new square(4), new rect(1, 1)};
  int sum = 0;
  for (shape* s : shapes) sum += s->area();
  CHECK_EQ(sum, 23);
  for (shape* s : shapes) delete s;

  int* a = new int[100];
  for (int i = 0; i < 100; ++i) a[i] = i;
  CHECK_EQ(a[99], 99);
  delete[] a;

  CHECK_EQ(the_counter().n, 1);
  CHECK_EQ(the_counter().n, 1);
  CHECK_EQ(built, 1);

  named* n = new named("brisk");
  n->name += " runtime";
  CHECK_STR(n->name, "brisk runtime");
  delete n;
}
