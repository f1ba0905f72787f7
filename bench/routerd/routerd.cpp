// routerd: the configuration and forwarding core of a small router daemon,
// written in plain standard C++ (the footprint benchmark builds it against
// libbrisk through its compatibility headers, against the GNU C++ library
// and against libc++, and the three must print the same).
//
//   routerd CONFIG [EVENTS]      events from the file, else standard input
//
// CONFIG holds "hostname", "interface NAME" blocks (address, mtu,
// description, shutdown), "route PREFIX via ADDR [dev IF] [metric N]" and
// "acl allow|deny PREFIX [proto P]" lines. EVENTS holds "packet IF SRC DST
// PROTO BYTES", "lease MAC ADDR NAME", "release MAC" and "show" lines. Exit
// status 1 when a line could not be read.
#include <arpa/inet.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// An IPv4 or IPv6 address; IPv4 is kept as the IPv4-mapped IPv6 address,
// so one prefix length rule serves both.
class Address {
 public:
  // All zero bytes, which is the address "::", so an Address that was never parsed still compares
  // and prints predictably.
  Address() { memset(bytes_, 0, sizeof bytes_); }

  bool parse(const std::string& text) {
    unsigned char v4[4];
    if (inet_pton(AF_INET, text.c_str(), v4) == 1) {
      memset(bytes_, 0, 10);
      bytes_[10] = bytes_[11] = 0xff;
      memcpy(bytes_ + 12, v4, 4);
      return true;
    }
    return inet_pton(AF_INET6, text.c_str(), bytes_) == 1;
  }

  bool is_v4() const {
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return memcmp(bytes_, mapped, 12) == 0;
  }

  std::string str() const {
    char buf[INET6_ADDRSTRLEN];
    if (is_v4()) inet_ntop(AF_INET, bytes_ + 12, buf, sizeof buf);
    else inet_ntop(AF_INET6, bytes_, buf, sizeof buf);
    return buf;
  }

  // Whether the first bits of both addresses agree.
  bool same_prefix(const Address& o, unsigned int bits) const {
    unsigned int whole = bits / 8, rest = bits % 8;
    if (memcmp(bytes_, o.bytes_, whole) != 0) return false;
    // At 128 bits whole is 16, so this return also keeps the code below from indexing past the end
    // of bytes_.
    if (rest == 0) return true;
    unsigned char mask = static_cast<unsigned char>(0xff << (8 - rest));
    return (bytes_[whole] & mask) == (o.bytes_[whole] & mask);
  }

  void clear_after(unsigned int bits) {
    for (unsigned int i = 0; i < 16; i++) {
      if (bits >= 8 * (i + 1)) continue;
      // keep is the number of leading bits of byte i that survive. With bits at 116, bytes 0 to 13
      // are skipped, byte 14 keeps 4 bits, and byte 15 keeps none, since 0xff << 8 has no bit in
      // the low byte.
      unsigned int keep = bits > 8 * i ? bits - 8 * i : 0;
      bytes_[i] = static_cast<unsigned char>(bytes_[i] & (0xff << (8 - keep)));
    }
  }

  // Byte order, consistent with operator==; it lets Address serve as the key of Router::by_addr_.
  bool operator<(const Address& o) const { return memcmp(bytes_, o.bytes_, 16) < 0; }
  bool operator==(const Address& o) const { return memcmp(bytes_, o.bytes_, 16) == 0; }

 private:
  unsigned char bytes_[16];
};

// A network: an address and a prefix length, on the IPv6 scale.
struct Prefix {
  Address net;
  unsigned int bits = 0;

  // "a.b.c.d/n" (n up to 32) or "x:y::/n" (up to 128).
  bool parse(const std::string& text) {
    std::string::size_type slash = text.find('/');
    if (slash == std::string::npos || slash + 1 == text.size()) return false;
    unsigned int n = 0;
    for (std::string::size_type i = slash + 1; i < text.size(); i++) {
      // Testing n before the multiplication holds it to 1289 at most, so a long run of digits
      // cannot wrap round to a valid length. A value the last digit pushes too high is refused by
      // the range checks below.
      if (text[i] < '0' || text[i] > '9' || n > 128) return false;
      n = n * 10 + static_cast<unsigned int>(text[i] - '0');
    }
    if (!net.parse(text.substr(0, slash))) return false;
    if (net.is_v4()) {
      if (n > 32) return false;
      // Skips the 96 bits of the mapped form: a /8 becomes 104.
      n += 96;
    } else if (n > 128) {
      return false;
    }
    bits = n;
    net.clear_after(bits);
    return true;
  }

