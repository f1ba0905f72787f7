/* The typed trees' members beyond insert, find and erase: reverse
 * positions, the comparisons of whole containers, map::at and its fatal
 * stop, emplace and emplace_hint, try_emplace and insert_or_assign (what
 * they build and what they leave alone), count and contains, and lookups
 * by another key type through a transparent ordering. */
#include <brisk/map.h>
#include <brisk/sectree.h>
#include <brisk/set.h>
#include <brisk/string.h>
#include "check.h"
#include "counted.h"
#include "rng.h"

namespace {

/* The elements of a range, by stepping, against an expected array. */
template <class It, class T, class Of>
bool walks(It first, It last, const T* want, unsigned int n, Of of) {
  unsigned int i = 0;
  bool ok = true;
  for (; first != last && ok; ++first, ++i) ok &= i < n && CHECK_EQ(of(*first), want[i]);
  return ok && CHECK_EQ(i, n);
}

int self(int v) { return v; }
int first_of(const pair<const int, int>& p) { return p.first; }

}  // namespace

TEST(reverse_positions_of_the_four_trees) {
  static const int up[] = {1, 2, 2, 5, 9};
  static const int down[] = {9, 5, 2, 2, 1};
  static const int unique_down[] = {9, 5, 2, 1};
  multiset<int> ms(up, up + 5);
  set<int> s(up, up + 5);
  multimap<int, int> mm;
  map<int, int> m;
  for (int k : up) {
    mm.emplace(k, k);
    m.emplace(k, k);
  }
  CHECK(walks(ms.rbegin(), ms.rend(), down, 5, self));
  CHECK(walks(s.rbegin(), s.rend(), unique_down, 4, self));
  CHECK(walks(mm.rbegin(), mm.rend(), down, 5, first_of));
  CHECK(walks(m.rbegin(), m.rend(), unique_down, 4, first_of));
  const multiset<int>& cms = ms;
  CHECK(walks(cms.rbegin(), cms.rend(), down, 5, self));
  CHECK(walks(ms.crbegin(), ms.crend(), down, 5, self));
  /* Back again from rend, and the conversion to the const form. */
  CHECK(ms.rend().base() == ms.begin());
  multiset<int>::const_reverse_iterator c = ms.rend();
  CHECK_EQ(*--c, 1);
  map<int, int>::reverse_iterator r = m.rbegin();
  r->second = -9; /* writable through a map's reverse position */
  CHECK_EQ(m[9], -9);
  /* Empty and single trees. */
  set<int> none;
  CHECK(none.rbegin() == none.rend());
  CHECK(none.crbegin() == none.crend());
  set<int> one{7};
  static const int seven[] = {7};
  CHECK(walks(one.rbegin(), one.rend(), seven, 1, self));
  CHECK(++one.rbegin() == one.rend());
}

namespace {
struct item : sectree_node {
  int key;
  explicit item(int k) : key(k) {}
  bool operator<(const item& o) const { return key < o.key; }
};
int key_of(const item& i) { return i.key; }
}  // namespace

TEST(reverse_positions_of_the_intrusive_tree) {
  item a(3), b(1), c(2);
  sectree<item> t;
  CHECK(t.rbegin() == t.rend());
  for (item* i : {&a, &b, &c}) t.insert_unique(*i);
  static const int down[] = {3, 2, 1};
  CHECK(walks(t.rbegin(), t.rend(), down, 3, key_of));
  const sectree<item>& ct = t;
  CHECK(walks(ct.rbegin(), ct.rend(), down, 3, key_of));
}

