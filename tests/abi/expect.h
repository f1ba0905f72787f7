/* The few checks this program needs, on the C library alone: it must not
 * see a header of the library's include directory, nor the project's
 * harness (which includes one and is built against them).
 *
 *   TEST(name) { EXPECT(x); EXPECT_EQ(a, b); EXPECT_TEXT(p, n, "lit"); }
 *   EXPECT_ASSERTS(fn, arg, "text")   fn(arg) fails an assertion whose
 *                                     report contains text (in a child)
 *   EXPECT_FATAL(fn, arg, "message")  fn(arg) ends in the fatal stop with
 *                                     eAbortCause at message (in a child) */
#ifndef ABI_EXPECT_H
#define ABI_EXPECT_H

namespace expect {

typedef void (*test_fn)();
struct registrar {
  registrar(const char* name, test_fn fn);
};

void fail(const char* file, int line, const char* expr, unsigned long long a,
          unsigned long long b, bool values);
bool text_equal(const char* file, int line, const char* expr, const char* p, unsigned int n,
                const char* want);
bool asserts(const char* file, int line, const char* expr, void (*fn)(void*), void* arg,
             const char* text);
bool fatal(const char* file, int line, const char* expr, void (*fn)(void*), void* arg,
           const char* message);

/* Whether a sanitizer or valgrind owns the heap (and its usable sizes). */
bool foreign_allocator();

/* Integers, characters, booleans and pointers compared by their bits. */
template <class T> unsigned long long bits(T v) { return static_cast<unsigned long long>(v); }
template <class T> unsigned long long bits(T* v) {
  return reinterpret_cast<unsigned long>(v);
}
inline unsigned long long bits(decltype(nullptr)) { return 0; }

template <class A, class B>
bool equal(const char* file, int line, const char* expr, const A& a, const B& b) {
  if (a == b) return true;
  fail(file, line, expr, bits(a), bits(b), true);
  return false;
}

}  // namespace expect

#define EXPECT_CAT2(a, b) a##b
#define EXPECT_CAT(a, b) EXPECT_CAT2(a, b)
#define TEST(name)                                                         \
  static void test_##name();                                               \
  static expect::registrar EXPECT_CAT(reg_, name)(#name, test_##name);     \
  static void test_##name()
#define EXPECT(cond) \
  ((cond) ? true : (expect::fail(__FILE__, __LINE__, #cond, 0, 0, false), false))
#define EXPECT_EQ(a, b) expect::equal(__FILE__, __LINE__, #a " == " #b, (a), (b))
#define EXPECT_TEXT(p, n, lit) expect::text_equal(__FILE__, __LINE__, #p " == " #lit, (p), (n), (lit))
#define EXPECT_ASSERTS(fn, arg, text) \
  expect::asserts(__FILE__, __LINE__, #fn, (fn), (arg), (text))
#define EXPECT_FATAL(fn, arg, message) \
  expect::fatal(__FILE__, __LINE__, #fn, (fn), (arg), (message))

#endif
