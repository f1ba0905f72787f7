/* ios and its fields; the streams over their virtual ios base, built by
 * the library's constructors into objects sized here; a sample of the
 * inserters and extractors; the standard streams. */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "decl_streams.h"
#include "expect.h"
#include "guarded.h"

// The tests call the library through declarations made for this program and then look straight
// into the fields, so a wrong offset or size shows as a wrong value or a damaged tail. Objects
// built in guarded storage start from marked bytes and are destroyed by hand. Most of the stream
// tests work on a stringbuf, whose text is either compared at the end or consumed piece by piece,
// so each read there starts where the one before it stopped.
#define EXPECT_STR(s, lit) EXPECT_TEXT((s).begin_, (s).size(), lit)

namespace {

/* Where the virtual base lies, as the library's vtable says. */
template <class S>
long ios_offset(S& s) {
  // The cast to a virtual base finds its address at run time. The result is in bytes: one word for
  // istream and ostream, two for iostream and ofstream.
  return reinterpret_cast<char*>(static_cast<ios*>(&s)) - reinterpret_cast<char*>(&s);
}

/* What a stringbuf opened for writing holds. */
string written(stringbuf& sb) { return sb.str(); }

}  // namespace

TEST(ios_defaults_in_the_fields_declared_here) {
  guarded<ios> g;
  ios* s = new (g.place()) ios;
  EXPECT(g.tail_intact());
  // The storage was filled with 0xA5 before the constructor ran, so the zeros and defaults below
  // were written by it and were not there by chance.
  EXPECT_EQ(s->flags_, 2u);
  EXPECT_EQ(s->precision_, 6u);
  EXPECT_EQ(s->width_, 0u);
  EXPECT_EQ(s->fill_, ' ');
  EXPECT_EQ(s->state_, 0u);
  EXPECT_EQ(s->buffer_, nullptr);
  EXPECT_EQ(s->words_, nullptr);
  EXPECT_EQ(s->word_count_, 0);
  // Nothing else ends an object made by placement new; the guarded storage only holds bytes.
  s->~ios();
}

TEST(ios_members) {
  ios s;
  streambuf sb, other;
  s.init(nullptr);
  EXPECT_EQ(s.state_, static_cast<unsigned int>(ios::badbit));
  // While there is no buffer, badbit comes back even when the state is cleared to 0. Only init or
  // rdbuf with a buffer gets rid of it.
  s.clear(0);
  EXPECT_EQ(s.state_, static_cast<unsigned int>(ios::badbit));
  s.init(&sb);
  EXPECT_EQ(s.buffer_, &sb);
  EXPECT_EQ(s.state_, 0u);
  s.setstate(ios::eofbit);
  s.setstate(ios::failbit);
  EXPECT_EQ(s.state_, 6u);
  // rdbuf returns the buffer it replaces and also clears the state, here the 6 left by eofbit and
  // failbit.
  EXPECT_EQ(s.rdbuf(&other), &sb);
  EXPECT_EQ(s.buffer_, &other);
  EXPECT_EQ(s.state_, 0u);
  EXPECT_EQ(s.flags(ios::hex), 2u);
  EXPECT_EQ(s.setf(ios::left), static_cast<unsigned int>(ios::hex));
  EXPECT_EQ(s.flags_, static_cast<unsigned int>(ios::hex | ios::left));
  // Only the bits inside the mask change: of 255 just the 112 of adjustfield is stored, and hex,
  // which lies outside, stays.
  EXPECT_EQ(s.setf(255, ios::adjustfield), static_cast<unsigned int>(ios::hex | ios::left));
  EXPECT_EQ(s.flags_, static_cast<unsigned int>(ios::hex | 112));
  EXPECT_EQ(s.precision(3), 6u);
  EXPECT_EQ(s.precision_, 3u);
  EXPECT_EQ(s.width(7), 0u);
  EXPECT_EQ(s.width_, 7u);
  EXPECT_EQ(s.fill('*'), ' ');
  EXPECT_EQ(s.fill_, '*');
  int first = ios::xalloc();
  EXPECT_EQ(ios::xalloc(), first + 1);
  // Asking for index 5 makes six words. iword and pword are two views of the same word, so the 7
  // stored as a long is read back as a pointer.
  long& w = s.iword(5);
  EXPECT(s.words_ != nullptr);
  EXPECT_EQ(s.word_count_, 6);
  EXPECT_EQ(&w, &s.words_[5]);
  w = 7;
  EXPECT_EQ(s.pword(5), reinterpret_cast<void*>(7));
  EXPECT_EQ(static_cast<void*>(&s.pword(5)), static_cast<void*>(&w));
  // The argument is an index and not a count, so 9 gives ten words. Old words keep their values
  // and new ones are zero; the checks go through words_, since w may refer to the block from
  // before the growth.
  s.reserve_words(9);
  EXPECT_EQ(s.word_count_, 10);
  EXPECT_EQ(s.words_[5], 7);
  EXPECT_EQ(s.words_[9], 0);
  ios t;
  EXPECT_EQ(&showbase(t), &t);
  EXPECT_EQ(&hex(t), &t);
  EXPECT_EQ(t.flags_, static_cast<unsigned int>(ios::showbase | ios::hex));
}

