/* Every object of the library that owns heap blocks gives back each block it
 * took, exactly once: through construction, growth, copy, move, swap,
 * erasing everything and destruction, the probe's count of live blocks
 * returns to where it started and every malloc is matched by one free. The
 * values are checked along the way, so that a run that frees too early or
 * keeps a stale block shows as a wrong value too. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <brisk/fstream.h>
#include <brisk/list.h>
#include <brisk/map.h>
#include <brisk/set.h>
#include <brisk/sstream.h>
#include <brisk/string.h>
#include <brisk/svector.h>
#include <brisk/vector.h>
#include "check.h"
#include "probe.h"

namespace {

/* Balance of the blocks taken in a scope. */
class balance {
 public:
  balance() : live_(probe::live()) { probe::start(); }
  ~balance() {
    CHECK_EQ(probe::live(), live_);
    CHECK_EQ(probe::frees(), probe::calls());
  }
  unsigned int taken() const { return probe::live() - live_; }

 private:
  unsigned int live_;
};

/* Values for element k: texts of 0 to 39 bytes, so that both short and
 * long strings own blocks of their own. */
template <class T>
T value(unsigned int k);
template <>
int value<int>(unsigned int k) {
  return static_cast<int>(k * 7919u % 100003u);
}
template <>
unsigned char value<unsigned char>(unsigned int k) {
  return static_cast<unsigned char>(k * 31u);
}
template <>
string value<string>(unsigned int k) {
  return string(k % 40, static_cast<char>('a' + k % 26));
}

/* Adds count elements, from value k on. */
template <class C>
void append(C& c, unsigned int k, unsigned int count) {
  for (unsigned int i = k; i < k + count; ++i) c.push_back(value<typename C::value_type>(i));
}
void append(string& s, unsigned int k, unsigned int count) {
  for (unsigned int i = k; i < k + count; ++i) s.push_back(static_cast<char>('A' + i % 58));
}
template <class K, class C>
void append(set<K, C>& s, unsigned int k, unsigned int count) {
  for (unsigned int i = k; i < k + count; ++i) s.insert(value<K>(i));
}
template <class K, class C>
void append(multiset<K, C>& s, unsigned int k, unsigned int count) {
  for (unsigned int i = k; i < k + count; ++i) s.insert(value<K>(i / 2));
}
template <class K, class V, class C>
void append(map<K, V, C>& m, unsigned int k, unsigned int count) {
  for (unsigned int i = k; i < k + count; ++i) m[value<K>(i)] = value<V>(i + 1);
}
template <class K, class V, class C>
void append(multimap<K, V, C>& m, unsigned int k, unsigned int count) {
  for (unsigned int i = k; i < k + count; ++i) m.insert(pair<const K, V>(value<K>(i / 3), value<V>(i)));
}

template <class T>
bool same_value(const T& a, const T& b) {
  return a == b;
}
template <class K, class V>
bool same_value(const pair<const K, V>& a, const pair<const K, V>& b) {
  return a.first == b.first && a.second == b.second;
}

/* Equal contents, walked in order (the trees have no ==). */
template <class C>
bool same(const C& a, const C& b) {
  if (a.size() != b.size()) return false;
  auto j = b.begin();
  for (auto i = a.begin(); i != a.end(); ++i, ++j)
    if (!same_value(*i, *j)) return false;
  return true;
}

template <class C>
void erase_all(C& c) {
  c.erase(c.begin(), c.end());
}

/* The whole life of a copyable, movable container of kind C. */
template <class C>
void lifecycle(const char* kind) {
  CONTEXT("%s", kind);
  balance whole;
  {
    C empty, a, b, c;
    append(a, 0, 3);
    append(a, 3, 300); /* growth, many times over */
    append(b, 1000, 20);
    append(c, 2000, 7);
    const C a_was(a), b_was(b);
    CHECK(same(a_was, a) && same(b_was, b));
    {
      C copy(a);
      CHECK(same(copy, a));
      C none(empty);
      CHECK(none.empty());
      C moved(static_cast<C&&>(copy));
      CHECK(same(moved, a));
      CHECK(copy.empty());
      copy = b; /* into a moved-from one */
      CHECK(same(copy, b));
      moved = b; /* over a larger one */
      CHECK(same(moved, b));
      moved = a; /* over a smaller one */
      CHECK(same(moved, a));
      c = static_cast<C&&>(moved); /* over a full one */
      CHECK(same(c, a));
      CHECK(moved.empty());
      moved = static_cast<C&&>(none); /* empty over empty */
      CHECK(moved.empty());
      C& alias = c;
      c = alias;
      CHECK(same(c, a));
      c.swap(b);
      CHECK(same(c, b_was));
      CHECK(same(b, a_was));
      c.swap(empty);
      CHECK(c.empty());
      CHECK(same(empty, b_was));
      copy = C(); /* copy of nothing over a full one */
      CHECK(copy.empty());
      append(copy, 5000, 40);
    }
    a.clear();
    CHECK(a.empty());
    append(a, 0, 10); /* refilled after clear */
    erase_all(b);
    CHECK(b.empty());
    erase_all(b);
    append(b, 7000, 50);
    C want;
    append(want, 7000, 50);
    C last(static_cast<C&&>(b));
    CHECK(same(last, want));
  }
}

}  // namespace

