/* The library's exported objects as the program sees them. Also built as a
 * fixed-address executable, which reaches them at addresses of its own:
 * the linker moves each into the program (a copy relocation), and what the
 * library builds, writes and reads must be that copy. */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <brisk/algorithm.h>
#include <brisk/iostream.h>
#include <brisk/net.h>
#include <brisk/new.h>
#include <brisk/vector.h>
#include "check.h"

extern "C" void __cxa_pure_virtual();

TEST(standard_streams_are_built_where_the_program_has_them) {
  struct {
    const char* name;
    ios* stream;
  } cases[] = {{"cin", &cin}, {"cout", &cout}, {"cerr", &cerr}};
  for (const auto& c : cases) {
    CONTEXT("%s", c.name);
    CHECK(c.stream->rdbuf() != nullptr);
    CHECK(c.stream->good());
    CHECK_EQ(c.stream->width(), 0u);
    CHECK_EQ(c.stream->fill(), ' ');
  }
  CHECK(cin.rdbuf() != cout.rdbuf());
  CHECK(cout.rdbuf() != cerr.rdbuf());
}

/* The library writes through the copy, at once and at exit, and reads its
 * input through cin's. */
TEST(standard_streams_reach_their_descriptors) {
  int out[2], in[2];
  CHECK_EQ(pipe(out), 0);
  CHECK_EQ(pipe(in), 0);
  CHECK_EQ(write(in[1], "31 ", 3), 3);
  close(in[1]);
  check::death d = check::in_child([&] {
    dup2(out[1], 1);
    dup2(in[0], 0);
    int n = 0;
    cin >> n;
    cout << "read " << n << endl;
    cout << "left for the exit";
    exit(0);
  });
  close(out[1]);
  close(in[0]);
  char got[64];
  unsigned int n = 0;
  for (ssize_t r; (r = read(out[0], got + n, sizeof got - n)) > 0;) n += static_cast<unsigned int>(r);
  close(out[0]);
  CHECK_EQ(d.signal, 0);
  CHECK_EQ(d.status, 0);
  CHECK_BYTES(got, n, "read 31\nleft for the exit", 25u);
}

TEST(the_fatal_cause_is_the_programs) {
  CHECK(eAbortCause == nullptr);
  /* The harness reads the cause in the child's SIGABRT handler. */
  CHECK_FATAL(__cxa_pure_virtual(), "pure virtual function called");
}

TEST(constants_hold_their_values) {
  static const unsigned char ff[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  CHECK_BYTES(macBrcast.bytes(), 6u, ff, 6u);
  CHECK(macBrcast.isBrcast());
  MacAddr m;
  CHECK(m.fromStr("ff:ff:ff:ff:ff:ff", 17));
  CHECK(m == macBrcast);
  CHECK_STR(macBrcast.str(), "FF:FF:FF:FF:FF:FF");

  CHECK_EQ(shellSortGapSequence[0], 436692u);
  CHECK_EQ(shellSortGapSequence[15], 1u);
  CHECK_EQ(shellSortGapSequence[16], 0u);
  for (unsigned int i = 1; i < 16; ++i) CHECK(shellSortGapSequence[i] < shellSortGapSequence[i - 1]);
  vector<int> v;
  for (int i = 0; i < 200; ++i) v.push_back((i * 7919) % 211);
  sort(v.begin(), v.end());
  for (unsigned int i = 1; i < v.size(); ++i) CHECK(v[i - 1] <= v[i]);

  int* p = new (std::nothrow) int(9);
  CHECK(p != nullptr);
  CHECK_EQ(*p, 9);
  delete p;
}
