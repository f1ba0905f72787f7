/* string: what is asked of malloc. The probe records every request and
 * reports usable sizes by a fixed model, so capacities and growth points
 * are the same on every target. */
#include <brisk/string.h>
#include "check.h"
#include "probe.h"
#include "support.h"

// Checks how many blocks string asks for, how large they are and how often they are freed. A test
// typically picks a model of usable sizes, prepares its strings, calls probe::start and runs the
// operation, then reads the requests and frees; what is built before the start stays out of the
// counts. Constructing n bytes asks for n + 1 rounded up to 8, while growth asks as if for at
// least 15 bytes, so for no less than 16. The capacity is the usable size less the terminator. The
// shared text has to be filled before a test reads from it.
static const unsigned int npos = string::npos;

/* Lengths, with the request that constructing a text of that length makes
 * and the one that growing to that capacity makes. */
static const struct {
  // construct is (n + 8) & ~7, which is n + 1 rounded up to a multiple of 8; grow is the same with
  // n raised to at least 15. They differ only below 8: 7 gives 15 & ~7 = 8 against 23 & ~7 = 16.
  unsigned int n, construct, grow;
} requests[] = {
    {0, 8, 16},        {1, 8, 16},        {7, 8, 16},        {8, 16, 16},
    {14, 16, 16},      {15, 16, 16},      {16, 24, 24},      {23, 24, 24},
    {24, 32, 32},      {31, 32, 32},      {100, 104, 104},   {1007, 1008, 1008},
    {1008, 1016, 1016}, {4095, 4096, 4096},
};

// The longest length in requests; a longer row there needs a larger value here, or construct would
// read past the array.
static const unsigned int most = 4095;
static char text[most + 1]; /* most bytes of 'a' to 'z', NUL-terminated */

// Has to run before text is used: a static array starts as zeros, and string(text) would then be
// empty. Calling it again writes the same bytes.
static void fill_text() {
  for (unsigned int i = 0; i < most; ++i) text[i] = static_cast<char>('a' + i % 26);
  text[most] = '\0';
}

// Indexed by the same k as the cases of construct, so the order here and there has to match.
static const char* const constructor_names[] = {
    "string(n, c)", "string(p, n)", "string(p)", "string(first, last)", "copy",
    "string(s, pos, n)", "substr"};
// Must equal the number of names and of cases; the last one, k = 6, is the default branch.
enum { CONSTRUCTORS = 7 };

/* Builds a text of n bytes by constructor k; src holds the same n bytes. */
static string construct(unsigned int k, unsigned int n, const string& src) {
  switch (k) {
    // The caller checks size and soundness but not the bytes, so these need not match text.
    case 0: return string(n, 'a');
    case 1: return string(text, n);
    case 2: {
      // string(p) has no count and stops at the first NUL, so one is put at n for the
      // construction. At n = 4095 that is the terminator itself, still inside the array.
      char saved = text[n];
      text[n] = '\0';
      string s(text);
      // Without this, string(text) in the longer rows would stop at the NUL left here.
      text[n] = saved;
      return s;
    }
    case 3: return string(text, text + n);
    case 4: return string(src);
    case 5: return string(src, 0u, npos);
    default: return src.substr(0u, n);
  }
}

TEST(construction_asks_for_the_text_and_its_terminator_rounded_to_8) {
  fill_text();
  probe::set_model(probe::DLMALLOC);
  for (const auto& r : requests) {
    // Built before probe::start, so its own block is not counted.
    string src(text, r.n);
    for (unsigned int k = 0; k < CONSTRUCTORS; ++k) {
      CONTEXT("%s of %u bytes", constructor_names[k], r.n);
      probe::start();
      {
        string s = construct(k, r.n, src);
        // One request also for n = 0: a text given as empty still gets a block, unlike string().
        CHECK_EQ(probe::calls(), 1u);
        CHECK_EQ(probe::request(0), r.construct);
        CHECK_EQ(s.size(), r.n);
        // One usable byte is kept for the terminator. For 7 bytes the request is 8, of which this
        // model makes 12 usable, so the capacity is 11.
        CHECK_EQ(s.capacity(), probe::usable_for(r.construct) - 1);
        CHECK(sound(s));
      }
      // Checked after the inner scope, when the destructor of s has run.
      CHECK_EQ(probe::frees(), 1u);
    }
  }
  /* A substring asks for its own length only. */
  string src(text, 100);
  probe::start();
  // 20 bytes and a terminator round up to 24; a copy of the whole source would ask for 104.
  string s(src, 10u, 20u);
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(probe::request(0), 24u);
}

