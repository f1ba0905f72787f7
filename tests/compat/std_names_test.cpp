/* The compatibility headers (include/brisk/compat): every std name they
 * give is the library's own entity, not a copy (one type, one ABI, one
 * function), and code written against the standard names runs, qualified
 * and under using namespace std, where both lookups meet. */
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iomanip>
#include <iostream>
#include <iterator>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <cassert>

#include "check.h"

/* Types: the std name is the global one. */
static_assert(is_same<std::string, ::string>::value, "string");
// For the templates one instance stands for the rest: an alias or using-declaration passes, while
// a second template of the same shape is a different type and stops the build.
static_assert(is_same<std::vector<int>, ::vector<int>>::value, "vector");
static_assert(is_same<std::vector<unsigned char>, ::vector<unsigned char>>::value, "byte vector");
static_assert(is_same<std::list<int>, ::list<int>>::value, "list");
static_assert(is_same<std::map<int, int>, ::map<int, int>>::value, "map");
static_assert(is_same<std::multimap<int, int>, ::multimap<int, int>>::value, "multimap");
static_assert(is_same<std::set<int>, ::set<int>>::value, "set");
static_assert(is_same<std::multiset<int>, ::multiset<int>>::value, "multiset");
static_assert(is_same<std::pair<int, char>, ::pair<int, char>>::value, "pair");
static_assert(is_same<std::less<int>, ::less<int>>::value, "less");
static_assert(is_same<std::unique_ptr<int>, ::unique_ptr<int>>::value, "unique_ptr");
// The array form is a type of its own, with its own default deleter, so the check on
// unique_ptr<int> does not cover it.
static_assert(is_same<std::unique_ptr<int[]>, ::unique_ptr<int[]>>::value, "unique_ptr of array");
static_assert(is_same<std::default_delete<int>, ::default_delete<int>>::value, "default_delete");
static_assert(is_same<std::numeric_limits<int>, ::numeric_limits<int>>::value, "numeric_limits");
static_assert(is_same<std::reverse_iterator<int*>, ::reverse_iterator<int*>>::value,
              "reverse_iterator");
// The container is spelled ::vector on both sides, so only the iterator's own name is under test
// here.
static_assert(is_same<std::back_insert_iterator<::vector<int>>,
                      ::back_insert_iterator<::vector<int>>>::value,
              "back_insert_iterator");
static_assert(is_same<std::ios, ::ios>::value, "ios");
static_assert(is_same<std::streambuf, ::streambuf>::value, "streambuf");
static_assert(is_same<std::istream, ::istream>::value, "istream");
static_assert(is_same<std::ostream, ::ostream>::value, "ostream");
static_assert(is_same<std::iostream, ::iostream>::value, "iostream");
static_assert(is_same<std::stringbuf, ::stringbuf>::value, "stringbuf");
static_assert(is_same<std::istringstream, ::istringstream>::value, "istringstream");
static_assert(is_same<std::ostringstream, ::ostringstream>::value, "ostringstream");
static_assert(is_same<std::stringstream, ::stringstream>::value, "stringstream");
static_assert(is_same<std::ifstream, ::ifstream>::value, "ifstream");
static_assert(is_same<std::ofstream, ::ofstream>::value, "ofstream");
static_assert(is_same<std::streamsize, ::streamsize>::value, "streamsize");
// These traits are checked by their answers, not by identity, so they show that the std spelling
// works, not that it names the same template.
static_assert(is_same<std::remove_reference<int&>::type, int>::value, "remove_reference");
// One type that is integral and one that is not: a trait with a constant answer would fail one
// half.
static_assert(std::is_integral<long>::value && !std::is_integral<double>::value, "is_integral");
static_assert(is_same<std::enable_if<true, char>::type, char>::value, "enable_if");
/* The C wrappers' types are the C library's. */
static_assert(is_same<std::size_t, ::size_t>::value && is_same<std::ptrdiff_t, ::ptrdiff_t>::value,
              "stddef");
static_assert(is_same<std::uint32_t, ::uint32_t>::value &&
                  is_same<std::int64_t, ::int64_t>::value &&
                  is_same<std::uintptr_t, ::uintptr_t>::value,
              "stdint");
