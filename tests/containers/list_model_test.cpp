/* list<T> against a model of its own, an array of values, over seeded random
 * sequences of every list operation on one list and between two. After each
 * step both lists must hold the model's values in order walking forward and
 * backward, report its size, return the positions the operation promises,
 * and keep exactly as many elements alive as the models hold. Splices within
 * one list are often handed a position at the edge of their own range. */
#include <brisk/list.h>
#include "check.h"
#include "rng.h"

namespace {

/* key is what == compares, so that remove hits several; id tells the
 * elements apart, so that a misplaced one shows. */
struct elem {
  static int live;
  int key, id;
  elem() : key(0), id(0) { ++live; }
  elem(int k, int i) : key(k), id(i) { ++live; }
  elem(const elem& e) : key(e.key), id(e.id) { ++live; }
  elem(elem&& e) : key(e.key), id(e.id) {
    e.key = e.id = -1;
    ++live;
  }
  elem& operator=(const elem& e) {
    key = e.key;
    id = e.id;
    return *this;
  }
  ~elem() {
    *static_cast<volatile int*>(&id) = -999; /* a destroyed element reads as none */
    --live;
  }
  bool operator==(const elem& o) const { return key == o.key; }
};
int elem::live;

struct value {
  int key, id;
};

/* Both lists together stay within LIMIT elements, so each fits a model;
 * KEYS tells how many different keys remove can hit. */
enum { LIMIT = 64, KEYS = 12 };

struct model {
  value v[LIMIT];
  unsigned int n = 0;

  void insert(unsigned int at, value x) {
    for (unsigned int i = n; i > at; --i) v[i] = v[i - 1];
    v[at] = x;
    ++n;
  }
  value take(unsigned int at) {
    value x = v[at];
    for (unsigned int i = at; i + 1 < n; ++i) v[i] = v[i + 1];
    --n;
    return x;
  }
  /* Moves [f, t) to stand before p, which lies outside (f, t). */
  void move_range(unsigned int p, unsigned int f, unsigned int t) {
    if (p >= f && p <= t) return;
    value block[LIMIT];
    unsigned int k = t - f;
    for (unsigned int i = 0; i < k; ++i) block[i] = take(f);
    if (p > t) p -= k;
    for (unsigned int i = 0; i < k; ++i) insert(p + i, block[i]);
  }
};

typedef list<elem> L;

template <class It>
It step(It i, unsigned int n) {
  while (n--) ++i;
  return i;
}

bool same_value(const elem& e, const value& v, const char* dir, unsigned int i) {
  if (e.key == v.key && e.id == v.id) return true;
  CONTEXT("%s, index %u", dir, i);
  CHECK_EQ(e.key, v.key);
  CHECK_EQ(e.id, v.id);
  return false;
}

/* The whole contents both ways (each walk bounded, so a broken ring fails
 * instead of looping), then size, empty, front and back. */
bool matches(const L& l, const model& m) {
  unsigned int i = 0;
  L::const_iterator it = l.begin();
  for (; i < m.n && it != l.end(); ++it, ++i)
    if (!same_value(*it, m.v[i], "forward", i)) return false;
  if (!CHECK_EQ(i, m.n) || !CHECK(it == l.end())) return false;
  it = l.end();
  for (i = m.n; i > 0 && it != l.begin(); --i)
    if (!same_value(*--it, m.v[i - 1], "backward", i - 1)) return false;
  if (!CHECK_EQ(i, 0u) || !CHECK(it == l.begin()) || !CHECK(--it == l.end())) return false;
  if (!CHECK_EQ(l.size(), m.n) || !CHECK_EQ(l.empty(), m.n == 0)) return false;
  return m.n == 0 || (same_value(l.front(), m.v[0], "front", 0) &&
                      same_value(l.back(), m.v[m.n - 1], "back", m.n - 1));
}

enum op {
  PUSH_BACK, PUSH_FRONT, POP_BACK, POP_FRONT, INSERT_ONE, INSERT_N, INSERT_RANGE, INSERT_LIST,
  EMPLACE, EMPLACE_END, ERASE_ONE, ERASE_RANGE, SPLICE_ONE_SELF, SPLICE_RANGE_SELF,
  SPLICE_ALL, SPLICE_ONE, SPLICE_RANGE, REMOVE, REVERSE, RESIZE, ASSIGN, SWAP, COPY, MOVE, OPS
};
const char* const op_names[OPS] = {
    "push_back", "push_front", "pop_back", "pop_front", "insert(pos, v)", "insert(pos, n, v)",
    "insert(pos, first, last)", "insert(pos, {...})", "emplace", "emplace_back/front",
    "erase(pos)", "erase(first, last)", "splice(pos, self, i)", "splice(pos, self, first, last)",
    "splice(pos, other or self)", "splice(pos, other, i)", "splice(pos, other, first, last)",
    "remove", "reverse", "resize", "assign", "swap", "copy", "move"};

/* One seeded run of operations on two lists; false at the first mismatch,
 * where the run stops. */
struct run {
  rng r;
  L lists[2];
  model models[2];
  int next_id = 1;