TEST(reserve_asks_for_growth_sizes) {
  probe::set_model(probe::DLMALLOC);
  for (const auto& r : requests) {
    CONTEXT("reserve(%u) on a blockless string", r.n);
    string s;
    probe::start();
    s.reserve(r.n);
    // Without a block and with nothing to reserve, no block is made, so the grow value of this row
    // goes unused.
    if (r.n == 0) {
      CHECK_EQ(probe::calls(), 0u);
      CHECK(blockless(s));
      continue;
    }
    CHECK_EQ(probe::calls(), 1u);
    // The growth size applies to a first block too: reserve(1) asks for 16, where constructing one
    // byte asks for 8.
    CHECK_EQ(probe::request(0), r.grow);
    CHECK_EQ(s.capacity(), probe::usable_for(r.grow) - 1);
    CHECK_TEXT(s, B(""));
  }
}

TEST(reserve_grows_only_past_the_capacity) {
  probe::set_model(probe::DLMALLOC);
  string s("a\0\xff", 3); /* an 8-byte request: 12 usable, capacity 11 */
  CHECK_EQ(s.capacity(), 11u);
  probe::start();
  // Equal to the capacity, so it fits; the reserve(0) after it must not shrink the string either.
  s.reserve(11);
  s.reserve(0);
  CHECK_EQ(probe::calls(), 0u);
  // One past the capacity: 12 is raised to 15, 23 & ~7 is 16, and 20 usable bytes give a capacity
  // of 19.
  s.reserve(12);
  CHECK_EQ(probe::calls(), 1u);
  CHECK_EQ(probe::request(0), 16u);
  CHECK_EQ(probe::frees(), 1u);
  CHECK_EQ(s.capacity(), 19u);
  CHECK_TEXT(s, B("a\0\xff"));
  s.reserve(100);
  CHECK_EQ(probe::calls(), 2u);
  CHECK_EQ(probe::request(1), 104u);
  CHECK_TEXT(s, B("a\0\xff"));
}

/* Pushes 100 bytes one at a time and checks every growth against the
 * model: a new block exactly when the length passes the capacity, sized
 * for the new length. first_growths are the lengths that must grow. */
static void push_back_100(probe::model m, const unsigned int* first_growths, unsigned int count) {
  probe::set_model(m);
  string s;
  probe::start();
  // The expected capacity, growths and requests, tracked beside the string. A capacity of 0 stands
  // for no block, which makes byte 1 a growth.
  unsigned int cap = 0, grown = 0, mallocs = 0;
  for (unsigned int k = 1; k <= 100; ++k) {
    CONTEXT("push_back of byte %u", k);
    // Bytes 0x81 to 0xe4, all different, so one lost or moved by a growth is found at the end.
    s.push_back(static_cast<char>(0x80 + k));
    if (k > cap) {
      // Length 20 gives 28 & ~7 = 24; the dlmalloc model makes 28 of that usable, so the next
      // growth comes at 28.
      unsigned int want = ((k < 15 ? 15 : k) + 8) & ~7u;
      // Stops on a mismatch, because request(mallocs) might then name a request that was not made.
      if (!CHECK_EQ(probe::calls(), mallocs + 1)) return;
      CHECK_EQ(probe::request(mallocs), want);
      if (grown < count) CHECK_EQ(k, first_growths[grown]);
      ++grown;
      ++mallocs;
      cap = probe::usable_for(want) - 1;
    } else if (!CHECK_EQ(probe::calls(), mallocs)) {
      return;
    }
    CHECK_EQ(s.capacity(), cap);
  }
  // The first growth has no old block to free, and the last block is still held.
  CHECK_EQ(probe::frees(), mallocs - 1);
  CHECK_EQ(s.size(), 100u);
  CHECK(sound(s));
  bool in_order = true;
  for (unsigned int i = 0; i < 100; ++i)
    if (static_cast<unsigned char>(s[i]) != 0x81 + i) in_order = false;
  CHECK(in_order);
}

