/* IPAddr6 on an output stream. */
#include <brisk/net.h>
#include <brisk/ostream.h>

ostream& operator<<(ostream& os, const IPAddr6& a) { return os << a.str(false); }
