/* stringstream: one stringbuf read and written through one iostream.
 * What is written is read back, a reader keeps its place while more is
 * written, str() follows the stringbuf's rule, and the buffer lives in the
 * stream object itself. */
#include <stdio.h>
#include <string.h>

#include <brisk/sstream.h>
#include "check.h"

TEST(written_then_read_back) {
  stringstream ss;
  CHECK(ss.good());
  ss << "eth0 " << 1500 << ' ' << -7 << ' ' << 0.25 << ' ' << 0xbeefu << '\n';
  CHECK_STR(ss.str(), "eth0 1500 -7 0.250000 48879\n");
  string name;
  int mtu = 0, delta = 0;
  double ratio = 0;
  unsigned int id = 0;
  ss >> name >> mtu >> delta >> ratio >> id;
  CHECK(!ss.fail());
  CHECK_STR(name, "eth0");
  CHECK_EQ(mtu, 1500);
  CHECK_EQ(delta, -7);
  CHECK_EQ(ratio, 0.25);
  CHECK_EQ(id, 48879u);
  /* Reading never shortens the text. */
  CHECK_STR(ss.str(), "eth0 1500 -7 0.250000 48879\n");
  int more = 5;
  ss >> more;
  CHECK(ss.eof() && ss.fail());
}

TEST(a_reader_keeps_its_place_while_more_is_written) {
  stringstream ss;
  ss << "ab";
  CHECK_EQ(ss.get(), 'a');
  ss << "cd";
  char rest[8] = {};
  ss.read(rest, 3);
  CHECK_BYTES(rest, 3, "bcd", 3);
  CHECK_EQ(ss.peek(), EOF);
  CHECK(ss.good());
  ss << "e\nfg\n";
  string line;
  getline(ss, line);
  CHECK_STR(line, "e");
  getline(ss, line);
  CHECK_STR(line, "fg");
  CHECK(!getline(ss, line));
  CHECK_STR(ss.str(), "abcde\nfg\n");

  /* Growth past many reallocations, read back number by number. */
  stringstream big;
  for (int i = 0; i < 5000; ++i) big << i * 7 << ' ';
  bool same = true;
  for (int i = 0; i < 5000 && same; ++i) {
    int v = -1;
    big >> v;
    same = CHECK_EQ(v, i * 7);
  }
  int end = 0;
  CHECK(!(big >> end));
}

TEST(a_text_given_at_construction) {
  /* It is read; writing starts over at its front, and str() is what was
   * written. */
  stringstream ss(string("7 8 9"));
  int a = 0, b = 0;
  ss >> a >> b;
  CHECK_EQ(a, 7);
  CHECK_EQ(b, 8);
  CHECK_STR(ss.str(), "");
  ss << "X";
  CHECK_STR(ss.str(), "X");
  CHECK_STR(ss.rdbuf()->str(), "X");

  /* With ios::app writing goes after it, and str() is all of it. */
  stringstream app(string("7 8"), ios::in | ios::out | ios::app);
  CHECK_STR(app.str(), "7 8");
  app >> a >> b;
  CHECK(app.eof());
  app.clear();
  app << " 10";
  CHECK_STR(app.str(), "7 8 10");
  app >> a;
  CHECK_EQ(a, 10);

  /* Read only: the whole text, however much is read. */
  stringstream in(string("12 34"), ios::in);
  in >> a;
  CHECK_EQ(a, 12);
  CHECK_STR(in.str(), "12 34");

  /* str(s) starts both ways over. */
  ss.str(string("5 6"));
  ss.clear();
  ss >> a;
  CHECK_EQ(a, 5);
  ss << "1";
  CHECK_STR(ss.str(), "1");
}

TEST(the_buffer_is_part_of_the_stream) {
  stringstream ss;
  const char* self = reinterpret_cast<const char*>(&ss);
  const char* buf = reinterpret_cast<const char*>(ss.rdbuf());
  CHECK(buf >= self && buf + sizeof(stringbuf) <= self + sizeof ss);
  CHECK_EQ(static_cast<const ios&>(ss).rdbuf(), static_cast<streambuf*>(ss.rdbuf()));
  /* Both sides are the one stream. */
  istream& in = ss;
  ostream& out = ss;
  out << 3;
  int v = 0;
  in >> v;
  CHECK_EQ(v, 3);
  /* A string buffer has no positions. */
  CHECK_EQ(ss.tellp(), 4294967295u);
  ss.clear();
  CHECK_EQ(ss.tellg(), 4294967295u);
  ss.seekg(0);
  CHECK(ss.fail());
}

/* Many of them, each written and read, in a loop: nothing leaks and each
 * is its own (memcheck runs this too). */
TEST(many_streams_one_after_another) {
  for (int i = 0; i < 200; ++i) {
    stringstream ss;
    ss << "n" << i;
    string t;
    ss >> t;
    char want[16];
    snprintf(want, sizeof want, "n%d", i);
    if (!CHECK_BYTES(t.data(), t.size(), want, static_cast<unsigned int>(strlen(want)))) break;
  }
}
