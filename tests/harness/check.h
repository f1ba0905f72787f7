/* A small test harness that needs nothing but libbrisk and the C library.
 *
 *   TEST(name) { CHECK(x); CHECK_EQ(a, b); }
 *   CONTEXT("case %u: %s", i, text);           labels failures in its scope
 *   CHECK_BYTES(p, n, q, m);                   byte ranges, shown escaped
 *   CHECK_FATAL(stmt, "message");              stmt must end in the fatal stop
 *   CHECK_ASSERTS(stmt, "text");               stmt must fail an assertion
 *                                              whose report contains text
 * The death checks run stmt in a forked child. */
#ifndef BRISK_TEST_CHECK_H
#define BRISK_TEST_CHECK_H

#include <brisk/config.h>

class string;

namespace check {

typedef void (*test_fn)();

struct registrar {
  registrar(const char* name, test_fn fn);
};

/* Text of a value for a failure message, written into buf. */
struct text {
  char buf[160];
};
text show(long long v);
text show(unsigned long long v);
text show(long v);
text show(unsigned long v);
text show(int v);
text show(unsigned int v);
text show(short v);
text show(unsigned short v);
text show(char v);
text show(signed char v);
text show(unsigned char v);
text show(bool v);
text show(double v);
text show(const void* v);
text show(const char* v);
text show(decltype(nullptr));
text show(const string& s);
template <class T>
text show(T* v) { return show(static_cast<const void*>(v)); }
inline text show(char* v) { return show(static_cast<const char*>(v)); }

void fail(const char* file, int line, const char* expr, const char* a, const char* b);
bool bytes_equal(const char* file, int line, const char* expr, const void* p, unsigned int n,
                 const void* q, unsigned int m);

template <class A, class B>
bool equal(const char* file, int line, const char* expr, const A& a, const B& b) {
  if (a == b) return true;
  fail(file, line, expr, show(a).buf, show(b).buf);
  return false;
}

struct context {
  context(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  ~context();
  context(const context&) = delete;
  context& operator=(const context&) = delete;
};

/* Child outcome of a death check. */
struct death {
  int signal;       /* terminating signal, 0 if the child exited */
  int status;       /* exit status when it exited */
  char cause[256];  /* eAbortCause as seen by the child's SIGABRT handler */
  char err[2048];   /* what the child wrote to stderr */
};
typedef void (*thunk)(void*);
death run_in_child(thunk fn, void* arg);
bool fatal_ok(const char* file, int line, const char* expr, const death& d, const char* msg);
bool assert_ok(const char* file, int line, const char* expr, const death& d, const char* text);

template <class F>
death in_child(F f) {
  return run_in_child([](void* p) { (*static_cast<F*>(p))(); }, &f);
}

/* Whether allocation is owned by a sanitizer or valgrind, which replace
 * malloc, operator new and the usable-size query of their own. */
bool foreign_allocator();
void skip(const char* why);

}  // namespace check

#define CHECK_CAT2(a, b) a##b
#define CHECK_CAT(a, b) CHECK_CAT2(a, b)

#define TEST(name)                                                       \
  static void test_##name();                                             \
  static check::registrar CHECK_CAT(reg_, name)(#name, test_##name);     \
  static void test_##name()

#define CHECK(cond) \
  ((cond) ? true : (check::fail(__FILE__, __LINE__, #cond, nullptr, nullptr), false))
#define CHECK_EQ(a, b) check::equal(__FILE__, __LINE__, #a " == " #b, (a), (b))
#define CHECK_BYTES(p, n, q, m) \
  check::bytes_equal(__FILE__, __LINE__, #p " == " #q, (p), (n), (q), (m))
#define CHECK_STR(s, lit) \
  check::bytes_equal(__FILE__, __LINE__, #s " == " #lit, (s).data(), (s).size(), (lit), sizeof(lit) - 1)
#define CONTEXT(...) check::context CHECK_CAT(ctx_, __LINE__)(__VA_ARGS__)
#define CHECK_FATAL(stmt, msg) \
  check::fatal_ok(__FILE__, __LINE__, #stmt, check::in_child([&] { stmt; }), (msg))
#define CHECK_ASSERTS(stmt, text) \
  check::assert_ok(__FILE__, __LINE__, #stmt, check::in_child([&] { stmt; }), (text))

#endif
