/* Appends to vector<T> and svector<T>: with room the element is built where
 * it stays, from the caller's arguments, with no copy or move beside the
 * one asked for; without room the vector grows and the value (which may be
 * an element of the vector itself) arrives whole. For elements moved as
 * bytes and for elements moved by their constructors alike. */
#include <brisk/svector.h>
#include <brisk/vector.h>
#include "check.h"

namespace {

/* Remembers where it was built; counts copies and moves. */
template <bool declared>
struct placed {
  static int copies, moves;
  static const void* built;
  int v;
  explicit placed(int x) : v(x) { built = this; }
  placed(int x, int y) : v(x * 100 + y) { built = this; }
  placed(const placed& p) : v(p.v) {
    built = this;
    ++copies;
  }
  placed(placed&& p) : v(p.v) {
    built = this;
    ++moves;
  }
  ~placed() {}
};
template <bool d>
int placed<d>::copies;
template <bool d>
int placed<d>::moves;
template <bool d>
const void* placed<d>::built;

typedef placed<true> as_bytes;
typedef placed<false> by_moves;

}  // namespace

template <>
struct is_relocatable<as_bytes> {
  static constexpr bool value = true;
};

/* Every kind of append, each into a vector with room for it: the element
 * must be the object the append built, made by what the append was asked. */
template <template <class> class V, class E>
static void appends_with_room(const char* what) {
  static const struct {
    const char* what;
    int copies, moves, value;
  } kinds[] = {
      {"push_back(const T&)", 1, 0, 7}, {"push_back(T&&)", 0, 1, 3},       {"emplace_back(4, 5)", 0, 0, 405},
      {"emplace(end(), 6)", 0, 0, 6},   {"insert(end(), const T&)", 1, 0, 7},
  };
  const unsigned int KINDS = sizeof kinds / sizeof *kinds;
  CONTEXT("%s", what);
  V<E> v;
  v.reserve(40);
  unsigned int room = v.capacity();
  if (!CHECK(room >= 40u)) return;
  const E one(7);
  const E* block = v.data();
  for (unsigned int i = 0; i < room; ++i) {
    CONTEXT("append %u of %u: %s", i, room, kinds[i % KINDS].what);
    E::copies = E::moves = 0;
    E::built = nullptr;
    const E* at = nullptr;
    switch (i % KINDS) {
      case 0: v.push_back(one); at = &v.back(); break;
      case 1: v.push_back(E(3)); at = &v.back(); break;
      case 2: at = &v.emplace_back(4, 5); break;
      case 3: at = v.emplace(v.end(), 6); break;
      default: at = v.insert(v.end(), one); break;
    }
    CHECK_EQ(E::copies, kinds[i % KINDS].copies);
    CHECK_EQ(E::moves, kinds[i % KINDS].moves);
    CHECK_EQ(E::built, static_cast<const void*>(at));
    CHECK_EQ(at, &v.back());
    CHECK_EQ(at->v, kinds[i % KINDS].value);
    CHECK_EQ(v.size(), i + 1);
  }
  CHECK_EQ(v.data(), block); /* all within the reserved block */
  CHECK_EQ(v.capacity(), room);
}

TEST(appends_with_room_build_in_place) {
  appends_with_room<vector, as_bytes>("vector, moved as bytes");
  appends_with_room<vector, by_moves>("vector, moved by constructors");
  appends_with_room<svector, as_bytes>("svector, moved as bytes");
  appends_with_room<svector, by_moves>("svector, moved by constructors");
}

namespace {

/* An int that is not moved as bytes; a move leaves -1 behind. */
struct held {
  int v;
  held(int x) : v(x) {}
  held(const held& h) : v(h.v) {}
  held(held&& h) : v(h.v) { h.v = -1; }
  held& operator=(const held& h) {
    v = h.v;
    return *this;
  }
  operator int() const { return v; }
};

}  // namespace

/* A full vector appends one of its own elements, the last, the first or
 * one between, copied and moved: the value arrives whole after the growth,
 * and every element before it stays. */
template <class V>
static void own_elements_through_growth(const char* what) {
  typedef typename V::value_type E;
  CONTEXT("%s", what);
  V v;
  v.push_back(0);
  for (int i = 0; i < 24; ++i) { /* a growth each, by half */
    while (v.size() < v.capacity()) v.push_back(static_cast<int>(v.size()));
    unsigned int n = v.size();
    int want;
    switch (i % 4) {
      case 0: v.push_back(v.back()); want = static_cast<int>(n - 1); break;
      case 1: v.push_back(v.front()); want = 0; break;
      case 2: v.emplace_back(v[n / 2]); want = static_cast<int>(n / 2); break;
      default:
        v.push_back(static_cast<E&&>(v[n - 1]));
        want = static_cast<int>(n - 1);
        v[n - 1] = static_cast<int>(n - 1); /* what the move took */
        break;
    }
    if (!CHECK_EQ(v.size(), n + 1)) return;
    CHECK_EQ(static_cast<int>(v.back()), want);
    for (unsigned int k = 0; k < n; ++k)
      if (v[k] != static_cast<int>(k)) {
        CONTEXT("growth %d, element %u", i, k);
        CHECK_EQ(static_cast<int>(v[k]), static_cast<int>(k));
        return;
      }
    v.pop_back();
    v.push_back(static_cast<int>(n));
  }
}

TEST(own_elements_appended_to_a_full_vector) {
  own_elements_through_growth<vector<int>>("vector<int>");
  own_elements_through_growth<svector<int>>("svector<int>");
  own_elements_through_growth<vector<held>>("vector<held>");
  own_elements_through_growth<svector<held>>("svector<held>");
}