  explicit run(unsigned int seed) : r(seed) {}

  unsigned int total() const { return models[0].n + models[1].n; }
  unsigned int room() const { return LIMIT - total(); }
  value fresh() { return value{static_cast<int>(r.below(KEYS)), next_id++}; }

  bool step_once(L& x, model& mx, L& y, model& my, op o) {
    unsigned int at = r.below(mx.n + 1);
    L::const_iterator pos = step(x.cbegin(), at);
    switch (o) {
      case PUSH_BACK:
      case PUSH_FRONT: {
        if (!room()) break;
        value v = fresh();
        elem e(v.key, v.id);
        if (o == PUSH_BACK)
          r.below(2) ? x.push_back(e) : x.push_back(elem(v.key, v.id));
        else
          r.below(2) ? x.push_front(e) : x.push_front(elem(v.key, v.id));
        mx.insert(o == PUSH_BACK ? mx.n : 0, v);
        break;
      }
      case POP_BACK:
        if (mx.n) {
          x.pop_back();
          mx.take(mx.n - 1);
        }
        break;
      case POP_FRONT:
        if (mx.n) {
          x.pop_front();
          mx.take(0);
        }
        break;
      case INSERT_ONE:
      case EMPLACE: {
        if (!room()) break;
        value v = fresh();
        elem e(v.key, v.id);
        L::iterator made = o == EMPLACE ? x.emplace(pos, v.key, v.id)
                           : r.below(2)  ? x.insert(pos, e)
                                         : x.insert(pos, elem(v.key, v.id));
        mx.insert(at, v);
        if (!CHECK(made == step(x.begin(), at))) return false;
        break;
      }
      case EMPLACE_END: {
        if (!room()) break;
        value v = fresh();
        bool back = r.below(2);
        elem& made = back ? x.emplace_back(v.key, v.id) : x.emplace_front(v.key, v.id);
        mx.insert(back ? mx.n : 0, v);
        if (!CHECK_EQ(&made, back ? &x.back() : &x.front())) return false;
        break;
      }
      case INSERT_N: {
        unsigned int k = r.below(4);
        if (k > room()) break;
        value v = fresh();
        L::iterator first = x.insert(pos, k, elem(v.key, v.id));
        for (unsigned int i = 0; i < k; ++i) mx.insert(at, v);
        /* The first one inserted, or pos when none was: index at either way. */
        if (!CHECK(first == step(x.begin(), at))) return false;
        break;
      }
      case INSERT_RANGE: {
        L::iterator first;
        if (r.below(2)) { /* from an array */
          unsigned int k = r.below(4);
          if (k > room()) break;
          elem src[3];
          for (unsigned int i = 0; i < k; ++i) {
            value v = fresh();
            src[i] = elem(v.key, v.id);
            mx.insert(at + i, v);
          }
          first = x.insert(pos, src, src + k);
        } else { /* copies of a range of the other list */
          unsigned int f = r.below(my.n + 1), t = f + r.below(my.n - f + 1);
          if (t - f > room()) break;
          first = x.insert(pos, step(y.cbegin(), f), step(y.cbegin(), t));
          for (unsigned int i = f; i < t; ++i) mx.insert(at + i - f, my.v[i]);
        }
        if (!CHECK(first == step(x.begin(), at))) return false;
        break;
      }
      case INSERT_LIST: {
        if (room() < 2) break;
        value v = fresh(), w = fresh();
        L::iterator first = x.insert(pos, {elem(v.key, v.id), elem(w.key, w.id)});
        mx.insert(at, v);
        mx.insert(at + 1, w);
        if (!CHECK(first == step(x.begin(), at))) return false;
        break;
      }
      case ERASE_ONE:
        if (mx.n) {
          at = r.below(mx.n);
          L::iterator after = x.erase(step(x.cbegin(), at));
          mx.take(at);
          if (!CHECK(after == step(x.begin(), at))) return false;
        }
        break;
      case ERASE_RANGE: { /* short ranges, so that the lists stay long */
        unsigned int f = r.below(mx.n + 1), t = f + r.below((mx.n - f < 4 ? mx.n - f : 4) + 1);
        L::iterator after = x.erase(step(x.cbegin(), f), step(x.cbegin(), t));
        for (unsigned int i = f; i < t; ++i) mx.take(f);
        if (!CHECK(after == step(x.begin(), f))) return false;
        break;
      }
      case SPLICE_ONE_SELF: {
        if (!mx.n) break;
        unsigned int i = r.below(mx.n);
        unsigned int p = i; /* onto itself, onto its follower, or anywhere */
        switch (r.below(3)) {
          case 1: p = i + 1; break;
          case 2: p = r.below(mx.n + 1); break;
        }
        const elem* moved = &*step(x.cbegin(), i);
        x.splice(step(x.cbegin(), p), x, step(x.cbegin(), i));
        mx.move_range(p, i, i + 1);
        unsigned int now = p == i || p == i + 1 ? i : p > i ? p - 1 : p;
        if (!CHECK_EQ(&*step(x.cbegin(), now), moved)) return false; /* relinked, not copied */
        break;
      }
      case SPLICE_RANGE_SELF: {
        unsigned int f = r.below(mx.n + 1), t = f + r.below(mx.n - f + 1);
        unsigned int p = r.below(mx.n + 1);
        if (r.below(2) || (f < p && p < t)) p = r.below(2) ? f : t;
        x.splice(step(x.cbegin(), p), x, step(x.cbegin(), f), step(x.cbegin(), t));
        mx.move_range(p, f, t);
        break;
      }
      case SPLICE_ALL:
        if (!r.below(4)) { /* onto itself: only its bounds are allowed, and move nothing */
          x.splice(r.below(2) ? x.cbegin() : x.cend(), x);
          break;
        }
        x.splice(pos, y);
        for (unsigned int i = 0; i < my.n; ++i) mx.insert(at + i, my.v[i]);
        my.n = 0;
        break;
      case SPLICE_ONE: {
        if (!my.n) break;
        unsigned int i = r.below(my.n);
        const elem* moved = &*step(y.cbegin(), i);
        x.splice(pos, y, step(y.cbegin(), i));
        mx.insert(at, my.take(i));
        if (!CHECK_EQ(&*step(x.cbegin(), at), moved)) return false;
        break;
      }
      case SPLICE_RANGE: {
        unsigned int f = r.below(my.n + 1), t = f + r.below(my.n - f + 1);
        x.splice(pos, y, step(y.cbegin(), f), step(y.cbegin(), t));
        for (unsigned int i = f; i < t; ++i) mx.insert(at + i - f, my.take(f));
        break;
      }
      case REMOVE: {
        int key;
        if (mx.n && r.below(2)) { /* through a reference to one of the removed */
          unsigned int i = r.below(mx.n);
          key = mx.v[i].key;
          x.remove(*step(x.cbegin(), i));
        } else {
          key = static_cast<int>(r.below(KEYS + 1));
          x.remove(elem(key, 0));
        }
        for (unsigned int i = mx.n; i-- > 0;)
          if (mx.v[i].key == key) mx.take(i);
        break;
      }
      case REVERSE:
        x.reverse();
        for (unsigned int i = 0; i < mx.n / 2; ++i) {
          value t = mx.v[i];
          mx.v[i] = mx.v[mx.n - 1 - i];
          mx.v[mx.n - 1 - i] = t;
        }
        break;
      case RESIZE: {
        unsigned int k = mx.n + r.below(5); /* mostly within 2 of the length */
        k = k < 2 ? 0 : k - 2;
        if (!r.below(8)) k = r.below(mx.n + 4);
        if (k > mx.n + room()) break;
        value v = {0, 0};
        if (r.below(2)) {
          x.resize(k);
        } else {
          v = fresh();
          x.resize(k, elem(v.key, v.id));
        }
        while (mx.n > k) mx.take(mx.n - 1);
        while (mx.n < k) mx.insert(mx.n, v);
        break;
      }
      case ASSIGN: {
        value v[3];
        for (value& w : v) w = fresh();
        elem src[3] = {elem(v[0].key, v[0].id), elem(v[1].key, v[1].id), elem(v[2].key, v[2].id)};
        unsigned int form = r.below(7), k = form == 6 ? my.n : form == 5 ? 2 : r.below(4);
        if (k > mx.n + room()) break;
        value fill = v[0]; /* forms 0, 3 and 4 make k equal ones */
        switch (form) {
          case 0: x.assign(k, src[0]); break;
          case 1: x.assign(src, src + k); break;
          case 2: x = L(src, src + k); break; /* constructors, then move assignment */
          case 3: x = L(k, src[0]); break;
          case 4:
            x = L(k);
            fill = value{0, 0};
            break;
          case 5:
            if (r.below(2))
              x = {src[0], src[1]};
            else
              x = L{src[0], src[1]};
            break;
          default: x.assign(y.cbegin(), y.cend());
        }
        mx.n = 0;
        for (unsigned int i = 0; i < k; ++i)
          mx.insert(i, form == 6 ? my.v[i] : form == 0 || form == 3 || form == 4 ? fill : v[i]);
        break;
      }
      case SWAP: {
        if (r.below(4)) {
          r.below(2) ? x.swap(y) : swap(x, y);
          model t = mx;
          mx = my;
          my = t;
        } else {
          x.swap(x);
        }
        break;
      }
      case COPY:
        switch (r.below(3)) {
          case 0: { /* a copy equals it until one of them changes */
            L c(x);
            if (!matches(c, mx) || !CHECK(c == x) || !CHECK(!(c != x))) return false;
            c.push_back(elem(0, 0));
            if (!CHECK(c != x)) return false;
            break;
          }
          case 1:
            if (my.n > mx.n + room()) break;
            x = y;
            mx = my;
            break;
          default:
            x = *&x; /* self-assignment keeps everything */
        }
        break;
      case MOVE:
        if (r.below(2)) { /* out and back: the nodes go along */
          const elem* first = mx.n ? &x.front() : nullptr;
          L t(move(x));
          if (!matches(t, mx) || !CHECK(x.empty()) || !CHECK_EQ(x.size(), 0u)) return false;
          if (mx.n && !CHECK_EQ(&t.front(), first)) return false;
          x = move(t);
          if (!CHECK(t.empty())) return false;
        } else {
          y = move(x);
          my = mx;
          mx.n = 0;
        }
        break;
      case OPS:
        break;
    }
    return true;
  }

