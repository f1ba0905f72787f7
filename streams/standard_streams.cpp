/* The standard streams, in one unit so that they are built in this order
 * (cin, cout, cerr) and destroyed in the reverse one. Their buffers are
 * never destroyed: nothing is flushed at exit. */
#include <brisk/iostream.h>
#include "streams/internal.h"

istream cin(new (buffer_memory(sizeof(ifdstreambuf), "cin out of memory")) ifdstreambuf(0));
ostream cout(new (buffer_memory(sizeof(ofdstreambuf), "cout out of memory")) ofdstreambuf(1));
ostream cerr(new (buffer_memory(sizeof(ofdstreambuf), "cerr out of memory")) ofdstreambuf(2));
