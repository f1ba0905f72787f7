/* The names standard code reaches for beyond the containers' basics,
 * through the compatibility headers: the aliases are the library's own
 * classes, the added facilities do what the standard's do, and where the
 * standard would throw, the fatal stop names the function and the cause. */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <clocale>
#include <deque>
#include <exception>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <queue>
#include <sstream>
#include <stack>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "check.h"

// Types are settled first, by static assertions that stop the build if a std name stands for a
// class other than the global one. The tests then run the facilities on small inputs and compare
// exact results, including the places where the library's behaviour is stricter or more definite
// than the standard's. Each test works on its own locals, and the few helpers outside them keep no
// state, so the tests do not depend on their order.
static_assert(is_same<std::basic_string<char>, ::string>::value, "basic_string");
static_assert(is_same<std::basic_string<char, std::char_traits<char>, std::allocator<char>>,
                      ::string>::value,
              "basic_string with traits and allocator");
static_assert(is_same<std::string::traits_type, std::char_traits<char>>::value &&
                  is_same<std::string::allocator_type, std::allocator<char>>::value,
              "string's member types");
static_assert(is_same<std::basic_istringstream<char>, ::istringstream>::value &&
                  is_same<std::basic_ostringstream<char>, ::ostringstream>::value &&
                  is_same<std::basic_stringstream<char>, ::stringstream>::value &&
                  is_same<std::basic_stringbuf<char>, ::stringbuf>::value,
              "string streams");
static_assert(is_same<std::istringstream::char_type, char>::value &&
                  is_same<std::ostringstream::traits_type, std::char_traits<char>>::value &&
                  is_same<std::stringstream::allocator_type, std::allocator<char>>::value,
              "string streams' member types");
// ios_base is no separate base class here: code that names it gets the whole of ios.
static_assert(is_same<std::ios_base, ::ios>::value, "ios_base");
static_assert(is_same<std::nullptr_t, decltype(nullptr)>::value, "nullptr_t");
static_assert(is_same<std::conditional<false, int, char>::type, char>::value, "conditional");
// A pointer has no member types, so its traits cannot be read from the iterator itself and must be
// supplied for pointers as such.
static_assert(is_same<std::iterator_traits<const int*>::value_type, int>::value &&
                  is_same<std::iterator_traits<int*>::iterator_category,
                          std::random_access_iterator_tag>::value,
              "pointers' traits");
static_assert(is_same<std::iterator_traits<std::list<int>::iterator>::iterator_category,
                      std::bidirectional_iterator_tag>::value &&
                  is_same<std::iterator_traits<std::deque<int>::iterator>::iterator_category,
                          std::random_access_iterator_tag>::value &&
                  is_same<std::reverse_iterator<int*>::iterator_category,
                          std::random_access_iterator_tag>::value,
              "the library's iterators' traits");
// An algorithm that picks its overload by tag relies on this: a random access iterator must also
// be accepted where an input iterator is asked for.
static_assert(brisk_converts<std::random_access_iterator_tag, std::input_iterator_tag>::value,
              "the tags' hierarchy");
static_assert(std::char_traits<char>::length("four") == 4, "length is a constant expression");

/* A standard-style iterator declared through std::iterator. */
struct countdown : std::iterator<std::forward_iterator_tag, int> {
  int n;
  int operator*() const { return n; }
  countdown& operator++() {
    --n;
    return *this;
  }
  bool operator!=(const countdown& o) const { return n != o.n; }
};
// countdown declares no member types itself; the traits must find those it inherits from
// std::iterator.
static_assert(is_same<std::iterator_traits<countdown>::iterator_category,
                      std::forward_iterator_tag>::value,
              "a class's own traits");