TEST(strings_give_back_every_block) { lifecycle<string>("string"); }

TEST(vectors_give_back_every_block) {
  lifecycle<vector<int>>("vector<int>");
  lifecycle<vector<string>>("vector<string>");
  lifecycle<vector<unsigned char>>("vector<unsigned char>");
  lifecycle<svector<int>>("svector<int>");
  lifecycle<svector<string>>("svector<string>");
}

TEST(lists_give_back_every_block) {
  lifecycle<list<int>>("list<int>");
  lifecycle<list<string>>("list<string>");
}

TEST(trees_give_back_every_block) {
  lifecycle<set<int>>("set<int>");
  lifecycle<set<string>>("set<string>");
  lifecycle<multiset<string>>("multiset<string>");
  lifecycle<map<int, string>>("map<int, string>");
  lifecycle<map<string, string>>("map<string, string>");
  lifecycle<multimap<string, int>>("multimap<string, int>");
}

/* What each kind holds while it lives: a list its sentinel from the start,
 * a compact vector nothing once emptied. */
TEST(blocks_held_in_between) {
  balance whole;
  {
    list<int> l;
    CHECK_EQ(whole.taken(), 1u);
    append(l, 0, 5);
    CHECK_EQ(whole.taken(), 6u);
    list<int> moved(static_cast<list<int>&&>(l)); /* a fresh sentinel for l */
    CHECK_EQ(whole.taken(), 7u);
    erase_all(moved);
    CHECK_EQ(whole.taken(), 2u);
  }
  {
    svector<string> v;
    append(v, 1, 10); /* texts of 1 to 10 bytes: ten blocks and the vector's */
    CHECK_EQ(whole.taken(), 11u);
    erase_all(v);
    CHECK_EQ(whole.taken(), 0u);
    append(v, 1, 1);
    v.erase(v.begin());
    CHECK_EQ(whole.taken(), 0u);
  }
  {
    vector<string> v;
    append(v, 1, 10);
    erase_all(v); /* the block stays */
    CHECK_EQ(whole.taken(), 1u);
  }
  {
    set<string> s;
    CHECK_EQ(whole.taken(), 0u); /* the tree's header is inside it */
    append(s, 1, 4);
    CHECK_EQ(whole.taken(), 8u); /* a node and a text for each */
  }
}

TEST(user_words_give_back_their_array) {
  balance whole;
  stringbuf sb;
  {
    ostream os(&sb);
    istream is(&sb);
    os.iword(3) = 7;
    os.pword(40) = &sb;
    os.iword(9);
    is.pword(0) = &os;
    is.iword(100) = 1;
    CHECK_EQ(os.iword(3), 7L);
    CHECK(os.pword(40) == &sb);
    CHECK(is.pword(0) == &os);
  }
  {
    iostream io(&sb);
    for (int i = 0; i < 64; ++i) io.iword(i) = i;
    CHECK_EQ(io.iword(63), 63L);
  }
}

TEST(string_buffers_give_back_their_text) {
  balance whole;
  {
    stringbuf sb(string("some text"), ios::in | ios::out);
    for (unsigned int i = 0; i < 1000; ++i) sb.sputc(static_cast<char>('0' + i % 10));
    string written = sb.str();
    CHECK_EQ(written.size(), 1000u);
    char got[12] = {};
    CHECK_EQ(sb.sgetn(got, 11), 11u);
    CHECK_BYTES(got, 11u, "01234567890", 11u);
    sb.str(string("replaced"));
    CHECK_EQ(sb.str(), "");
    sb.sputn("more", 4);
    CHECK_EQ(sb.str(), "more");
    sb.str(string());
    sb.str(string(500, 'x'));
  }
  {
    ostringstream os;
    for (int i = 0; i < 500; ++i) os << i << ' ';
    os.iword(5) = 1;
    istringstream is(os.str());
    int n = -1, last = -1, sum = 0;
    while (is >> n) sum += last = n;
    CHECK_EQ(last, 499);
    CHECK_EQ(sum, 499 * 500 / 2);
    string token;
    istringstream words(string("alpha beta gamma"));
    words >> token >> token;
    CHECK_EQ(token, "beta");
    os.str(string("reset"));
    os << "!";
    CHECK_EQ(os.str(), "!");
  }
  {
    /* Deleted through the base: the library's deleting destructors. */
    ostringstream* os = new ostringstream(string("x"), ios::out | ios::app);
    *os << "yz";
    CHECK_EQ(os->str(), "xyz");
    ios* streams[] = {os, new istringstream(string("1 2 3"))};
    for (ios* s : streams) delete s;
  }
}

