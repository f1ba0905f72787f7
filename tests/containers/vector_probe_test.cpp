/* What the vectors ask of malloc, and the fatal stops of every container
 * allocation. The probe reports usable sizes by a fixed model, so growth
 * points are the same on every target; the compact vector's header word is
 * a pointer wide (4 bytes on the target). */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>

#include <brisk/list.h>
#include <brisk/set.h>
#include <brisk/svector.h>
#include <brisk/vector.h>
#include "check.h"
#include "huge_requests.h"
#include "probe.h"

static const unsigned int WORD = sizeof(void*);

static unsigned int round8(unsigned int n) { return (n + 7) & ~7u; }
static unsigned int max3(unsigned int a, unsigned int b, unsigned int c) {
  unsigned int m = a > b ? a : b;
  return m > c ? m : c;
}

TEST(vector_base_asks_for_exactly_what_it_needs) {
  probe::set_model(probe::DLMALLOC);
  static const struct {
    unsigned int have, want, request; /* 0: no request */
  } cases[] = {
      {0, 0, 0}, {0, 1, 8}, {0, 12, 16}, {0, 13, 16}, {13, 20, 0}, {13, 21, 24}, {100, 104, 0}, {100, 109, 112},
  };
  for (const auto& c : cases) {
    CONTEXT("reserve_raw(%u) after reserve_raw(%u)", c.want, c.have);
    vector_base v;
    v.reserve_raw(c.have, 4);
    probe::start();
    v.reserve_raw(c.want, 4);
    CHECK_EQ(probe::calls(), c.request ? 1u : 0u);
    if (c.request) CHECK_EQ(probe::last_request(), c.request);
    CHECK(v.capacity_bytes() >= c.want);
  }
  vector_base v;
  probe::start();
  char* gap = v.insert_raw(v.begin, 3, 4);
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(probe::last_request(), 16u);
  CHECK_EQ(gap, v.begin);
  CHECK_EQ(v.end - v.begin, 12);
  probe::start();
  v.erase_raw(v.begin, v.end);
  CHECK_EQ(probe::frees(), 0u); /* the block stays */
}

/* The appends of the typed vectors: the size at which each one grows and
 * the request it makes, for elements moved as bytes and for elements moved
 * one by one (a set, whose head holds its own address). */
namespace {

template <template <class> class V>
struct append_form {
  const char* what;
  void (*ints)(V<int>&);
  void (*sets)(V<set<int>>&);
};
#define APPEND_FORMS(V)                                                                          \
  {"push_back", [](V<int>& v) { v.push_back(1); }, [](V<set<int>>& v) { v.push_back(set<int>()); }}, \
  {"emplace_back", [](V<int>& v) { v.emplace_back(1); }, [](V<set<int>>& v) { v.emplace_back(); }},  \
  {"insert(begin, v)", [](V<int>& v) { v.insert(v.begin(), 1); },                                \
   [](V<set<int>>& v) { v.insert(v.begin(), set<int>()); }},                                     \
  {"emplace(middle)", [](V<int>& v) { v.emplace(v.begin() + v.size() / 2, 1); },                 \
   [](V<set<int>>& v) { v.emplace(v.begin() + v.size() / 2); }}
const append_form<vector> vector_appends[] = {APPEND_FORMS(vector)};
const append_form<svector> svector_appends[] = {APPEND_FORMS(svector)};
#undef APPEND_FORMS

/* What the growth of a full vector of size elements of E bytes asks for:
 * vector<T> half the size again (one element at least), svector<T> the
 * double (two elements at least) and its word. */
unsigned int grown(const vector<int>*, unsigned int E, unsigned int size) {
  return round8(E * (size + (size > 1 ? size / 2 : 1)));
}
unsigned int grown(const svector<int>*, unsigned int E, unsigned int size) {
  return round8(max3(E * (size + 1), 2 * E * size, 2 * E) + WORD);
}
unsigned int usable(const vector<int>*, unsigned int request) { return probe::usable_for(request); }
unsigned int usable(const svector<int>*, unsigned int request) { return probe::usable_for(request) - WORD; }

/* n appends of one form to a V of E: each growth must come when the block
 * is full and ask for what grown() says. */
template <class V, class Kind>
bool appends(V& v, void (*append)(V&), unsigned int n, const Kind* kind) {
  const unsigned int E = sizeof(typename V::value_type);
  probe::start();
  unsigned int want_calls = 0, capacity = 0;
  for (unsigned int size = 0; size < n; ++size) {
    append(v);
    unsigned int request = 0;
    if (E * (size + 1) > capacity) {
      ++want_calls;
      request = grown(kind, E, size);
      capacity = usable(kind, request);
    }
    if (probe::calls() != want_calls || (request && probe::last_request() != request) ||
        v.capacity() != capacity / E) {
      CONTEXT("append to %u", size);
      CHECK_EQ(probe::calls(), want_calls);
      if (request) CHECK_EQ(probe::last_request(), request);
      CHECK_EQ(v.capacity(), capacity / E);
      return false;
    }
  }
  return true;
}

}  // namespace

