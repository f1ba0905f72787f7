/* A program of its own, built outside the library's tree against the
 * installed package: virtual calls, new and delete, a function-local static
 * and strings, linked with libbrisk and the C library alone. */
#include <stdio.h>

#include <brisk/new.h>
#include <brisk/string.h>

namespace {

struct greeter {
  virtual ~greeter() {}
  virtual string greet(const string& who) const = 0;
};

struct plain : greeter {
  string greet(const string& who) const override { return "hello, " + who; }
};

const string& library_name() {
  static const string name("brisk");
  return name;
}

}  // namespace

int main() {
  greeter* g = new plain;
  string text = g->greet(library_name());
  delete g;
  text += '!';
  printf("%s\n", text.c_str());
  return text == "hello, brisk!" && eAbortCause == nullptr ? 0 : 1;
}
