/* numeric_limits<T> for every arithmetic type, as constant expressions:
 * min(), max(), lowest(), digits, digits10, is_signed, is_integer, ... and
 * for the floating types epsilon(), infinity(), quiet_NaN() and the rest.
 * The integer values follow from each type's size and signedness, so they
 * are right on every target (long is 32 bits on MIPS, 64 on the host); the
 * floating values are the compiler's own (those of float.h). There is no
 * round_style, has_denorm, traps or tinyness_before. Any other T has
 * is_specialized false and zeros. */
#ifndef BRISK_LIMITS_H
#define BRISK_LIMITS_H

#include <brisk/config.h>

/* What numeric_limits reports, by kind of type. Only enumerators and
 * constexpr functions here, so nothing needs a definition out of line. */
template <class T>
struct brisk_no_limits {
  enum : bool {
    is_specialized = false,
    is_signed = false,
    is_integer = false,
    is_exact = false,
    has_infinity = false,
    has_quiet_NaN = false,
    has_signaling_NaN = false,
    is_iec559 = false,
    is_bounded = false,
    is_modulo = false,
  };
  enum : int {
    digits = 0,
    digits10 = 0,
    max_digits10 = 0,
    radix = 0,
    min_exponent = 0,
    min_exponent10 = 0,
    max_exponent = 0,
    max_exponent10 = 0,
  };
  static constexpr T min() { return T(); }
  static constexpr T max() { return T(); }
  static constexpr T lowest() { return T(); }
  static constexpr T epsilon() { return T(); }
  static constexpr T round_error() { return T(); }
  static constexpr T infinity() { return T(); }
  static constexpr T quiet_NaN() { return T(); }
  static constexpr T signaling_NaN() { return T(); }
  static constexpr T denorm_min() { return T(); }
};

template <class T>
struct brisk_limits : brisk_no_limits<T> {};

/* Any integer type: two's complement, no padding bits. */
template <class T>
struct brisk_integer_limits : brisk_no_limits<T> {
  enum : bool {
    is_specialized = true,
    is_signed = T(-1) < T(1),
    is_integer = true,
    is_exact = true,
    is_bounded = true,
    is_modulo = !is_signed,
  };
  enum : int {
    digits = static_cast<int>(sizeof(T) * __CHAR_BIT__) - is_signed,
    /* floor(digits * log10(2)) */
    digits10 = digits * 643 / 2136,
    radix = 2,
  };
  /* 2^digits - 1, built without overflowing T. */
  static constexpr T max() {
    return is_signed ? T(((T(1) << (digits - 1)) - 1) * 2 + 1) : T(~T(0));
  }
  static constexpr T min() { return is_signed ? T(-max() - 1) : T(0); }
  static constexpr T lowest() { return min(); }
};

template <>
struct brisk_limits<bool> : brisk_no_limits<bool> {
  enum : bool { is_specialized = true, is_integer = true, is_exact = true, is_bounded = true };
  enum : int { digits = 1, radix = 2 };
  static constexpr bool min() { return false; }
  static constexpr bool max() { return true; }
  static constexpr bool lowest() { return false; }
};

template <> struct brisk_limits<char> : brisk_integer_limits<char> {};
template <> struct brisk_limits<signed char> : brisk_integer_limits<signed char> {};
template <> struct brisk_limits<unsigned char> : brisk_integer_limits<unsigned char> {};
template <> struct brisk_limits<wchar_t> : brisk_integer_limits<wchar_t> {};
#if defined(__cpp_char8_t)
template <> struct brisk_limits<char8_t> : brisk_integer_limits<char8_t> {};
#endif
template <> struct brisk_limits<char16_t> : brisk_integer_limits<char16_t> {};
template <> struct brisk_limits<char32_t> : brisk_integer_limits<char32_t> {};
template <> struct brisk_limits<short> : brisk_integer_limits<short> {};
template <> struct brisk_limits<unsigned short> : brisk_integer_limits<unsigned short> {};
template <> struct brisk_limits<int> : brisk_integer_limits<int> {};
template <> struct brisk_limits<unsigned int> : brisk_integer_limits<unsigned int> {};
template <> struct brisk_limits<long> : brisk_integer_limits<long> {};
template <> struct brisk_limits<unsigned long> : brisk_integer_limits<unsigned long> {};
template <> struct brisk_limits<long long> : brisk_integer_limits<long long> {};
template <> struct brisk_limits<unsigned long long> : brisk_integer_limits<unsigned long long> {};