TEST(whole_tree_comparisons) {
  /* Each pair in both orders: ==, != and the order of the elements as <
   * compares them, a proper prefix first. */
  static const struct {
    int a[4];
    unsigned int na;
    int b[4];
    unsigned int nb;
    int order; /* -1: a < b, 0: equal, 1: a > b */
  } cases[] = {
      {{}, 0, {}, 0, 0},
      {{}, 0, {1}, 1, -1},
      {{1, 2, 3}, 3, {1, 2, 3}, 3, 0},
      {{1, 2}, 2, {1, 2, 3}, 3, -1},
      {{1, 2, 4}, 3, {1, 2, 3}, 3, 1},
      {{1, 3}, 2, {1, 2, 3}, 3, 1},
      {{0, 9, 9}, 3, {1}, 1, -1},
      {{2, 2}, 2, {2}, 1, 1},
  };
  for (const auto& c : cases) {
    CONTEXT("case %d", static_cast<int>(&c - cases));
    for (int flip = 0; flip < 2; ++flip) {
      const int* pa = flip ? c.b : c.a;
      const int* pb = flip ? c.a : c.b;
      unsigned int na = flip ? c.nb : c.na, nb = flip ? c.na : c.nb;
      int order = flip ? -c.order : c.order;
      multiset<int> x(pa, pa + na), y(pb, pb + nb);
      CHECK_EQ(x == y, order == 0);
      CHECK_EQ(x != y, order != 0);
      CHECK_EQ(x < y, order < 0);
      CHECK_EQ(x > y, order > 0);
      CHECK_EQ(x <= y, order <= 0);
      CHECK_EQ(x >= y, order >= 0);
      multimap<int, int> mx, my;
      for (unsigned int i = 0; i < na; ++i) mx.emplace(pa[i], 0);
      for (unsigned int i = 0; i < nb; ++i) my.emplace(pb[i], 0);
      CHECK_EQ(mx == my, order == 0);
      CHECK_EQ(mx < my, order < 0);
    }
  }
  /* Sets drop duplicates before comparing; maps compare values too. */
  CHECK(set<int>({2, 2, 1}) == set<int>({1, 2}));
  map<int, int> m1, m2;
  m1[1] = 10;
  m2[1] = 10;
  CHECK(m1 == m2);
  m2[1] = 11;
  CHECK(m1 != m2);
  CHECK(m1 < m2);
  CHECK(!(m2 < m1));
  m1[0] = 99; /* a smaller key first decides, whatever the values */
  CHECK(m1 < m2);
  /* The elements' own <, not the trees' ordering. */
  struct greater {
    bool operator()(int a, int b) const { return a > b; }
  };
  set<int, greater> g1{1, 5}, g2{2, 5};
  CHECK_EQ(*g1.begin(), 5);
  CHECK(g1 < g2); /* 5 = 5, then 1 < 2 */
}

TEST(map_at_finds_or_stops) {
  map<int, counted> m;
  for (int k = 0; k < 10; ++k) m[k] = counted(k * 10);
  CHECK_EQ(m.at(3).v, 30);
  m.at(3).v = -3;
  CHECK_EQ(m[3].v, -3);
  const map<int, counted>& c = m;
  CHECK_EQ(c.at(9).v, 90);
  CHECK_EQ(m.size(), 10u);
  CHECK_FATAL(m.at(10), "map::at key not found");
  CHECK_FATAL(c.at(-1), "map::at key not found");
  map<int, counted> none;
  CHECK_FATAL(none.at(0), "map::at key not found");
  m.clear();
  CHECK_EQ(counted::live, 0);
}

TEST(emplace_and_emplace_hint_on_the_four_trees) {
  set<counted> s;
  CHECK(s.emplace(3).second);
  CHECK(!s.emplace(3).second);
  CHECK_EQ(s.emplace_hint(s.end(), 5)->v, 5);        /* taken */
  CHECK_EQ(s.emplace_hint(s.begin(), 4)->v, 4);      /* refused, placed by search */
  set<counted>::iterator there = s.emplace_hint(s.end(), 3); /* present: the old one */
  CHECK(there == s.find(counted(3)));
  CHECK_EQ(s.size(), 3u);
  CHECK_EQ(counted::live, 3);

  multiset<counted> ms;
  ms.emplace(2);
  ms.emplace(2);
  multiset<counted>::iterator first = ms.emplace_hint(ms.begin(), 2); /* before its equals */
  CHECK(first == ms.begin());
  CHECK_EQ(ms.count(counted(2)), 3u);

  map<int, counted> m;
  CHECK(m.emplace(1, counted(10)).second);
  CHECK_EQ(m.emplace_hint(m.end(), 2, counted(20))->second.v, 20);
  CHECK_EQ(m.emplace_hint(m.end(), 1, counted(11))->second.v, 10); /* present: kept */
  multimap<int, counted> mm;
  mm.emplace(1, counted(1));
  multimap<int, counted>::iterator p = mm.emplace_hint(mm.end(), 1, counted(2)); /* after its equal */
  CHECK_EQ(p->second.v, 2);
  CHECK(++p == mm.end());
  s.clear();
  ms.clear();
  m.clear();
  mm.clear();
  CHECK_EQ(counted::live, 0);
}

