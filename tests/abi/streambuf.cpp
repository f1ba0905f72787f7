/* The buffer hooks in their slots, from both sides: the library's public
 * operations reaching the overrides of a buffer compiled here, and calls
 * compiled here reaching the library's own buffers. */
#include <string.h>
#include <unistd.h>

#include "decl_streams.h"
#include "expect.h"
#include "guarded.h"

namespace {

/* Every hook overridden: each records that it ran, with its arguments,
 * and answers with a value no other hook gives. */
enum hook { SETBUF, SEEKOFF, SEEKPOS, SYNC, SHOWMANYC, XSGETN, UNDERFLOW, UFLOW, PBACKFAIL,
            // HOOKS comes last and so equals the number of hooks; it sizes probe::calls.
            XSPUTN, OVERFLOW, HOOKS };

// A call through a wrong slot shows twice: another counter goes up and another value comes back.
// ptr, a, b, c and ch are shared by the hooks and hold the latest call's arguments, so most checks
// start with a fresh probe.
struct probe : streambuf {
  unsigned int calls[HOOKS];
  const void* ptr;
  unsigned int a, b, c;
  int ch;
  probe() : calls(), ptr(nullptr), a(0), b(0), c(0), ch(0) {}
  unsigned int total() const {
    unsigned int n = 0;
    for (unsigned int k : calls) n += k;
    return n;
  }
  // Answers null, where the setbuf of the base returns the buffer itself.
  streambuf* setbuf(char* s, unsigned int n) {
    ++calls[SETBUF];
    ptr = s;
    a = n;
    return nullptr;
  }
  unsigned int seekoff(unsigned int off, unsigned int dir, unsigned int mode) {
    ++calls[SEEKOFF];
    a = off, b = dir, c = mode;
    return 1001;
  }
  unsigned int seekpos(unsigned int pos, unsigned int mode) {
    ++calls[SEEKPOS];
    a = pos, b = mode;
    return 1002;
  }
  int sync() {
    ++calls[SYNC];
    return 1003;
  }
  int showmanyc() {
    ++calls[SHOWMANYC];
    return 1004;
  }
  unsigned int xsgetn(char* s, unsigned int n) {
    ++calls[XSGETN];
    ptr = s;
    a = n;
    return 1005;
  }
  int underflow() {
    ++calls[UNDERFLOW];
    return 'u';
  }
  int uflow() {
    ++calls[UFLOW];
    return 'f';
  }
  int pbackfail(int c) {
    ++calls[PBACKFAIL];
    ch = c;
    return 'p';
  }
  unsigned int xsputn(const char* s, unsigned int n) {
    ++calls[XSPUTN];
    ptr = s;
    a = n;
    return 1006;
  }
  int overflow(int c) {
    ++calls[OVERFLOW];
    ch = c;
    return 'o';
  }
};

/* Exactly one hook ran, once. */
bool only(const probe& p, hook h) { return p.calls[h] == 1 && p.total() == 1; }

}  // namespace

TEST(constructor_leaves_six_null_pointers) {
  probe p;
  EXPECT_EQ(p.eback_, nullptr);
  EXPECT_EQ(p.gptr_, nullptr);
  EXPECT_EQ(p.egptr_, nullptr);
  EXPECT_EQ(p.pbase_, nullptr);
  EXPECT_EQ(p.pptr_, nullptr);
  EXPECT_EQ(p.epptr_, nullptr);
  char area[4] = {'a', 'b', 'c', 'd'};
  p.setg(area, area + 1, area + 3);
  EXPECT_EQ(p.eback_, area);
  EXPECT_EQ(p.gptr_, area + 1);
  EXPECT_EQ(p.egptr_, area + 3);
  // setp takes only the two ends: the write position starts at the first.
  p.setp(area + 1, area + 4);
  EXPECT_EQ(p.pbase_, area + 1);
  EXPECT_EQ(p.pptr_, area + 1);
  EXPECT_EQ(p.epptr_, area + 4);
  // Setting the areas must not run a hook.
  EXPECT_EQ(p.total(), 0u);
}

