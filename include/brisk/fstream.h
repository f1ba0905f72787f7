/* File streams: an istream or ostream over a file opened by path. The stream
 * owns its descriptor and its descriptor buffer. A file that cannot be
 * opened leaves the stream with ios::badbit and no buffer (errno tells why).
 * After close() the stream has no buffer: every read and write fails and
 * the closed descriptor is never touched again. ofstream::close() writes
 * what is pending first, whatever the state. */
#ifndef BRISK_FSTREAM_H
#define BRISK_FSTREAM_H

#include <brisk/istream.h>
#include <brisk/string.h>

class BRISK_API ifstream : public istream {
 public:
  /* Read only, whatever the mode. */
  explicit ifstream(const char* path, unsigned int mode = ios::in);
  explicit ifstream(const string& path, unsigned int mode = ios::in)
      : ifstream(path.c_str(), mode) {}
  virtual ~ifstream();
  void close();
  bool is_open() const { return fd_ != -1; }

 private:
  int fd_;
};

class BRISK_API ofstream : public ostream {
 public:
  /* Created with 0666 less the umask; truncated, or appended to with
   * ios::app. */
  explicit ofstream(const char* path, unsigned int mode = ios::out);
  explicit ofstream(const string& path, unsigned int mode = ios::out)
      : ofstream(path.c_str(), mode) {}
  virtual ~ofstream();
  void close();
  bool is_open() const { return fd_ != -1; }

 private:
  int fd_;
};

#endif
