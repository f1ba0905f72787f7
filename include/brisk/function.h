/* function<R(A...)>: any callable of that signature (a function, a lambda,
 * an object with operator()), held by value. Two pointers: the callable's
 * copy on the heap and the table of what to do with it. Making and copying
 * one allocates with operator new; running out of memory is the fatal stop
 * "function out of memory", and calling an empty one is "function: call
 * of an empty function" (the standard's throw bad_function_call). There
 * is no target() (it needs RTTI). */
#ifndef BRISK_FUNCTION_H
#define BRISK_FUNCTION_H

#include <brisk/new.h>
#include <brisk/utility.h>

template <class Sig>
class function;

template <class R, class... A>
class function<R(A...)> {
  struct ops {
    R (*call)(void*, A&&...);
    void* (*clone)(const void*);
    void (*destroy)(void*);
  };
  template <class F>
  struct held {
    static R call(void* f, A&&... a) { return (*static_cast<F*>(f))(forward<A>(a)...); }
    static void* clone(const void* f) { return made(new (std::nothrow) F(*static_cast<const F*>(f))); }
    static void destroy(void* f) { delete static_cast<F*>(f); }
    static constexpr ops table = {call, clone, destroy};
  };
  static void* made(void* f) {
    if (!f) brisk_stop("function out of memory");
    return f;
  }
  /* For callables of the signature only, and not for function itself. */
  template <class F>
  using callable = typename enable_if<
      !is_same<typename remove_const<typename remove_reference<F>::type>::type, function>::value,
      decltype(static_cast<R>(declval<typename remove_reference<F>::type&>()(declval<A>()...)),
               0)>::type;

 public:
  typedef R result_type;

  function() noexcept : f_(nullptr), ops_(nullptr) {}
  function(decltype(nullptr)) noexcept : function() {}
  function(const function& o) : f_(o.f_ ? o.ops_->clone(o.f_) : nullptr), ops_(o.ops_) {}
  function(function&& o) noexcept : f_(o.f_), ops_(o.ops_) { o.f_ = nullptr; }
  template <class F, callable<F> = 0>
  function(F f) {
    typedef typename remove_reference<F>::type G;
    f_ = made(new (std::nothrow) G(move(f)));
    ops_ = &held<G>::table;
  }
  ~function() {
    if (f_) ops_->destroy(f_);
  }

  function& operator=(const function& o) {
    function(o).swap(*this);
    return *this;
  }
  function& operator=(function&& o) noexcept {
    function(move(o)).swap(*this);
    return *this;
  }
  function& operator=(decltype(nullptr)) noexcept {
    function().swap(*this);
    return *this;
  }
  template <class F, callable<F> = 0>
  function& operator=(F&& f) {
    function(forward<F>(f)).swap(*this);
    return *this;
  }

  void swap(function& o) noexcept {
    ::swap(f_, o.f_);
    ::swap(ops_, o.ops_);
  }
  explicit operator bool() const noexcept { return f_ != nullptr; }

  R operator()(A... a) const {
    if (!f_) brisk_stop("function: call of an empty function");
    return ops_->call(f_, forward<A>(a)...);
  }

 private:
  void* f_;
  const ops* ops_;
};

template <class R, class... A>
template <class F>
constexpr typename function<R(A...)>::ops function<R(A...)>::held<F>::table;

template <class Sig>
bool operator==(const function<Sig>& f, decltype(nullptr)) noexcept { return !f; }
template <class Sig>
bool operator==(decltype(nullptr), const function<Sig>& f) noexcept { return !f; }
template <class Sig>
bool operator!=(const function<Sig>& f, decltype(nullptr)) noexcept { return static_cast<bool>(f); }
template <class Sig>
bool operator!=(decltype(nullptr), const function<Sig>& f) noexcept { return static_cast<bool>(f); }
template <class Sig>
void swap(function<Sig>& a, function<Sig>& b) noexcept { a.swap(b); }

#endif
