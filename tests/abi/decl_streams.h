/* The stream classes: fields after each virtual-table pointer in their
 * documented order, the buffer hooks in their slot order, ios a virtual
 * base of both stream directions. */
#ifndef ABI_DECL_STREAMS_H
#define ABI_DECL_STREAMS_H

#include <stddef.h>

#include "decl_runtime.h"
#include "decl_string.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

/* Declares the stream classes as a caller sees them and pins their layout for both pointer widths,
   so a moved field stops the build. A stream keeps its format and error state in ios, which each
   stream object holds once, and reaches its characters through the streambuf that ios points to.
   The buffer works from two pointer areas and turns to virtual hooks at their ends, which the
   descriptor and string buffers override. Callers reach a hook by its table slot, so the order of
   the virtual functions matters as much as that of the fields. */
class streambuf;

class ios {
 public:
  /* The masks join a group: basefield is dec + hex + oct (2 + 4 + 8 = 14), adjustfield is left +
     internal + right (16 + 32 + 64 = 112). Clearing by mask first keeps two choices of one group
     from being set together. */
  enum {
    boolalpha = 1, dec = 2, hex = 4, oct = 8, basefield = 14, left = 16, right = 64,
    adjustfield = 112, showbase = 128, scientific = 512
  };
  /* Beyond the table: the bits the standard text reads. */
  enum { internal = 32, fixed = 256, showpos = 2048, uppercase = 4096 };
  /* goodbit is the absence of the other bits, so it needs a comparison with 0, not a bit test. */
  enum { goodbit = 0, badbit = 1, eofbit = 2, failbit = 4 };
  enum { app = 1, in = 8, out = 16 };
  /* Consecutive numbers, not bits as in the enums above: they are compared, not combined. */
  enum { beg = 0, cur = 1, end = 2 };

  unsigned int flags_;
  unsigned int precision_;
  unsigned int width_;
  /* Three bytes of padding follow, as state_ must align to 4. istream's count lives there, so a
     new small field here would collide with it. */
  char fill_;
  unsigned int state_;
  streambuf* buffer_;
  long* words_;
  int word_count_;

  ios();
  virtual ~ios();
  void init(streambuf* sb);
  streambuf* rdbuf(streambuf* sb);
  void clear(unsigned int s);
  void setstate(unsigned int s);
  unsigned int flags(unsigned int f);
  unsigned int setf(unsigned int f);
  unsigned int setf(unsigned int f, unsigned int mask);
  unsigned int precision(unsigned int p);
  unsigned int width(unsigned int w);
  char fill(char c);
  static int xalloc();
  static bool standard_text(bool on);
  long& iword(int i);
  void*& pword(int i);
  void reserve_words(int i);
};
static_assert(offsetof(ios, flags_) == word, "ios: flags after the vtable pointer");
static_assert(offsetof(ios, precision_) == word + 4 && offsetof(ios, width_) == word + 8 &&
                  offsetof(ios, fill_) == word + 12 && offsetof(ios, state_) == word + 16,
              "ios: precision, width, fill, state");
/* The table pointer and five four-byte places end at 4 + 20 = 24, or at 8 + 20 = 28, which pads to
   32 for an eight-byte pointer. */
static_assert(offsetof(ios, buffer_) == (word == 4 ? 24 : 32), "ios: buffer");
static_assert(offsetof(ios, words_) == offsetof(ios, buffer_) + word, "ios: words");
static_assert(offsetof(ios, word_count_) == offsetof(ios, words_) + word, "ios: word count");
/* 24 + 3 * 4 = 36; with eight-byte pointers 32 + 8 + 8 + 4 = 52, rounded up to 56. */
static_assert(sizeof(ios) == (word == 4 ? 36 : 56), "ios: eight fields");

ios& showbase(ios& s);
ios& hex(ios& s);

class streambuf {
 public:
  /* Two areas of begin, next and end. What lies from gptr_ to egptr_ is still to be read, from
     eback_ to gptr_ can be put back, and from pptr_ to epptr_ is free to write. */
  char* eback_;
  char* gptr_;
  char* egptr_;
  char* pbase_;
  char* pptr_;
  char* epptr_;

  streambuf();
  virtual ~streambuf();
  /* Under the Itanium C++ ABI the destructor takes two slots and the hooks follow in this order. A
     hook added in between would shift the later ones under callers already compiled. */
  virtual streambuf* setbuf(char* s, unsigned int n);
  virtual unsigned int seekoff(unsigned int off, unsigned int dir, unsigned int mode);
  virtual unsigned int seekpos(unsigned int pos, unsigned int mode);
  virtual int sync();
  virtual int showmanyc();
  virtual unsigned int xsgetn(char* s, unsigned int n);
  /* underflow shows the next character and leaves it, uflow also takes it. The int result keeps
     end of file apart from every byte value. */
  virtual int underflow();
  virtual int uflow();
  virtual int pbackfail(int c);
  virtual unsigned int xsputn(const char* s, unsigned int n);
  virtual int overflow(int c);