  bool contains(const Address& a) const { return net.same_prefix(a, bits); }

  std::string str() const {
    std::ostringstream out;
    out << net.str() << '/' << (net.is_v4() ? bits - 96 : bits);
    return out.str();
  }
};

struct Interface {
  std::string name, description;
  std::vector<Prefix> addresses;
  unsigned int mtu = 1500;
  bool up = true;
  // The first three are counted on the interface a packet arrives at, too_big on the one its route
  // leaves by.
  unsigned long packets_in = 0, bytes_in = 0, dropped = 0, too_big = 0;
};

struct Route {
  Prefix dest;
  Address via;
  // An interface name; when it is empty or names no configured interface, the packet size check is
  // skipped.
  std::string dev;
  unsigned int metric = 0;
  unsigned long used = 0;
};

struct Rule {
  bool allow = true;
  Prefix source;
  std::string proto;  // empty: every protocol
  unsigned long hits = 0;
};

struct Lease {
  Address addr;
  std::string name;
  unsigned int renewals = 0;
};

// configure() has to run before handle(), because lookup() takes the first match and relies on the
// order configure() sorts routes_ into. leases_ and by_addr_ describe the same leases from two
// sides, so a change to one needs the matching change to the other.
class Router {
 public:
  bool configure(std::istream& in);
  bool handle(const std::string& line);
  void show(std::ostream& out) const;
  const std::string& hostname() const { return hostname_; }

 private:
  bool config_line(const std::vector<std::string>& w);
  const Route* lookup(const Address& dst) const;
  Route* lookup(const Address& dst) {
    return const_cast<Route*>(static_cast<const Router*>(this)->lookup(dst));
  }
  bool permitted(const Address& src, const std::string& proto);

  std::string hostname_ = "router";
  std::map<std::string, Interface> interfaces_;
  std::vector<Route> routes_;
  std::vector<Rule> rules_;
  std::map<std::string, Lease> leases_;     // by MAC address
  std::map<Address, std::string> by_addr_;  // lease address to MAC
  std::map<std::string, unsigned long> protocols_;
  // The interface that address, mtu, shutdown and description lines apply to; null until the first
  // interface line. It points into interfaces_, whose entries stay in place as others are added,
  // and none is erased.
  Interface* current_ = nullptr;
  unsigned long unroutable_ = 0;
};

// Splits at white space and stops at a word that starts with '#', so a comment line gives an empty
// list; a '#' inside a word is kept.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string w;
  while (in >> w) {
    if (w[0] == '#') break;
    out.push_back(w);
  }
  return out;
}

bool number(const std::string& text, unsigned int* out) {
  // Nine digits reach 999999999, which fits a 32-bit unsigned int, so the loop needs no overflow
  // check. *out is left alone on failure.
  if (text.empty() || text.size() > 9) return false;
  unsigned int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<unsigned int>(c - '0');
  }
  *out = n;
  return true;
}

bool Router::configure(std::istream& in) {
  std::string line;
  unsigned int lineno = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number reported matches the file.
    lineno++;
    std::vector<std::string> w = words(line);
    if (w.empty()) continue;
    if (!config_line(w)) {
      std::cerr << "config line " << lineno << ": cannot read \"" << line << "\"\n";
      ok = false;
    }
  }
  // Longest prefix first, then the lower metric: the first match wins.
  std::stable_sort(routes_.begin(), routes_.end(), [](const Route& a, const Route& b) {
    return a.dest.bits != b.dest.bits ? a.dest.bits > b.dest.bits : a.metric < b.metric;
  });
  return ok;
}