TEST(typed_appends_grow_by_half) {
  probe::set_model(probe::DLMALLOC);
  for (const append_form<vector>& f : vector_appends) {
    CONTEXT("vector, %s", f.what);
    vector<int> v;
    const vector<int>* kind = nullptr;
    if (!appends(v, f.ints, 2000, kind)) continue;
    /* A vector built by appends spares at most half its size, and the
     * rounding to 8 and the allocator's slack (under 3 ints) beside. */
    CHECK(2 * v.capacity() <= 3 * v.size() + 2 * 3);
    vector<set<int>> s;
    appends(s, f.sets, 400, kind);
  }
}

TEST(typed_compact_appends_double) {
  probe::set_model(probe::DLMALLOC);
  for (const append_form<svector>& f : svector_appends) {
    CONTEXT("svector, %s", f.what);
    const svector<int>* kind = nullptr;
    svector<int> v;
    appends(v, f.ints, 2000, kind);
    svector<set<int>> s;
    appends(s, f.sets, 400, kind);
  }
}

/* A million appends take a few dozen blocks, and free all but the last. */
TEST(a_million_appends) {
  probe::set_model(probe::DLMALLOC);
  vector<int> v;
  const vector<int>* kind = nullptr;
  if (!appends(v, vector_appends[0].ints, 1000000, kind)) return;
  CHECK(probe::calls() <= 32u);
  CHECK_EQ(probe::frees(), probe::calls() - 1);
  CHECK(2 * v.capacity() <= 3 * v.size() + 2 * 3);
}

/* The room an append finds is what the program's own malloc_usable_size
 * reports (the probe's, by either model): a reserved block takes that many
 * appends, and the next one grows. */
template <class V>
static void room_by_the_query(const char* what, unsigned int header) {
  static const probe::model models[] = {probe::EXACT, probe::DLMALLOC};
  for (probe::model m : models) {
    probe::set_model(m);
    for (unsigned int n : {1u, 2u, 3u, 5u, 6u, 13u, 100u}) {
      CONTEXT("%s, %s model, reserve(%u)", what, m == probe::EXACT ? "exact" : "dlmalloc", n);
      V v;
      probe::start();
      v.reserve(n);
      if (!CHECK_EQ(probe::calls(), 1u)) continue;
      unsigned int room = (probe::usable_for(probe::last_request()) - header) / sizeof(int);
      CHECK_EQ(v.capacity(), room);
      unsigned int appended = 0;
      while (probe::calls() == 1 && appended <= room) v.push_back(static_cast<int>(appended++));
      CHECK_EQ(appended, room + 1); /* the last one found none and grew */
      CHECK_EQ(probe::calls(), 2u);
      CHECK_EQ(v.size(), appended);
      for (unsigned int i = 0; i < v.size(); ++i) CHECK_EQ(v[i], static_cast<int>(i));
    }
  }
}

TEST(appends_find_the_room_the_programs_query_reports) {
  room_by_the_query<vector<int>>("vector<int>", 0);
  room_by_the_query<svector<int>>("svector<int>", WORD);
}

/* reserve, resize and the inserts of several elements take exactly what
 * they need, whatever the element type; shrink_to_fit gives the rest back. */
template <class E>
static void exact_requests(const char* what) {
  CONTEXT("%s", what);
  probe::set_model(probe::DLMALLOC);
  const unsigned int S = sizeof(E);
  vector<E> v;
  probe::start();
  v.reserve(10);
  CHECK_EQ(probe::last_request(), round8(10 * S));
  v.resize(30);
  CHECK_EQ(probe::last_request(), round8(30 * S));
  v.insert(v.begin() + 5, 20u, E());
  CHECK_EQ(probe::last_request(), round8(50 * S));
  E some[7];
  v.insert(v.begin() + 1, some, some + 7);
  CHECK_EQ(probe::last_request(), round8(57 * S));
  CHECK_EQ(probe::calls(), 4u);
  CHECK_EQ(probe::frees(), 3u);
  v.reserve(100);
  v.resize(60);
  probe::start();
  v.shrink_to_fit();
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(probe::last_request(), round8(60 * S));
  CHECK_EQ(probe::frees(), 1u);
  CHECK_EQ(v.size(), 60u);
  CHECK_EQ(v.capacity(), probe::usable_for(round8(60 * S)) / S);
  /* Again: a block of that size is no smaller, and the elements stay. */
  E* block = v.data();
  v.shrink_to_fit();
  CHECK_EQ(v.data(), block);
  CHECK_EQ(probe::calls(), probe::frees());
  v.clear();
  probe::start();
  v.shrink_to_fit();
  CHECK_EQ(probe::calls(), 0u);
  CHECK_EQ(probe::frees(), 1u);
  CHECK(!v.data());
  v.shrink_to_fit();
  CHECK_EQ(probe::frees(), 1u);
}

