/* Stream buffers over a POSIX file descriptor, which they never close.
 *
 * ifdstreambuf reads up to 240 bytes per read(2) into its own array and
 * keeps the last character consumed before each refill, so one character can
 * always be put back. ofdstreambuf collects up to 255 characters and writes
 * them when full (with the character that overflowed: one write of 256),
 * on sync and before a seek. Blocks of 128 characters or more go straight to
 * or from the caller's memory. EINTR is retried; any other read error looks
 * like end of file, a refused write leaves the unwritten rest pending. */
#ifndef BRISK_FDSTREAMBUF_H
#define BRISK_FDSTREAMBUF_H

#include <brisk/streambuf.h>

class BRISK_API ifdstreambuf : public streambuf {
 public:
  explicit ifdstreambuf(int fd);
  /* One read(2), retried on EINTR: the count, 0 at end of file or error. */
  int read(char* s, unsigned int n);

 protected:
  unsigned int seekoff(unsigned int off, unsigned int dir, unsigned int mode) override;
  unsigned int seekpos(unsigned int pos, unsigned int mode) override;
  unsigned int xsgetn(char* s, unsigned int n) override;
  int underflow() override;

 private:
  /* buf_[15] is the put-back slot, buf_ + 16 the read area. */
  char buf_[256];
  int fd_;
};

class BRISK_API ofdstreambuf : public streambuf {
 public:
  explicit ofdstreambuf(int fd);
  /* Writes what is pending; the descriptor stays open. */
  virtual ~ofdstreambuf();
  /* All n bytes unless an error stops it: n, or the count written before. */
  unsigned int write(const char* s, unsigned int n);
  /* Writes the pending characters; false if not all of them went out, and
   * then only those that did not stay pending. */
  bool flushBuffer();

 protected:
  unsigned int seekoff(unsigned int off, unsigned int dir, unsigned int mode) override;
  unsigned int seekpos(unsigned int pos, unsigned int mode) override;
  int sync() override;
  unsigned int xsputn(const char* s, unsigned int n) override;
  int overflow(int c) override;

 private:
  /* The put area is the first 255; the 256th takes an overflowing one. */
  char buf_[256];
  int fd_;
};

#endif