TEST(push_back_grows_by_the_new_length_only) {
  /* 16 bytes first (capacity 19 or 15), then every 8 bytes. */
  static const unsigned int dl[] = {1, 20, 28, 36, 44, 52, 60, 68, 76, 84, 92, 100};
  // Usable equals requested here: 16 bytes hold 15 and a terminator, so length 16 moves to 24
  // bytes and length 24 to 32.
  static const unsigned int exact[] = {1, 16, 24, 32, 40, 48, 56, 64, 72, 80, 88, 96};
  {
    CONTEXT("dlmalloc model");
    push_back_100(probe::DLMALLOC, dl, 12);
  }
  {
    CONTEXT("exact model");
    push_back_100(probe::EXACT, exact, 12);
  }
}

/* A lengthening operation on a full block, and the length it gives. */
struct lengthening {
  const char* what;
  void (*op)(string&);
  unsigned int size;
};

// Built before the tests start counting, so the blocks of these sources do not appear in the
// counts.
static const string ten("0123456789");
static const string twenty_five("0123456789012345678901234");

// Sizes follow from the 7 bytes at the start: replacing 2 of them by 6 gives 7 - 2 + 6 = 11. In
// the rows that read from the string itself the source lies in the block being replaced, so that
// block must stay until its bytes are copied.
static const lengthening lengthenings[] = {
    {"push_back", [](string& s) { s.push_back('\xff'); }, 8},
    {"append(n, c)", [](string& s) { s.append(1u, '\0'); }, 8},
    {"append(p, n)", [](string& s) { s.append(text, 9u); }, 16},
    {"append(p)", [](string& s) { s.append("0123456789abcdef"); }, 23},
    {"append(s)", [](string& s) { s.append(ten); }, 17},
    {"append(s, pos, n)", [](string& s) { s.append(ten, 2u, npos); }, 15},
    {"+= p", [](string& s) { s += "xy"; }, 9},
    {"insert(0, p)", [](string& s) { s.insert(0u, "xyz"); }, 10},
    {"insert(pos, n, c)", [](string& s) { s.insert(3u, 20u, 'x'); }, 27},
    {"insert(p, first, last)", [](string& s) { s.insert(s.begin() + 1, text, text + 40); }, 47},
    {"insert(pos, s, spos, n)", [](string& s) { s.insert(7u, ten, 5u, 2u); }, 9},
    {"replace(pos, n, p) longer", [](string& s) { s.replace(1u, 1u, "LONGER"); }, 12},
    {"replace(first, last, n, c) longer", [](string& s) { s.replace(s.begin(), s.begin() + 2, 5u, 'c'); }, 10},
    {"replace(pos, n, s) longer", [](string& s) { s.replace(0u, npos, ten); }, 10},
    {"resize", [](string& s) { s.resize(30, 'r'); }, 30},
    {"assign(n, c)", [](string& s) { s.assign(40u, 'c'); }, 40},
    {"assign(p, n)", [](string& s) { s.assign(text, 20u); }, 20},
    {"operator=", [](string& s) { s = twenty_five; }, 25},
    /* Sources in the text itself ask for the same. */
    {"append(s) of itself", [](string& s) { s.append(s); }, 14},
    {"+= p into itself", [](string& s) { s += s.c_str() + 3; }, 11},
    {"insert(pos, s) of itself", [](string& s) { s.insert(3u, s); }, 14},
    {"insert(p, first, last) from itself",
     [](string& s) { s.insert(s.begin() + 2, s.begin() + 1, s.end()); }, 13},
    {"replace(pos, n, s, spos, n) from itself", [](string& s) { s.replace(1u, 2u, s, 0u, 6u); }, 11},
    {"replace(first, last, p, n) from itself",
     [](string& s) { s.replace(s.begin() + 4, s.end(), s.data() + 1, 6u); }, 10},
};

TEST(lengthening_grows_once_to_the_new_length) {
  fill_text();
  probe::set_model(probe::EXACT); /* "abcdefg" fills its 8-byte block */
  for (const lengthening& l : lengthenings) {
    CONTEXT("%s", l.what);
    string s("abcdefg");
    CHECK_EQ(s.capacity(), 7u);
    probe::start();
    l.op(s);
    // Growing in several steps would show as more requests.
    CHECK_EQ(probe::calls(), 1u);
    CHECK_EQ(probe::frees(), 1u);
    // Inserting 40 bytes ends at 47, and 55 & ~7 is 48; sizes up to 15 ask for 16.
    CHECK_EQ(probe::last_request(), ((l.size < 15 ? 15 : l.size) + 8) & ~7u);
    CHECK_EQ(s.size(), l.size);
    CHECK(sound(s));
  }
}

/* Nothing in here lengthens a text past its capacity: no malloc, no free.
 * The ones marked also hold for a blockless string, which they leave so. */
