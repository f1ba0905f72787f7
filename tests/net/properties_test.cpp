/* The fuzz targets' properties over generated texts and values, so that
 * they are checked on every target, not only where libFuzzer runs. */
#include <string.h>

#include "check.h"
#include "fuzz/net_properties.h"

namespace {

// Feeds pseudo-random input to the net_properties checks, each of which returns null when it holds
// or a message when it does not. The parser tests each pass a token table to check_texts, which
// joins random tokens into texts; the last test fills raw bytes instead. All draws advance this
// one state from a fixed seed, so a run repeats exactly, but a test's inputs depend on which tests
// drew before it.
unsigned long long state = 0x2545F4914F6CDD1Dull;

unsigned int next(unsigned int n) {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  // The shift keeps the top 31 bits, because the low bits of a generator modulo 2^64 have short
  // periods. n must not be 0.
  return static_cast<unsigned int>(state >> 33) % n;
}

/* A text of up to 12 tokens drawn from tokens, the building blocks of
 * valid and nearly valid texts. */
unsigned int make_text(char* out, const char* const* tokens, unsigned int count) {
  unsigned int n = 0;
  // next(13) gives 0 to 12, so the empty text is tried too.
  for (unsigned int k = next(13); k; --k) {
    const char* t = tokens[next(count)];
    /* The empty token stands for a NUL byte. */
    unsigned int len = *t ? static_cast<unsigned int>(strlen(t)) : 1;
    // The first token that does not fit ends the text. The cap of 120 leaves check_texts room in
    // its 128 bytes for a terminator.
    if (n + len > 120) break;
    memcpy(out + n, t, len);
    n += len;
  }
  return n;
}

typedef const char* (*text_property)(const char*, unsigned int);

template <unsigned int N>
void check_texts(text_property property, const char* const (&tokens)[N]) {
  char text[128];
  for (unsigned int i = 0; i < 30000; ++i) {
    unsigned int n = make_text(text, tokens, N);
    // The text goes in unterminated: the bytes after n may be left over from earlier, longer
    // texts.
    const char* e = property(text, n);
    if (e) {
      // Terminated only for printing; %s shows a text with a NUL token just up to that NUL.
      text[n] = 0;
      CONTEXT("text \"%s\"", text);
      CHECK_EQ(e, static_cast<const char*>(nullptr));
      return;
    }
  }
}

}  // namespace

TEST(mac_parse_property) {
  static const char* const tokens[] = {":", "-", ".", "0", "00", "1a", "abc", "1A2B", "FfFf",
                                       "001A2B", "5", "g", "::", "\0", " "};
  check_texts(net_properties::mac_parse, tokens);
}

TEST(ipv4_parse_property) {
  // A token listed twice is drawn twice as often: a dot comes up 2 times in 15.
  static const char* const tokens[] = {".", ".", "0", "1", "25", "255", "256", "01", "00",
                                       "999", "1234", "9", "x", " ", "\0"};
  check_texts(net_properties::ipv4_parse, tokens);
}

TEST(ipv6_parse_property) {
  static const char* const tokens[] = {":",     ":",    "::",    "0",       "1",   "ffff", "FFFF",
                                       "abcd",  "db8",  "00001", "12345",   ".",   "1.2.3.4",
                                       "255.0", "1.2",  "01",    "g",       "%",   "\0",
                                       "1:2:3:4:5:6", "::ffff:", "0:0:0"};
  check_texts(net_properties::ipv6_parse, tokens);
}

TEST(prefix_parse_property) {
  static const char* const tokens[] = {":", "::", "0", "1", "ffff", "db8", "2001", ".", "1.2.3.4",
                                       "/", "/", "64", "128", "129", "96", "104", " ", "+",
                                       "-", "-0", "::ffff:10.0.0.0", "\0", "4294967295", "\t"};
  check_texts(net_properties::prefix_parse, tokens);
}

TEST(ipv4_prefix_parse_property) {
  // Whole masks are single tokens, since separate octets and dots would seldom line up into one.
  static const char* const tokens[] = {"10.0.0.0", "1.2", "255", "0", ".", ".", "/", "/", "8", "24",
                                       "32", "33", "08", "-", "+", " ", "255.255.255.0", "0.0.0.255",
                                       "255.0.255.0", "255.255.128.0", "254", "128", "\0", "::"};
  check_texts(net_properties::ipv4_prefix_parse, tokens);
}

TEST(print_property) {
  for (unsigned int i = 0; i < 20000; ++i) {
    unsigned char raw[40];
    for (unsigned int k = 0; k < sizeof raw; ++k) raw[k] = static_cast<unsigned char>(next(256));
    const char* e = net_properties::print(raw, sizeof raw);
    if (e) {
      CONTEXT("case %u", i);
      CHECK_EQ(e, static_cast<const char*>(nullptr));
      return;
    }
  }
}