  void setg(char* b, char* g, char* e);
  void setp(char* b, char* e);
  int in_avail();
  int sbumpc();
  int sgetc();
  int snextc();
  int sputbackc(char c);
  int sungetc();
  int sputc(char c);
  unsigned int sputn(const char* s, unsigned int n);
  unsigned int sgetn(char* s, unsigned int n);
  unsigned int pubseekoff(unsigned int off, unsigned int dir, unsigned int mode);
  unsigned int pubseekpos(unsigned int pos, unsigned int mode);
  int pubsync();
};
static_assert(offsetof(streambuf, eback_) == word && offsetof(streambuf, epptr_) == 6 * word,
              "streambuf: six pointers after the vtable pointer");
static_assert(sizeof(streambuf) == 7 * word, "streambuf: six pointers");

class ostream : virtual public ios {
 public:
  /* No destructor is declared, so the outcome is in ok alone and nothing runs when the sentry goes
     out of scope. */
  class sentry {
   public:
    bool ok;
    explicit sentry(ostream& os);
  };
  explicit ostream(streambuf* sb);
  virtual ~ostream();
  ostream& put(char c);
  ostream& write(const char* s, unsigned int n);
  ostream& flush();
  unsigned int tellp();
  ostream& seekp(unsigned int off, unsigned int dir);
  ostream& seekp(unsigned int pos);
};
/* The virtual base is placed after the class's own part: 4 + 36 = 40 bytes, or 8 + 56 = 64. */
static_assert(sizeof(ostream) == word + sizeof(ios), "ostream: vtable pointer, then ios");

ostream& operator<<(ostream& os, const char* s);
ostream& operator<<(ostream& os, const string& s);
ostream& operator<<(ostream& os, char c);
ostream& operator<<(ostream& os, bool b);
ostream& operator<<(ostream& os, int v);
ostream& operator<<(ostream& os, unsigned int v);
ostream& operator<<(ostream& os, long long v);
ostream& operator<<(ostream& os, unsigned long long v);
ostream& operator<<(ostream& os, double v);
ostream& operator<<(ostream& os, const void* p);
ostream& operator<<(ostream& os, streambuf* sb);
/* Takes manipulators of the ios kind, such as hex and showbase. endl has another type, so with the
   operators declared here it is called directly, as endl(os). */
ostream& operator<<(ostream& os, ios& (*f)(ios&));
ostream& endl(ostream& os);

/* A width as a value: one unsigned int. */
struct Setw {
  unsigned int width;
};

class istream : virtual public ios {
 public:
  class sentry {
   public:
    bool ok;
    explicit sentry(istream& is);
  };
  explicit istream(streambuf* sb);
  virtual ~istream();
  int get();
  istream& get(char& c);
  istream& get(char* s, unsigned int n, char delim);
  istream& getline(char* s, unsigned int n, char delim);
  istream& getline(string& s, char delim);
  istream& read(char* s, unsigned int n);
  unsigned int readsome(char* s, unsigned int n);
  istream& ignore(unsigned int n, int delim);
  int peek();
  istream& putback(char c);
  istream& unget();
  int sync();
  unsigned int tellg();
  istream& seekg(unsigned int off, unsigned int dir);
  istream& seekg(unsigned int pos);
  /* An addition: the count lives in the padding after fill_. */
  unsigned int gcount() const;
};
static_assert(sizeof(istream) == word + sizeof(ios), "istream: vtable pointer, then ios");

istream& ws(istream& is);
istream& operator>>(istream& is, char* s);
istream& operator>>(istream& is, string& s);
istream& operator>>(istream& is, char& c);
istream& operator>>(istream& is, signed char& c);
istream& operator>>(istream& is, unsigned char& c);
istream& operator>>(istream& is, short& v);
istream& operator>>(istream& is, int& v);
istream& operator>>(istream& is, long& v);
istream& operator>>(istream& is, long long& v);
istream& operator>>(istream& is, unsigned short& v);
istream& operator>>(istream& is, unsigned int& v);
istream& operator>>(istream& is, unsigned long& v);
istream& operator>>(istream& is, unsigned long long& v);
istream& operator>>(istream& is, float& v);
istream& operator>>(istream& is, double& v);
istream& operator>>(istream& is, long double& v);
istream& operator>>(istream& is, Setw w);

