/* An element that counts the live objects of its type, so that leaks and
 * double destruction show. It survives relocation as raw bytes. */
#ifndef BRISK_TEST_COUNTED_H
#define BRISK_TEST_COUNTED_H

struct counted {
  static int live;
  int v;
  counted(int x = 0) : v(x) { ++live; }
  counted(const counted& c) : v(c.v) { ++live; }
  counted(counted&& c) : v(c.v) {
    c.v = -1;
    ++live;
  }
  counted& operator=(const counted& c) {
    v = c.v;
    return *this;
  }
  ~counted() {
    *static_cast<volatile int*>(&v) = -999; /* a destroyed value reads as none */
    --live;
  }
  bool operator==(const counted& o) const { return v == o.v; }
  bool operator<(const counted& o) const { return v < o.v; }
};

/* Each test program that includes this defines the count once. */
int counted::live;

#endif