// A FILE* opened through one spelling must be usable by functions named through the other, which
// needs a single type.
static_assert(is_same<std::FILE, ::FILE>::value, "stdio");
static_assert(is_same<std::div_t, ::div_t>::value, "stdlib");
/* One layout: a std::string is the library's two pointers. */
static_assert(sizeof(std::string) == 2 * sizeof(void*), "string layout");
// Being in a static_assert, this also requires max() to be a constant expression.
static_assert(std::numeric_limits<int>::max() == INT_MAX, "limits");

// Equal addresses prove one entity: a forwarding wrapper or a second stream object would behave
// alike but have another address. The casts select one overload or template instance, since the
// address of an overloaded name is ambiguous without a target type.
TEST(functions_and_objects_are_the_library_s) {
  CHECK(&std::cout == &::cout);
  CHECK(&std::cin == &::cin);
  CHECK(&std::cerr == &::cerr);
  CHECK(static_cast<ostream& (*)(ostream&)>(&std::endl) == &::endl);
  CHECK(static_cast<ios& (*)(ios&)>(&std::hex) == &::hex);
  // Deduces int* as the iterator type, so both sides name the same instance of sort.
  typedef void (*sort_ints)(int*, int*);
  CHECK(static_cast<sort_ints>(&std::sort) == static_cast<sort_ints>(&::sort));
  // to_string is overloaded by number type; this signature picks the int version on both sides.
  typedef string (*int_text)(int);
  CHECK(static_cast<int_text>(&std::to_string) == static_cast<int_text>(&::to_string));
  typedef size_t (*length_of)(const char*);
  CHECK(static_cast<length_of>(&std::strlen) == static_cast<length_of>(&::strlen));
  CHECK(static_cast<int (*)(int)>(&std::toupper) == static_cast<int (*)(int)>(&::toupper));
  CHECK(static_cast<double (*)(double)>(&std::sqrt) == static_cast<double (*)(double)>(&::sqrt));
  CHECK(static_cast<void* (*)(size_t)>(&std::malloc) == static_cast<void* (*)(size_t)>(&::malloc));
  CHECK(static_cast<int (*)(const char*, ...)>(&std::printf) ==
        static_cast<int (*)(const char*, ...)>(&::printf));
}

TEST(swap_finds_each_type_s_own) {
  std::string a("first"), b("second one, past the first block");
  // Taken before the swap, so that the check below can tell whether the block itself changed
  // hands.
  const char* pa = a.c_str();
  std::swap(a, b);
  /* string's own swap exchanges the blocks; a moved copy would not keep
   * the address. */
  CHECK(b.c_str() == pa);
  CHECK_EQ(a, "second one, past the first block");
  // q starts out null, so the swap has to carry both the pointer to 4 and the null across.
  std::unique_ptr<int> p = std::make_unique<int>(4), q;
  std::swap(p, q);
  CHECK(!p);
  CHECK_EQ(*q, 4);
  // Reading first from one pair and second from the other shows that both members moved: x becomes
  // (3, 4) and y becomes (1, 2).
  std::pair<int, int> x(1, 2), y(3, 4);
  std::swap(x, y);
  CHECK_EQ(x.first, 3);
  CHECK_EQ(y.second, 2);
}

/* Text in, text out through the standard names only. */
static std::string tally(const std::string& input) {
  std::istringstream in(input);
  std::map<std::string, int> counts;
  std::vector<std::string> order;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string w;
    while (words >> w) {
      // operator[] creates a missing count as 0 and the postfix ++ returns the old value, so a
      // word enters order only when first seen. "fig" gives 0, 1, 2 and is pushed once.
      if (counts[w]++ == 0) order.push_back(w);
    }
  }
  std::sort(order.begin(), order.end());
  std::ostringstream out;
  // setw lasts for one output, so it is set for the word and again for the count, while fill and
  // alignment persist. "apple" is padded to "apple " and 1 to "...1"; without the reset to a blank
  // fill, the next word would be padded with dots.
  for (const std::string& w : order)
    out << std::setw(6) << std::left << w << std::right << std::setfill('.') << std::setw(4)
        << counts[w] << std::setfill(' ') << '\n';
  // Divides by the number of distinct words, not of all words: 7.0 / 3 prints as 2.33, with no
  // newline after it.
  out << std::fixed << std::setprecision(2) << 7.0 / order.size();
  return out.str();
}