TEST(reserve_resize_and_shrink_are_exact) {
  exact_requests<int>("int");
  exact_requests<set<int>>("set<int>");
}

/* Under the exact model a block of the size is all there is: shrinking a
 * full vector asks for nothing. */
TEST(full_vectors_shrink_without_asking) {
  probe::set_model(probe::EXACT);
  vector<int> v(12u, 3);
  svector<set<int>> s(3u);
  probe::start();
  v.shrink_to_fit();
  s.shrink_to_fit();
  CHECK_EQ(probe::calls(), 0u);
  CHECK_EQ(s.capacity(), 3u);
}

TEST(byte_vector_blocks_and_doubling) {
  probe::set_model(probe::EXACT);
  static const struct {
    unsigned int n, construct, grow; /* a full vector of n bytes, grown by one */
  } cases[] = {{0, 0, 16}, {8, 8, 16}, {16, 16, 32}, {104, 104, 208}, {200, 200, 400}};
  for (const auto& c : cases) {
    CONTEXT("%u bytes", c.n);
    probe::start();
    vector<unsigned char> v(c.n, 'x');
    CHECK_EQ(probe::calls(), c.construct ? 1u : 0u);
    if (c.construct) CHECK_EQ(probe::last_request(), c.construct);
    CHECK_EQ(v.capacity(), c.n);
    probe::start();
    v.push_back('y');
    CHECK_EQ(probe::calls(), 1u);
    CHECK_EQ(probe::last_request(), c.grow);
    CHECK_EQ(v.size(), c.n + 1);
  }
  probe::set_model(probe::DLMALLOC);
  probe::start();
  vector<unsigned char> none(0u), copy(none), sub = copy.substr(0, 5);
  unsigned char dot = '.';
  none.insert(none.begin(), 0u, dot);
  CHECK_EQ(probe::calls(), 0u);
  vector<unsigned char> five(5u);
  CHECK_EQ(probe::last_request(), 8u);
  /* Up to 16 bytes into a vector without block take one 16-byte block. */
  vector<unsigned char> small;
  probe::start();
  for (unsigned int i = 0; i < 12; ++i) small.push_back('a');
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(probe::request(0), 16u);
  probe::start();
  small.resize(3, dot);
  small.assign(2u, dot);
  CHECK_EQ(probe::calls() + probe::frees(), 0u);
}

/* The probe hands a freed block of the same size back first: dirty it, so
 * that only the zeroing can make the gained capacity read zero. */
static size_t dirty_block(unsigned int request) {
  void* p = malloc(request);
  /* volatile: stores right before free are otherwise dropped */
  volatile unsigned char* q = static_cast<unsigned char*>(p);
  for (unsigned int i = 0; i < probe::usable_for(request); ++i) q[i] = 0xEE;
  size_t at = reinterpret_cast<size_t>(p);
  free(p);
  return at;
}

TEST(byte_vector_reserve_zeroes_the_capacity_gained) {
  probe::set_model(probe::DLMALLOC);
  vector<unsigned char> v;
  size_t block = dirty_block(40);
  v.reserve(40);
  CHECK_EQ(reinterpret_cast<size_t>(v.data()), block);
  for (unsigned int i = 0; i < v.capacity(); ++i) CHECK_EQ(v.data()[i], 0);
  v.assign(3u, 'a');
  unsigned int had = v.capacity();
  block = dirty_block(round8(had + 1));
  v.reserve(had + 1);
  CHECK_EQ(reinterpret_cast<size_t>(v.data()), block);
  CHECK_BYTES(v.data(), v.size(), "aaa", 3u);
  for (unsigned int i = had; i < v.capacity(); ++i) CHECK_EQ(v.data()[i], 0);
}

