/* Word count: map<string, unsigned> over a generated text of N words from
 * a vocabulary of N/20 + 100 words of 2 to 12 letters, the lower ranks
 * far more frequent (a skew like that of natural text). The map orders by
 * less<>, so each word is looked up as a view of the text, and a string is
 * built only for a word seen the first time, as a user of either library
 * would write it.
 *   count N: count every word, then walk the map in order */
#include "common.h"

#ifdef BENCH_BRISK
#include <brisk/map.h>
#include <brisk/string.h>
typedef string Str;
typedef string_view View;
typedef map<string, unsigned int, less<>> Map;
#else
#include <map>
#include <string>
#include <string_view>
typedef std::string Str;
typedef std::string_view View;
typedef std::map<std::string, unsigned int, std::less<>> Map;
#endif

/* Words separated by single spaces; returns the text's length. */
static char* make_text(unsigned int n, unsigned int* length) {
  unsigned int vocab = n / 20 + 100;
  char* words = static_cast<char*>(malloc(vocab * 13u));
  struct bench_rng r = bench_seed(51);
  for (unsigned int i = 0; i < vocab; i++) {
    unsigned int len = 2 + bench_below(&r, 11);
    for (unsigned int j = 0; j < len; j++) words[i * 13 + j] = static_cast<char>('a' + bench_below(&r, 26));
    words[i * 13 + len] = 0;
  }
  char* text = static_cast<char*>(malloc(n * 13u + 1));
  char* p = text;
  for (unsigned int i = 0; i < n; i++) {
    const char* w = words + bench_below(&r, bench_below(&r, vocab) + 1) * 13;
    size_t len = strlen(w);
    memcpy(p, w, len);
    p += len;
    *p++ = ' ';
  }
  *p = 0;
  free(words);
  *length = static_cast<unsigned int>(p - text);
  return text;
}

static uint64_t count(unsigned int n, unsigned int reps) {
  unsigned int length;
  char* text = make_text(n, &length);
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++) {
    Map m;
    for (const char* p = text; *p;) {
      const char* w = p;
      while (*p != ' ') p++;
      View v(w, static_cast<unsigned int>(p - w));
      Map::iterator it = m.find(v);
      if (it != m.end())
        ++it->second;
      else
        m.emplace(Str(w, v.size()), 1u);
      p++;
    }
    for (Map::const_iterator it = m.begin(); it != m.end(); ++it)
      h = bench_mix(bench_hash(h, it->first.data(), it->first.size()), it->second);
  }
  free(text);
  return h;
}

int main(int argc, char** argv) {
  struct bench_args a = bench_parse(argc, argv);
  uint64_t h;
  if (bench_is(&a, "count")) h = count(a.n, a.reps);
  else return bench_unknown(&a), 2;
  bench_result(&a, h);
  return 0;
}
