/* String streams. stringbuf keeps its characters in a string: the areas
 * point straight into it, and writing past the end grows it by its own size,
 * at least 20, NUL filled (str() returns only what was written). A string
 * buffer cannot be positioned. istringstream and ostringstream own a
 * stringbuf; ostringstream always opens it for output. stringstream reads
 * and writes one stringbuf of its own. */
#ifndef BRISK_SSTREAM_H
#define BRISK_SSTREAM_H

#include <brisk/istream.h>
#include <brisk/string.h>

class BRISK_API stringbuf : public streambuf {
 public:
  explicit stringbuf(const string& s = string(), unsigned int mode = ios::in | ios::out);
  virtual ~stringbuf();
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

class BRISK_API istringstream : public istream {
 public:
  explicit istringstream(const string& s = string(), unsigned int mode = ios::in);
  virtual ~istringstream();
  stringbuf* rdbuf() const;
  string str() const { return rdbuf()->str(); }
  void str(const string& s) { rdbuf()->str(s); }
};

class BRISK_API ostringstream : public ostream {
 public:
  explicit ostringstream(const string& s = string(), unsigned int mode = ios::out);
  virtual ~ostringstream();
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
  explicit stringstream(const string& s = string(), unsigned int mode = ios::in | ios::out)
      : iostream(&buf_), buf_(s, mode) {}
  stringbuf* rdbuf() const { return const_cast<stringbuf*>(&buf_); }
  string str() const { return buf_.str(); }
  void str(const string& s) { buf_.str(s); }

 private:
  stringbuf buf_;
};

#endif