TEST(svector_request_sizes) {
  probe::set_model(probe::EXACT);
  {
    svector_base v;
    probe::start();
    v.reserve_raw(0, 8);
    CHECK_EQ(probe::calls(), 0u);
    v.reserve_raw(1, 8);
    CHECK_EQ(probe::last_request(), round8(16 + WORD));
    if (WORD == 4) CHECK_EQ(probe::last_request(), 24u);
    CHECK_EQ(v.capacity_bytes(), round8(16 + WORD) - WORD);
  }
  {
    svector_base v;
    probe::start();
    char* p = v.insert_raw(v.begin, 1, 4);
    CHECK_EQ(probe::last_request(), round8(8 + WORD));
    if (WORD == 4) CHECK_EQ(probe::last_request(), 16u);
    CHECK_EQ(p, v.begin);
    CHECK_EQ(v.last() - v.begin, 4);
  }
  {
    /* A full vector (100 bytes on the target) grown by one element. */
    svector_base v;
    v.reserve_raw(100, 4);
    unsigned int cap = v.capacity_bytes();
    CHECK_EQ(cap, round8(100 + WORD) - WORD);
    v.insert_raw(v.begin, cap / 4, 4);
    CHECK_EQ(static_cast<unsigned int>(v.last() - v.begin), cap);
    probe::start();
    v.insert_raw(v.last(), 1, 4);
    CHECK_EQ(probe::last_request(), round8(max3(cap + 4, 2 * cap, 8) + WORD));
    if (WORD == 4) CHECK_EQ(probe::last_request(), 208u);
    /* Erasing everything gives the block back, once. */
    probe::start();
    CHECK_EQ(v.erase_raw(v.begin, v.last()), static_cast<char*>(nullptr));
    CHECK_EQ(probe::frees(), 1u);
  }
  CHECK_EQ(probe::frees(), 1u); /* the destructor had nothing left */
  /* Doubling from two elements: appends copy the elements log-many times. */
  probe::set_model(probe::DLMALLOC);
  svector<int> s;
  probe::start();
  for (int i = 0; i < 1000; ++i) s.push_back(i);
  CHECK(probe::calls() <= 10u);
  CHECK_EQ(probe::request(0), round8(8 + WORD));
}

TEST(allocation_failures_end_in_the_fatal_stop) {
  probe::set_model(probe::DLMALLOC);
  vector_base vb;
  CHECK_FATAL(probe::fail_at(1); vb.reserve_raw(10, 1), "vector_base::reserve_raw out of memory");
  CHECK_FATAL(probe::fail_at(1); vector<int> v; v.push_back(1), "vector_base::reserve_raw out of memory");
  CHECK_FATAL(probe::fail_at(1); vector<unsigned char> b(5u), "vector<unsigned char>::alloc_int out of memory");
  vector<unsigned char> full(16u, 'x');
  while (full.size() < full.capacity()) full.push_back('x');
  CHECK_FATAL(probe::fail_at(1); full.push_back('y'), "vector<unsigned char>::alloc_int out of memory");
  svector_base sv;
  CHECK_FATAL(probe::fail_at(1); sv.reserve_raw(4, 4), "svector_base::reserve_raw out of memory");
  svector<int> s(2u, 1);
  CHECK_FATAL(probe::fail_at(1); s.reserve(100), "svector_base::reserve_raw out of memory");
  /* Elements moved one by one grow through a block of their own. */
  vector<set<int>> vs(3u);
  CHECK_FATAL(probe::fail_at(1); vs.push_back(set<int>()), "vector_base::reserve_raw out of memory");
  vector<set<int>> spare(3u);
  spare.reserve(10);
  CHECK_FATAL(probe::fail_at(1); spare.shrink_to_fit(), "vector_base::reserve_raw out of memory");
  svector<set<int>> ss(2u);
  CHECK_FATAL(probe::fail_at(1); ss.insert(ss.begin(), set<int>()), "svector_base::reserve_raw out of memory");
  CHECK_FATAL(probe::fail_at(1); list_base l, "list_base::list_base out of memory");
  list<int> li;
  CHECK_FATAL(probe::fail_at(1); li.push_back(1), "list::make_node out of memory");
  set<int> st;
  CHECK_FATAL(probe::fail_at(1); st.insert(1), "tree::make_node out of memory");
  probe::fail_at(0);
  CHECK(st.empty() && li.empty());
}

/* In the child of a death check: the malloc calls made from
 * requests_from_here() on are compared at the stop with the case's one
 * request (or none), and a difference replaces eAbortCause, so that the
 * check names it. */
static unsigned int wanted_request;
static void (*report_stop)(int);
static char record[96];

static void compare_record(int sig) {
  unsigned int n = probe::calls(), last = probe::last_request();
  if (wanted_request ? n != 1 || last != wanted_request : n != 0) {
    snprintf(record, sizeof record, "%u malloc calls, the last for %u bytes", n, last);
    eAbortCause = record;
  }
  report_stop(sig);
}

/* The next malloc fails: a request that reaches it ends in the stop of its
 * null. */
static void requests_from_here() {
  report_stop = signal(SIGABRT, compare_record);
  probe::fail_at(1);
  probe::start();
}

TEST(requests_at_the_32_bit_edge) {
  probe::set_model(probe::DLMALLOC);
  for (const huge_request& c : huge_requests) {
    CONTEXT("%s", c.what);
    wanted_request = c.request;
    CHECK_FATAL(c.op(), c.stop);
  }
}
