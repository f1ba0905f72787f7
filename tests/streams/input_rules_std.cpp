/* Standard-style input: what each read takes, gcount and the state after
 * it, on the inputs and operations where the library's rules are the
 * standard library's. Built with the GNU C++ library for the expected
 * output and through the compatibility headers against libbrisk. */
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

// Prints the byte count of the last unformatted read and the state bits by name. fail() is true
// for badbit as well, so a stream with only badbit set prints "fail bad".
static void show(const char* what, std::istream& is) {
  std::printf("%-28s gcount %ld %s%s%s%s\n", what, static_cast<long>(is.gcount()),
              is.good() ? "good" : "", is.eof() ? "eof " : "", is.fail() ? "fail " : "",
              is.bad() ? "bad" : "");
}

struct pair_value {
  char key, value;
};

/* A custom extractor over the sentry that skips white space. */
static std::istream& operator>>(std::istream& is, pair_value& p) {
  // Passing false lets the sentry skip leading white space. If the input ends while skipping, the
  // sentry is false and p keeps its old value.
  std::istream::sentry k(is, false);
  if (k) {
    // The three declarators run from left to right, so key, sign and value are read in stream
    // order. A read past the end sets failbit, which the test of is below catches.
    int a = is.get(), eq = is.get(), b = is.get();
    if (is && eq == '=') {
      p.key = static_cast<char>(a);
      p.value = static_cast<char>(b);
    } else {
      // Ends a caller's while loop on text such as "c-3", whose three characters have been
      // consumed by then.
      is.setstate(std::ios::failbit);
    }
  }
  return is;
}

int main() {
  char buf[16];
  {
    std::istringstream is("ab");
    // Three reads over two characters: the third returns EOF with gcount 0 and sets eofbit and
    // failbit.
    for (int i = 0; i < 3; ++i) {
      int c = is.get();
      std::printf("get() %d\n", c);
      show("get()", is);
    }
  }
  {
    std::istringstream is("xy");
    char c;
    while (is.get(c)) std::printf("get(c) %c\n", c);
    show("get(c) loop end", is);
    // clear replaces the whole state, so failbit goes and eofbit alone remains. The next get(c)
    // must set failbit again by itself.
    is.clear(std::ios::eofbit);
    is.get(c);
    show("get(c) at eof only", is);
  }
  static const char* const char_inputs[] = {" a b ", "ab", "", "  ", "x\n"};
  for (const char* in : char_inputs) {
    std::istringstream is(in);
    char c;
    std::printf(">> char over \"%s\":", in);
    while (is >> c) std::printf(" %c", c);
    std::printf("\n");
    show(">> char end", is);
  }
  {
    std::istringstream is("hello\nhello!\nhi");
    // Six bytes hold five characters and the terminator. "hello" fits, and its newline makes
    // gcount 6; "hello!" stores five characters, finds no delimiter next and sets failbit, so the
    // loop runs once.
    while (is.getline(buf, 6)) {
      std::printf("getline(s, 6) [%s]\n", buf);
      show("getline(s, 6)", is);
    }
    show("getline(s, 6) end", is);
  }
  {
    std::istringstream is("hi\nx\n\n");
    // get leaves the newline in the stream, so gcount is 2 here and the get() below has to take
    // it.
    is.get(buf, 6);
    std::printf("get(s, 6) [%s]\n", buf);
    show("get(s, 6)", is);
    is.get();
    show("get()", is);
    is.get(buf, 6, 'x');
    show("get(s, 6, 'x') at x", is);
    is.ignore();
    is.get(buf, 6);
    show("get(s, 6) at empty line", is);
  }
  {
    std::istringstream is("abcdef");
    is.read(buf, 4);
    show("read(s, 4)", is);
    is.read(buf, 4);
    // read writes no terminator, and only "ef" arrived: the "cd" of the first read still follows
    // in buf, so the precision stops the print after two bytes.
    std::printf("read [%.2s]\n", buf);
    show("read(s, 4) short", is);
    is.clear();
    is.read(buf, 1);
    show("read at the end", is);
  }
  {
    std::istringstream is("abcdef");
    std::printf("readsome %ld\n", static_cast<long>(is.readsome(buf, 4)));
    show("readsome(s, 4)", is);
    std::printf("readsome %ld\n", static_cast<long>(is.readsome(buf, 4)));
    show("readsome(s, 4) rest", is);
    std::printf("readsome %ld\n", static_cast<long>(is.readsome(buf, 4)));
    show("readsome(s, 4) none", is);
  }
  {
    std::istringstream is("ab\ncd\nef");
    is.ignore(10, '\n');
    show("ignore(10, '\\n')", is);
    is.ignore();
    show("ignore()", is);
    is.ignore(2, 'x');
    show("ignore(2, 'x')", is);
    std::printf("peek %d\n", is.peek());
    show("peek()", is);
    is.ignore(100);
    show("ignore(100) to the end", is);
    char c = 'q';
    is.get(c);
    std::printf("get(c) %c\n", c);
    show("get(c) after the end", is);
    // Here and below, the state is set back to eofbit alone before each operation; otherwise the
    // failbit of the previous one would hide whether this one adds its own.
    is.clear(std::ios::eofbit);
    is.read(buf, 2);
    show("read after the end", is);
    is.clear(std::ios::eofbit);
    is.ignore();
    show("ignore after the end", is);
    is.clear(std::ios::eofbit);
    std::printf("peek %d\n", is.peek());
    show("peek after the end", is);
    is.clear(std::ios::eofbit);
    std::printf("get() %d\n", is.get());
    show("get() after the end", is);
  }
  {
    std::istringstream is("abc 42 word\nline\n rest");
    is.read(buf, 2);
    show("read(s, 2)", is);
    is.unget();
    show("unget()", is);
    is.read(buf, 1);
    // The read above took 'b' again, so the character put back matches the one before the read
    // position. The next read(buf, 3) then takes "bc " and stops before 42.
    is.putback('b');
    show("putback('b')", is);
    is.read(buf, 3);
    int v = 0;
    is >> v;
    std::printf(">> int %d\n", v);
    show(">> int", is);
    std::string s;
    is >> s;
    std::printf(">> string %s\n", s.c_str());
    show(">> string", is);
    is >> std::ws;
    show("ws", is);
    // Yields "line" because ws has taken the newline that >> left after "word"; without that step
    // the line would be empty.
    std::getline(is, s);
    std::printf("getline %s\n", s.c_str());
    show("getline(is, string)", is);
    std::printf("sync %d\n", is.sync());
    show("sync()", is);
    {
      std::istream::sentry k(is, true);
      std::printf("sentry(is, true) %d\n", static_cast<bool>(k));
    }
    show("sentry(is, true)", is);
    {
      // The sentry above skipped nothing, so the blank before "rest" is still there; this one
      // skips it and peek shows 'r'.
      std::istream::sentry k(is, false);
      std::printf("sentry(is, false) %d next %c\n", static_cast<bool>(k), is.peek());
    }
    show("sentry(is, false)", is);
  }
  {
    std::istringstream is("  a=1\n b=2 c-3");
    pair_value p = {0, 0};
    while (is >> p) std::printf("pair %c %c\n", p.key, p.value);
    show("pairs end", is);
    std::istringstream blank("   ");
    blank >> p;
    show("pair from white space", blank);
  }
  {
    // "last" has no newline: getline still succeeds with eofbit set, and only the call after it
    // fails and ends the loop.
    std::istringstream is("a\nb\n\nlast");
    std::string line;
    while (std::getline(is, line)) std::printf("line [%s]\n", line.c_str());
    show("lines end", is);
  }
  return 0;
}
