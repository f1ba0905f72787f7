/* unique_ptr and make_unique: ownership seen through a type that counts its
 * live objects, deleters with state that record what they delete, the
 * array form, conversions to a base, and move-only elements in vectors and
 * lists (growth, erase, sort). */
#include <brisk/algorithm.h>
#include <brisk/list.h>
#include <brisk/memory.h>
#include <brisk/vector.h>
#include "check.h"

namespace {

// live is constructions minus destructions, so a leak leaves it above 0 and a double delete may
// push it below. Tests compare it with exact numbers and therefore rely on earlier ones having
// brought it back to 0. The implicit copy constructor does not count, so tracked objects are never
// copied here, only their owners moved.
struct base {
  static int live;
  base() { ++live; }
  virtual ~base() { --live; }
};
int base::live;

struct tracked : base {
  int v;
  explicit tracked(int x = 0) : v(x) {}
  ~tracked() { v = -999; }
};

/* Deletes and records: how many calls, the last pointer, and a tag that
 * moves along with the deleter. */
struct recording_delete {
  // calls points outside the deleter so that the count survives it and can be shared by several
  // deleters; tag and last live inside and are read through get_deleter().
  int* calls;
  int tag;
  tracked* last;
  void operator()(tracked* p) {
    ++*calls;
    last = p;
    delete p;
  }
};

// Called with 0, the int overload is the better match, but it drops out when T cannot be built
// from a const T&, leaving the variadic one to answer false.
template <class T>
auto copyable(int) -> decltype(T(declval<const T&>()), true) { return true; }
template <class T>
bool copyable(...) { return false; }

}  // namespace

static_assert(sizeof(unique_ptr<tracked>) == sizeof(tracked*), "an empty deleter takes no room");
static_assert(sizeof(unique_ptr<int[]>) == sizeof(int*), "the array form neither");
static_assert(sizeof(unique_ptr<tracked, void (*)(tracked*)>) == 2 * sizeof(void*),
              "a function pointer is stored");

TEST(owns_one_object) {
  {
    unique_ptr<tracked> none;
    CHECK(!none);
    CHECK(none.get() == nullptr);
    CHECK(none == nullptr && nullptr == none);
    unique_ptr<tracked> also(nullptr);
    CHECK(!also);
  }
  CHECK_EQ(base::live, 0);
  {
    unique_ptr<tracked> p(new tracked(1));
    CHECK(p && p != nullptr && nullptr != p);
    CHECK_EQ(p->v, 1);
    CHECK_EQ((*p).v, 1);
    CHECK_EQ(base::live, 1);
    tracked* second = new tracked(2);
    // The 1 is deleted and the 2 taken over, so the count stays at 1.
    p.reset(second);
    CHECK_EQ(base::live, 1);
    CHECK_EQ(p.get(), second);
    // Release gives the pointer up without deleting, which is why live is still 1 and the test
    // must delete it by hand.
    tracked* mine = p.release();
    CHECK_EQ(mine, second);
    CHECK(!p);
    CHECK_EQ(base::live, 1);
    delete mine;
    p.reset(new tracked(3));
    p.reset();
    CHECK_EQ(base::live, 0);
    p.reset(new tracked(4));
    p = nullptr;
    CHECK(!p);
    CHECK_EQ(base::live, 0);
    // Left for the destructor at the closing brace; the count after the block proves that it ran.
    p.reset(new tracked(5));
  }
  CHECK_EQ(base::live, 0);
  CHECK(!copyable<unique_ptr<tracked>>(0));
  CHECK(copyable<tracked>(0));
}

TEST(moves_hand_the_object_over) {
  unique_ptr<tracked> a(new tracked(1));
  tracked* raw = a.get();
  unique_ptr<tracked> b(move(a));
  CHECK(!a);
  CHECK_EQ(b.get(), raw);
  unique_ptr<tracked> c(new tracked(2));
  c = move(b); /* the 2 goes */
  CHECK_EQ(base::live, 1);
  CHECK(!b);
  CHECK_EQ(c.get(), raw);
  unique_ptr<tracked>& same = c;
  // Self-move through a reference: an assignment that deleted its old object before taking the
  // source's pointer would leave c dangling.
  c = move(same);
  CHECK_EQ(c.get(), raw);
  CHECK_EQ(base::live, 1);

  unique_ptr<tracked> d(new tracked(3));
  // c and d hold 1 and 3; this swap makes them 3 and 1, and the member swap below puts them back,
  // so d has the 3 that moves to the base owner.
  swap(c, d);
  CHECK_EQ(c->v, 3);
  CHECK_EQ(d->v, 1);
  c.swap(d);
  CHECK_EQ(c->v, 1);

  /* To a base, whose virtual destructor reaches the whole object. */
  unique_ptr<base> up(move(d));
  CHECK(!d);
  CHECK_EQ(static_cast<tracked*>(up.get())->v, 3);
  // Assigning from an owner of the derived type deletes the 3; c's 1 and the new 9 remain, hence
  // 2.
  up = make_unique<tracked>(9);
  CHECK_EQ(base::live, 2);
  up.reset();
  c.reset();
  CHECK_EQ(base::live, 0);

  // Both are empty by now, and empty owners compare equal.
  CHECK(c == d);
  unique_ptr<tracked> e(new tracked), f(new tracked);
  CHECK(e != f);
  // Which address is lower is unknown, so the order is checked against that of the raw pointers.
  CHECK_EQ(e < f, e.get() < f.get());
  CHECK_EQ(f < e, f.get() < e.get());
}