TEST(ostream_over_a_library_buffer) {
  stringbuf sb(string(), ios::out);
  guarded<ostream> g;
  ostream& os = *new (g.place()) ostream(&sb);
  EXPECT(g.tail_intact());
  EXPECT_EQ(ios_offset(os), static_cast<long>(word));
  EXPECT_EQ(os.buffer_, &sb);
  EXPECT_EQ(os.state_, 0u);
  EXPECT(ostream::sentry(os).ok);
  EXPECT_EQ(&os.put('<'), &os);
  EXPECT_EQ(&os.write("ab", 2), &os);
  EXPECT_EQ(&(os << "c" << string("d") << 'e' << true << -5 << 7u), &os);
  EXPECT_EQ(&(os << -6ll << 8ull << 1.5), &os);
  os.width(4);
  os.fill('.');
  os << 42;
  // A width serves one insertion: 42 came out as two dots and two digits, and the next item is not
  // padded.
  EXPECT_EQ(os.width_, 0u);
  os << hex << showbase << 255u;
  // The base is decimal again here, yet the null pointer below prints as 0x0, so pointers do not
  // follow the base flags.
  os.flags(ios::dec);
  os << static_cast<const void*>(nullptr);
  EXPECT_EQ(&endl(os), &os);
  EXPECT_EQ(&os.flush(), &os);
  string text = written(sb);
  // In pieces: the put '<', then ab, c, d, e, true as 1, -5, 7, -6, 8, 1.500000, 42 padded to
  // four, 0xff, 0x0 and the newline of endl.
  EXPECT_STR(text, "<abcde1-57-681.500000..420xff0x0\n");
  /* A string buffer cannot be positioned. */
  EXPECT_EQ(os.tellp(), npos);
  EXPECT_EQ(&os.seekp(0, ios::beg), &os);
  EXPECT_EQ(os.state_, static_cast<unsigned int>(ios::failbit));
  EXPECT(!ostream::sentry(os).ok);
  // The state is cleared so that the failbit checked next can come only from the seekp with one
  // argument.
  os.clear(0);
  os.seekp(0);
  EXPECT_EQ(os.state_, static_cast<unsigned int>(ios::failbit));
  os.~ostream();
}

TEST(ostream_copies_a_buffer) {
  stringbuf from(string("copied"), ios::in);
  stringbuf to(string(), ios::out);
  ostream os(&to);
  // A buffer's address as the operand copies what can be read from it. Running out of input is the
  // normal end and leaves the state at 0.
  os << &from;
  string text = written(to);
  EXPECT_STR(text, "copied");
  EXPECT_EQ(os.state_, 0u);
}