namespace {

char path[512];

void make_path() {
  const char* dir = getenv("TMPDIR");
  snprintf(path, sizeof path, "%s/brisk-ownership-%d", dir && *dir ? dir : "/tmp",
           static_cast<int>(getpid()));
}

}  // namespace

TEST(file_streams_give_back_their_buffers) {
  make_path();
  balance whole;
  {
    ofstream out(path);
    CHECK(out.is_open());
    for (int i = 0; i < 1000; ++i) out << "line " << i << '\n';
    out.close();
    out.close();
  }
  {
    ifstream in(path);
    string line, last;
    unsigned int lines = 0;
    for (; in.getline(line); ++lines) last = line;
    CHECK_EQ(lines, 1000u);
    CHECK_EQ(last, "line 999");
  }
  {
    ofstream append_to(path, ios::app);
    append_to << "tail" << endl;
    ifstream in(path);
    in.close();
    ifstream missing("/nonexistent/brisk/ownership");
    CHECK(!missing.is_open());
    ofstream unwritable("/nonexistent/brisk/ownership");
    CHECK(!unwritable.is_open());
  }
  {
    ofstream* out = new ofstream(path, ios::app);
    *out << "more" << endl;
    ios* streams[] = {new ifstream(path), out};
    for (ios* s : streams) delete s;
  }
  unlink(path);
}

/* The allocating steps of the copies and moves above, each failing: the
 * fatal stop of the operation that made the allocation. (Construction and
 * growth fail everywhere in the reliability run of alloc_faults.) */
TEST(copies_and_moves_stop_when_the_heap_is_exhausted) {
  list<int> l;
  append(l, 0, 3);
  list<int> other;
  CHECK_FATAL(probe::fail_at(1); list<int> m(static_cast<list<int>&&>(l)),
              "list_base::list_base out of memory");
  CHECK_FATAL(probe::fail_at(1); other = static_cast<list<int>&&>(l),
              "list_base::list_base out of memory");
  CHECK_FATAL(probe::fail_at(1); other = l, "list_base::list_base out of memory");
  CHECK_FATAL(probe::fail_at(2); other = l, "list::make_node out of memory");
  CHECK_FATAL(probe::fail_at(1); other.assign(3u, 1), "list_base::list_base out of memory");

  vector<int> v, w;
  append(v, 0, 10);
  CHECK_FATAL(probe::fail_at(1); w = v, "vector_base::reserve_raw out of memory");
  svector<int> sv, sw;
  append(sv, 0, 10);
  CHECK_FATAL(probe::fail_at(1); sw = sv, "svector_base::reserve_raw out of memory");
  CHECK_FATAL(probe::fail_at(1); svector<int> copy(sv), "svector_base::reserve_raw out of memory");
  vector<unsigned char> b, c;
  append(b, 0, 10);
  CHECK_FATAL(probe::fail_at(1); c = b, "vector<unsigned char>::alloc_int out of memory");

  string s("a text longer than a short block"), t;
  CHECK_FATAL(probe::fail_at(1); t = s, "string::reserve out of memory");
  CHECK_FATAL(probe::fail_at(1); string u(s), "string::allocateBlock out of memory");

  set<string> st, su;
  append(st, 0, 5);
  CHECK_FATAL(probe::fail_at(1); su = st, "tree::make_node out of memory");
  CHECK_FATAL(probe::fail_at(2); su = st, "string::allocateBlock out of memory");
  map<string, string> m;
  append(m, 0, 3);
  typedef map<string, string> names;
  CHECK_FATAL(probe::fail_at(1); names copy(m), "tree::make_node out of memory");

  stringbuf sb;
  CHECK_FATAL(probe::fail_at(1); sb.str(s), "string::reserve out of memory");
  ostringstream os;
  os << s;
  CHECK_FATAL(probe::fail_at(1); os.str(), "string::allocateBlock out of memory");
  probe::fail_at(0);
  CHECK(m.size() == 3 && st.size() == 5 && l.size() == 3);
}
