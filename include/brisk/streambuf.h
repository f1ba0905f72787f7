/* streambuf: the base of every stream buffer. It owns no storage; it points
 * into storage of a derived buffer: the get area [eback, egptr) with the
 * next character at gptr, and the put area [pbase, epptr) with the next free
 * place at pptr. The character operations work on the areas directly and
 * call a virtual hook only at their edge.
 *
 * Characters come back as 0..255; EOF means none. Positions and offsets are
 * unsigned int, -1 on failure. */
#ifndef BRISK_STREAMBUF_H
#define BRISK_STREAMBUF_H

#include <brisk/ios.h>

#ifndef EOF
#define EOF (-1)
#endif

class BRISK_API streambuf {
 public:
  streambuf();
  virtual ~streambuf();
  streambuf(const streambuf&) = delete;
  streambuf& operator=(const streambuf&) = delete;

  BRISK_INLINE_API int in_avail() {
    return gptr < egptr ? static_cast<int>(egptr - gptr) : showmanyc();
  }
  BRISK_INLINE_API int sbumpc() {
    return gptr < egptr ? static_cast<unsigned char>(*gptr++) : uflow();
  }
  BRISK_INLINE_API int sgetc() {
    return gptr < egptr ? static_cast<unsigned char>(*gptr) : underflow();
  }
  /* Skips one character and returns the one after it. */
  BRISK_INLINE_API int snextc() { return sbumpc() == EOF ? EOF : sgetc(); }
  BRISK_INLINE_API int sputbackc(char c) {
    if (eback < gptr && gptr[-1] == c) return static_cast<unsigned char>(*--gptr);
    return pbackfail(static_cast<unsigned char>(c));
  }
  BRISK_INLINE_API int sungetc() {
    return eback < gptr ? static_cast<unsigned char>(*--gptr) : pbackfail(EOF);
  }
  BRISK_INLINE_API int sputc(char c) {
    if (pptr < epptr) {
      *pptr++ = c;
      return static_cast<unsigned char>(c);
    }
    return overflow(static_cast<unsigned char>(c));
  }
  BRISK_FORWARD_API unsigned int sputn(const char* s, unsigned int n) { return xsputn(s, n); }
  BRISK_FORWARD_API unsigned int sgetn(char* s, unsigned int n) { return xsgetn(s, n); }
  BRISK_FORWARD_API unsigned int pubseekoff(unsigned int off, unsigned int dir,
                                            unsigned int mode = ios::in | ios::out) {
    return seekoff(off, dir, mode);
  }
  BRISK_FORWARD_API unsigned int pubseekpos(unsigned int pos,
                                            unsigned int mode = ios::in | ios::out) {
    return seekpos(pos, mode);
  }
  BRISK_FORWARD_API int pubsync() { return sync(); }

 protected:
  BRISK_INLINE_API void setg(char* b, char* g, char* e) {
    eback = b;
    gptr = g;
    egptr = e;
  }
  BRISK_INLINE_API void setp(char* b, char* e) {
    pbase = pptr = b;
    epptr = e;
  }

  /* The hooks, in their slot order. The base gives: setbuf returns this,
   * seekoff and seekpos -1, sync and showmanyc 0, underflow, pbackfail and
   * overflow EOF; uflow is underflow and then one character taken; xsgetn
   * and xsputn copy whole stretches of an area and call uflow or overflow
   * when it runs out. */
  virtual streambuf* setbuf(char* s, unsigned int n);
  virtual unsigned int seekoff(unsigned int off, unsigned int dir, unsigned int mode);
  virtual unsigned int seekpos(unsigned int pos, unsigned int mode);
  virtual int sync();
  virtual int showmanyc();
  virtual unsigned int xsgetn(char* s, unsigned int n);
  virtual int underflow();
  virtual int uflow();
  virtual int pbackfail(int c);
  virtual unsigned int xsputn(const char* s, unsigned int n);
  virtual int overflow(int c);

  /* The input side's run reads take whole stretches of the get area at
   * once (streams/internal.h). */
  friend struct brisk_get_area;

  char* eback; /* earliest character that can be put back */
  char* gptr;  /* next character to read */
  char* egptr; /* end of the get area */
  char* pbase; /* start of the put area */
  char* pptr;  /* next free place */
  char* epptr; /* end of the put area */
};

#endif
