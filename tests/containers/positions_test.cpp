/* The position every insert, emplace and erase of the typed containers
 * returns, as the standard library's same operation returns it: the first
 * element inserted, or pos when nothing was; the element after the erased
 * ones, or the end when they were the last; for a unique insert of a key
 * already there, that element. Each table runs on every container that has
 * the operation; contents are checked against a model alongside. */
#include <string.h>

#include <brisk/list.h>
#include <brisk/map.h>
#include <brisk/seclist.h>
#include <brisk/sectree.h>
#include <brisk/set.h>
#include <brisk/svector.h>
#include <brisk/vector.h>
#include "check.h"

namespace {

/* A text of up to 15 characters, the contents of a container or a model. */
struct text {
  char s[16] = {};
  unsigned int n = 0;
  void add(char c) { s[n++] = c; }
  void add(const char* p, unsigned int k) {
    for (unsigned int i = 0; i < k; ++i) add(p[i]);
  }
};

/* The index of position i in c, walking from begin (for the lists, the
 * identity of the node); ~0u when i is no position of c. */
template <class C, class It>
unsigned int index_of(C& c, It i) {
  unsigned int n = 0;
  for (auto p = c.begin();; ++p, ++n) {
    if (p == i) return n;
    if (p == c.end()) return ~0u;
  }
}

template <class C>
typename C::iterator nth(C& c, unsigned int i) {
  typename C::iterator p = c.begin();
  while (i--) ++p;
  return p;
}

/* ---- sequences: vector<T>, svector<T>, vector<unsigned char>, list<T>,
 * seclist<T> ---- */

struct link_item : seclist_node {
  char key = 0;
};

char key_of(char c) { return c; }
char key_of(unsigned char c) { return static_cast<char>(c); }
char key_of(const link_item& x) { return x.key; }

enum seq_op {
  INSERT,        /* insert(pos, v), v an lvalue */
  INSERT_MOVED,  /* insert(pos, move(v)) */
  EMPLACE,       /* emplace(pos, v) */
  INSERT_N,      /* insert(pos, n, v) */
  INSERT_RANGE,  /* insert(pos, first, first + n) */
  INSERT_LIST,   /* insert(pos, {...}) of n elements (0 or 3) */
  EMPLACE_BACK,  /* emplace_back(v): the element, at the end */
  EMPLACE_FRONT, /* emplace_front(v) */
  ERASE,         /* erase(pos) */
  ERASE_RANGE,   /* erase(pos, pos + n) */
};
const char* const seq_names[] = {
    "insert(pos, v)",     "insert(pos, move(v))", "emplace(pos, v)", "insert(pos, n, v)",
    "insert(pos, first, last)", "insert(pos, {...})", "emplace_back(v)", "emplace_front(v)",
    "erase(pos)",         "erase(first, last)"};

/* What an insert of n elements puts in; insert(pos, n, v) puts n 'X's. */
const char inserted[] = "XYZ";

struct seq_case {
  seq_op op;
  const char* before;
  unsigned int at; /* pos, as an index */
  unsigned int n;  /* elements inserted or erased */
};

/* Every returned position lies at index `at`: the first inserted or pos
 * itself, the follower of the erased ones or the end. */
const seq_case seq_cases[] = {
    /* one element at the front, in the middle, at the end, into nothing */
    {INSERT, "abcde", 0, 1}, {INSERT, "abcde", 2, 1}, {INSERT, "abcde", 5, 1}, {INSERT, "", 0, 1},
    {INSERT_MOVED, "abcde", 0, 1}, {INSERT_MOVED, "abcde", 2, 1}, {INSERT_MOVED, "abcde", 5, 1},
    {INSERT_MOVED, "", 0, 1},
    {EMPLACE, "abcde", 0, 1}, {EMPLACE, "abcde", 2, 1}, {EMPLACE, "abcde", 5, 1},
    {EMPLACE, "", 0, 1},
    {EMPLACE_BACK, "abcde", 5, 1}, {EMPLACE_BACK, "", 0, 1},
    {EMPLACE_FRONT, "abcde", 0, 1}, {EMPLACE_FRONT, "", 0, 1},
    /* none, one, several */
    {INSERT_N, "abcde", 0, 0}, {INSERT_N, "abcde", 2, 0}, {INSERT_N, "abcde", 5, 0},
    {INSERT_N, "", 0, 0}, {INSERT_N, "abcde", 2, 1}, {INSERT_N, "abcde", 0, 3},
    {INSERT_N, "abcde", 2, 3}, {INSERT_N, "abcde", 5, 3}, {INSERT_N, "", 0, 3},
    {INSERT_RANGE, "abcde", 0, 0}, {INSERT_RANGE, "abcde", 2, 0}, {INSERT_RANGE, "abcde", 5, 0},
    {INSERT_RANGE, "", 0, 0}, {INSERT_RANGE, "abcde", 2, 1}, {INSERT_RANGE, "abcde", 0, 3},
    {INSERT_RANGE, "abcde", 2, 3}, {INSERT_RANGE, "abcde", 5, 3}, {INSERT_RANGE, "", 0, 3},
    {INSERT_LIST, "abcde", 0, 0}, {INSERT_LIST, "abcde", 2, 0}, {INSERT_LIST, "abcde", 5, 0},
    {INSERT_LIST, "", 0, 0}, {INSERT_LIST, "abcde", 0, 3}, {INSERT_LIST, "abcde", 2, 3},
    {INSERT_LIST, "abcde", 5, 3}, {INSERT_LIST, "", 0, 3},
    /* the last element erased leaves the end; an empty range its own place */
    {ERASE, "abcde", 0, 1}, {ERASE, "abcde", 2, 1}, {ERASE, "abcde", 4, 1}, {ERASE, "a", 0, 1},
    {ERASE_RANGE, "abcde", 0, 0}, {ERASE_RANGE, "abcde", 2, 0}, {ERASE_RANGE, "abcde", 5, 0},
    {ERASE_RANGE, "", 0, 0}, {ERASE_RANGE, "abcde", 0, 2}, {ERASE_RANGE, "abcde", 1, 3},
    {ERASE_RANGE, "abcde", 3, 2}, {ERASE_RANGE, "abcde", 0, 5},
};

text seq_model(const seq_case& k) {
  text t;
  unsigned int len = strlen(k.before);
  bool erases = k.op == ERASE || k.op == ERASE_RANGE;
  t.add(k.before, k.at);
  for (unsigned int i = 0; !erases && i < k.n; ++i) t.add(k.op == INSERT_N ? 'X' : inserted[i]);
  unsigned int rest = erases ? k.at + k.n : k.at;
  t.add(k.before + rest, len - rest);
  return t;
}

/* The element a returned reference names, as a position. */
template <class C, class V>
typename C::iterator position_of(C& c, V& ref) {
  typename C::iterator p = c.begin();
  while (p != c.end() && &*p != &ref) ++p;
  return p;
}

/* vector<char>, svector<char>, list<char>: the whole interface. */
template <class C>
bool apply(C& c, const seq_case& k, typename C::iterator& r) {
  typename C::iterator pos = nth(c, k.at);
  char v = 'X';
  switch (k.op) {
    case INSERT: r = c.insert(pos, v); break;
    case INSERT_MOVED: r = c.insert(pos, move(v)); break;
    case EMPLACE: r = c.emplace(pos, 'X'); break;
    case INSERT_N: r = c.insert(pos, k.n, v); break;
    case INSERT_RANGE: r = c.insert(pos, inserted, inserted + k.n); break;
    case INSERT_LIST: r = k.n ? c.insert(pos, {'X', 'Y', 'Z'}) : c.insert(pos, {}); break;
    case EMPLACE_BACK: r = position_of(c, c.emplace_back('X')); break;
    case EMPLACE_FRONT:
      if constexpr (is_same<C, list<char>>::value) {
        r = position_of(c, c.emplace_front('X'));
        break;
      }
      return false;
    case ERASE: r = c.erase(pos); break;
    case ERASE_RANGE: r = c.erase(pos, nth(c, k.at + k.n)); break;
  }
  return true;
}

/* The byte vector: no emplace, no rvalue or list forms. */
bool apply(vector<unsigned char>& c, const seq_case& k, unsigned char*& r) {
  unsigned char* pos = c.begin() + k.at;
  const unsigned char* src = reinterpret_cast<const unsigned char*>(inserted);
  unsigned char v = 'X';
  switch (k.op) {
    case INSERT: r = c.insert(pos, v); break;
    case INSERT_N: r = c.insert(pos, k.n, v); break;
    case INSERT_RANGE: r = c.insert(pos, src, src + k.n); break;
    case EMPLACE_BACK: r = position_of(c, c.emplace_back(v)); break;
    case ERASE: r = c.erase(pos); break;
    case ERASE_RANGE: r = c.erase(pos, pos + k.n); break;
    default: return false;
  }
  return true;
}

/* The intrusive list links the caller's objects, one at a time. */
template <class C>
struct seq_fixture {
  C c;
  explicit seq_fixture(const char* s) {
    for (; *s; ++s) c.push_back(*s);
  }
  bool apply(const seq_case& k, typename C::iterator& r) { return ::apply(c, k, r); }
};

template <>
struct seq_fixture<seclist<link_item>> {
  link_item pool[8]; /* outlives the list, which unlinks them */
  unsigned int used = 0;
  seclist<link_item> c;
  explicit seq_fixture(const char* s) {
    for (; *s; ++s) c.push_back(make(*s));
  }
  link_item& make(char key) {
    pool[used].key = key;
    return pool[used++];
  }
  bool apply(const seq_case& k, seclist<link_item>::iterator& r) {
    seclist<link_item>::iterator pos = nth(c, k.at);
    switch (k.op) {
      case INSERT: r = c.insert(pos, make('X')); break;
      case ERASE: r = c.erase(pos); break;
      case ERASE_RANGE: r = c.erase(pos, nth(c, k.at + k.n)); break;
      default: return false;
    }
    return true;
  }
};

template <class C>
void check_sequence(const char* name) {
  unsigned int ran = 0;
  for (const seq_case& k : seq_cases) {
    CONTEXT("%s::%s on \"%s\" at %u, n %u", name, seq_names[k.op], k.before, k.at, k.n);
    seq_fixture<C> f(k.before);
    typename C::iterator r{};
    if (!f.apply(k, r)) continue;
    ++ran;
    CHECK_EQ(index_of(f.c, r), k.at);
    text got, want = seq_model(k);
    for (auto p = f.c.begin(); p != f.c.end(); ++p) got.add(key_of(*p));
    CHECK_BYTES(got.s, got.n, want.s, want.n);
  }
  CHECK(ran >= 9); /* the table reached this container */
}

}  // namespace

