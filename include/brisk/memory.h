/* unique_ptr<T, D> and unique_ptr<T[], D>: sole ownership of an object or
 * an array, released by the deleter D (default_delete: delete or delete[])
 * when the owner is destroyed, reset or assigned. Move-only; an empty
 * deleter (the default, a lambda without captures) takes no room, so
 * unique_ptr<T> is one pointer. The pointer type is always T*.
 *
 * make_unique<T>(args...) and make_unique<T[]>(n) allocate with the
 * nothrow new: when memory runs out they return an empty unique_ptr and
 * construct nothing, whatever -fcheck-new says. */
#ifndef BRISK_MEMORY_H
#define BRISK_MEMORY_H

#include <brisk/new.h>
#include <brisk/utility.h>

/* The address of r, also where T has an operator& of its own. */
template <class T>
constexpr T* addressof(T& r) noexcept {
  return __builtin_addressof(r);
}
template <class T>
const T* addressof(const T&&) = delete;

/* The standard allocator's interface over operator new, for code that
 * names one (the library's containers take none). Running out of memory
 * is the fatal stop; a T that needs more alignment than malloc gives is
 * allocated by the aligned operator new. */
template <class T>
struct allocator {
  typedef T value_type;
  typedef size_t size_type;
  typedef ptrdiff_t difference_type;
  typedef T* pointer;
  typedef const T* const_pointer;
  typedef T& reference;
  typedef const T& const_reference;
  template <class U>
  struct rebind {
    typedef allocator<U> other;
  };

  constexpr allocator() noexcept {}
  template <class U>
  constexpr allocator(const allocator<U>&) noexcept {}

  T* allocate(size_t n) {
    void* p = nullptr;
    if (n <= max_size())
      p = over_aligned ? ::operator new(n * sizeof(T), std::align_val_t(alignof(T)), std::nothrow)
                       : ::operator new(n * sizeof(T), std::nothrow);
    if (!p) brisk_stop("allocator::allocate out of memory");
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t) noexcept {
    if (over_aligned)
      ::operator delete(p, std::align_val_t(alignof(T)));
    else
      ::operator delete(p);
  }
  size_t max_size() const noexcept { return static_cast<size_t>(-1) / sizeof(T); }

 private:
  static constexpr bool over_aligned = alignof(T) > brisk_malloc_alignment;
};
template <class T, class U>
constexpr bool operator==(const allocator<T>&, const allocator<U>&) noexcept { return true; }
template <class T, class U>
constexpr bool operator!=(const allocator<T>&, const allocator<U>&) noexcept { return false; }

/* What unique_ptr<T>::operator* returns: T&, or nothing for void. */
template <class T> struct brisk_deref { typedef T& type; };
template <> struct brisk_deref<void> { typedef void type; };

template <class T>
struct default_delete {
  constexpr default_delete() noexcept = default;
  /* From default_delete<U> where a U* converts to a T* (T a base of U, or
   * const U). */
  template <class U, typename enable_if<brisk_converts<U*, T*>::value, int>::type = 0>
  default_delete(const default_delete<U>&) noexcept {}
  void operator()(T* p) const {
    static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
    delete p;
  }
};

template <class T>
struct default_delete<T[]> {
  constexpr default_delete() noexcept = default;
  void operator()(T* p) const {
    static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
    delete[] p;
  }
};

/* The pointer beside its deleter; a deleter of no state is a base, so
 * that it takes no room. */
template <class T, class D, bool = __is_empty(D) && !__is_final(D)>
struct brisk_owned {
  T* p;
  D d;
  template <class E>
  constexpr brisk_owned(T* q, E&& e) : p(q), d(forward<E>(e)) {}
  D& deleter() { return d; }
  const D& deleter() const { return d; }
};
template <class T, class D>
struct brisk_owned<T, D, true> : D {
  T* p;
  template <class E>
  constexpr brisk_owned(T* q, E&& e) : D(forward<E>(e)), p(q) {}
  D& deleter() { return *this; }
  const D& deleter() const { return *this; }
};

/* What the single-object and the array form share: ownership, release,
 * moves and the deleter; they differ in access and in what converts. */
template <class T, class D>
class brisk_unique_owner {
 public:
  T* get() const noexcept { return o_.p; }
  D& get_deleter() noexcept { return o_.deleter(); }
  const D& get_deleter() const noexcept { return o_.deleter(); }
  explicit operator bool() const noexcept { return o_.p != nullptr; }
  /* Gives up ownership without deleting. */
  T* release() noexcept {
    T* p = o_.p;
    o_.p = nullptr;
    return p;
  }
  /* Takes p first, then deletes the old object: a deleter that reaches
   * back into this owner finds the new one. */
  void reset(T* p = nullptr) noexcept {
    T* old = o_.p;
    o_.p = p;
    if (old) o_.deleter()(old);
  }
  void swap(brisk_unique_owner& u) noexcept {
    ::swap(o_.p, u.o_.p);
    ::swap(o_.deleter(), u.o_.deleter());
  }

 protected:
  template <class E>
  constexpr brisk_unique_owner(T* p, E&& d) : o_(p, forward<E>(d)) {}
  ~brisk_unique_owner() { reset(); }
  brisk_unique_owner(const brisk_unique_owner&) = delete;
  brisk_unique_owner& operator=(const brisk_unique_owner&) = delete;
  /* Moving: the deleter goes along with the object. */
  template <class U, class E>
  void take(brisk_unique_owner<U, E>& u) {
    reset(u.release());
    o_.deleter() = forward<E>(u.get_deleter());
  }

 private:
  brisk_owned<T, D> o_;
};

