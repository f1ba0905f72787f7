/* Counting the words of a text with map<string, unsigned>. */
#include <brisk/map.h>
#include <brisk/string.h>
#include "check.h"

// Splits a text at spaces and newlines and counts each word through the map's operator[], which
// starts a missing key at zero, then checks the counts by iteration, lookup and erasure.
static map<string, unsigned int> count_words(const char* text) {
  map<string, unsigned int> words;
  for (const char* p = text; *p;) {
    while (*p == ' ' || *p == '\n') ++p;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\n') ++p;
    // Blanks at the end of the text leave an empty range here, which is not a word.
    if (p != start) ++words[string(start, p)];
  }
  return words;
}

TEST(counts_words) {
  map<string, unsigned int> words = count_words(
      "the quick brown fox jumps over the lazy dog\n"
      "the dog sleeps  and the fox runs\n");
  // Sorted by word, because the map is walked in key order and compared entry by entry.
  static const struct {
    const char* word;
    unsigned int n;
  } want[] = {{"and", 1}, {"brown", 1}, {"dog", 2}, {"fox", 2},   {"jumps", 1}, {"lazy", 1},
              {"over", 1}, {"quick", 1}, {"runs", 1}, {"sleeps", 1}, {"the", 4}};
  CHECK_EQ(words.size(), sizeof want / sizeof want[0]);
  unsigned int i = 0;
  for (const auto& w : words) {
    CONTEXT("word %u", i);
    // Keeps a map with too many words from reading past the table.
    if (!CHECK(i < sizeof want / sizeof want[0])) break;
    CHECK(w.first == want[i].word);
    CHECK_EQ(w.second, want[i].n);
    ++i;
  }
  CHECK_EQ(words[string("the")], 4u);
  CHECK(words.find(string("cat")) == words.end());
  CHECK_EQ(words.count(string("fox")), 1u);
  CHECK_EQ(words.erase(string("fox")), 1u);
  CHECK_EQ(words.size(), 10u);
}

TEST(empty_text_has_no_words) { CHECK(count_words("  \n ").empty()); }