TEST(vector_positions) { check_sequence<vector<char>>("vector<char>"); }
TEST(svector_positions) { check_sequence<svector<char>>("svector<char>"); }
TEST(byte_vector_positions) { check_sequence<vector<unsigned char>>("vector<unsigned char>"); }
TEST(list_positions) { check_sequence<list<char>>("list<char>"); }
TEST(seclist_positions) { check_sequence<seclist<link_item>>("seclist"); }

/* An svector that gives its block back has only the null position left:
 * erasing returns it, and so does inserting nothing into it. */
TEST(svector_emptied_returns_null) {
  static const struct {
    const char* what;
    char* (*op)(svector<char>&);
  } cases[] = {
      {"erase(begin, end)", [](svector<char>& v) { return v.erase(v.begin(), v.end()); }},
      {"erase(begin) of the last", [](svector<char>& v) {
         v.erase(v.begin() + 1, v.end());
         return v.erase(v.begin());
       }},
      {"clear, then insert(begin, 0, v)", [](svector<char>& v) {
         v.clear();
         return v.insert(v.begin(), 0u, 'x');
       }},
      {"clear, then insert(begin, empty range)", [](svector<char>& v) {
         v.clear();
         return v.insert(v.begin(), inserted, inserted);
       }},
      {"erase(begin, begin) of a block without elements", [](svector<char>& v) {
         v.clear();
         v.reserve(4);
         return v.erase(v.begin(), v.begin());
       }},
  };
  for (const auto& c : cases) {
    CONTEXT("%s", c.what);
    svector<char> v{'a', 'b', 'c'};
    CHECK_EQ(c.op(v), static_cast<char*>(nullptr));
    CHECK(!v.data() && v.begin() == v.end());
  }
}