TEST(istream_over_a_library_buffer) {
  stringbuf sb(string(" 42 -7 abcdef x\nline two\nrest 3.5 2.25 1.125 xyz 66 67 9 10 11 12 13 "
                      "14 15 end"),
               ios::in);
  guarded<istream> g;
  istream& is = *new (g.place()) istream(&sb);
  EXPECT(g.tail_intact());
  EXPECT_EQ(ios_offset(is), static_cast<long>(word));
  EXPECT(istream::sentry(is).ok);
  int i = 0;
  long long ll = 0;
  EXPECT_EQ(&(is >> i >> ll), &is);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(ll, -7);
  // The width limits the next string to four characters, so abcdef is split and ef stays for the
  // array read below.
  EXPECT_EQ(&(is >> Setw{4}), &is);
  EXPECT_EQ(is.width_, 4u);
  string s;
  is >> s;
  EXPECT_STR(s, "abcd");
  // The limit is taken off before the array is read; ef and its terminating zero fit into the
  // eight bytes.
  is.width(0);
  char word3[8];
  is >> word3;
  EXPECT_TEXT(word3, strlen(word3), "ef");
  EXPECT_EQ(&ws(is), &is);
  EXPECT_EQ(is.peek(), 'x');
  EXPECT_EQ(is.get(), 'x');
  char c = 0;
  EXPECT_EQ(&is.get(c), &is);
  EXPECT_EQ(c, '\n');
  char line[16];
  EXPECT_EQ(&is.get(line, sizeof line, ' '), &is);
  EXPECT_TEXT(line, strlen(line), "line");
  // get stopped in front of the space and left it in the buffer. It has to be skipped here, or the
  // next line would begin with it.
  EXPECT_EQ(&is.ignore(1, -1), &is);
  EXPECT_EQ(&is.getline(line, sizeof line, '\n'), &is);
  EXPECT_TEXT(line, strlen(line), "two");
  // getline, unlike get, took its delimiter away, so these four characters start right after the
  // newline.
  EXPECT_EQ(&is.read(line, 4), &is);
  EXPECT_TEXT(line, 4, "rest");
  EXPECT_EQ(is.readsome(line, 1), 1u);
  EXPECT_EQ(line[0], ' ');
  // putback returns the space that readsome took, and unget goes one further back, to the t of
  // rest, which get then delivers.
  EXPECT_EQ(&is.putback(' '), &is);
  EXPECT_EQ(&is.unget(), &is);
  EXPECT_EQ(is.get(), 't');
  float f = 0;
  double d = 0;
  long double ld = 0;
  is >> f >> d >> ld;
  // These three values are exact in binary, so comparing with == is sound for all three types.
  EXPECT(f == 3.5f && d == 2.25 && ld == 1.125);
  char cc = 0;
  signed char sc = 0;
  unsigned char uc = 0;
  is >> cc >> sc >> uc;
  EXPECT(cc == 'x' && sc == 'y' && uc == 'z');
  short sh = 0;
  long l = 0;
  unsigned short us = 0;
  unsigned int ui = 0;
  unsigned long ul = 0;
  unsigned long long ull = 0;
  is >> sh >> l >> us >> ui >> ul >> ull;
  EXPECT(sh == 66 && l == 67 && us == 9 && ui == 10 && ul == 11 && ull == 12);
  EXPECT_EQ(is.state_, 0u);
  EXPECT_EQ(is.sync(), 0);
  EXPECT_EQ(is.tellg(), npos);
  EXPECT_EQ(&is.seekg(0, ios::beg), &is);
  EXPECT_EQ(is.state_, static_cast<unsigned int>(ios::failbit));
  is.clear(0);
  is.seekg(0);
  EXPECT_EQ(is.state_, static_cast<unsigned int>(ios::failbit));
  // The failed seeks moved nothing, but their failbit would stop getline. After clearing, reading
  // resumes behind the 12.
  is.clear(0);
  string rest;
  EXPECT_EQ(&is.getline(rest, '\n'), &is);
  EXPECT_STR(rest, " 13 14 15 end");
  // No newline follows, so the end of the text ended the line and eofbit is set.
  EXPECT(is.state_ & ios::eofbit);
  is.~istream();
}