static const struct {
  void (*op)(string&);
  // False where the operation needs a block or a position that an empty text does not have, as
  // reserve(11) or erase(3u, 2u).
  bool blockless_too;
} quiet[] = {
    {[](string& s) { s.erase(3u, 2u); }, false},
    {[](string& s) { s.erase(s.begin()); }, false},
    {[](string& s) { s.erase(s.begin(), s.end()); }, true},
    {[](string& s) { s.erase(); }, true},
    {[](string& s) { s.clear(); }, true},
    {[](string& s) { s.replace(1u, 3u, "xyz"); }, false},
    {[](string& s) { s.replace(1u, 3u, "x"); }, false},
    {[](string& s) { s.replace(0u, npos, 2u, 'c'); }, false},
    {[](string& s) { s.replace(s.begin(), s.begin() + 3, 3u, 'c'); }, false},
    {[](string& s) { s.replace(0u, npos, ""); }, true},
    {[](string& s) { s.resize(2, 'c'); }, false},
    {[](string& s) { s.resize(7, 'c'); }, false},
    {[](string& s) { s.resize(0); }, true},
    {[](string& s) { s.assign("ab"); }, false},
    {[](string& s) { s.assign(""); }, true},
    {[](string& s) { s.assign(3u, 'c'); }, false},
    {[](string& s) { s.assign(0u, 'c'); }, true},
    {[](string& s) { s.assign(ten, 0u, 5u); }, false},
    {[](string& s) { s.append(""); }, true},
    {[](string& s) { s.append(0u, 'c'); }, true},
    {[](string& s) { s.insert(2u, ""); }, false},
    {[](string& s) { s.insert(0u, 0u, 'c'); }, true},
    {[](string& s) { s.push_back('1'); }, false}, /* capacity 11 under the dlmalloc model */
    {[](string& s) { s.append("1234"); }, false},
    {[](string& s) { s.reserve(11); }, false},
    /* Sources in the text itself that fit (capacity 11). */
    {[](string& s) { s.append(s.c_str() + 3); }, false},
    {[](string& s) { s.insert(0u, s, 5u, npos); }, false},
    {[](string& s) { s.replace(0u, 1u, s, 0u, 5u); }, false},
    {[](string& s) { s.replace(1u, 3u, s.c_str() + 4); }, false},
    {[](string& s) { s.assign(s, 1u, npos); }, false},
    {[](string& s) { s.assign(s.c_str(), s.size() + 1); }, false},
    {[](string& s) { s.reserve(0); }, true},
    {[](string& s) { string& r = s; s = r; }, true},
    {[](string& s) { string t; s.swap(t); s.swap(t); }, true},
    {[](string& s) { string t(static_cast<string&&>(s)); s = static_cast<string&&>(t); }, true},
    {[](string& s) { (void)s.c_str(); (void)s.data(); (void)s.capacity(); }, true},
    {[](string& s) {
       char dst[8];
       (void)s.copy(dst, 8u);
       (void)s.compare(ten);
       (void)s.compare("abc");
       (void)(s == ten);
       (void)(s < "x");
       (void)s.find("cd");
       (void)s.rfind('a');
       (void)s.find_first_of("xyz");
       (void)s.find_last_not_of(ten);
     },
     true},
};

TEST(operations_that_do_not_lengthen_never_allocate) {
  probe::set_model(probe::DLMALLOC);
  for (unsigned int i = 0; i < sizeof quiet / sizeof quiet[0]; ++i) {
    CONTEXT("operation %u", i);
    {
      CONTEXT("on \"abcdefg\"");
      // 8 bytes asked, 12 usable: the capacity is 11, so append("1234") just fits at 7 + 4.
      string s("abcdefg");
      probe::start();
      quiet[i].op(s);
      CHECK_EQ(probe::calls(), 0u);
      // s is still alive here, so clearing or resizing to 0 must keep the block, and one moved or
      // swapped away and back must not be dropped on the way.
      CHECK_EQ(probe::frees(), 0u);
      CHECK(sound(s));
    }
    if (quiet[i].blockless_too) {
      CONTEXT("on a blockless string");
      // Started before the string exists, so making and destroying it is counted too.
      probe::start();
      {
        string s;
        quiet[i].op(s);
        CHECK(blockless(s));
      }
      CHECK_EQ(probe::calls(), 0u);
      CHECK_EQ(probe::frees(), 0u);
    }
  }
}