/* ---- ordered: set, multiset, map, multimap, sectree ---- */

namespace {

struct tree_item : sectree_node {
  char key = 0, tag = 0;
  bool operator<(const tree_item& o) const { return key < o.key; }
};

/* The elements' keys, and the tags that tell equal keys apart (none in
 * sets): an element of `before` is tagged with its index, a new one 'N'. */
char key_of(const pair<const char, char>& p) { return p.first; }
char key_of(const tree_item& x) { return x.key; }
char tag_of(char) { return 0; }
char tag_of(const pair<const char, char>& p) { return p.second; }
char tag_of(const tree_item& x) { return x.tag; }

enum tree_op {
  T_INSERT,       /* insert(v) */
  T_INSERT_MOVED, /* insert(move(v)) */
  T_EMPLACE,      /* emplace(key[, tag]) */
  T_HINT,         /* insert(hint, v) */
  T_HINT_MOVED,   /* insert(hint, move(v)) */
  T_ERASE,        /* erase(pos) */
  T_ERASE_RANGE,  /* erase(pos, pos + n) */
  T_ERASE_KEY,    /* erase(key): a count */
};
const char* const tree_names[] = {
    "insert(v)", "insert(move(v))", "emplace(v)", "insert(hint, v)", "insert(hint, move(v))",
    "erase(pos)", "erase(first, last)", "erase(k)"};

struct tree_case {
  tree_op op;
  const char* before;
  char key;           /* inserted, or erased by key */
  unsigned int at;    /* the hint, or the first erased, as an index */
  unsigned int n;     /* erased from at */
  unsigned int index; /* of the returned position */
  unsigned int result; /* the flag of a unique insert; the count of erase(k) */
};

/* Unique keys. */
const tree_case unique_cases[] = {
    /* new keys at the front, in the middle, at the end, into nothing; then
     * keys already there: refused, the position theirs */
    {T_INSERT, "bdf", 'a', 0, 0, 0, 1},         {T_INSERT, "bdf", 'c', 0, 0, 1, 1},
    {T_INSERT, "bdf", 'g', 0, 0, 3, 1},         {T_INSERT, "bdf", 'd', 0, 0, 1, 0},
    {T_INSERT, "bdf", 'b', 0, 0, 0, 0},         {T_INSERT, "bdf", 'f', 0, 0, 2, 0},
    {T_INSERT, "", 'a', 0, 0, 0, 1},            {T_INSERT_MOVED, "bdf", 'c', 0, 0, 1, 1},
    {T_INSERT_MOVED, "bdf", 'd', 0, 0, 1, 0},   {T_EMPLACE, "bdf", 'g', 0, 0, 3, 1},
    {T_EMPLACE, "bdf", 'f', 0, 0, 2, 0},        {T_EMPLACE, "", 'a', 0, 0, 0, 1},
    /* hints that fit (right before them) and hints that do not */
    {T_HINT, "bdf", 'a', 0, 0, 0, 0},           {T_HINT, "bdf", 'a', 3, 0, 0, 0},
    {T_HINT, "bdf", 'c', 1, 0, 1, 0},           {T_HINT, "bdf", 'c', 2, 0, 1, 0},
    {T_HINT, "bdf", 'c', 0, 0, 1, 0},           {T_HINT, "bdf", 'g', 3, 0, 3, 0},
    {T_HINT, "bdf", 'g', 0, 0, 3, 0},           {T_HINT, "bdf", 'd', 1, 0, 1, 0},
    {T_HINT, "bdf", 'd', 2, 0, 1, 0},           {T_HINT, "bdf", 'd', 3, 0, 1, 0},
    {T_HINT, "bdf", 'b', 0, 0, 0, 0},           {T_HINT, "bdf", 'f', 3, 0, 2, 0},
    {T_HINT, "", 'a', 0, 0, 0, 0},              {T_HINT_MOVED, "bdf", 'e', 2, 0, 2, 0},
    {T_HINT_MOVED, "bdf", 'f', 0, 0, 2, 0},
    /* the follower of what is erased, or the end */
    {T_ERASE, "bdf", 0, 0, 1, 0, 0},            {T_ERASE, "bdf", 0, 1, 1, 1, 0},
    {T_ERASE, "bdf", 0, 2, 1, 2, 0},            {T_ERASE, "b", 0, 0, 1, 0, 0},
    {T_ERASE_RANGE, "bdf", 0, 0, 0, 0, 0},      {T_ERASE_RANGE, "bdf", 0, 1, 0, 1, 0},
    {T_ERASE_RANGE, "bdf", 0, 3, 0, 3, 0},      {T_ERASE_RANGE, "bdf", 0, 0, 2, 0, 0},
    {T_ERASE_RANGE, "bdf", 0, 1, 2, 1, 0},      {T_ERASE_RANGE, "bdf", 0, 0, 3, 0, 0},
    {T_ERASE_RANGE, "", 0, 0, 0, 0, 0},
    /* erase(k): how many */
    {T_ERASE_KEY, "bdf", 'd', 0, 0, 0, 1},      {T_ERASE_KEY, "bdf", 'c', 0, 0, 0, 0},
};

/* Equal keys: a new element goes after its equals, or right before a hint
 * it fits before. */
const tree_case equal_cases[] = {
    /* after the equal ones */
    {T_INSERT, "bddf", 'd', 0, 0, 3, 0},        {T_INSERT, "bddf", 'a', 0, 0, 0, 0},
    {T_INSERT, "bddf", 'g', 0, 0, 4, 0},        {T_INSERT, "bddf", 'b', 0, 0, 1, 0},
    {T_INSERT, "bddf", 'f', 0, 0, 4, 0},        {T_INSERT, "", 'a', 0, 0, 0, 0},
    {T_INSERT_MOVED, "bddf", 'd', 0, 0, 3, 0},  {T_EMPLACE, "bddf", 'd', 0, 0, 3, 0},
    {T_EMPLACE, "bddf", 'b', 0, 0, 1, 0},       {T_EMPLACE, "", 'a', 0, 0, 0, 0},
    /* hints that fit (right before them) and hints that do not */
    {T_HINT, "bddf", 'd', 1, 0, 1, 0},          {T_HINT, "bddf", 'd', 2, 0, 2, 0},
    {T_HINT, "bddf", 'd', 3, 0, 3, 0},          {T_HINT, "bddf", 'd', 4, 0, 3, 0},
    {T_HINT, "bddf", 'b', 0, 0, 0, 0},          {T_HINT, "bddf", 'b', 2, 0, 1, 0},
    {T_HINT, "bddf", 'f', 4, 0, 4, 0},          {T_HINT, "bddf", 'f', 3, 0, 3, 0},
    {T_HINT, "bddf", 'a', 4, 0, 0, 0},          {T_HINT, "bddf", 'e', 1, 0, 3, 0},
    {T_HINT, "", 'a', 0, 0, 0, 0},              {T_HINT_MOVED, "bddf", 'd', 2, 0, 2, 0},
    {T_HINT_MOVED, "bddf", 'g', 4, 0, 4, 0},
    /* A hint that v does not fit right before is ignored, also one before
     * its equals: after them (the GNU library keeps to the hint's side). */
    {T_HINT, "bddf", 'd', 0, 0, 3, 0},
    /* the follower of what is erased, or the end */
    {T_ERASE, "bddf", 0, 0, 1, 0, 0},           {T_ERASE, "bddf", 0, 1, 1, 1, 0},
    {T_ERASE, "bddf", 0, 2, 1, 2, 0},           {T_ERASE, "bddf", 0, 3, 1, 3, 0},
    {T_ERASE, "d", 0, 0, 1, 0, 0},              {T_ERASE_RANGE, "bddf", 0, 1, 2, 1, 0},
    {T_ERASE_RANGE, "bddf", 0, 0, 0, 0, 0},     {T_ERASE_RANGE, "bddf", 0, 4, 0, 4, 0},
    {T_ERASE_RANGE, "bddf", 0, 2, 2, 2, 0},     {T_ERASE_RANGE, "bddf", 0, 0, 4, 0, 0},
    {T_ERASE_RANGE, "", 0, 0, 0, 0, 0},
    /* erase(k): how many */
    {T_ERASE_KEY, "bddf", 'd', 0, 0, 0, 2},     {T_ERASE_KEY, "bddf", 'b', 0, 0, 0, 1},
    {T_ERASE_KEY, "bddf", 'c', 0, 0, 0, 0},
};

bool inserts(tree_op op) { return op <= T_HINT_MOVED; }

/* Keys and tags after the case, from `before`: an insert puts key 'N' at
 * the returned index (unless refused), an erase drops [at, at + n), an
 * erase by key every element with that key. */
void tree_model(const tree_case& k, bool unique, text& keys, text& tags) {
  unsigned int len = strlen(k.before);
  bool refused = unique && inserts(k.op) && strchr(k.before, k.key) && k.key;
  for (unsigned int i = 0; i <= len; ++i) {
    if (inserts(k.op) && !refused && i == k.index) {
      keys.add(k.key);
      tags.add('N');
    }
    if (i == len) break;
    bool erased = k.op == T_ERASE_KEY ? k.before[i] == k.key
                  : k.op == T_ERASE || k.op == T_ERASE_RANGE ? i >= k.at && i < k.at + k.n
                                                              : false;
    if (erased) continue;
    keys.add(k.before[i]);
    tags.add(static_cast<char>('0' + i));
  }
}

template <class It>
void take(const pair<It, bool>& p, It& r, unsigned int& flag) {
  r = p.first;
  flag = p.second;
}
template <class It>
void take(const It& i, It& r, unsigned int&) {
  r = i;
}

/* set, multiset, map, multimap. */
template <class C>
struct tree_fixture {
  typedef typename C::value_type V;
  static constexpr bool keyed_only = is_same<V, char>::value;
  C c;
  explicit tree_fixture(const char* s) {
    for (unsigned int i = 0; s[i]; ++i) c.insert(value(s[i], static_cast<char>('0' + i)));
  }
  static V value(char key, char tag) {
    if constexpr (keyed_only) {
      (void)tag;
      return key;
    } else {
      return V(key, tag);
    }
  }
  bool apply(const tree_case& k, typename C::iterator& r, unsigned int& result) {
    V v = value(k.key, 'N');
    typename C::iterator at = nth(c, k.at);
    switch (k.op) {
      case T_INSERT: take(c.insert(v), r, result); break;
      case T_INSERT_MOVED: take(c.insert(move(v)), r, result); break;
      case T_EMPLACE:
        if constexpr (keyed_only)
          take(c.emplace(k.key), r, result);
        else
          take(c.emplace(k.key, 'N'), r, result);
        break;
      case T_HINT: r = c.insert(at, v); break;
      case T_HINT_MOVED: r = c.insert(at, move(v)); break;
      case T_ERASE: r = c.erase(at); break;
      case T_ERASE_RANGE: r = c.erase(at, nth(c, k.at + k.n)); break;
      case T_ERASE_KEY: result = c.erase(k.key); break;
    }
    return true;
  }
};

/* The intrusive tree: insert_unique or insert_equal by the table. */
template <bool unique>
struct sectree_fixture {
  tree_item pool[8]; /* outlives the tree, which unlinks them */
  unsigned int used = 0;
  sectree<tree_item> c;
  explicit sectree_fixture(const char* s) {
    for (unsigned int i = 0; s[i]; ++i) c.insert_equal(make(s[i], static_cast<char>('0' + i)));
  }
  tree_item& make(char key, char tag) {
    pool[used].key = key;
    pool[used].tag = tag;
    return pool[used++];
  }
  bool apply(const tree_case& k, sectree<tree_item>::iterator& r, unsigned int& result) {
    sectree<tree_item>::iterator at = nth(c, k.at);
    switch (k.op) {
      case T_INSERT: {
        tree_item& x = make(k.key, 'N');
        if constexpr (unique)
          take(c.insert_unique(x), r, result);
        else
          r = c.insert_equal(x);
        break;
      }
      case T_HINT: {
        tree_item& x = make(k.key, 'N');
        r = unique ? c.insert_unique(at, x) : c.insert_equal(at, x);
        break;
      }
      case T_ERASE: r = c.erase(at); break;
      default: return false;
    }
    return true;
  }
};

template <class F>
void check_tree(const char* name, bool unique, bool tagged) {
  unsigned int ran = 0;
  const tree_case* first = unique ? unique_cases : equal_cases;
  const tree_case* last = unique ? unique_cases + sizeof unique_cases / sizeof *unique_cases
                                 : equal_cases + sizeof equal_cases / sizeof *equal_cases;
  for (const tree_case* c = first; c != last; ++c) {
    const tree_case& k = *c;
    CONTEXT("%s::%s on \"%s\", key '%c', at %u, n %u", name, tree_names[k.op], k.before,
            k.key ? k.key : '-', k.at, k.n);
    F f(k.before);
    decltype(f.c.begin()) r{};
    unsigned int result = ~0u;
    if (!f.apply(k, r, result)) continue;
    ++ran;
    if (k.op != T_ERASE_KEY) CHECK_EQ(index_of(f.c, r), k.index);
    bool flagged = unique && (k.op == T_INSERT || k.op == T_INSERT_MOVED || k.op == T_EMPLACE);
    if (flagged || k.op == T_ERASE_KEY) CHECK_EQ(result, k.result);
    text keys, tags, want_keys, want_tags;
    tree_model(k, unique, want_keys, want_tags);
    for (auto p = f.c.begin(); p != f.c.end(); ++p) {
      keys.add(key_of(*p));
      tags.add(tag_of(*p));
    }
    CHECK_BYTES(keys.s, keys.n, want_keys.s, want_keys.n);
    if (tagged) CHECK_BYTES(tags.s, tags.n, want_tags.s, want_tags.n);
  }
  CHECK(ran >= 9); /* the table reached this container */
}

}  // namespace

TEST(set_positions) { check_tree<tree_fixture<set<char>>>("set<char>", true, false); }
TEST(multiset_positions) {
  check_tree<tree_fixture<multiset<char>>>("multiset<char>", false, false);
}
TEST(map_positions) { check_tree<tree_fixture<map<char, char>>>("map<char, char>", true, true); }
TEST(multimap_positions) {
  check_tree<tree_fixture<multimap<char, char>>>("multimap<char, char>", false, true);
}
TEST(sectree_unique_positions) {
  check_tree<sectree_fixture<true>>("sectree insert_unique", true, true);
}
TEST(sectree_equal_positions) {
  check_tree<sectree_fixture<false>>("sectree insert_equal", false, true);
}
