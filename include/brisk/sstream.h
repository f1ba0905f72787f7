/* String streams. stringbuf keeps its characters in a string: the areas
 * point straight into it, and writing past the end grows it by its own size,
 * at least 20, NUL filled (str() returns only what was written). A string
 * buffer cannot be positioned. istringstream and ostringstream own a
 * stringbuf; ostringstream always opens it for output. stringstream reads
 * and writes one stringbuf of its own. All of them move (a function may
 * return one), none copies. */
#ifndef BRISK_SSTREAM_H
#define BRISK_SSTREAM_H

#include <brisk/istream.h>
#include <brisk/memory.h>
#include <brisk/string.h>

/* The member types standard code names on the string streams. */
#define BRISK_STRING_STREAM_TYPES    \
  typedef char char_type;            \
  typedef int int_type;              \
  typedef char_traits<char> traits_type; \
  typedef ::allocator<char> allocator_type

class BRISK_API stringbuf : public streambuf {
 public:
  BRISK_STRING_STREAM_TYPES;

  explicit stringbuf(const string& s = string(), unsigned int mode = ios::in | ios::out);
  virtual ~stringbuf();
  /* Takes s's text, mode and positions (its block, so the areas stay
   * valid); s is left empty. */
  stringbuf(stringbuf&& s) noexcept : stringbuf() { swap(s); }
  stringbuf& operator=(stringbuf&& s) noexcept {
    stringbuf old(static_cast<stringbuf&&>(s));
    swap(old);
    return *this;
  }
  void swap(stringbuf& s) noexcept {
    text_.swap(s.text_);
    ::swap(mode_, s.mode_);
    ::swap(eback, s.eback);
    ::swap(gptr, s.gptr);
    ::swap(egptr, s.egptr);
    ::swap(pbase, s.pbase);
    ::swap(pptr, s.pptr);
    ::swap(epptr, s.epptr);
  }
  /* Replaces the text; reading restarts at its start, writing too, or at its
   * end with ios::app. */
  void str(const string& s);
  /* What was written from the start with ios::out, else the whole text. */
  string str() const;

 protected:
  int underflow() override;
  int overflow(int c) override;

 private:
  string text_;
  unsigned int mode_;
};

/* A moved string stream's formatting and state go with its buffer (its
 * user words stay). */
inline void brisk_take_format(ios& to, const ios& from) {
  to.flags(from.flags());
  to.precision(from.precision());
  to.width(from.width());
  to.fill(from.fill());
  to.clear(from.rdstate());
}

/* The streams that own a buffer on the heap move it: the new stream takes
 * it over, and the old one is left without a buffer (badbit set), to be
 * destroyed or assigned to. An assignment exchanges the buffers. */
#define BRISK_BUFFER_MOVES(S, Base)                                 \
  S(S&& o) noexcept : Base(o.rdbuf()) {                             \
    brisk_take_format(*this, o);                                    \
    o.ios::rdbuf(nullptr);                                          \
  }                                                                 \
  S& operator=(S&& o) noexcept {                                    \
    if (this != &o) {                                               \
      streambuf* mine = ios::rdbuf(o.rdbuf());                      \
      brisk_take_format(*this, o);                                  \
      o.ios::rdbuf(mine);                                           \
    }                                                               \
    return *this;                                                   \
  }

class BRISK_API istringstream : public istream {
 public:
  BRISK_STRING_STREAM_TYPES;

  explicit istringstream(const string& s = string(), unsigned int mode = ios::in);
  virtual ~istringstream();
  BRISK_BUFFER_MOVES(istringstream, istream)
  stringbuf* rdbuf() const;
  string str() const { return rdbuf()->str(); }
  void str(const string& s) { rdbuf()->str(s); }
};

class BRISK_API ostringstream : public ostream {
 public:
  BRISK_STRING_STREAM_TYPES;

  explicit ostringstream(const string& s = string(), unsigned int mode = ios::out);
  virtual ~ostringstream();
  BRISK_BUFFER_MOVES(ostringstream, ostream)
  stringbuf* rdbuf() const;
  string str() const { return rdbuf()->str(); }
  void str(const string& s) { rdbuf()->str(s); }
};

/* Both ways over one text: what is written can be read back, and reading
 * never shortens what str() returns. The buffer is a member, not a heap
 * block; it is attached before it is built, which is safe because
 * attaching only stores its address. */
class stringstream : public iostream {
 public:
  BRISK_STRING_STREAM_TYPES;

  explicit stringstream(const string& s = string(), unsigned int mode = ios::in | ios::out)
      : iostream(&buf_), buf_(s, mode) {}
  /* The text moves from o's buffer to this one's; o's is left empty. */
  stringstream(stringstream&& o) noexcept : iostream(&buf_), buf_(static_cast<stringbuf&&>(o.buf_)) {
    brisk_take_format(*this, o);
  }
  stringstream& operator=(stringstream&& o) noexcept {
    buf_ = static_cast<stringbuf&&>(o.buf_);
    brisk_take_format(*this, o);
    return *this;
  }
  stringbuf* rdbuf() const { return const_cast<stringbuf*>(&buf_); }
  string str() const { return buf_.str(); }
  void str(const string& s) { buf_.str(s); }

 private:
  stringbuf buf_;
};

#undef BRISK_STRING_STREAM_TYPES
#undef BRISK_BUFFER_MOVES

#endif