template <class T, class D = default_delete<T>>
class unique_ptr : public brisk_unique_owner<T, D> {
  typedef brisk_unique_owner<T, D> owner;
  template <class U, class E>
  using from = typename enable_if<brisk_converts<U*, T*>::value, int>::type;

 public:
  typedef T element_type;
  typedef T* pointer;
  typedef D deleter_type;

  constexpr unique_ptr() noexcept : owner(nullptr, D()) {}
  constexpr unique_ptr(decltype(nullptr)) noexcept : owner(nullptr, D()) {}
  explicit unique_ptr(T* p) noexcept : owner(p, D()) {}
  unique_ptr(T* p, const D& d) noexcept : owner(p, d) {}
  unique_ptr(T* p, D&& d) noexcept : owner(p, move(d)) {}
  unique_ptr(unique_ptr&& u) noexcept : owner(u.release(), forward<D>(u.get_deleter())) {}
  template <class U, class E, from<U, E> = 0>
  unique_ptr(unique_ptr<U, E>&& u) noexcept : owner(u.release(), forward<E>(u.get_deleter())) {}

  unique_ptr& operator=(unique_ptr&& u) noexcept {
    if (&u != this) this->take(u);
    return *this;
  }
  template <class U, class E, from<U, E> = 0>
  unique_ptr& operator=(unique_ptr<U, E>&& u) noexcept {
    this->take(u);
    return *this;
  }
  unique_ptr& operator=(decltype(nullptr)) noexcept {
    this->reset();
    return *this;
  }

  typename brisk_deref<T>::type operator*() const { return *this->get(); }
  T* operator->() const noexcept { return this->get(); }
  void swap(unique_ptr& u) noexcept { owner::swap(u); }
};

template <class T, class D>
class unique_ptr<T[], D> : public brisk_unique_owner<T, D> {
  typedef brisk_unique_owner<T, D> owner;

 public:
  typedef T element_type;
  typedef T* pointer;
  typedef D deleter_type;

  constexpr unique_ptr() noexcept : owner(nullptr, D()) {}
  constexpr unique_ptr(decltype(nullptr)) noexcept : owner(nullptr, D()) {}
  explicit unique_ptr(T* p) noexcept : owner(p, D()) {}
  unique_ptr(T* p, const D& d) noexcept : owner(p, d) {}
  unique_ptr(T* p, D&& d) noexcept : owner(p, move(d)) {}
  /* An array of a derived class is no array of its base: its elements
   * stand at other distances. */
  template <class U, typename enable_if<!is_same<U, T>::value && !is_same<const U, T>::value,
                                        int>::type = 0>
  explicit unique_ptr(U* p) = delete;
  unique_ptr(unique_ptr&& u) noexcept : owner(u.release(), forward<D>(u.get_deleter())) {}

  unique_ptr& operator=(unique_ptr&& u) noexcept {
    if (&u != this) this->take(u);
    return *this;
  }
  unique_ptr& operator=(decltype(nullptr)) noexcept {
    this->reset();
    return *this;
  }

  T& operator[](unsigned int i) const { return this->get()[i]; }
  void swap(unique_ptr& u) noexcept { owner::swap(u); }
};

/* Both forms are moved as raw bytes by the vectors when the deleter can
 * be: the owner holds no address of its own. A class derived from one is
 * not taken along (it may add members that do). */
template <class T, class D>
struct is_relocatable<unique_ptr<T, D>> {
  static constexpr bool value = is_relocatable<D>::value;
};

template <class T, class D, class U, class E>
bool operator==(const unique_ptr<T, D>& a, const unique_ptr<U, E>& b) {
  return a.get() == b.get();
}
template <class T, class D, class U, class E>
bool operator!=(const unique_ptr<T, D>& a, const unique_ptr<U, E>& b) {
  return a.get() != b.get();
}
/* So that unique_ptrs order a set or a sort by address. */
template <class T, class D, class U, class E>
bool operator<(const unique_ptr<T, D>& a, const unique_ptr<U, E>& b) {
  return a.get() < b.get();
}
template <class T, class D>
bool operator==(const unique_ptr<T, D>& a, decltype(nullptr)) { return !a; }
template <class T, class D>
bool operator==(decltype(nullptr), const unique_ptr<T, D>& a) { return !a; }
template <class T, class D>
bool operator!=(const unique_ptr<T, D>& a, decltype(nullptr)) { return static_cast<bool>(a); }
template <class T, class D>
bool operator!=(decltype(nullptr), const unique_ptr<T, D>& a) { return static_cast<bool>(a); }

template <class T, class D>
void swap(unique_ptr<T, D>& a, unique_ptr<T, D>& b) noexcept { a.swap(b); }

/* Which make_unique a T asks for: an object, an array of a count, or (an
 * array of a fixed size) none. */
template <class T> struct brisk_make_unique { typedef unique_ptr<T> object; };
template <class T> struct brisk_make_unique<T[]> { typedef unique_ptr<T[]> array; };
template <class T, size_t N> struct brisk_make_unique<T[N]> { struct none {}; };

/* T built from args; empty when memory runs out. */
template <class T, class... A>
typename brisk_make_unique<T>::object make_unique(A&&... args) {
  return unique_ptr<T>(new (std::nothrow) T(forward<A>(args)...));
}
/* n value-initialised elements (zeros for numbers); empty when memory runs
 * out. */
template <class T>
typename brisk_make_unique<T>::array make_unique(unsigned int n) {
  return unique_ptr<T>(new (std::nothrow) typename unique_ptr<T>::element_type[n]());
}
template <class T, class... A>
typename brisk_make_unique<T>::none make_unique(A&&...) = delete;

#endif
