/* The stream family and the standard streams: cin, cout and cerr over
 * descriptors 0, 1 and 2, built when the library is loaded. cerr is
 * buffered like cout and no stream is tied to another. What cerr and cout
 * hold when the program returns from main or calls exit() is written then
 * (cerr's first), after the program's static destructors; abort(), _exit()
 * and the fatal stop write nothing. */
#ifndef BRISK_IOSTREAM_H
#define BRISK_IOSTREAM_H

#include <brisk/fdstreambuf.h>
#include <brisk/istream.h>
#include <brisk/string.h>

extern BRISK_API istream cin;
extern BRISK_API ostream cout;
extern BRISK_API ostream cerr;

#endif