/* Both directions share one ios and so one buffer and one error state: a failed read also marks
   the writing side. Converting a pointer to ostream moves it by one word, to the second table
   pointer. */
class iostream : public istream, public ostream {
 public:
  explicit iostream(streambuf* sb);
  virtual ~iostream();
};
static_assert(sizeof(iostream) == 2 * word + sizeof(ios), "iostream: two vtable pointers, one ios");

class ifdstreambuf : public streambuf {
 public:
  char buffer_[256];  /* 16 put-back places, then the 240 of the read area */
  int fd_;
  explicit ifdstreambuf(int fd);
  int read(char* s, unsigned int n);
  /* Virtual without the keyword, because name and parameters match the base's. A changed parameter
     type would declare a new function and leave the slot to the base's version. */
  unsigned int seekoff(unsigned int off, unsigned int dir, unsigned int mode);
  unsigned int seekpos(unsigned int pos, unsigned int mode);
  unsigned int xsgetn(char* s, unsigned int n);
  int underflow();
};
static_assert(offsetof(ifdstreambuf, buffer_) == sizeof(streambuf) &&
                  offsetof(ifdstreambuf, fd_) == sizeof(streambuf) + 256,
              "ifdstreambuf: buffer, then descriptor");

class ofdstreambuf : public streambuf {
 public:
  /* The spare place lets the character that finds the area full join the 255 waiting, so a single
     write can carry 256 bytes. */
  char buffer_[256];  /* 255 places of put area and the overflow character */
  int fd_;
  explicit ofdstreambuf(int fd);
  ~ofdstreambuf();
  unsigned int write(const char* s, unsigned int n);
  bool flushBuffer();
  unsigned int seekoff(unsigned int off, unsigned int dir, unsigned int mode);
  unsigned int seekpos(unsigned int pos, unsigned int mode);
  int sync();
  unsigned int xsputn(const char* s, unsigned int n);
  int overflow(int c);
};
static_assert(offsetof(ofdstreambuf, fd_) == sizeof(streambuf) + 256,
              "ofdstreambuf: buffer, then descriptor");

extern istream cin;
extern ostream cout;
extern ostream cerr;

class ifstream : public istream {
 public:
  int fd_;
  ifstream(const char* path, unsigned int mode);
  virtual ~ifstream();
  void close();
};
/* Only istream's table pointer comes before the descriptor, since the virtual base moves behind
   the fields of the most derived class. */
static_assert(offsetof(ifstream, fd_) == word, "ifstream: descriptor after the vtable pointer");
/* 4 + 4 + 36 = 44; with eight-byte pointers 8 + 4, padded to 16, + 56 = 72. */
static_assert(sizeof(ifstream) == (word == 4 ? 44 : 72), "ifstream: then ios");

class ofstream : public ostream {
 public:
  int fd_;
  ofstream(const char* path, unsigned int mode);
  virtual ~ofstream();
  void close();
};
static_assert(offsetof(ofstream, fd_) == word, "ofstream: descriptor after the vtable pointer");
static_assert(sizeof(ofstream) == sizeof(ifstream), "ofstream: then ios");

class stringbuf : public streambuf {
 public:
  string text_;
  unsigned int mode_;
  stringbuf(const string& s, unsigned int mode);
  ~stringbuf();
  void str(const string& s);
  string str() const;
  /* Only these two hooks and the destructor are replaced; seeking, sync and block transfers run
     the base's versions. */
  int underflow();
  int overflow(int c);
};
static_assert(offsetof(stringbuf, text_) == sizeof(streambuf) &&
                  offsetof(stringbuf, mode_) == sizeof(streambuf) + sizeof(string),
              "stringbuf: text, then mode");

class istringstream : public istream {
 public:
  istringstream(const string& s, unsigned int mode);
  virtual ~istringstream();
  /* Hides the one-argument rdbuf of ios, which then has to be called as ios::rdbuf(sb). */
  stringbuf* rdbuf() const;
};
/* Equal sizes mean that the stringbuf is a separate object, reached by pointer. As a member it
   would also push ios to a higher offset. */
static_assert(sizeof(istringstream) == sizeof(istream), "istringstream: no field of its own");

class ostringstream : public ostream {
 public:
  ostringstream(const string& s, unsigned int mode);
  virtual ~ostringstream();
  stringbuf* rdbuf() const;
};
static_assert(sizeof(ostringstream) == sizeof(ostream), "ostringstream: no field of its own");

#endif