  bool go(unsigned int seed, unsigned int steps) {
    for (unsigned int s = 0; s < steps; ++s) {
      /* Every operation, and the growing ones again, so that the lists
       * stay long enough for ranges and splices to matter. */
      static const op grow[] = {PUSH_BACK, PUSH_FRONT, INSERT_ONE, INSERT_N, INSERT_RANGE, EMPLACE,
                                INSERT_N, INSERT_RANGE, INSERT_LIST, EMPLACE_END};
      unsigned int which = r.below(2), pick = r.below(OPS + sizeof grow / sizeof grow[0]);
      op o = pick < OPS ? static_cast<op>(pick) : grow[pick - OPS];
      CONTEXT("seed %u, step %u: %s on list %u", seed, s, op_names[o], which);
      if (!step_once(lists[which], models[which], lists[1 - which], models[1 - which], o))
        return false;
      if (!matches(lists[0], models[0]) || !matches(lists[1], models[1])) return false;
      if (!CHECK_EQ(elem::live, static_cast<int>(total()))) return false;
    }
    return true;
  }
};

}  // namespace

TEST(typed_list_follows_its_model) {
  for (unsigned int seed = 1; seed <= 300; ++seed) {
    run one(seed);
    if (!one.go(seed, 200)) break; /* the rest would only repeat it */
  }
  CHECK_EQ(elem::live, 0);
}
