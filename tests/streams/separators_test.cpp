/* What ends a token: every byte value from 0 to 255 between two tokens, for
 * every token extractor and ws, against the C library's isspace, in the C
 * locale and in each other locale the system has of those tried. A byte
 * isspace calls white space separates, any other is part of the token. */
#include <ctype.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include <brisk/sstream.h>
#include <brisk/string.h>
#include "check.h"

static const unsigned int E = ios::eofbit, F = ios::failbit;

/* "12", the byte, "34", a space and "z": a stream over those six bytes. */
static string input(unsigned int byte) {
  char text[7] = {'1', '2', static_cast<char>(byte), '3', '4', ' ', 'z'};
  return string(text, sizeof text);
}

/* The first token of the input as isspace delimits it. */
static string first_token(unsigned int byte) {
  return isspace(static_cast<int>(byte)) ? string("12") : input(byte).substr(0, 5);
}

static void every_byte(const char* locale) {
  for (unsigned int byte = 0; byte < 256; ++byte) {
    CONTEXT("locale \"%s\", byte %u", locale, byte);
    const string want = first_token(byte);
    const bool splits = want.size() == 2;

    istringstream s(input(byte));
    string t;
    s >> t;
    CHECK_EQ(t, want);
    string next;
    s >> next;
    CHECK_EQ(next, splits ? string("34") : string("z"));
    CHECK_EQ(s.rdstate(), splits ? 0u : E);

    istringstream a(input(byte));
    char arr[16];
    a >> arr;
    CHECK_BYTES(arr, want.size(), want.data(), want.size());
    CHECK_EQ(arr[want.size()], 0);
    CHECK_EQ(a.rdstate(), 0u);

    /* The number is what strtoll makes of the token; a token it does not
     * use up fails. */
    istringstream n(input(byte));
    long long v = -1;
    n >> v;
    char* end;
    const long long conv = strtoll(want.c_str(), &end, 10);
    CHECK_EQ(v, conv);
    const bool whole = end == want.c_str() + want.size();
    CHECK_EQ(n.rdstate(), whole ? 0u : F);
    if (splits) {
      int w = 0;
      n >> w;
      CHECK_EQ(w, 34);
    }

    /* ws stops at the byte unless it is white space. */
    char lead[2] = {static_cast<char>(byte), 'x'};
    istringstream l(string(lead, 2));
    l >> ws;
    CHECK_EQ(l.peek(), isspace(static_cast<int>(byte)) ? 'x' : static_cast<int>(byte));
    CHECK_EQ(l.rdstate(), 0u);
  }
}

TEST(every_byte_separates_as_isspace_says) {
  every_byte("C");
  /* Locales whose white space goes past ASCII (no-break space in the
   * ISO 8859 ones), where the system has them. */
  static const char* const others[] = {"", "C.UTF-8", "en_US.ISO-8859-1", "de_DE.ISO-8859-1",
                                       "en_US.ISO-8859-15", "fr_FR.ISO-8859-1", "ru_RU.KOI8-R"};
  for (const char* name : others) {
    if (!setlocale(LC_CTYPE, name)) continue;
    every_byte(name);
  }
  setlocale(LC_CTYPE, "C");
}