TEST(public_operations_reach_each_override_in_its_slot) {
  char buf[8];
  {
    probe p;
    // The get area of a new probe is empty, so sgetc has to ask underflow.
    EXPECT_EQ(p.sgetc(), 'u');
    EXPECT(only(p, UNDERFLOW));
  }
  {
    probe p;
    EXPECT_EQ(p.sbumpc(), 'f');
    EXPECT(only(p, UFLOW));
  }
  {
    probe p;
    EXPECT_EQ(p.in_avail(), 1004);
    EXPECT(only(p, SHOWMANYC));
  }
  {
    probe p;
    EXPECT_EQ(p.sputbackc('x'), 'p');
    EXPECT_EQ(p.ch, 'x');
    EXPECT(only(p, PBACKFAIL));
  }
  {
    probe p;
    EXPECT_EQ(p.sungetc(), 'p');
    // With no character to name, sungetc passes -1.
    EXPECT_EQ(p.ch, -1);
    EXPECT(only(p, PBACKFAIL));
  }
  {
    probe p;
    EXPECT_EQ(p.sputc('\xe9'), 'o');
    // The character has to arrive as unsigned: where char is signed, '\xe9' would otherwise come
    // in as -23.
    EXPECT_EQ(p.ch, 0xe9);
    EXPECT(only(p, OVERFLOW));
  }
  {
    probe p;
    EXPECT_EQ(p.sputn("abc", 3), 1006u);
    EXPECT_EQ(p.ptr, static_cast<const void*>("abc"));
    EXPECT_EQ(p.a, 3u);
    EXPECT(only(p, XSPUTN));
  }
  {
    probe p;
    EXPECT_EQ(p.sgetn(buf, 4), 1005u);
    EXPECT_EQ(p.ptr, static_cast<const void*>(buf));
    EXPECT_EQ(p.a, 4u);
    EXPECT(only(p, XSGETN));
  }
  {
    probe p;
    EXPECT_EQ(p.pubseekoff(5, ios::cur, ios::in), 1001u);
    // Three different arguments, so a swapped pair would be noticed.
    EXPECT(p.a == 5 && p.b == ios::cur && p.c == ios::in);
    EXPECT(only(p, SEEKOFF));
  }
  {
    probe p;
    EXPECT_EQ(p.pubseekpos(6, ios::out), 1002u);
    EXPECT(p.a == 6 && p.b == ios::out);
    EXPECT(only(p, SEEKPOS));
  }
  {
    probe p;
    EXPECT_EQ(p.pubsync(), 1003);
    EXPECT(only(p, SYNC));
  }
  {
    probe p;
    // snextc first consumes a character through uflow, whose 'f' is dropped, and then looks at the
    // next one through underflow, whose 'u' is returned.
    EXPECT_EQ(p.snextc(), 'u');
    EXPECT(p.calls[UFLOW] == 1 && p.calls[UNDERFLOW] == 1 && p.total() == 2);
  }
}

TEST(base_hooks_call_the_overrides) {
  // A qualified call runs the body of the base without dispatch, while the hooks called inside
  // that body still go to the overrides.
  probe p;
  /* uflow of the base: underflow, then a character of the (empty) area. */
  EXPECT_EQ(p.streambuf::uflow(), -1);
  EXPECT(only(p, UNDERFLOW));
  probe q;
  char buf[4];
  /* The get loop of the base takes a character from uflow first. */
  EXPECT_EQ(q.streambuf::xsgetn(buf, 2), 2u);
  EXPECT_EQ(buf[0], 'f');
  // One call for each character, as uflow of the probe never fills the get area.
  EXPECT_EQ(q.calls[UFLOW], 2u);
  probe r;
  EXPECT_EQ(r.streambuf::xsputn("xy", 2), 2u);
  // Without a put area each character goes to overflow by itself, 'y' last.
  EXPECT_EQ(r.calls[OVERFLOW], 2u);
  EXPECT_EQ(r.ch, 'y');
}