bool Router::config_line(const std::vector<std::string>& w) {
  const std::string& key = w[0];
  if (key == "hostname" && w.size() == 2) {
    hostname_ = w[1];
    return true;
  }
  if (key == "interface" && w.size() == 2) {
    // Creates the interface or reopens an existing one, so a second block with the same name adds
    // to the first.
    current_ = &interfaces_[w[1]];
    current_->name = w[1];
    return true;
  }
  if (key == "route" && w.size() >= 4 && w[2] == "via") {
    Route r;
    if (!r.dest.parse(w[1]) || !r.via.parse(w[3])) return false;
    for (std::vector<std::string>::size_type i = 4; i + 1 < w.size(); i += 2) {
      // The name is not looked up here, so a route may come before the interface it uses.
      if (w[i] == "dev") r.dev = w[i + 1];
      else if (w[i] != "metric" || !number(w[i + 1], &r.metric)) return false;
    }
    routes_.push_back(r);
    return true;
  }
  if (key == "acl" && w.size() >= 3 && (w[1] == "allow" || w[1] == "deny")) {
    Rule r;
    r.allow = w[1] == "allow";
    if (!r.source.parse(w[2])) return false;
    if (w.size() == 5 && w[3] == "proto") r.proto = w[4];
    else if (w.size() != 3) return false;
    rules_.push_back(r);
    return true;
  }
  if (!current_) return false;
  if (key == "address" && w.size() == 2) {
    Prefix p;
    if (!p.parse(w[1])) return false;
    current_->addresses.push_back(p);
    return true;
  }
  if (key == "mtu" && w.size() == 2) return number(w[1], &current_->mtu) && current_->mtu >= 68;
  if (key == "shutdown" && w.size() == 1) {
    current_->up = false;
    return true;
  }
  if (key == "description" && w.size() >= 2) {
    std::string d = w[1];
    // Words are joined by one space, whatever the spacing in the file.
    for (std::vector<std::string>::size_type i = 2; i < w.size(); i++) d += " " + w[i];
    current_->description = d;
    return true;
  }
  return false;
}

const Route* Router::lookup(const Address& dst) const {
  for (const Route& r : routes_)
    if (r.dest.contains(dst)) return &r;
  return nullptr;
}

bool Router::permitted(const Address& src, const std::string& proto) {
  // Rules are tried in file order and the first match decides; it alone gets the hit. A packet
  // that matches none is allowed.
  for (Rule& r : rules_) {
    if (!r.source.contains(src) || (!r.proto.empty() && r.proto != proto)) continue;
    r.hits++;
    return r.allow;
  }
  return true;
}

// False means the line could not be acted on as written. A dropped or unroutable packet and a
// refused lease are ordinary outcomes and return true.
bool Router::handle(const std::string& line) {
  std::vector<std::string> w = words(line);
  if (w.empty()) return true;
  if (w[0] == "show" && w.size() == 1) {
    show(std::cout);
    return true;
  }
  if (w[0] == "packet" && w.size() == 6) {
    std::map<std::string, Interface>::iterator in = interfaces_.find(w[1]);
    Address src, dst;
    unsigned int bytes;
    // Every field is checked before a counter moves, so a rejected line leaves the statistics
    // unchanged.
    if (in == interfaces_.end() || !src.parse(w[2]) || !dst.parse(w[3]) || !number(w[5], &bytes)) return false;
    Interface& i = in->second;
    i.packets_in++;
    i.bytes_in += bytes;
    protocols_[w[4]] += bytes;
    // A packet arriving at a shut-down interface never reaches permitted(), so it adds no rule
    // hits. It has already been counted in packets_in and protocols_.
    if (!i.up || !permitted(src, w[4])) {
      i.dropped++;
      return true;
    }
    Route* r = lookup(dst);
    if (!r) {
      unroutable_++;
      return true;
    }
    // find() rather than [], which would add an unknown device to interfaces_ and so to the output
    // of show(). An oversized packet is counted but still uses the route.
    std::map<std::string, Interface>::iterator out = interfaces_.find(r->dev);
    if (out != interfaces_.end() && bytes > out->second.mtu) out->second.too_big++;
    r->used++;
    return true;
  }
  if (w[0] == "lease" && w.size() == 4) {
    Lease l;
    if (!l.addr.parse(w[2])) return false;
    std::map<Address, std::string>::iterator held = by_addr_.find(l.addr);
    // An address held by the same MAC passes on to the renewal below.
    if (held != by_addr_.end() && held->second != w[1]) {
      std::cout << "lease " << w[2] << " refused to " << w[1] << ": held by " << held->second << '\n';
      return true;
    }
    std::map<std::string, Lease>::iterator old = leases_.find(w[1]);
    if (old != leases_.end()) {
      l.renewals = old->second.renewals + 1;
      // Frees the previous address when a client moves to another one. This must precede the
      // insertion at the end: on a renewal of the same address, erasing later would remove the new
      // entry.
      by_addr_.erase(old->second.addr);
    }
    l.name = w[3];
    leases_[w[1]] = l;
    by_addr_[l.addr] = w[1];
    return true;
  }
  if (w[0] == "release" && w.size() == 2) {
    std::map<std::string, Lease>::iterator l = leases_.find(w[1]);
    if (l == leases_.end()) return false;
    // Done first, while l still refers to the lease that holds the address.
    by_addr_.erase(l->second.addr);
    leases_.erase(l);
    return true;
  }
  return false;
}