TEST(try_emplace_builds_only_for_a_new_key) {
  map<int, counted> m;
  counted src(7);
  pair<map<int, counted>::iterator, bool> r = m.try_emplace(1, move(src));
  CHECK(r.second);
  CHECK_EQ(r.first->second.v, 7);
  CHECK_EQ(src.v, -1); /* moved from */
  counted again(8);
  r = m.try_emplace(1, move(again));
  CHECK(!r.second);
  CHECK_EQ(r.first->second.v, 7);
  CHECK_EQ(again.v, 8); /* left as it was */
  /* No argument: value-initialised; more than one: V's own constructor. */
  map<int, pair<int, int>> mp;
  CHECK_EQ(mp.try_emplace(5).first->second.first, 0);
  CHECK_EQ(mp.try_emplace(6, 1, 2).first->second.second, 2);
  /* A key moved in only when inserted; the hinted forms give the position. */
  map<string, counted> ms;
  string k("key");
  ms.try_emplace(move(k), 1);
  CHECK(k.empty());
  string k2("key");
  CHECK_EQ(ms.try_emplace(move(k2), 2).first->second.v, 1);
  CHECK_STR(k2, "key");
  map<string, counted>::iterator h = ms.try_emplace(ms.end(), string("zz"), 3);
  CHECK_EQ(h->second.v, 3);
  CHECK(h == --ms.end());
  CHECK(ms.try_emplace(ms.begin(), k2, 4) == ms.begin()); /* present */
  CHECK_EQ(ms.size(), 2u);
  m.clear();
  ms.clear();
  CHECK_EQ(counted::live, 2); /* src, again */
}

TEST(insert_or_assign_inserts_or_assigns) {
  map<int, counted> m;
  pair<map<int, counted>::iterator, bool> r = m.insert_or_assign(2, counted(20));
  CHECK(r.second);
  CHECK_EQ(r.first->second.v, 20);
  map<int, counted>::iterator same = r.first;
  r = m.insert_or_assign(2, counted(21));
  CHECK(!r.second);
  CHECK(r.first == same); /* the node stays, its value changes */
  CHECK_EQ(same->second.v, 21);
  CHECK_EQ(m.insert_or_assign(m.end(), 3, counted(30))->second.v, 30);
  CHECK_EQ(m.insert_or_assign(m.begin(), 3, counted(31))->second.v, 31);
  map<string, int> ms;
  string k("a");
  ms.insert_or_assign(move(k), 1);
  CHECK(k.empty());
  string k2("a");
  ms.insert_or_assign(move(k2), 2);
  CHECK_STR(k2, "a"); /* present: the key is not taken */
  CHECK_EQ(ms["a"], 2);
  CHECK_EQ(m.size(), 2u);
  m.clear();
  CHECK_EQ(counted::live, 0);
}

TEST(count_and_contains) {
  multiset<int> ms{4, 4, 4, 1};
  set<int> s{4, 1};
  multimap<int, int> mm;
  for (int k : {4, 4, 1}) mm.emplace(k, 0);
  map<int, int> m{{4, 0}, {1, 0}};
  static const struct {
    int key;
    unsigned int multi, unique;
  } cases[] = {{4, 3, 1}, {1, 1, 1}, {0, 0, 0}, {2, 0, 0}, {5, 0, 0}};
  for (const auto& c : cases) {
    CONTEXT("key %d", c.key);
    CHECK_EQ(ms.count(c.key), c.multi);
    CHECK_EQ(mm.count(c.key), c.multi - (c.key == 4));
    CHECK_EQ(s.count(c.key), c.unique);
    CHECK_EQ(m.count(c.key), c.unique);
    CHECK_EQ(ms.contains(c.key), c.unique == 1);
    CHECK_EQ(mm.contains(c.key), c.unique == 1);
    CHECK_EQ(s.contains(c.key), c.unique == 1);
    CHECK_EQ(m.contains(c.key), c.unique == 1);
  }
}