/* gcount, an addition kept in the three bytes after fill_: ios() clears
 * them in memory that held anything, and the declared fields stay where
 * they are. */
TEST(gcount_in_the_padding) {
  stringbuf sb(string("abcdefgh"), ios::in);
  guarded<istream> g;
  istream& is = *new (g.place()) istream(&sb);
  const unsigned char* pad = reinterpret_cast<const unsigned char*>(&is.fill_) + 1;
  EXPECT(pad[0] == 0 && pad[1] == 0 && pad[2] == 0);
  EXPECT_EQ(is.gcount(), 0u);
  char s[8];
  is.read(s, 5);
  EXPECT_EQ(is.gcount(), 5u);
  EXPECT_EQ(pad[0] + pad[1] + pad[2], 5); /* in either byte order */
  EXPECT_EQ(is.fill_, ' ');
  EXPECT_EQ(is.state_, 0u);
  // Setting the fill writes its single byte only; the count of 5 in the neighbouring bytes must
  // survive, and get below must in turn leave the star alone.
  EXPECT_EQ(is.fill('*'), ' ');
  EXPECT_EQ(is.gcount(), 5u);
  is.get();
  EXPECT_EQ(is.gcount(), 1u);
  EXPECT_EQ(is.fill_, '*');
  EXPECT(is.words_ == nullptr && is.word_count_ == 0);
  EXPECT(g.tail_intact());
  is.~istream();
}

/* standard_text, an addition: one switch for every stream, read by the
 * inserters the table lists; off by default. */
TEST(standard_text_switch) {
  // The call returns the setting it replaces, which is how the default is seen here and the change
  // further down.
  EXPECT(!ios::standard_text(true));
  stringbuf sb(string(), ios::out);
  ostream os(&sb);
  os << 1.5 << ' ' << 1e-7 << ' ';
  os.setf(ios::showpos);
  os << 42 << ' ';
  // With internal the padding goes between prefix and digits: 255 in width 6 becomes 0X, two
  // spaces, FF. The character has no prefix, so its two spaces come first.
  os.flags(ios::hex | ios::showbase | ios::uppercase | ios::internal);
  os.width(6);
  os << 255u << '|';
  os.width(3);
  os << 'x';
  os.flags(ios::dec | ios::fixed);
  os << 0.25;
  EXPECT(ios::standard_text(false));
  os << ' ' << 1.5;
  string text = written(sb);
  EXPECT_STR(text, "1.5 1e-07 +42 0X  FF|  x0.250000 1.500000");
}

TEST(iostream_shares_one_ios) {
  stringbuf sb(string(), ios::in | ios::out);
  iostream io(&sb);
  istream& in = io;
  ostream& out = io;
  EXPECT_EQ(static_cast<ios*>(&in), static_cast<ios*>(&out));
  EXPECT_EQ(ios_offset(io), static_cast<long>(2 * word));
  EXPECT_EQ(reinterpret_cast<char*>(&out) - reinterpret_cast<char*>(&io), static_cast<long>(word));
  out << "hello" << ' ' << 5;
  string s;
  int n = 0;
  in >> s >> n;
  EXPECT_STR(s, "hello");
  EXPECT_EQ(n, 5);
  in.width(3);
  // A width set through the reading half is seen through the writing half, since both use the same
  // base object.
  EXPECT_EQ(out.width_, 3u);
}