/* The floating types, from the values the compiler predefines for each:
 * mantissa bits, decimal digits, exponent ranges, and whether it has
 * infinities, NaNs and subnormals. */
template <class T, int Digits, int Digits10, int MinExp, int MinExp10, int MaxExp, int MaxExp10,
          bool Inf, bool NaN, bool Denorm>
struct brisk_floating_limits : brisk_no_limits<T> {
  enum : bool {
    is_specialized = true,
    is_signed = true,
    is_bounded = true,
    has_infinity = Inf,
    has_quiet_NaN = NaN,
    has_signaling_NaN = NaN,
    is_iec559 = Inf && NaN && Denorm,
  };
  enum : int {
    digits = Digits,
    digits10 = Digits10,
    /* 2 + floor(digits * log10(2)): enough to read back every value */
    max_digits10 = 2 + Digits * 643 / 2136,
    radix = 2,
    min_exponent = MinExp,
    min_exponent10 = MinExp10,
    max_exponent = MaxExp,
    max_exponent10 = MaxExp10,
  };
  static constexpr T round_error() { return T(0.5); }
};

template <>
struct brisk_limits<float>
    : brisk_floating_limits<float, __FLT_MANT_DIG__, __FLT_DIG__, __FLT_MIN_EXP__,
                            __FLT_MIN_10_EXP__, __FLT_MAX_EXP__, __FLT_MAX_10_EXP__,
                            __FLT_HAS_INFINITY__, __FLT_HAS_QUIET_NAN__, __FLT_HAS_DENORM__> {
  static constexpr float min() { return __FLT_MIN__; }
  static constexpr float max() { return __FLT_MAX__; }
  static constexpr float lowest() { return -__FLT_MAX__; }
  static constexpr float epsilon() { return __FLT_EPSILON__; }
  static constexpr float denorm_min() { return __FLT_DENORM_MIN__; }
  static constexpr float infinity() { return __builtin_huge_valf(); }
  static constexpr float quiet_NaN() { return __builtin_nanf(""); }
  static constexpr float signaling_NaN() { return __builtin_nansf(""); }
};

template <>
struct brisk_limits<double>
    : brisk_floating_limits<double, __DBL_MANT_DIG__, __DBL_DIG__, __DBL_MIN_EXP__,
                            __DBL_MIN_10_EXP__, __DBL_MAX_EXP__, __DBL_MAX_10_EXP__,
                            __DBL_HAS_INFINITY__, __DBL_HAS_QUIET_NAN__, __DBL_HAS_DENORM__> {
  static constexpr double min() { return __DBL_MIN__; }
  static constexpr double max() { return __DBL_MAX__; }
  static constexpr double lowest() { return -__DBL_MAX__; }
  static constexpr double epsilon() { return __DBL_EPSILON__; }
  static constexpr double denorm_min() { return __DBL_DENORM_MIN__; }
  static constexpr double infinity() { return __builtin_huge_val(); }
  static constexpr double quiet_NaN() { return __builtin_nan(""); }
  static constexpr double signaling_NaN() { return __builtin_nans(""); }
};

template <>
struct brisk_limits<long double>
    : brisk_floating_limits<long double, __LDBL_MANT_DIG__, __LDBL_DIG__, __LDBL_MIN_EXP__,
                            __LDBL_MIN_10_EXP__, __LDBL_MAX_EXP__, __LDBL_MAX_10_EXP__,
                            __LDBL_HAS_INFINITY__, __LDBL_HAS_QUIET_NAN__, __LDBL_HAS_DENORM__> {
  static constexpr long double min() { return __LDBL_MIN__; }
  static constexpr long double max() { return __LDBL_MAX__; }
  static constexpr long double lowest() { return -__LDBL_MAX__; }
  static constexpr long double epsilon() { return __LDBL_EPSILON__; }
  static constexpr long double denorm_min() { return __LDBL_DENORM_MIN__; }
  static constexpr long double infinity() { return __builtin_huge_vall(); }
  static constexpr long double quiet_NaN() { return __builtin_nanl(""); }
  static constexpr long double signaling_NaN() { return __builtin_nansl(""); }
};