TEST(blockless_strings_cost_nothing) {
  probe::start();
  {
    string s;
    // Selects the const operator[], where index 0 equals the size and has to give the NUL.
    const string& cs = s;
    CHECK_EQ(cs.c_str()[0], '\0');
    CHECK_EQ(cs[0], '\0');
    CHECK(s == "");
    string t(static_cast<string&&>(s));
    string u;
    u = static_cast<string&&>(t);
    // Copies from s after it was moved from; the copy must come out without a block.
    u = s;
    CHECK(blockless(u));
  }
  CHECK_EQ(probe::calls(), 0u);
  CHECK_EQ(probe::frees(), 0u);
}

TEST(blocks_are_freed_once) {
  probe::set_model(probe::DLMALLOC);
  probe::start();
  {
    string a("first"), b("second");
    a = static_cast<string&&>(b); /* a's block goes now */
    CHECK_EQ(probe::frees(), 1u);
    // The third block; the swap after it exchanges blocks and asks for none.
    string c(a);
    c.swap(a);
  }
  CHECK_EQ(probe::calls(), 3u);
  // One went at the move assignment and two go with a and c; b gave its block away and frees
  // nothing.
  CHECK_EQ(probe::frees(), 3u);
}

TEST(concatenation_allocates_once) {
  fill_text();
  probe::set_model(probe::EXACT);
  const string a(text, 10), b(text, 10);
  probe::start();
  {
    string r = a + b;
    // The sum is sized for both sides at once, 20 bytes and a terminator rounded to 24, instead of
    // copying a and then growing.
    CHECK_EQ(probe::calls(), 1u);
    CHECK_EQ(probe::request(0), 24u);
    // Turning the literal into a string first would cost a further request. The 13 bytes ask for
    // 16.
    string q = "xyz" + a;
    CHECK_EQ(probe::calls(), 2u);
    CHECK_EQ(probe::request(1), 16u);
  }
}

/* Runs op in a child whose next malloc fails. */
#define CHECK_STARVED(op, msg) CHECK_FATAL(probe::fail_at(1); op, msg)

TEST(failed_construction_stops) {
  fill_text();
  const string src("source");
  // Constructors report from allocateBlock. The sum in the last check reports from reserve, so
  // that is where it gets its block.
  const char* msg = "string::allocateBlock out of memory";
  CHECK_STARVED(string s(3u, 'x'), msg);
  CHECK_STARVED(string s(text, 5u), msg);
  CHECK_STARVED(string s(""), msg);
  CHECK_STARVED(string s(text, text + 4), msg);
  CHECK_STARVED(string s(src), msg);
  CHECK_STARVED(string s(src, 1u, 2u), msg);
  CHECK_STARVED(string s = src.substr(2u), msg);
  CHECK_STARVED(string s = src + src, "string::reserve out of memory");
}

TEST(failed_growth_stops) {
  const string ten_bytes("0123456789");
  const char* msg = "string::reserve out of memory";
  // string() itself asks for nothing, so the request that fails is the one made by push_back.
  CHECK_STARVED(string s; s.push_back('x'), msg);
  CHECK_STARVED(string s; s.reserve(1u), msg);
  // Under the dlmalloc model "abcdefg" would have a capacity of 11, and assigning ten_bytes would
  // succeed without a malloc.
  probe::set_model(probe::EXACT);
  string s("abcdefg"); /* full: every growth needs a new block */
  CHECK_EQ(s.capacity(), 7u);
  CHECK_STARVED(s.reserve(100u), msg);
  CHECK_STARVED(s.append(100u, 'x'), msg);
  CHECK_STARVED(s.append(ten_bytes), msg);
  CHECK_STARVED(s += ten_bytes, msg);
  CHECK_STARVED(s.insert(0u, ten_bytes), msg);
  CHECK_STARVED(s.insert(s.begin(), 20u, 'x'), msg);
  CHECK_STARVED(s.replace(0u, 1u, ten_bytes), msg);
  CHECK_STARVED(s.replace(0u, 1u, 30u, 'c'), msg);
  CHECK_STARVED(s.resize(100u, 'x'), msg);
  CHECK_STARVED(s.assign(100u, 'x'), msg);
  CHECK_STARVED(s.assign(ten_bytes), msg);
  // The sum asks for its block first, so it is what fails, before the assignment is reached.
  CHECK_STARVED(s = ten_bytes + ten_bytes, msg);
  /* The parent's string is untouched by its children. */
  CHECK_TEXT(s, B("abcdefg"));
}
