/* Allocation failure at every point of a run. Each scenario below uses the
 * operations of one family in turn; a first run counts its allocations and
 * notes which operation makes each. Then, for every k, a forked child runs
 * it again with the k-th allocation failing: the child must end in the fatal
 * stop with the message of the operation that made that allocation, having
 * seen nothing but right results before it. A crash, a wrong result or a
 * run that goes on counts as a failure. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <brisk/fstream.h>
#include <brisk/list.h>
#include <brisk/map.h>
#include <brisk/net.h>
#include <brisk/set.h>
#include <brisk/sstream.h>
#include <brisk/string.h>
#include <brisk/svector.h>
#include <brisk/vector.h>
#include "check.h"
#include "probe.h"

namespace {

const char* const STR_BLOCK = "string::allocateBlock out of memory";
const char* const STR_GROW = "string::reserve out of memory";
const char* const BYTES = "vector<unsigned char>::alloc_int out of memory";
const char* const VEC = "vector_base::reserve_raw out of memory";
const char* const SVEC = "svector_base::reserve_raw out of memory";
const char* const LIST = "list_base::list_base out of memory";
const char* const LIST_NODE = "list::make_node out of memory";
const char* const TREE_NODE = "tree::make_node out of memory";
const char* const OSS = "ostringstream::ostringstream out of memory";
const char* const ISS = "istringstream::istringstream out of memory";
const char* const WORDS = "ios::reserve_words out of memory";
const char* const OFS = "ofstream::ofstream out of memory";
const char* const IFS = "ifstream::ifstream out of memory";

/* Which operation makes which allocation. Fixed arrays: the record itself
 * must not allocate. */
struct segment {
  unsigned int first;       /* index of its first allocation in the run */
  const char* messages[4];  /* in the order of its allocations; the last stands for the rest */
  unsigned int count;
  const char* what;         /* the operation, for failure reports */
};

class run {
 public:
  explicit run(bool counting) : counting_(counting) {}

  /* The allocations from here to the next expect() belong to the operation
   * `what`, and a failure of each must stop with the message given for it. */
  void expect(const char* what, std::initializer_list<const char*> messages) {
    if (!counting_) return;
    close_segment();
    segment& s = segs_[n_++];
    s.first = probe::calls();
    s.count = 0;
    s.what = what;
    for (const char* m : messages) s.messages[s.count++] = m;
  }
  /* From here on nothing allocates. */
  void quiet(const char* what) { expect(what, {}); }

  /* A result of the operation before. In a child that is running into a
   * failure, a wrong result ends it at once with status 3. */
  void ok(bool cond, const char* what) {
    if (cond) return;
    if (!counting_) _exit(3);
    check::fail(__FILE__, __LINE__, what, nullptr, nullptr);
  }

  void finish() { close_segment(); }

  unsigned int total() const { return n_ ? segs_[n_ - 1].first + calls_of(n_ - 1) : 0; }

  /* The message that the k-th allocation (from 1) must stop with, and the
   * operation that makes it; false if it was not expected at all. */
  bool expected(unsigned int k, const char** message, const char** what) const {
    for (unsigned int i = n_; i-- > 0;) {
      if (segs_[i].first < k) {
        const segment& s = segs_[i];
        *what = s.what;
        if (!s.count) return false;
        unsigned int j = k - 1 - s.first;
        *message = s.messages[j < s.count ? j : s.count - 1];
        return true;
      }
    }
    return false;
  }

 private:
  bool counting_;
  segment segs_[512];
  unsigned int ends_[512] = {};
  unsigned int n_ = 0;

  unsigned int calls_of(unsigned int i) const { return ends_[i] - segs_[i].first; }

  /* A segment that names messages must allocate: otherwise the scenario does
   * not test what it says. */
  void close_segment() {
    if (!n_) return;
    segment& s = segs_[n_ - 1];
    ends_[n_ - 1] = probe::calls();
    if (s.count && calls_of(n_ - 1) == 0) {
      CONTEXT("operation %s", s.what);
      check::fail(__FILE__, __LINE__, "the operation allocates", nullptr, nullptr);
    }
  }
};