TEST(deleters_with_state_and_without) {
  int calls = 0;
  {
    unique_ptr<tracked, recording_delete> p(new tracked(1), recording_delete{&calls, 7, nullptr});
    CHECK_EQ(p.get_deleter().tag, 7);
    tracked* first = p.get();
    // The stored deleter itself is called, so its last field afterwards names the object just
    // removed.
    p.reset(new tracked(2));
    CHECK_EQ(calls, 1);
    CHECK_EQ(p.get_deleter().last, first);
    /* The deleter travels with the object. */
    unique_ptr<tracked, recording_delete> q(move(p));
    CHECK_EQ(q.get_deleter().tag, 7);
    unique_ptr<tracked, recording_delete> r(new tracked(3), recording_delete{&calls, 8, nullptr});
    r = move(q); /* r's own deleter deletes the 3, then r takes q's */
    CHECK_EQ(calls, 2);
    CHECK_EQ(r.get_deleter().tag, 7);
    CHECK_EQ(r->v, 2);
    CHECK_EQ(base::live, 1);
    const unique_ptr<tracked, recording_delete>& cr = r;
    CHECK_EQ(cr.get_deleter().tag, 7);
  }
  // The third call comes from r, the only one of the three still owning an object at the end of
  // the block.
  CHECK_EQ(calls, 3);
  CHECK_EQ(base::live, 0);

  /* A function, and a lambda without captures. */
  static int freed;
  // A static needs no capture, so the lambdas can use it and the first still converts to a
  // function pointer.
  freed = 0;
  {
    unique_ptr<tracked, void (*)(tracked*)> p(new tracked, [](tracked* t) {
      ++freed;
      delete t;
    });
    auto drop = [](tracked* t) {
      freed += 10;
      delete t;
    };
    unique_ptr<tracked, decltype(drop)> q(new tracked, drop);
    static_assert(sizeof q == sizeof(tracked*), "a lambda without captures takes no room");
  }
  // 1 from the function pointer and 10 from the lambda: each deleter ran exactly once.
  CHECK_EQ(freed, 11);
  CHECK_EQ(base::live, 0);

  /* An empty owner calls no deleter; release keeps it from the object. */
  calls = 0;
  tracked* kept;
  {
    unique_ptr<tracked, recording_delete> none(nullptr, recording_delete{&calls, 0, nullptr});
    unique_ptr<tracked, recording_delete> gone(new tracked, recording_delete{&calls, 0, nullptr});
    kept = gone.release();
  }
  CHECK_EQ(calls, 0);
  delete kept;
}

namespace {

/* Deletes while its owner already holds the new pointer. */
struct owner_watch;
typedef unique_ptr<tracked, owner_watch> watched;
// owner is a pointer to a pointer because the deleter is built before the unique_ptr that it looks
// into has an address to give.
struct owner_watch {
  watched** owner;
  tracked** seen;
  void operator()(tracked* p) {
    *seen = (*owner)->get();
    delete p;
  }
};

}  // namespace

TEST(reset_takes_the_new_pointer_before_deleting) {
  watched* self = nullptr;
  tracked* seen = nullptr;
  watched w(new tracked(1), owner_watch{&self, &seen});
  // Must be set before the first reset, as the deleter follows self without checking it. The final
  // reset leaves w empty, so its destructor calls no deleter.
  self = &w;
  tracked* next = new tracked(2);
  w.reset(next);
  CHECK_EQ(seen, next);
  w.reset();
  CHECK(seen == nullptr);
  CHECK_EQ(base::live, 0);
}

