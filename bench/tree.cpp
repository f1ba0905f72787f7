/* The ordered containers over random int keys.
 *   insert N:   multiset, N keys drawn from N/4 values: insert all, walk
 *   mixed N:    multiset: insert all, N finds (about half of them hit),
 *               erase N/2 keys (every element equal to each), walk
 *   set N:      set, N keys from 2N values: insert (the present ones
 *               refused), N finds, erase N/2 keys, walk
 *   map N:      map<int, unsigned>: ++m[k] for N keys from N/4 values,
 *               N finds, erase N/2 keys, walk
 *   multimap N: multimap<int, unsigned>: insert (k, i) for N keys from N/4
 *               values, N finds, erase N/2 keys (all their elements), walk
 *   core N:     the untyped core through its callbacks (tree_base, a
 *               comparator pointer with a context, maker and destroyer)
 *               against std::multiset with a function-pointer comparator:
 *               N keys from N/4 values inserted, N finds, N/2 erasures of
 *               the first element equal to a key, walk */
#include "common.h"

#ifdef BENCH_BRISK
#include <brisk/map.h>
#include <brisk/set.h>
#include <brisk/tree.h>
typedef multiset<int> Set;
typedef set<int> USet;
typedef map<int, unsigned int> Map;
typedef multimap<int, unsigned int> MMap;
#else
#include <map>
#include <set>
typedef std::multiset<int> Set;
typedef std::set<int> USet;
typedef std::map<int, unsigned int> Map;
typedef std::multimap<int, unsigned int> MMap;
#endif

/* Keys in order, and the size. */
template <class C>
static uint64_t walk(uint64_t h, const C& c) {
  uint64_t sum = 0, i = 0;
  for (typename C::const_iterator it = c.begin(); it != c.end(); ++it) sum += static_cast<uint64_t>(*it) * ++i;
  return bench_mix(bench_mix(h, sum), c.size());
}

static void fill(Set& s, unsigned int n, struct bench_rng* r) {
  unsigned int range = n / 4 + 1;
  for (unsigned int i = 0; i < n; i++) s.insert(static_cast<int>(bench_below(r, range)));
}

static uint64_t insert(unsigned int n, unsigned int reps) {
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(31 + k);
    Set s;
    fill(s, n, &r);
    h = walk(h, s);
  }
  return h;
}

/* The finds and erasures of every typed case: keys from 2 * range for the
 * finds (about half of them there when range is the key range), from range
 * for the erasures. */
template <class C>
static uint64_t find_erase(uint64_t h, C& c, unsigned int n, unsigned int range, struct bench_rng* r) {
  uint64_t hits = 0, erased = 0;
  for (unsigned int i = 0; i < n; i++)
    if (c.find(static_cast<int>(bench_below(r, 2 * range))) != c.end()) hits++;
  for (unsigned int i = 0; i < n / 2; i++) erased += c.erase(static_cast<int>(bench_below(r, range)));
  return bench_mix(bench_mix(h, hits), erased);
}

static uint64_t mixed(unsigned int n, unsigned int reps) {
  uint64_t h = BENCH_HASH_INIT;
  unsigned int range = n / 4 + 1;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(41 + k);
    Set s;
    fill(s, n, &r);
    h = walk(find_erase(h, s, n, range, &r), s);
  }
  return h;
}

/* Keys and values in order, and the size. */
template <class C>
static uint64_t walk_pairs(uint64_t h, const C& c) {
  uint64_t sum = 0, i = 0;
  for (typename C::const_iterator it = c.begin(); it != c.end(); ++it)
    sum += (static_cast<uint64_t>(it->first) * 31 + it->second) * ++i;
  return bench_mix(bench_mix(h, sum), c.size());
}

static uint64_t unique_set(unsigned int n, unsigned int reps) {
  uint64_t h = BENCH_HASH_INIT;
  unsigned int range = 2 * n + 1;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(61 + k);
    USet s;
    uint64_t fresh = 0;
    for (unsigned int i = 0; i < n; i++) fresh += s.insert(static_cast<int>(bench_below(&r, range))).second;
    h = walk(find_erase(bench_mix(h, fresh), s, n, range, &r), s);
  }
  return h;
}

static uint64_t counts(unsigned int n, unsigned int reps) {
  uint64_t h = BENCH_HASH_INIT;
  unsigned int range = n / 4 + 1;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(71 + k);
    Map m;
    for (unsigned int i = 0; i < n; i++) ++m[static_cast<int>(bench_below(&r, range))];
    h = walk_pairs(find_erase(h, m, n, range, &r), m);
  }
  return h;
}

