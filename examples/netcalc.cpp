/* netcalc: canonical forms of addresses and prefixes, and which prefixes
 * hold which addresses.
 *
 *   netcalc [item ...]       items as arguments, else one per line on stdin
 *
 * An item is an IPv6 or IPv4 address, a prefix (2001:db8::/32,
 * ::ffff:10.0.0.0/104, 10.0.0.0/8 or 10.0.0.0/255.0.0.0) or a MAC address.
 * Blank lines and lines starting with '#' are skipped. An IPv4 mask must be
 * a netmask: 255.0.255.0 and the wildcard 0.0.0.255 are refused. The exit
 * status is 1 when an item could not be read. */
#include <brisk/iostream.h>
#include <brisk/net.h>
#include <brisk/string.h>
#include <brisk/vector.h>

namespace {

vector<IPAddr6> addresses;
vector<IPPrefix6> prefixes;
bool all_read = true;

/* An IPv6 or IPv4 address; IPv4 is held IPv4-mapped. */
bool read_address(const string& text, IPAddr6* a) {
  IPAddr v4;
  if (a->fromStr(text)) return true;
  if (!v4.fromStr(text.data(), text.size())) return false;
  *a = IPAddr6(v4);
  return true;
}

/* A prefix, IPv6 text or an IPv4 network (a.b.c.d/length or
 * a.b.c.d/netmask). Why an IPv4 network was refused, when its mask is the
 * reason: a mask with a hole or a wildcard mask would hold far more than
 * meant. */
bool read_prefix(const string& text, IPPrefix6* p, const char** why) {
  if (p->fromStr(text) || p->fromIPv4Str(text)) return true;
  unsigned int slash = text.rfind('/');
  IPAddr mask;
  if (mask.fromStr(text.data() + slash + 1, text.size() - slash - 1) && !mask.isNetmask())
    *why = "not a netmask (a mask with a hole, or a wildcard mask)";
  return false;
}

void read_item(const string& text) {
  IPPrefix6 p;
  IPAddr6 a;
  MacAddr mac;
  if (text.find('/') != string::npos) {
    const char* why = nullptr;
    if (!read_prefix(text, &p, &why)) {
      cout << "invalid " << text;
      if (why) cout << ": " << why;
      cout << endl;
      all_read = false;
      return;
    }
    cout << "prefix  " << p.str(true);
    if (p.address().isIPv4() && p.length() >= 96) {
      cout << " = " << p.str(false) << " netmask " << IPAddr(p.getIPv4Mask()).str();
    }
    cout << endl;
    prefixes.push_back(p);
  } else if (read_address(text, &a)) {
    cout << "address " << a.str(true);
    if (a.isIPv4()) cout << " = " << a;
    cout << endl;
    addresses.push_back(a);
  } else if (mac.fromStr(text.data(), text.size())) {
    cout << "mac     " << mac.str() << endl;
  } else {
    cout << "invalid " << text << endl;
    all_read = false;
  }
}

/* Drops surrounding blanks; skips empty lines and comments. */
void read_line(const string& line) {
  const char* blanks = " \t\r";
  unsigned int first = line.find_first_not_of(blanks);
  if (first == string::npos || line[first] == '#') return;
  read_item(line.substr(first, line.find_last_not_of(blanks) - first + 1));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) read_line(string(argv[i]));
  } else {
    string line;
    while (getline(cin, line)) read_line(line);
  }
  for (unsigned int i = 0; i < prefixes.size(); ++i)
    for (unsigned int j = 0; j < addresses.size(); ++j)
      if (prefixes[i].has(addresses[j]))
        cout << prefixes[i].str(true) << " has " << addresses[j].str(true) << endl;
  return all_read ? 0 : 1;
}