TEST(string_streams_own_their_buffer) {
  ostringstream os(string("xyz"), ios::app);
  EXPECT_EQ(os.rdbuf(), os.buffer_);
  // The stream adds its own direction to the mode it is given. With app, writing starts behind the
  // initial text, giving xyzA.
  EXPECT_EQ(os.rdbuf()->mode_, static_cast<unsigned int>(ios::app | ios::out));
  os << 'A';
  string text = os.rdbuf()->str();
  EXPECT_STR(text, "xyzA");
  istringstream is(string("abc 12"), ios::in);
  EXPECT_EQ(is.rdbuf()->mode_, static_cast<unsigned int>(ios::in));
  string w;
  int n = 0;
  is >> w >> n;
  EXPECT_STR(w, "abc");
  EXPECT_EQ(n, 12);
  ostringstream* heap = new ostringstream(string(), 0);
  *heap << 1;
  delete heap;
}

TEST(file_streams_hold_their_descriptor) {
  // mkstemp writes the real name over the six X characters, so the path must be an array that can
  // be changed.
  char path[] = "/tmp/abi-fileXXXXXX";
  int fd = mkstemp(path);
  EXPECT(fd >= 0);
  close(fd);
  {
    ofstream out(path, ios::out);
    EXPECT(out.fd_ >= 0);
    EXPECT(out.buffer_ != nullptr);
    // The descriptor is stored twice, in the stream and in its buffer, and the two must agree.
    EXPECT_EQ(static_cast<ofdstreambuf*>(out.buffer_)->fd_, out.fd_);
    EXPECT_EQ(ios_offset(out), static_cast<long>(2 * word));
    out << "written " << 17;
    out.close();
    EXPECT_EQ(out.fd_, -1);
  }
  {
    ifstream in(path, ios::in);
    EXPECT(in.fd_ >= 0);
    EXPECT_EQ(static_cast<ifdstreambuf*>(in.buffer_)->fd_, in.fd_);
    string w;
    int n = 0;
    in >> w >> n;
    EXPECT_STR(w, "written");
    EXPECT_EQ(n, 17);
    in.close();
    EXPECT_EQ(in.fd_, -1);
  }
  ofstream* app = new ofstream(path, ios::app);
  *app << '!';
  // This stream is not closed first, so its destructor must write out the buffered character;
  // otherwise the line read below would lack its last sign.
  delete app;
  ifstream again(path, 0);
  string all;
  again.getline(all, '\n');
  EXPECT_STR(all, "written 17!");
  unlink(path);
  // The name is gone after unlink, so the open fails and leaves no descriptor, no buffer and
  // badbit.
  ifstream missing(path, ios::in);
  EXPECT_EQ(missing.fd_, -1);
  EXPECT_EQ(missing.buffer_, nullptr);
  EXPECT_EQ(missing.state_, static_cast<unsigned int>(ios::badbit));
}

TEST(standard_streams_over_descriptors_0_1_2) {
  static const struct {
    ios* s;
    int fd;
  } streams[] = {{&cin, 0}, {&cout, 1}, {&cerr, 2}};
  for (const auto& c : streams) {
    EXPECT_EQ(c.s->flags_, 2u);
    EXPECT_EQ(c.s->fill_, ' ');
    EXPECT_EQ(c.s->state_, 0u);
    EXPECT(c.s->buffer_ != nullptr);
  }
  ifdstreambuf* in = static_cast<ifdstreambuf*>(cin.buffer_);
  EXPECT_EQ(in->fd_, 0);
  EXPECT_EQ(in->gptr_, in->buffer_ + 16);
  ostream* const outs[] = {&cout, &cerr};
  for (ostream* o : outs) {
    ofdstreambuf* b = static_cast<ofdstreambuf*>(o->buffer_);
    EXPECT_EQ(b->fd_, o == &cout ? 1 : 2);
    EXPECT_EQ(b->pbase_, b->buffer_);
    EXPECT_EQ(b->epptr_, b->buffer_ + 255);
  }
  EXPECT_EQ(ios_offset(cout), static_cast<long>(word));
}