TEST(char_traits_compare_as_string_does) {
  typedef std::char_traits<char> tr;
  CHECK_EQ(tr::compare("abc", "abd", 3), -1);
  // The count of 2 ends the comparison before the third character, the only one that differs.
  CHECK_EQ(tr::compare("abd", "abc", 2), 0);
  /* Signed bytes, as string's own comparison. */
  CHECK_EQ(tr::compare("\x80", "A", 1), -1);
  CHECK_EQ(tr::compare("\x80", "A", 1) < 0, std::string("\x80") < std::string("A"));
  // As a signed byte 0xff is -1 and so comes before 'a'. The standard's own traits compare as
  // unsigned and would give the opposite.
  CHECK(tr::lt('\xff', 'a'));
  char buf[4] = "xyz";
  CHECK(tr::find(buf, 3, 'z') == buf + 2);
  // The count bounds the search: z stands at index 2, just outside the first two characters.
  CHECK(tr::find(buf, 2, 'z') == nullptr);
  tr::assign(buf, 2, 'q');
  CHECK_EQ(std::string(buf), "qqz");
  // The conversion goes through unsigned char, so the character 0xff becomes 255 and cannot be
  // mistaken for eof, which is -1.
  CHECK_EQ(tr::to_int_type('\xff'), 255);
  CHECK(tr::eq_int_type(tr::eof(), -1) && tr::not_eof(tr::eof()) != tr::eof());
}

TEST(strings_from_lists_and_any_range) {
  std::string a = {'h', 'i'};
  CHECK_EQ(a, "hi");
  std::list<char> l = {'a', 'b', 'c'};
  // List iterators cannot be subtracted, so the constructor has to manage without that way of
  // finding the length.
  CHECK_EQ(std::string(l.begin(), l.end()), "abc");
  std::deque<char> d(1000, 'z');
  std::string big(d.begin(), d.end());
  CHECK_EQ(big.size(), 1000u);
  CHECK(big.capacity() < 2048);  // doubled as it filled, no more
  std::istringstream in("a whole text\nwith its lines\n");
  // The empty braces make a default iterator of the same type, which stands for the end of input.
  // Unlike >> into a string, this iterator keeps spaces and newlines.
  std::string all(std::istreambuf_iterator<char>(in), {});
  CHECK_EQ(all, "a whole text\nwith its lines\n");
}

TEST(views_and_vectors_compare) {
  std::string_view a("abc"), b("abd"), c("abc");
  CHECK(a == c && a != b && a < b && b > a && a <= c && a >= c);
  CHECK(std::string_view("\x80") < std::string_view("A"));  // as strings order
  std::vector<int> v = {1, 2, 3}, w = {1, 3}, u = {1, 2};
  // The first differing element decides before length does: 2 against 3 puts v below the shorter
  // w. If one is the beginning of the other, the shorter is less, as u is.
  CHECK(v < w && w > v && u < v && v <= v && !(v < v) && w >= u);
  std::vector<unsigned char> x = {0x80}, y = {0x7f}, z = {0x80, 0};
  // 0x80 is 128 here and above 0x7f, whereas the same byte in a string or view sorts below 'A'.
  CHECK(y < x && x < z && z > y && x <= x && !(x >= z));  // unsigned, as memcmp
}