namespace {
/* A key of another type that orders against int: compared, never turned
 * into an int, and counted at each comparison. */
struct near {
  int v;
  static int compared;
};
int near::compared;
bool operator<(int a, near b) { return ++near::compared, a < b.v; }
bool operator<(near a, int b) { return ++near::compared, a.v < b; }
}  // namespace

TEST(lookups_by_another_key_type) {
  multiset<int, less<>> ms;
  rng r(5);
  int model[64] = {};
  for (int i = 0; i < 400; ++i) {
    int k = static_cast<int>(r.below(64));
    ms.insert(k);
    ++model[k];
  }
  near::compared = 0;
  for (int k = -1; k <= 64; ++k) {
    CONTEXT("key %d", k);
    near q = {k};
    unsigned int n = k >= 0 && k < 64 ? model[k] : 0;
    CHECK_EQ(ms.count(q), n);
    CHECK_EQ(ms.contains(q), n > 0);
    CHECK(ms.lower_bound(q) == ms.lower_bound(k));
    CHECK(ms.upper_bound(q) == ms.upper_bound(k));
    pair<multiset<int, less<>>::iterator, multiset<int, less<>>::iterator> er = ms.equal_range(q);
    CHECK(er.first == ms.lower_bound(k) && er.second == ms.upper_bound(k));
    CHECK(ms.find(q) == (n ? ms.lower_bound(k) : ms.end()));
    const multiset<int, less<>>& c = ms;
    CHECK(c.find(q) == ms.find(k));
  }
  CHECK(near::compared > 0);
  /* erase by such a key: all of them in a multiset, the one in a set. */
  near q = {7};
  CHECK_EQ(ms.erase(q), static_cast<unsigned int>(model[7]));
  CHECK(!ms.contains(7));
  set<int, less<>> s{1, 7, 9};
  CHECK_EQ(s.erase(q), 1u);
  CHECK_EQ(s.erase(q), 0u);
  CHECK_EQ(s.size(), 2u);
  /* Positions still erase as positions. */
  CHECK(s.erase(s.begin()) == s.find(9));
  set<int, less<>>::const_iterator ci = s.begin();
  s.erase(ci);
  CHECK(s.empty());
}

TEST(text_keys_found_by_a_view_or_a_c_string) {
  map<string, unsigned int, less<>> m;
  static const char text[] = "to be or not to be that is";
  for (const char* p = text; *p;) {
    const char* w = p;
    while (*p && *p != ' ') ++p;
    string_view v(w, static_cast<unsigned int>(p - w));
    map<string, unsigned int, less<>>::iterator f = m.find(v);
    if (f != m.end())
      ++f->second;
    else
      m.emplace(string(v.data(), v.size()), 1u);
    if (*p) ++p;
  }
  CHECK_EQ(m.size(), 6u);
  CHECK_EQ(m.find("be")->second, 2u);
  CHECK_EQ(m.find(string_view("tox", 2))->second, 2u);
  CHECK(m.find(string_view("o", 1)) == m.end()); /* a prefix of or */
  CHECK(m.find("") == m.end());
  CHECK_EQ(m.count("not"), 1u);
  CHECK(m.contains(string_view("that")));
  CHECK(m.lower_bound("c") == m.find("is"));
  CHECK(m.upper_bound("to") == m.end());
  CHECK_EQ(m.erase(string_view("or")), 1u);
  CHECK_EQ(m.erase("or"), 0u);
  CHECK_EQ(m.size(), 5u);
  /* An ordinary string key still takes the exact overloads. */
  CHECK_EQ(m.find(string("is"))->second, 1u);
}
