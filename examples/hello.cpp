/* hello: a first program against libbrisk alone. */
#include <brisk/iostream.h>
#include <brisk/string.h>

int main(int argc, char** argv) {
  string who = argc > 1 ? argv[1] : "world";
  cout << "hello, " << who << endl;
  return 0;
}