typedef void (*scenario)(run&);

void fail_everywhere(scenario sc) {
  run counted(true);
  probe::start();
  sc(counted);
  counted.finish();
  unsigned int total = counted.total();
  CHECK(total > 0);
  for (unsigned int k = 1; k <= total; ++k) {
    const char *message = nullptr, *what = "";
    bool known = counted.expected(k, &message, &what);
    CONTEXT("allocation %u of %u, made by %s", k, total, what);
    if (!CHECK(known)) continue; /* an operation allocated where none should */
    check::death d = check::in_child([&] {
      run child(false);
      probe::fail_at(k);
      sc(child);
    });
    check::fatal_ok(__FILE__, __LINE__, "the run stops", d, message);
  }
}

bool same(const string& s, const char* p, unsigned int n) {
  return s.size() == n && memcmp(s.data(), p, n) == 0;
}
bool same(const string& s, const char* p) { return same(s, p, static_cast<unsigned int>(strlen(p))); }
/* The text at pos is p; checks must not allocate. */
bool same_at(const string& s, unsigned int pos, const char* p) {
  unsigned int n = static_cast<unsigned int>(strlen(p));
  return pos + n <= s.size() && memcmp(s.data() + pos, p, n) == 0;
}

void strings(run& r) {
  r.expect("string(n, c)", {STR_BLOCK});
  string a(5, 'x');
  r.ok(same(a, "xxxxx"), "string(n, c)");
  r.expect("string(p)", {STR_BLOCK});
  string b("hello");
  r.ok(same(b, "hello"), "string(p)");
  r.expect("string(p, n)", {STR_BLOCK});
  string c("he\0lo", 5);
  r.ok(same(c, "he\0lo", 5), "string(p, n)");
  r.expect("string(s)", {STR_BLOCK});
  string d(b);
  r.ok(same(d, "hello"), "string(s)");
  r.expect("string(s, pos, n)", {STR_BLOCK});
  string e(b, 1, 3);
  r.ok(same(e, "ell"), "string(s, pos, n)");
  static const char range[] = "range";
  r.expect("string(first, last)", {STR_BLOCK});
  string f(range, range + 5);
  r.ok(same(f, "range"), "string(first, last)");
  r.expect("reserve", {STR_GROW});
  f.reserve(100);
  r.ok(same(f, "range") && f.capacity() >= 100, "reserve");

  string h;
  r.expect("push_back", {STR_GROW});
  for (unsigned int i = 0; i < 60; ++i) h.push_back(static_cast<char>('a' + i % 26));
  r.ok(h.size() == 60 && h[59] == 'h', "push_back");
  string g;
  r.expect("append(p)", {STR_GROW});
  g.append("abc");
  r.expect("append(n, c)", {STR_GROW});
  g.append(40, 'z');
  r.expect("append(s)", {STR_GROW});
  g.append(h);
  r.ok(g.size() == 103 && g[42] == 'z' && same_at(g, 43, "abcdef"), "appends");

  static const char ins[] = "-- an inserted text longer than any slack --";
  unsigned int n = h.size();
  r.expect("insert(pos, p)", {STR_GROW});
  h.insert(3, ins);
  r.ok(h.size() == n + sizeof ins - 1 && same_at(h, 3, ins) && same_at(h, 0, "abc"), "insert(pos, p)");
  n = h.size();
  r.expect("insert(pos, n, c)", {STR_GROW});
  h.insert(0u, 30u, '+');
  r.ok(h.size() == n + 30 && h[29] == '+' && same_at(h, 30, "abc--"), "insert(pos, n, c)");
  static const char rep[] = "a replacement much longer than the two bytes it replaces";
  n = h.size();
  r.expect("replace", {STR_GROW});
  h.replace(0, 2, rep);
  r.ok(h.size() == n - 2 + sizeof rep - 1 && same_at(h, 0, rep) && h[sizeof rep - 1] == '+',
       "replace");
  r.expect("resize", {STR_GROW});
  h.resize(500, '.');
  r.ok(h.size() == 500 && h[499] == '.', "resize");
  r.expect("assign(n, c)", {STR_GROW});
  a.assign(50, 'q');
  r.ok(a.size() == 50 && a[49] == 'q', "assign(n, c)");
  r.expect("operator=", {STR_GROW});
  a = h;
  r.ok(a == h, "operator=");
  r.expect("substr", {STR_BLOCK});
  string s = h.substr(10, 20);
  r.ok(same(s, h.data() + 10, 20), "substr");
  r.expect("operator+", {STR_GROW});
  string t = b + h;
  r.ok(t.size() == 505 && same_at(t, 0, "helloa rep"), "operator+");
  r.expect("operator+=", {STR_GROW});
  t += h;
  r.ok(t.size() == 1005 && same_at(t, 505, "a rep"), "operator+=");
  r.quiet("destruction");
}