TEST(stoi_and_its_family) {
  std::size_t used = 0;
  CHECK_EQ(std::stoi(" -42 apples", &used), -42);
  // The count covers the skipped space too: one space, the sign and two digits make 4.
  CHECK_EQ(used, 4u);
  CHECK_EQ(std::stoi("ff", nullptr, 16), 255);
  CHECK_EQ(std::stoi("0x1f", nullptr, 0), 31);
  CHECK_EQ(std::stol("123456"), 123456L);
  // The lowest value is written as a difference because 9223372036854775808 by itself does not fit
  // a long long.
  CHECK_EQ(std::stoll("-9223372036854775808"), -9223372036854775807LL - 1);
  CHECK_EQ(std::stoul("4294967295"), 4294967295UL);
  CHECK_EQ(std::stoull("18446744073709551615"), 18446744073709551615ULL);
  CHECK_EQ(std::stod("2.5e3x", &used), 2500.0);
  CHECK_EQ(used, 5u);
  CHECK_EQ(std::stof("0.5"), 0.5f);
  CHECK(std::stold("1e10") == 1e10L);

  CHECK_FATAL(std::stoi("apples"), "stoi: no number");
  CHECK_FATAL(std::stoi(""), "stoi: no number");
  // This is one more than the largest 32-bit int; it must be refused, not wrapped to a negative
  // number.
  CHECK_FATAL(std::stoi("2147483648"), "stoi: out of range");
  // A base of 1 is not valid and ends with the same message as text without digits.
  CHECK_FATAL(std::stoi("1", nullptr, 1), "stoi: no number");
  CHECK_FATAL(std::stol("-"), "stol: no number");
  CHECK_FATAL(std::stoll("99999999999999999999"), "stoll: out of range");
  // The standard's stoul would wrap -1 to the largest value. Here a negative number is out of
  // range for the unsigned functions.
  CHECK_FATAL(std::stoul("-1"), "stoul: out of range");
  CHECK_FATAL(std::stoull("-5"), "stoull: out of range");
  CHECK_FATAL(std::stod("x1"), "stod: no number");
  CHECK_FATAL(std::stod("1e999"), "stod: out of range");
  // 1e50 is an ordinary double, but the largest float is about 3.4e38, so the limit tested must be
  // that of float.
  CHECK_FATAL(std::stof("1e50"), "stof: out of range");
  CHECK_FATAL(std::stold("."), "stold: no number");
}

static std::ostringstream report(int n) {
  std::ostringstream out;
  out << std::hex << n;
  // A stream cannot be copied, so returning the local needs the move constructor, which must bring
  // the text and the format flags along.
  return out;
}
static std::istringstream source() { return std::istringstream("31 41"); }

TEST(string_streams_move_and_come_back_from_functions) {
  std::ostringstream r = report(255);
  r << ' ' << 16;  // the hex flag came along
  CHECK_EQ(r.str(), "ff 10");
  std::istringstream in = source();
  int a = 0, b = 0;
  in >> a >> b;
  CHECK_EQ(a + b, 72);
  std::istringstream gone("left");
  std::istringstream taken(std::move(gone));
  std::string w;
  CHECK(!(gone >> w));  // no buffer any more
  CHECK(gone.bad());
  taken >> w;
  CHECK_EQ(w, "left");
  std::ostringstream x("x"), y;
  y << "y";
  // The assignment drops x's own text and takes over y's, with the write position behind it, so
  // the next character follows the y.
  x = std::move(y);
  x << '!';
  CHECK_EQ(x.str(), "y!");

  std::stringstream s;
  s << "read " << 7;
  std::stringstream t(std::move(s));
  CHECK_EQ(t.str(), "read 7");
  CHECK_EQ(s.str(), "");
  std::string word;
  int n = 0;
  t >> word >> n;
  CHECK_EQ(n, 7);
  // Reading the 7 ran to the end of the text and set eofbit. A standard stream in that state
  // refuses to write, so it is cleared first.
  t.clear();
  t << " more";  // writing continues after what was written
  CHECK_EQ(t.str(), "read 7 more");
  s = std::move(t);
  CHECK_EQ(s.str(), "read 7 more");
  std::stringbuf sb(std::string("ab")), other(std::move(sb));
  CHECK_EQ(other.sgetc(), 'a');
  CHECK_EQ(sb.str(), "");
}

TEST(temporary_streams_read_and_write) {
  int v = 0;
  // The stream is a temporary, which cannot bind to a plain istream reference; the extractor must
  // accept it all the same.
  std::istringstream("17 18") >> v;
  CHECK_EQ(v, 17);
  std::string w;
  double d = 0;
  std::istringstream("x 2.5") >> w >> d;
  CHECK(w == "x" && d == 2.5);
  // str() is called on the result of the chain, so inserting into a temporary must give back the
  // string stream type, as a plain ostream has no str().
  CHECK_EQ((std::ostringstream() << 5 << '-' << "six").str(), "5-six");
  CHECK_EQ((std::ostringstream() << std::hex << 255).str(), "ff");
}