void Router::show(std::ostream& out) const {
  out << "== " << hostname_ << ": " << interfaces_.size() << " interfaces, " << routes_.size() << " routes, "
      << leases_.size() << " leases\n";
  for (const auto& e : interfaces_) {
    const Interface& i = e.second;
    // std::left and std::right stay in force until changed, while setw covers just the next item,
    // hence the switch back after the name.
    out << std::left << std::setw(8) << i.name << std::right << (i.up ? " up  " : " down") << " mtu "
        << std::setw(5) << i.mtu << " in " << std::setw(6) << i.packets_in << " pkts " << std::setw(9)
        << i.bytes_in << " B  dropped " << i.dropped << "  too big " << i.too_big;
    if (!i.description.empty()) out << "  (" << i.description << ')';
    out << '\n';
    for (const Prefix& p : i.addresses) out << "    " << p.str() << '\n';
  }
  for (const Route& r : routes_) {
    out << "route " << std::left << std::setw(22) << r.dest.str() << std::right << " via " << r.via.str();
    if (!r.dev.empty()) out << " dev " << r.dev;
    out << " metric " << r.metric << " used " << r.used << '\n';
  }
  for (const Rule& r : rules_)
    out << "acl " << (r.allow ? "allow " : "deny  ") << r.source.str() << (r.proto.empty() ? "" : " proto ")
        << r.proto << " hits " << r.hits << '\n';
  for (const auto& e : leases_)
    out << "lease " << e.first << ' ' << e.second.addr.str() << ' ' << e.second.name << " renewed "
        << e.second.renewals << '\n';
  std::vector<std::pair<unsigned long, std::string> > top;
  // The pair is turned round to put the byte count first. Sorting by falling count and then by
  // name leaves no ties, as names are unique map keys, so the output order is fixed.
  for (const auto& e : protocols_) top.push_back(std::make_pair(e.second, e.first));
  std::sort(top.begin(), top.end(), [](const std::pair<unsigned long, std::string>& a,
                                       const std::pair<unsigned long, std::string>& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  out << "traffic by protocol:";
  for (const auto& t : top) out << ' ' << t.second << '=' << t.first;
  out << "\nunroutable " << unroutable_ << '\n';
}

// Every event of in; false when one could not be read.
bool serve(Router& router, std::istream& in) {
  std::string line;
  unsigned int lineno = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    lineno++;
    // A bad event is reported and the rest are still processed; it shows in the result alone.
    if (!router.handle(line)) {
      std::cerr << router.hostname() << ": event " << lineno << ": cannot read \"" << line << "\"\n";
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Status 2 is for wrong usage or a file that cannot be opened, apart from the 1 for unreadable
  // lines.
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: routerd CONFIG [EVENTS]\n";
    return 2;
  }
  Router router;
  bool ok;
  {
    std::ifstream config(argv[1]);
    if (!config) {
      std::cerr << "routerd: cannot open " << argv[1] << '\n';
      return 2;
    }
    ok = router.configure(config);
  }
  if (argc == 3) {
    std::ifstream events(argv[2]);
    if (!events) {
      std::cerr << "routerd: cannot open " << argv[2] << '\n';
      return 2;
    }
    // serve() stands left of && so that events are processed even when the configuration had bad
    // lines.
    ok = serve(router, events) && ok;
  } else {
    ok = serve(router, std::cin) && ok;
  }
  return ok ? 0 : 1;
}
