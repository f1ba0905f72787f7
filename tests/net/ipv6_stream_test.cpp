/*
 * Checks that inserting an IPv6 address into a string stream prints its text as one padded field
 * and adds nothing once the stream has failed.
 */
#include <brisk/net.h>
#include <brisk/sstream.h>

#include "check.h"

namespace {

IPAddr6 v6(const char* text) {
  IPAddr6 a;
  // The length is only an upper bound; the NUL ends these shorter texts.
  CHECK(a.fromStr(text, 100));
  return a;
}

}  // namespace

TEST(ipv6_inserter_writes_the_ipv6_text) {
  ostringstream os;
  ostream& r = os << v6("2001:db8::1") << ' ' << v6("::ffff:10.0.0.1") << ' ' << v6("::");
  CHECK(&r == &os);
  CHECK_STR(os.str(), "2001:db8::1 ::ffff:10.0.0.1 ::");
}

TEST(ipv6_inserter_pads_the_whole_text) {
  ostringstream os;
  os.width(14);
  os.fill('*');
  os << v6("2001:db8::1") << '|';
  /* The width is used up by one address. */
  os << v6("::1") << '|';
  os.width(6);
  os.setf(ios::left, ios::adjustfield);
  os << v6("::1") << '|';
  // A width below the text's 11 characters neither pads nor cuts it.
  os.width(3);
  os << v6("2001:db8::1");
  CHECK_STR(os.str(), "***2001:db8::1|::1|::1***|2001:db8::1");
}

TEST(ipv6_inserter_on_a_failed_stream) {
  ostringstream os;
  os.setstate(ios::failbit);
  os << v6("::1");
  CHECK_STR(os.str(), "");
}
