/* Small pieces the typed containers share: move and forward, swap, pair,
 * the default ordering less<T>, and a few type traits. */
#ifndef BRISK_UTILITY_H
#define BRISK_UTILITY_H

#include <brisk/config.h>
#include <brisk/initializer_list.h>

template <class T> struct remove_reference { typedef T type; };
template <class T> struct remove_reference<T&> { typedef T type; };
template <class T> struct remove_reference<T&&> { typedef T type; };

template <class T>
constexpr typename remove_reference<T>::type&& move(T&& t) noexcept {
  return static_cast<typename remove_reference<T>::type&&>(t);
}

template <class T>
constexpr T&& forward(typename remove_reference<T>::type& t) noexcept {
  return static_cast<T&&>(t);
}
template <class T>
constexpr T&& forward(typename remove_reference<T>::type&& t) noexcept {
  return static_cast<T&&>(t);
}

/* The type of an expression of type T, in unevaluated operands only. */
template <class T>
T&& declval() noexcept;

/* Whether a From converts to a To implicitly, as an argument passed to a
 * To parameter does (explicit constructors do not count). Ambiguous or
 * inaccessible conversions count as none rather than stopping the build. */
template <class From, class To>
struct brisk_converts {
 private:
  static void to(To);
  template <class F, class = decltype(to(declval<F>()))>
  static char test(int);
  template <class F>
  static long test(...);

 public:
  static constexpr bool value = sizeof(test<From>(0)) == 1;
};

template <class T>
inline void swap(T& a, T& b) {
  T t(move(a));
  a = move(b);
  b = move(t);
}

template <bool B, class T = void> struct enable_if {};
template <class T> struct enable_if<true, T> { typedef T type; };

template <class A, class B> struct is_same { static constexpr bool value = false; };
template <class A> struct is_same<A, A> { static constexpr bool value = true; };

template <class T> struct remove_const { typedef T type; };
template <class T> struct remove_const<const T> { typedef T type; };

/* void, once T is a type: tests in specialisations whether a member
 * exists. */
template <class T> struct brisk_void { typedef void type; };

/* T when B holds, else F. */
template <bool B, class T, class F> struct conditional { typedef T type; };
template <class T, class F> struct conditional<false, T, F> { typedef F type; };

/* Enables an iterator's conversion to its const form, and no other. */
template <class To, class From>
using enable_if_const_of = typename enable_if<is_same<To, const From>::value, int>::type;

/* Whether T is an integer type: tells a (count, value) call apart from an
 * iterator range of the same argument types. */
template <class T> struct is_integral { static constexpr bool value = false; };
template <class T> struct is_integral<const T> : is_integral<T> {};
#define BRISK_INTEGRAL(T) \
  template <> struct is_integral<T> { static constexpr bool value = true; }
BRISK_INTEGRAL(bool);
BRISK_INTEGRAL(char);
BRISK_INTEGRAL(signed char);
BRISK_INTEGRAL(unsigned char);
BRISK_INTEGRAL(wchar_t);
BRISK_INTEGRAL(char16_t);
BRISK_INTEGRAL(char32_t);
BRISK_INTEGRAL(short);
BRISK_INTEGRAL(unsigned short);
BRISK_INTEGRAL(int);
BRISK_INTEGRAL(unsigned int);
BRISK_INTEGRAL(long);
BRISK_INTEGRAL(unsigned long);
BRISK_INTEGRAL(long long);
BRISK_INTEGRAL(unsigned long long);
#undef BRISK_INTEGRAL

/* Whether a T may be moved to another address as raw bytes, as the vectors
 * move their elements when they grow, insert and erase; they move any other
 * type by move construction and destruction. Trivially copyable types may,
 * and so may the types declared relocatable: by specialising this trait, or
 * by a member `typedef X relocatable;` in class X. The typedef names its
 * class, so that a class derived from X, which may add members that hold
 * their own address (a map, a set), is not taken along. */
template <class T, class = void>
struct is_relocatable {
  static constexpr bool value = __is_trivially_copyable(T);
};
template <class T>
struct is_relocatable<T, typename enable_if<is_same<typename T::relocatable, T>::value>::type> {
  static constexpr bool value = true;
};
template <class T>
struct is_relocatable<const T> : is_relocatable<T> {};

/* The library's own: their objects hold only pointers to their blocks (a
 * list's sentinel lives in its own block), never their own address. The
 * trees' heads do, and stay undeclared. */
class string;
template <class T> class list;
template <>
struct is_relocatable<string> {
  static constexpr bool value = true;
};
template <class T>
struct is_relocatable<list<T>> {
  static constexpr bool value = true;
};

/* Enables a template for iterator arguments only. */
template <class It>
using enable_if_iterator = typename enable_if<!is_integral<It>::value, int>::type;

template <class T1, class T2>
struct pair {
  typedef T1 first_type;
  typedef T2 second_type;
  /* first comes first: the ordered containers find a map's key at the
   * address of its pair. */
  T1 first;
  T2 second;

  constexpr pair() : first(), second() {}
  constexpr pair(const T1& a, const T2& b) : first(a), second(b) {}
  template <class U1, class U2>
  constexpr pair(U1&& a, U2&& b) : first(forward<U1>(a)), second(forward<U2>(b)) {}
  template <class U1, class U2>
  constexpr pair(const pair<U1, U2>& p) : first(p.first), second(p.second) {}
  template <class U1, class U2>
  constexpr pair(pair<U1, U2>&& p) : first(forward<U1>(p.first)), second(forward<U2>(p.second)) {}
  pair(const pair&) = default;
  pair(pair&&) = default;
  pair& operator=(const pair& p) {
    first = p.first;
    second = p.second;
    return *this;
  }
  pair& operator=(pair&& p) {
    first = move(p.first);
    second = move(p.second);
    return *this;
  }
  void swap(pair& p) {
    ::swap(first, p.first);
    ::swap(second, p.second);
  }
};

template <class T1, class T2>
constexpr pair<T1, T2> make_pair(T1 a, T2 b) { return pair<T1, T2>(move(a), move(b)); }

template <class T1, class T2>
constexpr bool operator==(const pair<T1, T2>& a, const pair<T1, T2>& b) {
  return a.first == b.first && a.second == b.second;
}
template <class T1, class T2>
constexpr bool operator!=(const pair<T1, T2>& a, const pair<T1, T2>& b) { return !(a == b); }
template <class T1, class T2>
constexpr bool operator<(const pair<T1, T2>& a, const pair<T1, T2>& b) {
  return a.first < b.first || (!(b.first < a.first) && a.second < b.second);
}

template <class A, class B>
struct is_relocatable<pair<A, B>> {
  static constexpr bool value = is_relocatable<A>::value && is_relocatable<B>::value;
};

/* The default ordering of the sorted containers and of sort. */
template <class T = void>
struct less {
  constexpr bool operator()(const T& a, const T& b) const { return a < b; }
};
/* less<>: any two values that < takes. It says so (is_transparent), and the
 * ordered containers then look up by any key that compares with theirs. */
template <>
struct less<void> {
  typedef void is_transparent;
  template <class A, class B>
  constexpr bool operator()(const A& a, const B& b) const { return a < b; }
};

#endif
