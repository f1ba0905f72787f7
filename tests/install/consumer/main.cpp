/* A program of its own, built outside the library's tree against the
 * installed package: virtual calls, new and delete, a function-local
 * static, strings, a vector of a class type, an address value and cout,
 * linked with libbrisk and the C library alone. */
#include <brisk/iostream.h>
#include <brisk/net.h>
#include <brisk/new.h>
#include <brisk/vector.h>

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
  vector<string> words;
  words.push_back(g->greet(library_name()));
  delete g;
  IPAddr6 a;
  if (!a.fromStr(string("2001:0db8:0::1"))) return 1;
  words.push_back(a.str());
  cout << words[0] << " from " << words[1] << endl;
  return eAbortCause == nullptr ? 0 : 1;
}