TEST(base_class_behaviour_through_its_own_vtable) {
  guarded<streambuf> g;
  streambuf* b = new (g.place()) streambuf;
  EXPECT(g.tail_intact());
  char buf[4];
  // From here to overflow the buffer has no areas, so these are the base's bare answers: itself
  // for setbuf, npos for the seeks, 0 for sync and the counts, and -1 for single characters.
  EXPECT_EQ(b->setbuf(buf, 4), b);
  EXPECT_EQ(b->seekoff(0, ios::cur, ios::in), npos);
  EXPECT_EQ(b->seekpos(0, ios::in), npos);
  EXPECT_EQ(b->sync(), 0);
  EXPECT_EQ(b->showmanyc(), 0);
  EXPECT_EQ(b->xsgetn(buf, 3), 0u);
  EXPECT_EQ(b->underflow(), -1);
  EXPECT_EQ(b->uflow(), -1);
  EXPECT_EQ(b->pbackfail('a'), -1);
  EXPECT_EQ(b->xsputn("abc", 3), 0u);
  EXPECT_EQ(b->overflow('a'), -1);
  char area[3] = {'a', 'b', '\xe9'};
  b->setg(area, area, area + 3);
  EXPECT_EQ(b->sgetc(), 'a');
  EXPECT_EQ(b->sbumpc(), 'a');
  // 'a' is already taken, so this skips 'b' and returns the third character, as 0xe9 and not as a
  // negative number.
  EXPECT_EQ(b->snextc(), 0xe9);
  EXPECT_EQ(b->in_avail(), 1);
  // Needed by hand, as the object was built in the storage of g.
  b->~streambuf();
}

TEST(library_stringbuf_through_the_slots_declared_here) {
  string text("abc");
  stringbuf* sb = new stringbuf(text, ios::in | ios::out);
  EXPECT_EQ(sb->mode_, static_cast<unsigned int>(ios::in | ios::out));
  EXPECT_EQ(sb->text_.size(), 3u);
  // The buffer must own a copy: the writes below would otherwise change text.
  EXPECT(sb->text_.begin_ != text.begin_);
  // Reading and writing both start at the front of the same text, each with its own position.
  EXPECT_EQ(sb->eback_, sb->text_.begin_);
  EXPECT_EQ(sb->pbase_, sb->text_.begin_);
  EXPECT_EQ(sb->epptr_, sb->text_.end_);
  char buf[4];
  EXPECT_EQ(sb->setbuf(buf, 4), sb);
  EXPECT_EQ(sb->seekoff(0, ios::beg, ios::in), npos);
  EXPECT_EQ(sb->seekpos(0, ios::in), npos);
  EXPECT_EQ(sb->sync(), 0);
  EXPECT_EQ(sb->showmanyc(), 0);
  // underflow only looks, so the uflow after it returns the same 'a'. That leaves "bc", which is
  // why xsgetn delivers 2 of the 4 characters asked for.
  EXPECT_EQ(sb->underflow(), 'a');
  EXPECT_EQ(sb->uflow(), 'a');
  EXPECT_EQ(sb->pbackfail('z'), -1);
  EXPECT_EQ(sb->xsgetn(buf, 4), 2u);
  EXPECT_TEXT(buf, 2, "bc");
  /* The put area spans the text: "xy" overwrites, then overflow grows. */
  EXPECT_EQ(sb->xsputn("xyz", 3), 3u);
  EXPECT_EQ(sb->overflow('!'), '!');
  // -1 stands for no character: nothing is appended, as the text below shows.
  EXPECT_EQ(sb->overflow(-1), -1);
  string out = sb->str();
  EXPECT_TEXT(out.begin_, out.size(), "xyz!");
  // A new text also resets the read position, which had reached the end of "abc".
  sb->str(string("new"));
  EXPECT_EQ(sb->sgetc(), 'n');
  streambuf* base = sb;
  // Deleting through the base type reaches the stringbuf destructor only by way of the virtual
  // destructor's slot.
  delete base;
}

