#include <string.h>

#include <brisk/sstream.h>
#include "check.h"

/* The text and the areas of a stringbuf, seen from inside. */
struct open_stringbuf : stringbuf {
  explicit open_stringbuf(const string& s, unsigned int mode = ios::in | ios::out)
      : stringbuf(s, mode) {}
  using stringbuf::overflow;
  using stringbuf::underflow;
  /* The text itself: the string after the streambuf part. */
  const string& text() const {
    return *reinterpret_cast<const string*>(reinterpret_cast<const char*>(this) +
                                            sizeof(streambuf));
  }
  unsigned int mode() const {
    unsigned int m;
    memcpy(&m, reinterpret_cast<const char*>(this) + sizeof(streambuf) + sizeof(string), sizeof m);
    return m;
  }
  char* start() const { return pbase; }
  char* put_end() const { return epptr; }
  char* put_next() const { return pptr; }
  char* get_next() const { return gptr; }
  char* get_end() const { return egptr; }
  /* Both areas in order and inside the text. */
  bool areas_inside() const {
    const char* b = text().data();
    const char* e = b + text().size();
    return b <= eback && eback <= gptr && gptr <= egptr && egptr <= e && b <= pbase &&
           pbase <= pptr && pptr <= epptr && epptr <= e;
  }
};

TEST(layout) {
  struct image {
    void* base[7];
    string text;
    unsigned int mode;
  };
  CHECK_EQ(sizeof(stringbuf), sizeof(image));
  open_stringbuf b(string("abc"), 0x8018u);
  CHECK_STR(b.text(), "abc");
  CHECK_EQ(b.mode(), 0x8018u); /* bits nothing reads are kept */
  CHECK_EQ(b.start(), b.text().data());
  CHECK_EQ(b.get_next(), b.text().data());
  CHECK_EQ(b.put_end(), b.text().data() + 3);
}