void byte_vectors(run& r) {
  typedef vector<unsigned char> bytes;
  static const unsigned char raw[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  r.expect("vector(n)", {BYTES});
  bytes a(5u);
  r.ok(a.size() == 5 && a[4] == 0, "vector(n)");
  r.expect("vector(n, v)", {BYTES});
  bytes b(7u, static_cast<unsigned char>(9));
  r.ok(b.size() == 7 && b[6] == 9, "vector(n, v)");
  r.expect("vector(first, last)", {BYTES});
  bytes c(raw, raw + 10);
  r.ok(c.size() == 10 && c[9] == 10, "vector(first, last)");
  r.expect("vector(v)", {BYTES});
  bytes d(c);
  r.ok(d.size() == 10 && d[0] == 1, "vector(v)");
  bytes e;
  r.expect("reserve", {BYTES});
  e.reserve(40);
  r.ok(e.capacity() >= 40, "reserve");
  bytes f;
  r.expect("push_back", {BYTES});
  for (unsigned int i = 0; i < 100; ++i) f.push_back(static_cast<unsigned char>(i));
  r.ok(f.size() == 100 && f[99] == 99, "push_back");
  r.expect("insert(pos, first, last)", {BYTES});
  f.insert(f.begin() + 1, raw, raw + 10);
  f.insert(f.begin(), 300u, static_cast<unsigned char>(5));
  r.ok(f.size() == 410 && f[0] == 5 && f[301] == 1 && f[409] == 99, "inserts");
  r.expect("resize", {BYTES});
  f.resize(1000, 7);
  r.ok(f.size() == 1000 && f[999] == 7, "resize");
  bytes g;
  r.expect("assign", {BYTES});
  g.assign(raw, raw + 10);
  r.ok(g.size() == 10 && g[5] == 6, "assign");
  r.expect("substr", {BYTES});
  bytes h = f.substr(300, 20);
  r.ok(h.size() == 20 && h[1] == 1, "substr");
  r.quiet("destruction");
}

/* Typed vectors over one core, of ints and of elements that allocate
 * themselves too. */
template <template <class> class V>
void typed_vectors(run& r, const char* core) {
  V<int> v;
  r.expect("push_back", {core});
  for (int i = 0; i < 50; ++i) v.push_back(i);
  r.ok(v.size() == 50 && v[49] == 49, "push_back");
  r.expect("insert(pos, n, v)", {core});
  v.insert(v.begin(), 100u, -1); /* more than doubles: grows on every target */
  r.ok(v.size() == 150 && v[99] == -1 && v[100] == 0, "insert");
  V<int> w;
  r.expect("reserve", {core});
  w.reserve(100);
  r.ok(w.capacity() >= 100, "reserve");
  r.expect("copy", {core});
  V<int> x(v);
  r.ok(x.size() == 150 && x[149] == 49, "copy");
  r.expect("vector(n)", {core});
  V<int> y(30u);
  r.ok(y.size() == 30 && y[29] == 0, "vector(n)");
  r.expect("string(p)", {STR_BLOCK});
  string s("an element");
  V<string> z;
  for (int i = 0; i < 20; ++i) {
    /* The element is copied first, then the block may grow. */
    r.expect("push_back(string)", {STR_BLOCK, core});
    z.push_back(s);
  }
  r.ok(z.size() == 20 && z[19] == s, "push_back(string)");
  r.quiet("destruction");
}

void vectors(run& r) { typed_vectors<vector>(r, VEC); }
void compact_vectors(run& r) { typed_vectors<svector>(r, SVEC); }

void lists(run& r) {
  r.expect("list()", {LIST});
  list<int> l;
  r.ok(l.empty(), "list()");
  r.expect("push_back", {LIST_NODE});
  for (int i = 0; i < 10; ++i) l.push_back(i);
  r.ok(l.size() == 10 && l.back() == 9, "push_back");
  r.expect("copy", {LIST, LIST_NODE});
  list<int> m(l);
  r.ok(m.size() == 10 && m.front() == 0, "copy");
  r.expect("insert(pos, n, v)", {LIST_NODE});
  l.insert(l.begin(), 5u, 7);
  r.ok(l.size() == 15 && l.front() == 7, "insert");
  r.expect("list(n, v)", {LIST, LIST_NODE});
  list<int> n(3u, 4);
  r.ok(n.size() == 3 && n.back() == 4, "list(n, v)");
  r.expect("string(p)", {STR_BLOCK});
  string s("an element");
  r.expect("list<string>()", {LIST});
  list<string> ls;
  for (int i = 0; i < 5; ++i) {
    /* The node first, then the copy in it. */
    r.expect("push_back(string)", {LIST_NODE, STR_BLOCK});
    ls.push_back(s);
  }
  r.ok(ls.size() == 5 && ls.back() == s, "push_back(string)");
  r.quiet("destruction");
}

void trees(run& r) {
  set<int> s;
  r.expect("set insert", {TREE_NODE});
  for (int i = 0; i < 50; ++i) s.insert((i * 37) % 50);
  r.ok(s.size() == 50 && *s.begin() == 0, "set insert");
  r.expect("set copy", {TREE_NODE});
  set<int> s2(s);
  r.ok(s2.size() == 50 && s2.contains(49), "set copy");
  multiset<int> ms;
  r.expect("multiset insert", {TREE_NODE});
  for (int i = 0; i < 30; ++i) ms.insert(i % 3);
  r.ok(ms.size() == 30 && ms.count(2) == 10, "multiset insert");
  map<int, int> m;
  r.expect("map operator[]", {TREE_NODE});
  for (int i = 0; i < 20; ++i) m[i] = i * i;
  r.ok(m.size() == 20 && m[19] == 361, "map operator[]");
  r.expect("string(p)", {STR_BLOCK});
  string k("a key"), other("another key");
  map<string, int> names;
  /* The node first, then the key copied into it. */
  r.expect("map<string> operator[]", {TREE_NODE, STR_BLOCK});
  names[k] = 1;
  r.expect("map<string> operator[]", {TREE_NODE, STR_BLOCK});
  names[other] = 2;
  r.ok(names.size() == 2 && names[k] == 1, "map<string> operator[]");
  r.quiet("destruction");
}

void string_streams(run& r) {
  r.expect("ostringstream()", {OSS});
  ostringstream os;
  r.ok(os.good(), "ostringstream()");
  r.expect("inserters", {STR_GROW});
  for (int i = 0; i < 100; ++i) os << i << ' ';
  os << "and a text" << 2.5;
  r.ok(os.good(), "inserters");
  r.expect("str()", {STR_BLOCK});
  string out = os.str();
  r.ok(out.size() == 290 + 10 + 8 && same_at(out, 0, "0 1 2 ") &&
           same_at(out, 290, "and a text2.500000"),
       "str()");
  /* The padding, then maybe the growth of the text. */
  r.expect("padded inserter", {STR_BLOCK, STR_GROW});
  os.width(40);
  os << "x";
  r.ok(os.good(), "padded inserter");
  r.expect("iword", {WORDS});
  os.iword(10) = 5;
  r.ok(os.iword(10) == 5, "iword");
  /* The buffer, then the copy of the text inside it. */
  r.expect("istringstream(s)", {ISS, STR_GROW});
  istringstream is(out);
  r.ok(is.good(), "istringstream(s)");
  r.expect("string extractor", {STR_GROW});
  string token;
  for (int i = 0; i < 98; ++i) is >> token;
  r.ok(is.good() && same(token, "97"), "string extractor");
  r.expect("getline", {STR_GROW});
  is.getline(token);
  r.ok(is.eof() && same(token, " 98 99 and a text2.500000"), "getline");
  r.quiet("destruction");
}

char path[512];

void file_streams(run& r) {
  r.expect("ofstream(path)", {OFS});
  ofstream out(path);
  r.ok(out.is_open(), "ofstream(path)");
  r.quiet("writing");
  for (int i = 0; i < 300; ++i) out << "line " << i << '\n';
  out.close();
  r.expect("ifstream(path)", {IFS});
  ifstream in(path);
  r.ok(in.is_open(), "ifstream(path)");
  r.expect("getline", {STR_GROW});
  string line;
  for (int i = 0; i < 300; ++i) in.getline(line);
  r.ok(in.good() && same(line, "line 299"), "getline");
  r.quiet("destruction");
}

void addresses(run& r) {
  static const char v6[] = "2001:db8::1:0:0:1", v4[] = "192.168.1.254", mac[] = "00:1a:2b:3c:4d:5e";
  static const char prefix[] = "2001:db8::/32";
  IPAddr6 a;
  IPAddr b;
  MacAddr m;
  IPPrefix6 p;
  r.expect("string(p)", {STR_BLOCK});
  string text(prefix);
  r.quiet("parsing");
  r.ok(a.fromStr(v6, sizeof v6 - 1) && b.fromStr(v4, sizeof v4 - 1) &&
           m.fromStr(mac, sizeof mac - 1) && p.fromStr(text),
       "parsing");
  r.expect("IPAddr6::str", {STR_BLOCK});
  string t = a.str();
  r.ok(same(t, "2001:db8::1:0:0:1"), "IPAddr6::str");
  r.expect("IPAddr::str", {STR_BLOCK});
  t = b.str();
  r.ok(same(t, v4), "IPAddr::str");
  r.expect("MacAddr::str", {STR_BLOCK});
  t = m.str();
  r.ok(same(t, "00:1A:2B:3C:4D:5E"), "MacAddr::str");
  r.expect("IPPrefix6::str", {STR_BLOCK});
  t = p.str();
  r.ok(same(t, prefix), "IPPrefix6::str");
  r.quiet("destruction");
}

}  // namespace

TEST(strings) { fail_everywhere(strings); }
TEST(byte_vectors) { fail_everywhere(byte_vectors); }
TEST(vectors) { fail_everywhere(vectors); }
TEST(compact_vectors) { fail_everywhere(compact_vectors); }
TEST(lists) { fail_everywhere(lists); }
TEST(trees) { fail_everywhere(trees); }
TEST(string_streams) { fail_everywhere(string_streams); }
TEST(addresses) { fail_everywhere(addresses); }

TEST(file_streams) {
  const char* dir = getenv("TMPDIR");
  snprintf(path, sizeof path, "%s/brisk-alloc-faults-%d", dir && *dir ? dir : "/tmp",
           static_cast<int>(getpid()));
  fail_everywhere(file_streams);
  unlink(path);
}
