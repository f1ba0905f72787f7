/* make_unique when memory runs out: an empty unique_ptr and no constructor
 * run, for objects and arrays; otherwise one block of the object's size,
 * given back by the owner. */
#include <brisk/memory.h>
#include "check.h"
#include "probe.h"

namespace {

struct counted_ctor {
  static int made, live;
  int v[5];
  explicit counted_ctor(int x) : v{x, x, x, x, x} {
    ++made;
    ++live;
  }
  counted_ctor() : counted_ctor(0) {}
  ~counted_ctor() { --live; }
};
int counted_ctor::made, counted_ctor::live;

}  // namespace

TEST(exhaustion_gives_an_empty_owner) {
  counted_ctor::made = 0;
  probe::start();
  probe::fail_at(1);
  unique_ptr<counted_ctor> p = make_unique<counted_ctor>(3);
  probe::fail_at(0);
  CHECK(!p);
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(counted_ctor::made, 0);

  probe::start();
  probe::fail_at(1);
  unique_ptr<counted_ctor[]> a = make_unique<counted_ctor[]>(4);
  probe::fail_at(0);
  CHECK(!a);
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(counted_ctor::made, 0);

  /* A count whose bytes do not fit asks for no block it could wrap to. */
  unique_ptr<counted_ctor[]> huge = make_unique<counted_ctor[]>(0xffffffffu);
  CHECK(!huge);
  CHECK_EQ(counted_ctor::made, 0);
}

TEST(one_block_of_the_object_given_back) {
  unsigned int live = probe::live();
  probe::start();
  {
    unique_ptr<counted_ctor> p = make_unique<counted_ctor>(7);
    CHECK(p);
    CHECK_EQ(p->v[4], 7);
    CHECK_EQ(probe::calls(), 1u);
    CHECK_EQ(probe::request(0), static_cast<unsigned int>(sizeof(counted_ctor)));
    unique_ptr<int[]> a = make_unique<int[]>(10);
    CHECK_EQ(probe::calls(), 2u);
    CHECK_EQ(probe::request(1), static_cast<unsigned int>(10 * sizeof(int)));
    unique_ptr<counted_ctor[]> b = make_unique<counted_ctor[]>(3);
    CHECK_EQ(counted_ctor::live, 4);
    CHECK_EQ(probe::calls(), 3u);
  }
  CHECK_EQ(counted_ctor::live, 0);
  CHECK_EQ(probe::frees(), 3u);
  CHECK_EQ(probe::live(), live);
}