namespace {

struct pipe_fds {
  int r, w;
  pipe_fds() {
    int p[2];
    // If pipe fails, both ends become -1, so the first write to in.w fails its check and the
    // closes do nothing.
    if (pipe(p) != 0) p[0] = p[1] = -1;
    r = p[0];
    w = p[1];
  }
  ~pipe_fds() {
    close(r);
    close(w);
  }
};

}  // namespace

TEST(library_descriptor_buffers_through_the_slots_declared_here) {
  pipe_fds in, out;
  // Written before any read, so that underflow finds data and does not block.
  EXPECT(write(in.w, "hello, world", 12) == 12);

  ifdstreambuf* ib = new ifdstreambuf(in.r);
  EXPECT_EQ(ib->fd_, in.r);
  // The get area starts out empty, 16 bytes into buffer_, so the first look at a character must go
  // to the descriptor.
  EXPECT_EQ(ib->eback_, ib->buffer_ + 16);
  EXPECT_EQ(ib->gptr_, ib->buffer_ + 16);
  EXPECT_EQ(ib->egptr_, ib->buffer_ + 16);
  EXPECT_EQ(ib->pbase_, nullptr);
  EXPECT_EQ(ib->underflow(), 'h');
  // One read took in all 12 bytes of "hello, world".
  EXPECT_EQ(ib->egptr_, ib->buffer_ + 16 + 12);
  EXPECT_EQ(ib->uflow(), 'h');
  char buf[8];
  EXPECT_EQ(ib->xsgetn(buf, 4), 4u);
  EXPECT_TEXT(buf, 4, "ello");
  // Steps back over the 'o' that xsgetn has just delivered.
  EXPECT_EQ(ib->sungetc(), 'o');
  EXPECT_EQ(ib->seekoff(0, ios::cur, ios::in), npos);
  EXPECT_EQ(ib->seekpos(0, ios::in), npos);
  EXPECT_EQ(ib->sync(), 0);
  EXPECT_EQ(ib->overflow('a'), -1);
  EXPECT(write(in.w, "!", 1) == 1);
  // read goes straight to the descriptor: it returns the new '!' although "o, world" is still
  // unread in the buffer.
  EXPECT_EQ(ib->read(buf, 8), 1);
  EXPECT_EQ(buf[0], '!');
  delete static_cast<streambuf*>(ib);

  ofdstreambuf* ob = new ofdstreambuf(out.w);
  EXPECT_EQ(ob->fd_, out.w);
  EXPECT_EQ(ob->pbase_, ob->buffer_);
  EXPECT_EQ(ob->pptr_, ob->buffer_);
  EXPECT_EQ(ob->epptr_, ob->buffer_ + 255);
  EXPECT_EQ(ob->eback_, nullptr);
  EXPECT_EQ(ob->sputc('a'), 'a');
  EXPECT_EQ(ob->xsputn("bc", 2), 2u);
  // Nothing has been written to the pipe yet: "abc" is pending until sync.
  EXPECT_EQ(ob->pptr_, ob->buffer_ + 3);
  EXPECT_EQ(ob->sync(), 0);
  EXPECT_EQ(ob->overflow('d'), 'd');
  EXPECT_EQ(ob->underflow(), -1);
  ob->sputc('e');
  // Sends the pending 'e' first, so that "fg" comes after it whether or not write passes the
  // buffer by.
  EXPECT(ob->flushBuffer());
  EXPECT_EQ(ob->write("fg", 2), 2u);
  ob->sputc('h');
  EXPECT_EQ(ob->seekoff(0, ios::cur, ios::out), npos);
  ob->sputc('i');
  delete static_cast<streambuf*>(ob); /* writes what is pending */
  char got[16];
  // The nine letters come from every way of writing used above: "abc" by sync, 'd' by overflow,
  // 'e' by flushBuffer, "fg" by write, "hi" by the destructor at the latest. Their order shows
  // that none was lost, repeated or overtaken.
  EXPECT(read(out.r, got, sizeof got) == 9);
  EXPECT_TEXT(got, 9, "abcdefghi");
}