TEST(writing_grows_the_text) {
  ostringstream os;
  os << "abc";
  CHECK_STR(os.rdbuf()->str(), "abc");
  CHECK_STR(os.str(), "abc");
  const string& t = static_cast<open_stringbuf*>(static_cast<stringbuf*>(os.rdbuf()))->text();
  CHECK_EQ(t.size(), 20u);
  CHECK_BYTES(t.data(), 20, "abc\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20);

  /* 25 characters one at a time: 20, then 40. */
  open_stringbuf b{string(), ios::out};
  unsigned int after_1 = 0, after_20 = 0;
  for (unsigned int i = 0; i < 25; ++i) {
    b.sputc(static_cast<char>('a' + i));
    if (i == 0) after_1 = b.text().size();
    if (i == 19) after_20 = b.text().size();
  }
  CHECK_EQ(after_1, 20u);
  CHECK_EQ(after_20, 20u);
  CHECK_EQ(b.text().size(), 40u);
  CHECK_STR(b.str(), "abcdefghijklmnopqrstuvwxy");

  static const struct {
    unsigned int from, to;
  } growth[] = {{5, 25}, {20, 40}, {100, 200}};
  for (const auto& g : growth) {
    CONTEXT("text of %u", g.from);
    open_stringbuf c(string(g.from, 'x'), ios::out | ios::app);
    c.sputc('y');
    CHECK_EQ(c.text().size(), g.to);
    CHECK_EQ(c.str().size(), g.from + 1);
  }
}

TEST(write_position) {
  ostringstream over(string("xyz"));
  over << 'A';
  CHECK_STR(over.str(), "A");
  ostringstream app(string("xyz"), ios::app);
  app << 'A';
  CHECK_STR(app.str(), "xyzA");
  ostringstream plain(string("xyz"), 0); /* ios::out is always added */
  plain << "12";
  CHECK_STR(plain.str(), "12");
}

TEST(reading) {
  istringstream is(string("abc"));
  CHECK_EQ(is.get(), 'a');
  CHECK_EQ(is.get(), 'b');
  CHECK_EQ(is.get(), 'c');
  CHECK_EQ(is.get(), EOF);
  CHECK_EQ(is.rdstate(), unsigned(ios::eofbit | ios::failbit));
  CHECK_STR(is.str(), "abc");
  CHECK_STR(is.rdbuf()->str(), "abc");

  istringstream none(string("abc"), 0);
  CHECK_EQ(none.get(), EOF);
  CHECK_STR(none.str(), "abc");

  istringstream nums("12 -3 4.5 word");
  int a, b;
  double d;
  string w;
  nums >> a >> b >> d >> w;
  CHECK_EQ(a, 12);
  CHECK_EQ(b, -3);
  CHECK_EQ(d, 4.5);
  CHECK_STR(w, "word");
  CHECK_EQ(nums.rdstate(), unsigned(ios::eofbit));
  /* Put-back reaches to the start of the text. */
  nums.clear();
  for (int i = 0; i < 14; ++i) nums.unget();
  CHECK_EQ(nums.rdstate(), 0u);
  CHECK_EQ(nums.get(), '1');
}

TEST(both_directions) {
  open_stringbuf b{string()};
  CHECK_EQ(b.sputn("hello", 5), 5u);
  char s[8];
  CHECK_EQ(b.sgetn(s, 5), 5u);
  CHECK_BYTES(s, 5, "hello", 5);
  CHECK_EQ(b.sgetc(), EOF);
  b.sputn(" world", 6);
  CHECK_EQ(b.sgetn(s, 8), 6u);
  CHECK_BYTES(s, 6, " world", 6);
  CHECK_STR(b.str(), "hello world");

  /* Writing overwrites from the start, and a reader keeps its place. */
  open_stringbuf c{string("abcdef")};
  c.sbumpc();
  c.sbumpc();
  c.sputn("XYZ", 3);
  CHECK_EQ(c.sbumpc(), 'Z');
  CHECK_EQ(c.sbumpc(), 'd');

  /* An iostream over one buffer. */
  stringbuf shared;
  iostream io(&shared);
  io << 17 << ' ' << "seventeen" << ' ';
  int n = 0;
  string w;
  io >> n >> w;
  CHECK_EQ(n, 17);
  CHECK_STR(w, "seventeen");
}

TEST(underflow_after_writes) {
  open_stringbuf b{string(), ios::out}; /* no get area at first */
  CHECK_EQ(b.underflow(), EOF);
  b.sputn("ab", 2); /* 'a' by overflow, then 'b' into the put area */
  CHECK_EQ(b.underflow(), 'a');
  CHECK_EQ(b.sbumpc(), 'a');
  CHECK_EQ(b.sbumpc(), 'b');
  CHECK_EQ(b.get_end(), b.put_next());
  CHECK_EQ(b.sbumpc(), EOF);
  CHECK_EQ(b.underflow(), EOF);
  /* Nothing written yet: the old text is not readable without ios::in. */
  open_stringbuf c{string("abc"), ios::out};
  CHECK_EQ(c.underflow(), EOF);
  CHECK_EQ(c.sgetc(), EOF);
}

TEST(overflow_of_eof_changes_nothing) {
  open_stringbuf b{string("abc")};
  CHECK_EQ(b.overflow(EOF), EOF);
  CHECK_STR(b.text(), "abc");
  /* Called early, it grows anyway and writes at the write position. */
  CHECK_EQ(b.overflow(0xE9), 0xE9);
  CHECK_EQ(b.text().size(), 23u);
  CHECK_EQ(b.text()[0], static_cast<char>(0xE9));
  CHECK_STR(b.str(), "\xE9");
  /* Without ios::out the put area is empty: overflow writes at the start. */
  open_stringbuf r{string("abc"), ios::in};
  r.sputc('Z');
  CHECK_EQ(r.str(), string("Zbc") + string(20, '\0'));
}

TEST(no_positioning) {
  ostringstream os;
  os << "abc";
  CHECK_EQ(os.tellp(), -1u);
  os.seekp(0);
  CHECK_EQ(os.rdstate(), unsigned(ios::failbit));
  istringstream is(string("abc"));
  CHECK_EQ(is.tellg(), -1u);
  is.seekg(1, ios::beg);
  CHECK_EQ(is.rdstate(), unsigned(ios::failbit));
}

TEST(str_resets_the_positions) {
  open_stringbuf b{string("hello")};
  b.sbumpc();
  b.sbumpc();
  b.sputc('J');
  b.str(string("world"));
  CHECK_EQ(b.sbumpc(), 'w');
  b.sputc('W');
  CHECK_STR(b.str(), "W");
  CHECK_STR(b.text(), "World");

  open_stringbuf a{string("one"), ios::in | ios::out | ios::app};
  a.sputc('!');
  a.str(string("two"));
  a.sputc('?');
  CHECK_STR(a.str(), "two?");
  CHECK_EQ(a.sbumpc(), 't');

  ostringstream os;
  os << "first";
  os.str(string("x"));
  os << "yz";
  CHECK_STR(os.str(), "yz");
}

/* str(s) on a buffer open for one direction moves the other area too: a
 * write had made the text readable, a put had opened the put area, both in
 * the block that a longer (or any) new text may free. */
TEST(str_moves_both_areas) {
  static const struct {
    unsigned int mode;
    const char* name;
  } modes[] = {{ios::out, "out"}, {ios::out | ios::app, "out|app"}, {ios::in, "in"}, {0, "none"}};
  const string texts[] = {string(), string("de"), string(100, 'y')};
  for (const auto& m : modes)
    for (const string& t : texts) {
      CONTEXT("mode %s, new text of %u", m.name, t.size());
      open_stringbuf b{string("abc"), m.mode};
      b.sputn("hello", 5); /* through overflow in every mode */
      b.sbumpc();
      b.str(t);
      CHECK(b.areas_inside());
      CHECK_EQ(b.text(), t);
      bool in = m.mode & ios::in, out = m.mode & ios::out, app = m.mode & ios::app;
      /* Readable: the whole text with ios::in; with ios::app what is
       * before the write position once a read asks; else nothing. */
      unsigned int readable = in || app ? t.size() : 0;
      CHECK_EQ(b.in_avail(), in ? static_cast<int>(t.size()) : 0);
      CHECK_EQ(b.sgetc(), readable ? static_cast<unsigned char>(t[0]) : EOF);
      CHECK(b.areas_inside());
      CHECK_EQ(b.in_avail(), static_cast<int>(readable));
      /* The next put lands at the write position of the new text: its
       * start, or its end with ios::app. Without ios::out str() is the
       * whole (grown) text. */
      b.sputc('W');
      CHECK(b.areas_inside());
      string front = t.size() ? t : string("x");
      front[0] = 'W';
      if (out)
        CHECK_EQ(b.str(), app ? t + "W" : string("W"));
      else
        CHECK_EQ(b.str().substr(0, front.size()), front);
    }

  /* The stream forms: what a copy of the buffer gives after str(s). */
  ostringstream os;
  os << "hello";
  os.str(string(100, 'x'));
  ostringstream dst;
  dst << os.rdbuf();
  CHECK_STR(dst.str(), "");
  CHECK_EQ(dst.rdstate(), 0u);
  os << "ab";
  dst << os.rdbuf();
  CHECK_STR(dst.str(), "ab");
  CHECK_STR(os.str(), "ab");

  istringstream is(string("abc"));
  is.rdbuf()->sputc('Z');
  is.str(string(100, 'q'));
  is.rdbuf()->sputc('W');
  CHECK_EQ(is.get(), 'W');
  CHECK_EQ(is.str().substr(0, 101), "W" + string(99, 'q') + string(1, '\0'));
}

/* A put into a buffer without ios::out lands at the start of the text,
 * behind or before a reader that has gone further: the reader keeps its
 * place and everything it had left, and the written character can be put
 * back to. */
TEST(puts_without_out_keep_the_get_area) {
  static const unsigned int modes[] = {ios::in, ios::in | ios::app};
  static const struct {
    const char* text;
    unsigned int read;
  } rows[] = {{"abcdef", 4}, {"abcdef", 1}, {"abcdef", 6}, {"abcdefghijklmnopqrstuvwxyz0123", 25}};
  for (unsigned int mode : modes)
    for (const auto& r : rows) {
      CONTEXT("mode %u, %s with %u read", mode, r.text, r.read);
      string t(r.text);
      open_stringbuf b{t, mode};
      for (unsigned int i = 0; i < r.read; ++i) b.sbumpc();
      CHECK_EQ(b.sputc('Z'), 'Z');
      CHECK(b.areas_inside());
      unsigned int left = t.size() - r.read;
      CHECK_EQ(b.in_avail(), static_cast<int>(left));
      char s[100];
      CHECK_EQ(b.sgetn(s, sizeof s), left);
      CHECK_BYTES(s, left, r.text + r.read, left);
      CHECK_EQ(b.sgetc(), EOF);
      CHECK(b.areas_inside());
      t[0] = 'Z';
      for (unsigned int i = t.size(); i-- > 0;) CHECK_EQ(b.sungetc(), static_cast<int>(t[i]));
      CHECK_EQ(b.sungetc(), EOF);
      /* Written past the readable part: readable once the reader gets there. */
      b.sputn("123456789", 9);
      CHECK(b.areas_inside());
      string w = t.size() > 10 ? "Z123456789" + t.substr(10) : string("Z123456789");
      CHECK_EQ(b.sgetn(s, sizeof s), w.size());
      CHECK_BYTES(s, w.size(), w.data(), w.size());
      CHECK(b.areas_inside());
    }

  /* Through the stream: read copies only what is left. */
  istringstream is(string("abcdef"));
  char s[64];
  is.read(s, 4);
  is.rdbuf()->sputc('Z');
  is.read(s, sizeof s);
  CHECK_EQ(is.rdstate(), unsigned(ios::eofbit | ios::failbit));
  CHECK_BYTES(s, 2, "ef", 2);
  /* Written on past the reader, the last one growing the text: the reader
   * goes on there, and the grown tail stays unread. */
  is.clear();
  is.rdbuf()->sputc('Y');
  is.rdbuf()->sputn("XWVUTSRQPONMLKJIHGFEDCBA@", 25);
  string line;
  getline(is, line);
  CHECK_STR(line, "TSRQPONMLKJIHGFEDCBA@");
  CHECK(is.eof());
  is.clear();
  CHECK_EQ(is.get(), EOF);
  CHECK_EQ(is.str(), "ZYXWVUTSRQPONMLKJIHGFEDCBA@" + string(25, '\0'));
}

TEST(streams_own_their_buffers) {
  ostringstream os(string("a"));
  stringbuf* b = os.rdbuf();
  CHECK(b != nullptr);
  CHECK_EQ(static_cast<streambuf*>(b), static_cast<ios&>(os).rdbuf());
  CHECK_EQ(os.rdstate(), 0u);
  istringstream is;
  CHECK_EQ(is.rdstate(), 0u);
  CHECK_EQ(is.get(), EOF);
  CHECK_STR(is.str(), "");
}
