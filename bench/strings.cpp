/* Strings: building by small appends and by push_back, searching forwards
 * and backwards, comparing, and many short strings at once.
 *   append N, push_back N: build N bytes (from empty, no reserve)
 *   find N, rfind N: count every occurrence of 8 short needles in N bytes
 *   compare N: all pairs of 16 strings of N bytes that differ near the end
 *   many N: N strings of 0 to 40 bytes held at once (objects in one array) */
#include "common.h"

#ifdef BENCH_BRISK
#include <brisk/string.h>
typedef string Str;
#else
#include <new>
#include <string>
typedef std::string Str;
#endif

/* N bytes of lower-case letters. */
static char* letters(unsigned int n, uint64_t seed) {
  char* t = static_cast<char*>(malloc(n + 1));
  struct bench_rng r = bench_seed(seed);
  for (unsigned int i = 0; i < n; i++) t[i] = static_cast<char>('a' + bench_below(&r, 26));
  t[n] = 0;
  return t;
}

static uint64_t build_by_appends(unsigned int n, unsigned int reps) {
  char* src = letters(64, 1);
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(2);
    Str s;
    while (s.size() < n) {
      unsigned int len = 1 + bench_below(&r, 8);
      s.append(src + bench_below(&r, 56), len);
    }
    h = bench_hash(h, s.data(), s.size());
  }
  free(src);
  return h;
}

static uint64_t build_by_push_back(unsigned int n, unsigned int reps) {
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    Str s;
    for (unsigned int i = 0; i < n; i++) s.push_back(static_cast<char>('a' + i % 26));
    h = bench_hash(h, s.data(), s.size());
  }
  return h;
}

/* Needles of 2 to 5 letters cut from the text itself. */
static void needles(const Str& text, Str* out, unsigned int count) {
  struct bench_rng r = bench_seed(4);
  for (unsigned int i = 0; i < count; i++) {
    unsigned int len = 2 + bench_below(&r, 4);
    out[i].assign(text.data() + bench_below(&r, text.size() - len), len);
  }
}

static uint64_t search(unsigned int n, unsigned int reps, bool backwards) {
  char* t = letters(n < 8 ? 8 : n, 3);
  Str text(t);
  free(t);
  Str ndl[8];
  needles(text, ndl, 8);
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    for (unsigned int i = 0; i < 8; i++) {
      unsigned long found = 0;
      size_t p = backwards ? text.rfind(ndl[i]) : text.find(ndl[i]);
      while (p != Str::npos) {
        found++;
        if (backwards && p == 0) break;
        p = backwards ? text.rfind(ndl[i], p - 1) : text.find(ndl[i], p + 1);
      }
      h = bench_mix(h, found);
    }
  }
  return h;
}

static uint64_t compare_all(unsigned int n, unsigned int reps) {
  char* t = letters(n < 2 ? 2 : n, 5);
  Str s[16];
  for (unsigned int i = 0; i < 16; i++) {
    s[i].assign(t);
    s[i][s[i].size() - 1 - i % 2] = static_cast<char>('a' + i);
  }
  free(t);
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++)
    for (unsigned int i = 0; i < 16; i++)
      for (unsigned int j = 0; j < 16; j++) {
        int c = s[i].compare(s[j]);
        h = bench_mix(h, static_cast<uint64_t>(c < 0 ? 0 : c > 0 ? 2 : 1));
      }
  return h;
}

static uint64_t many(unsigned int n, unsigned int reps) {
  char* src = letters(64, 6);
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    struct bench_rng r = bench_seed(7);
    Str* a = static_cast<Str*>(malloc(n * sizeof(Str)));
    for (unsigned int i = 0; i < n; i++) new (a + i) Str(src + bench_below(&r, 24), bench_below(&r, 41));
    for (unsigned int i = 0; i < n; i++) h = bench_mix(h, a[i].size() + static_cast<unsigned char>(a[i][0]));
    for (unsigned int i = 0; i < n; i++) a[i].~Str();
    free(a);
  }
  free(src);
  return h;
}

int main(int argc, char** argv) {
  struct bench_args a = bench_parse(argc, argv);
  uint64_t h;
  if (bench_is(&a, "append")) h = build_by_appends(a.n, a.reps);
  else if (bench_is(&a, "push_back")) h = build_by_push_back(a.n, a.reps);
  else if (bench_is(&a, "find")) h = search(a.n, a.reps, false);
  else if (bench_is(&a, "rfind")) h = search(a.n, a.reps, true);
  else if (bench_is(&a, "compare")) h = compare_all(a.n, a.reps);
  else if (bench_is(&a, "many")) h = many(a.n, a.reps);
  else return bench_unknown(&a), 2;
  bench_result(&a, h);
  return 0;
}