TEST(stream_iterators) {
  std::istringstream in("3 1 2 x");
  // The extra parentheses keep this from being read as the declaration of a function. Extraction
  // fails at the x, which makes the iterator equal to the end.
  std::vector<int> v((std::istream_iterator<int>(in)), std::istream_iterator<int>());
  CHECK(v == std::vector<int>({3, 1, 2}));
  std::ostringstream out;
  std::copy(v.begin(), v.end(), std::ostream_iterator<int>(out, ", "));
  std::copy(v.begin(), v.end(), std::ostream_iterator<int>(out));
  // The delimiter follows each element, the last one too, so the first copy ends in a comma and a
  // space before 312.
  CHECK_EQ(out.str(), "3, 1, 2, 312");
  std::istringstream chars("ab");
  std::istreambuf_iterator<char> i(chars), end;
  CHECK(i != end);
  // The postfix form must still give the character from before the step.
  CHECK_EQ(*i++, 'a');
  CHECK_EQ(*i, 'b');
  ++i;
  CHECK(i == end);
}

static int twice(int i) { return 2 * i; }

TEST(function_holds_any_callable) {
  std::function<int(int)> f;
  CHECK(!f && f == nullptr);
  f = twice;
  CHECK_EQ(f(4), 8);
  int base = 10;
  std::string tag(40, 't');  // a callable that owns a block
  std::function<int(int)> g = [base, tag](int i) { return base + i + static_cast<int>(tag.size()); };
  // The copy needs its own string: g is emptied next and h must still answer 10 + 1 + 40 = 51.
  std::function<int(int)> h = g;
  g = nullptr;
  CHECK(!g && h != nullptr);
  CHECK_EQ(h(1), 51);
  std::function<int(int)> k = std::move(h);
  // A function that was moved from is empty here, a state the standard leaves open.
  CHECK(!h);
  CHECK_EQ(k(2), 52);
  // After the swap f holds the closure, so f(0) is 10 + 0 + 40 = 50, and k holds twice.
  swap(f, k);
  CHECK_EQ(f(0), 50);
  std::vector<std::function<void(std::string&)>> steps = {
      [](std::string& s) { s += "a"; }, [](std::string& s) { s += "b"; }};
  std::string s;
  for (auto& step : steps) step(s);
  CHECK_EQ(s, "ab");
  std::function<void()> empty;
  CHECK_FATAL(empty(), "function: call of an empty function");
}

TEST(algorithms_of_ranges_and_pairs) {
  std::vector<int> v = {4, 1, 7, 1, 7};
  auto big = [](int i) { return i > 5; };
  CHECK(std::any_of(v.begin(), v.end(), big));
  CHECK(!std::all_of(v.begin(), v.end(), big));
  CHECK(!std::none_of(v.begin(), v.end(), big));
  // On an empty range both hold, as no element contradicts either.
  CHECK(std::all_of(v.begin(), v.begin(), big) && std::none_of(v.begin(), v.begin(), big));
  auto mm = std::minmax_element(v.begin(), v.end());
  CHECK_EQ(mm.first - v.begin(), 1);   // the first smallest
  CHECK_EQ(mm.second - v.begin(), 4);  // the last largest
  int three = 3, two = 2;
  auto p = std::minmax(three, two);
  // The pair holds references to the arguments themselves, so it must not outlive them;
  // temporaries would be gone after the statement.
  CHECK(&p.first == &two && &p.second == &three);
  // The list form gives values instead, because the list's elements end with the statement.
  auto q = std::minmax({5, 9, 2, 9});
  CHECK(q.first == 2 && q.second == 9);
  auto r = std::minmax(two, three, [](int a, int b) { return a > b; });
  // The comparison is reversed, so the first of the pair is the larger number.
  CHECK(&r.first == &three);
  const char a[] = "abc", b[] = "abd";
  CHECK(std::lexicographical_compare(a, a + 3, b, b + 3));
  CHECK(!std::lexicographical_compare(b, b + 3, a, a + 3));
  CHECK(std::lexicographical_compare(a, a + 2, a, a + 3));
  CHECK(std::lexicographical_compare(b, b + 3, a, a + 3, [](char x, char y) { return x > y; }));
}

