/* What the streams ask of the allocator, and the fatal stop when it has
 * nothing to give. */
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <brisk/fstream.h>
#include <brisk/sstream.h>
#include "check.h"
#include "fixture.h"
#include "probe.h"

TEST(numbers_need_no_heap) {
  sink sk;
  ostream os(&sk);
  probe::start();
  os << 12345 << -5LL << 18446744073709551615ULL << 3.25 << 1e300 << -1.7976931348623157e308
     << static_cast<const void*>(&sk) << true << 'c' << "text";
  // 1.0 / 3 is written with a precision of 400, far more digits than a double carries, and even
  // that long text must be built without the heap.
  os << hex << showbase << 255 << scientific << 1e-300;
  os.precision(400);
  os << 1.0 / 3;
  CHECK_EQ(probe::calls(), 0u);
  CHECK_EQ(os.rdstate(), 0u);

  source src("42 -7 3.5 1e300 0x1f 12345678901234567890");
  istream is(&src);
  probe::start();
  int a;
  long long b;
  double c, d;
  unsigned int e;
  unsigned long long f;
  is >> a >> b >> c >> d >> hex >> e >> dec >> f;
  CHECK_EQ(probe::calls(), 0u);
  CHECK_EQ(a, 42);
  // Read under hex, 0x1f is 1 * 16 + 15 = 31.
  CHECK_EQ(e, 31u);
  // Above the largest signed 64-bit value, so it arrives intact only if the whole unsigned range
  // is parsed.
  CHECK_EQ(f, 12345678901234567890ULL);
}

TEST(padding_allocates_only_the_fill) {
  sink sk;
  ostream os(&sk);
  unsigned int live = probe::live();
  probe::start();
  // Five digits already exceed the width of 3, so there is no fill to build.
  os << setw(3) << 12345;
  CHECK_EQ(probe::calls(), 0u);
  // One digit in a width of 10 needs nine fill characters: one allocation, released again by the
  // time live() is compared.
  os << setw(10) << 5;
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(probe::live(), live);
}

TEST(streams_without_user_words_allocate_nothing) {
  sink sk;
  probe::start();
  {
    ostream os(&sk);
    istream is(&sk);
    iostream io(&sk);
  }
  CHECK_EQ(probe::calls(), 0u);
}

TEST(user_words_grow_to_the_index) {
  sink sk;
  ostream os(&sk);
  probe::start();
  // Index 5 needs words 0 to 5, hence a request for six.
  os.iword(5) = 1;
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(probe::last_request(), 6 * sizeof(long));
  // Both indexes lie within those six words, and pword needs no block of its own.
  os.iword(2);
  os.pword(5);
  CHECK_EQ(probe::calls(), 1u);
  // Growing to ten words takes a new block and frees the old one; the 1 stored at index 5 must
  // survive the move.
  os.iword(9);
  CHECK_EQ(probe::calls(), 2u);
  CHECK_EQ(probe::last_request(), 10 * sizeof(long));
  CHECK_EQ(probe::frees(), 1u);
  CHECK_EQ(os.iword(5), 1L);
}

TEST(file_and_string_streams_release_their_buffers) {
  unsigned int live = probe::live();
  probe::start();
  {
    ofstream o("/dev/null");
    o << "x";
    ifstream i("/dev/null");
    istringstream is(string("abc"));
    ostringstream os;
    os << "abc";
  }
  CHECK_EQ(probe::live(), live);
  probe::start();
  {
    // A failed open must not have asked for a buffer at all.
    ifstream missing("/nonexistent/brisk");
  }
  CHECK_EQ(probe::calls(), 0u);
  probe::start();
  ofstream o("/dev/null");
  o.close();
  // The stream is still in scope here, so its destructor cannot be what released the memory.
  CHECK_EQ(probe::live(), live); /* close() already releases the buffer */
}

TEST(out_of_memory_is_a_fatal_stop) {
  sink sk;
  ostream os(&sk);
  CHECK_FATAL((probe::fail_at(1), os.iword(0)), "ios::reserve_words out of memory");
  CHECK_FATAL((probe::fail_at(1), os.pword(3)), "ios::reserve_words out of memory");
  CHECK_FATAL((probe::fail_at(1), ifstream("/dev/null")), "ifstream::ifstream out of memory");
  CHECK_FATAL((probe::fail_at(1), ofstream("/dev/null")), "ofstream::ofstream out of memory");
  // Built before the failure is armed, so that the first allocation to fail is the stream's and
  // not this string's.
  string text("some text");
  CHECK_FATAL((probe::fail_at(1), istringstream(text)),
              "istringstream::istringstream out of memory");
  CHECK_FATAL((probe::fail_at(1), ostringstream()), "ostringstream::ostringstream out of memory");
}