TEST(standard_style_code_runs) {
  CHECK_EQ(tally("pear fig\nfig apple fig\n"), "apple ...1\nfig   ...3\npear  ...1\n2.33");

  std::vector<int> v = {5, 3, 9, 1, 3};
  std::stable_sort(v.begin(), v.end());
  // unique drops only neighbouring equals, so the sort must come first: 1 3 3 5 9 becomes 1 3 5 9,
  // and erase cuts off the leftover tail.
  v.erase(std::unique(v.begin(), v.end()), v.end());
  CHECK_EQ(v.size(), 4u);
  CHECK_EQ(*std::lower_bound(v.begin(), v.end(), 4), 5);
  CHECK_EQ(std::count_if(v.begin(), v.end(), [](int i) { return i > 2; }), 3u);
  std::list<int> l;
  // Copies backwards, so the list holds 9 5 3 1; the checks below rely on that order.
  std::copy(v.rbegin(), v.rend(), std::back_inserter(l));
  CHECK_EQ(l.front(), 9);
  CHECK_EQ(std::distance(l.begin(), l.end()), 4);
  CHECK_EQ(*std::next(l.begin(), 2), 3);
  CHECK_EQ(std::max({4, 8, 2}), 8);
  CHECK_EQ(std::string("v") + std::to_string(-12), "v-12");
  // Names the comparator explicitly; "b" is given first, so finding "a" at begin() shows the set
  // orders its elements.
  std::set<std::string, std::less<std::string>> s = {"b", "a"};
  CHECK_EQ(*s.begin(), "a");
  /* The default argument comes along with the template. */
  CHECK(std::less<>()(1, 1.5));
  // The two operand types differ here as well. In the check above, turning both into int would
  // compare 1 with 1 and give false.
  CHECK(!std::less<>()(std::string("b"), "a"));
  // make_unique value-initializes the array, so reading an element that was never assigned is
  // defined and gives 0.
  std::unique_ptr<int[]> arr = std::make_unique<int[]>(3);
  CHECK_EQ(arr[2], 0);
  std::stringstream both;
  // The base persists in the stream, so dec is needed before 17, which would otherwise be written
  // as "11".
  both << std::hex << 255 << ' ' << std::dec << 17;
  std::string hex;
  int n = 0;
  // Extraction into a string stops at the blank, leaving 17 to be read as a decimal number.
  both >> hex >> n;
  CHECK_EQ(hex, "ff");
  CHECK_EQ(n, 17);
  CHECK_EQ(std::strlen("four"), 4u);
  CHECK_EQ(std::toupper('q'), 'Q');
  CHECK_EQ(std::abs(-3), 3);
  CHECK_EQ(std::fabs(-2.5), 2.5);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%d", 42);
  CHECK_EQ(std::strcmp(buf, "42"), 0);
}

/* Both the global and the std declaration are found; being the same
 * entity, they are no ambiguity. */
namespace with_both {
using namespace std;
// Takes its vector by value, so sorting and reversing leave the caller's untouched. The
// unqualified names are the point: qualifying them would stop testing that both lookups agree.
static string joined(vector<string> parts) {
  sort(parts.begin(), parts.end());
  reverse(parts.begin(), parts.end());
  string out;
  for (const string& p : parts) out += p;
  string a("x"), b("y");
  swap(a, b);
  // After the swap a holds "y". The last term adds nothing when the limit is right and a visible
  // "?" when it is not.
  return out + a + to_string(max(1, 2)) + (numeric_limits<unsigned char>::max() == 255 ? "" : "?");
}
}  // namespace with_both

TEST(using_namespace_std_is_no_ambiguity) {
  // Sorted and reversed, the parts give "cba"; then come "y" from the swap and "2" from max.
  CHECK_EQ(with_both::joined({"b", "c", "a"}), "cbay2");
}