struct odd_address {
  int v;
  odd_address* operator&() { return nullptr; }
};

TEST(allocator_addressof_and_exception) {
  std::allocator<std::string> al;
  std::string* p = al.allocate(3);
  // allocate gives raw memory. Each string is constructed in place and destroyed by hand before
  // the block goes back with the same count.
  for (int i = 0; i < 3; ++i) new (p + i) std::string(10, 'a');
  CHECK_EQ(p[2].size(), 10u);
  for (int i = 0; i < 3; ++i) p[i].~string();
  al.deallocate(p, 3);
  // Allocators of different element types compare equal, since one can free what the other
  // allocated.
  CHECK(al == std::allocator<int>());
  struct alignas(64) wide {
    char c;
  };
  std::allocator<wide> aw;
  wide* w = aw.allocate(2);
  // A type may ask for more alignment than plain new gives by default, and the allocator has to
  // honour it.
  CHECK_EQ(reinterpret_cast<uintptr_t>(w) % 64, 0u);
  aw.deallocate(w, 2);
  // The count is possible but its size in bytes is more than size_t can hold; the multiplication
  // must not wrap into a request that succeeds.
  CHECK_FATAL(std::allocator<int>().allocate(~size_t(0) / 2), "allocator::allocate out of memory");

  odd_address o{1};
  // The type's own & returns null, so the true address is taken here through a char reference,
  // which has no such operator.
  CHECK(std::addressof(o) == reinterpret_cast<odd_address*>(&reinterpret_cast<char&>(o)));

  struct mine : std::exception {
    const char* what() const noexcept override { return "mine"; }
  };
  mine m;
  const std::exception& e = m;
  // The call goes through a reference to the base, so it finds the text only if what() is virtual
  // there.
  CHECK_EQ(std::string(e.what()), "mine");
  CHECK_EQ(std::string(std::exception().what()), "std::exception");
}

TEST(classifications_are_functions) {
  double nan = std::nan(""), inf = HUGE_VAL;
  CHECK(std::isnan(nan) && !std::isnan(1.0) && std::isnan(static_cast<float>(nan)));
  CHECK(std::isinf(-inf) && !std::isinf(nan) && std::isinf(static_cast<long double>(inf)));
  // Integers are accepted as well and count as finite numbers.
  CHECK(std::isfinite(0.0) && !std::isfinite(inf) && std::isfinite(3));
  // -0.0 equals 0.0, so only the sign bit tells them apart; a test for less than zero would miss
  // it.
  CHECK(std::signbit(-0.0) && !std::signbit(0.0) && std::signbit(-2));
  CHECK(std::isnormal(1.0f) && !std::isnormal(0.0) && !std::isnormal(1e-310));
  CHECK_EQ(std::fpclassify(0.0), FP_ZERO);
  // The smallest normal double is about 2.2e-308; 1e-310 lies below it but is not zero.
  CHECK_EQ(std::fpclassify(1e-310), FP_SUBNORMAL);
  CHECK_EQ(std::fpclassify(nan), FP_NAN);
  CHECK_EQ(std::fpclassify(5), FP_NORMAL);
  /* Unqualified, as C code and code written for either library call them. */
  CHECK(isnan(nan) && isinf(inf) && isfinite(1.0) && signbit(-1.0f));
  CHECK_EQ(fpclassify(inf), FP_INFINITE);
  // A program starts in the C locale, where the decimal point is a dot.
  CHECK(std::localeconv()->decimal_point[0] == '.');
}