TEST(arrays) {
  {
    unique_ptr<tracked[]> a(new tracked[4]);
    CHECK_EQ(base::live, 4);
    a[2].v = 5;
    CHECK_EQ(a[2].v, 5);
    CHECK_EQ(a.get()[2].v, 5);
    // The array form must destroy every element: 4 go and 2 come.
    a.reset(new tracked[2]);
    CHECK_EQ(base::live, 2);
    unique_ptr<tracked[]> b(move(a));
    CHECK(!a);
    CHECK_EQ(base::live, 2);
    a = move(b);
    CHECK(a && !b);
    // The 2 elements now in a and 3 new ones make 5.
    b = make_unique<tracked[]>(3);
    CHECK_EQ(base::live, 5);
    b = nullptr;
    CHECK_EQ(base::live, 2);
  }
  CHECK_EQ(base::live, 0);

  /* make_unique value-initialises: numbers are 0. */
  unique_ptr<int[]> z = make_unique<int[]>(64);
  bool zeros = true;
  for (unsigned int i = 0; i < 64; ++i) zeros = zeros && z[i] == 0;
  CHECK(zeros);

  static int freed;
  freed = 0;
  {
    auto drop = [](int* p) {
      ++freed;
      delete[] p;
    };
    unique_ptr<int[], decltype(drop)> p(new int[3], drop);
    p[0] = 1;
  }
  CHECK_EQ(freed, 1);
}

namespace {

// Takes one move-only argument and one reference, so make_unique has to pass the first on as an
// rvalue and the second as the caller's own variable; a copy of n would show in the address check.
struct pair_of {
  unique_ptr<tracked> held;
  int& seen;
  pair_of(unique_ptr<tracked> h, int& s) : held(move(h)), seen(s) {}
};

}  // namespace

TEST(make_unique_forwards_its_arguments) {
  unique_ptr<tracked> t = make_unique<tracked>(41);
  CHECK_EQ(t->v, 41);
  unique_ptr<tracked> d = make_unique<tracked>();
  CHECK_EQ(d->v, 0);
  int n = 3;
  tracked* raw = t.get();
  unique_ptr<pair_of> p = make_unique<pair_of>(move(t), n);
  CHECK(!t);
  CHECK_EQ(p->held.get(), raw);
  CHECK_EQ(&p->seen, &n);
  // Deleting the pair_of also deletes the tracked object in held, through the member's destructor.
  p.reset();
  d.reset();
  CHECK_EQ(base::live, 0);
}

TEST(move_only_elements_in_vectors_and_lists) {
  {
    vector<unique_ptr<tracked>> v;
    // Element i holds 99 - i, so the values run down from 99 to 0.
    for (int i = 0; i < 100; ++i) v.push_back(make_unique<tracked>(99 - i));
    v.emplace_back(new tracked(-1));
    CHECK_EQ(base::live, 101);
    // Removes the 89 at index 10, and the 88 behind it moves up into its place.
    v.erase(v.begin() + 10);
    CHECK_EQ(base::live, 100);
    CHECK_EQ(v[10]->v, 88);
    v.insert(v.begin(), make_unique<tracked>(500));
    CHECK_EQ(v.size(), 101u);
    /* sorted by value: moves only */
    sort(v.begin(), v.end(), [](const unique_ptr<tracked>& a, const unique_ptr<tracked>& b) {
      return a->v < b->v;
    });
    CHECK_EQ(v.front()->v, -1);
    CHECK_EQ(v.back()->v, 500);
    stable_sort(v.begin(), v.end(), [](const unique_ptr<tracked>& a, const unique_ptr<tracked>& b) {
      return a->v > b->v;
    });
    CHECK_EQ(v.front()->v, 500);
    bool down = true;
    // Strict comparison works because all values are distinct: 0 to 99 without 89, then -1 and
    // 500.
    for (unsigned int i = 1; i < v.size(); ++i) down = down && v[i - 1]->v > v[i]->v;
    CHECK(down);
    CHECK_EQ(base::live, 101);
    vector<unique_ptr<tracked>> w(move(v));
    CHECK_EQ(w.size(), 101u);
    w.pop_back();
    CHECK_EQ(base::live, 100);
    w.clear();
    CHECK_EQ(base::live, 0);
    // Shows that the vector is usable after clear, and leaves one element for its destructor.
    w.push_back(make_unique<tracked>(1));
  }
  CHECK_EQ(base::live, 0);
  {
    list<unique_ptr<tracked>> l;
    for (int i = 0; i < 10; ++i) l.push_back(make_unique<tracked>(i));
    l.push_front(unique_ptr<tracked>(new tracked(-5)));
    CHECK_EQ(base::live, 11);
    CHECK_EQ(l.front()->v, -5);
    l.pop_front();
    // Drops the 0 after the -5 has gone, so 1 to 9 remain.
    l.erase(l.begin());
    CHECK_EQ(base::live, 9);
    CHECK_EQ(l.front()->v, 1);
    list<unique_ptr<tracked>> m;
    m.splice(m.end(), l);
    CHECK(l.empty());
    CHECK_EQ(m.back()->v, 9);
    // Leaves an empty owner in the last node. pop_back then deletes no tracked object, and the
    // count stays at 9: eight in m and one in out.
    unique_ptr<tracked> out(move(m.back()));
    m.pop_back();
    CHECK_EQ(out->v, 9);
    CHECK_EQ(base::live, 9);
  }
  CHECK_EQ(base::live, 0);
}