static uint64_t multi(unsigned int n, unsigned int reps) {
  uint64_t h = BENCH_HASH_INIT;
  unsigned int range = n / 4 + 1;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(81 + k);
    MMap m;
    for (unsigned int i = 0; i < n; i++) m.insert(MMap::value_type(static_cast<int>(bench_below(&r, range)), i));
    h = walk_pairs(find_erase(h, m, n, range, &r), m);
  }
  return h;
}

/* The comparison reaches both trees through a function pointer that the
 * compiler cannot see through. */
#ifdef BENCH_BRISK
struct core_node {
  tree_node_base h;
  int key;
};
static bool core_less(void*, void* a, void* b) { return *static_cast<int*>(a) < *static_cast<int*>(b); }
bool (*volatile core_compare)(void*, void*, void*) = &core_less;
static tree_node_base* core_make(void* v) {
  core_node* n = static_cast<core_node*>(malloc(sizeof(core_node)));
  if (!n) exit(4);
  n->h.parent = 0;
  n->key = *static_cast<int*>(v);
  return &n->h;
}
static void core_destroy(tree_node_base* n) { free(n); }

static uint64_t core(unsigned int n, unsigned int reps) {
  uint64_t h = BENCH_HASH_INIT;
  unsigned int range = n / 4 + 1;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(91 + k);
    tree_base t(core_compare, nullptr);
    for (unsigned int i = 0; i < n; i++) {
      int v = static_cast<int>(bench_below(&r, range));
      t.insert_equal(&v, &core_make);
    }
    uint64_t hits = 0, erased = 0;
    for (unsigned int i = 0; i < n; i++) {
      int v = static_cast<int>(bench_below(&r, 2 * range));
      if (t.find(&v).node != t.end_node()) hits++;
    }
    for (unsigned int i = 0; i < n / 2; i++) {
      int v = static_cast<int>(bench_below(&r, range));
      erased += t.erase(&v, &core_destroy);
    }
    uint64_t sum = 0, j = 0;
    for (tree_iterator_base i = {t.header.left}; i.node != t.end_node(); i.incr())
      sum += static_cast<uint64_t>(reinterpret_cast<core_node*>(i.node)->key) * ++j;
    h = bench_mix(bench_mix(bench_mix(bench_mix(h, hits), erased), sum), t.node_count);
    t.clear(&core_destroy);
  }
  return h;
}
#else
static bool core_less(const int& a, const int& b) { return a < b; }
bool (*volatile core_compare)(const int&, const int&) = &core_less;

static uint64_t core(unsigned int n, unsigned int reps) {
  typedef std::multiset<int, bool (*)(const int&, const int&)> Tree;
  uint64_t h = BENCH_HASH_INIT;
  unsigned int range = n / 4 + 1;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(91 + k);
    bool (*less)(const int&, const int&) = core_compare;
    Tree t(less);
    for (unsigned int i = 0; i < n; i++) t.insert(static_cast<int>(bench_below(&r, range)));
    uint64_t hits = 0, erased = 0;
    for (unsigned int i = 0; i < n; i++)
      if (t.find(static_cast<int>(bench_below(&r, 2 * range))) != t.end()) hits++;
    for (unsigned int i = 0; i < n / 2; i++) {
      Tree::iterator it = t.find(static_cast<int>(bench_below(&r, range)));
      if (it != t.end()) {
        t.erase(it);
        erased++;
      }
    }
    uint64_t sum = 0, j = 0;
    for (Tree::const_iterator it = t.begin(); it != t.end(); ++it) sum += static_cast<uint64_t>(*it) * ++j;
    h = bench_mix(bench_mix(bench_mix(bench_mix(h, hits), erased), sum), t.size());
  }
  return h;
}
#endif

int main(int argc, char** argv) {
  struct bench_args a = bench_parse(argc, argv);
  uint64_t h;
  if (bench_is(&a, "insert")) h = insert(a.n, a.reps);
  else if (bench_is(&a, "mixed")) h = mixed(a.n, a.reps);
  else if (bench_is(&a, "set")) h = unique_set(a.n, a.reps);
  else if (bench_is(&a, "map")) h = counts(a.n, a.reps);
  else if (bench_is(&a, "multimap")) h = multi(a.n, a.reps);
  else if (bench_is(&a, "core")) h = core(a.n, a.reps);
  else return bench_unknown(&a), 2;
  bench_result(&a, h);
  return 0;
}
