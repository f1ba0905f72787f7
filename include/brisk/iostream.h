/* The stream family and the standard streams: cin, cout and cerr over
 * descriptors 0, 1 and 2, built when the library is loaded. cerr is
 * buffered like cout and no stream is tied to another; nothing is flushed
 * at exit, so end output with endl or flush. */
#ifndef BRISK_IOSTREAM_H
#define BRISK_IOSTREAM_H

#include <brisk/fdstreambuf.h>
#include <brisk/istream.h>
#include <brisk/string.h>

extern BRISK_API istream cin;
extern BRISK_API ostream cout;
extern BRISK_API ostream cerr;

#endif