/* One class template for every T, so that its data members, defined below
 * as templates, may be used by reference in any number of units. */
template <class T>
struct numeric_limits {
  static constexpr bool is_specialized = brisk_limits<T>::is_specialized;
  static constexpr bool is_signed = brisk_limits<T>::is_signed;
  static constexpr bool is_integer = brisk_limits<T>::is_integer;
  static constexpr bool is_exact = brisk_limits<T>::is_exact;
  static constexpr bool has_infinity = brisk_limits<T>::has_infinity;
  static constexpr bool has_quiet_NaN = brisk_limits<T>::has_quiet_NaN;
  static constexpr bool has_signaling_NaN = brisk_limits<T>::has_signaling_NaN;
  static constexpr bool is_iec559 = brisk_limits<T>::is_iec559;
  static constexpr bool is_bounded = brisk_limits<T>::is_bounded;
  static constexpr bool is_modulo = brisk_limits<T>::is_modulo;
  static constexpr int digits = brisk_limits<T>::digits;
  static constexpr int digits10 = brisk_limits<T>::digits10;
  static constexpr int max_digits10 = brisk_limits<T>::max_digits10;
  static constexpr int radix = brisk_limits<T>::radix;
  static constexpr int min_exponent = brisk_limits<T>::min_exponent;
  static constexpr int min_exponent10 = brisk_limits<T>::min_exponent10;
  static constexpr int max_exponent = brisk_limits<T>::max_exponent;
  static constexpr int max_exponent10 = brisk_limits<T>::max_exponent10;

  /* For floating types min() is the smallest positive normal value and
   * lowest() the most negative one. */
  static constexpr T min() noexcept { return brisk_limits<T>::min(); }
  static constexpr T max() noexcept { return brisk_limits<T>::max(); }
  static constexpr T lowest() noexcept { return brisk_limits<T>::lowest(); }
  static constexpr T epsilon() noexcept { return brisk_limits<T>::epsilon(); }
  static constexpr T round_error() noexcept { return brisk_limits<T>::round_error(); }
  static constexpr T infinity() noexcept { return brisk_limits<T>::infinity(); }
  static constexpr T quiet_NaN() noexcept { return brisk_limits<T>::quiet_NaN(); }
  static constexpr T signaling_NaN() noexcept { return brisk_limits<T>::signaling_NaN(); }
  static constexpr T denorm_min() noexcept { return brisk_limits<T>::denorm_min(); }
};

/* Before C++17 a constexpr data member used by reference needs a
 * definition; since, the declarations are the definitions. */
#if __cplusplus < 201703L
template <class T> constexpr bool numeric_limits<T>::is_specialized;
template <class T> constexpr bool numeric_limits<T>::is_signed;
template <class T> constexpr bool numeric_limits<T>::is_integer;
template <class T> constexpr bool numeric_limits<T>::is_exact;
template <class T> constexpr bool numeric_limits<T>::has_infinity;
template <class T> constexpr bool numeric_limits<T>::has_quiet_NaN;
template <class T> constexpr bool numeric_limits<T>::has_signaling_NaN;
template <class T> constexpr bool numeric_limits<T>::is_iec559;
template <class T> constexpr bool numeric_limits<T>::is_bounded;
template <class T> constexpr bool numeric_limits<T>::is_modulo;
template <class T> constexpr int numeric_limits<T>::digits;
template <class T> constexpr int numeric_limits<T>::digits10;
template <class T> constexpr int numeric_limits<T>::max_digits10;
template <class T> constexpr int numeric_limits<T>::radix;
template <class T> constexpr int numeric_limits<T>::min_exponent;
template <class T> constexpr int numeric_limits<T>::min_exponent10;
template <class T> constexpr int numeric_limits<T>::max_exponent;
template <class T> constexpr int numeric_limits<T>::max_exponent10;
#endif

template <class T> struct numeric_limits<const T> : numeric_limits<T> {};
template <class T> struct numeric_limits<volatile T> : numeric_limits<T> {};
template <class T> struct numeric_limits<const volatile T> : numeric_limits<T> {};

#endif
