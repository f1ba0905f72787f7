/* IPv6 address text: IPAddr6::fromStr and str against the C library's
 * inet_pton and inet_ntop.
 *   fromStr N: parse N texts (compressed, full, upper case, leading zeros,
 *              embedded dotted quads)
 *   str N:     write the text of N addresses
 * The addresses have at most one run of zero groups, two to four long and
 * never at the start, so both writers agree on every character. */
#include "common.h"

#ifdef BENCH_BRISK
#include <brisk/net.h>
#else
#include <arpa/inet.h>
#endif

static void make_address(struct bench_rng* r, unsigned char* a) {
  unsigned int groups[8];
  for (unsigned int i = 0; i < 8; i++) {
    static const unsigned int width[4] = {0xF, 0xFF, 0xFFF, 0xFFFF};
    groups[i] = 1 + bench_below(r, width[bench_below(r, 4)]);
  }
  if (bench_below(r, 4) != 0) {
    unsigned int len = 2 + bench_below(r, 3);
    unsigned int start = 1 + bench_below(r, 8 - len);
    for (unsigned int i = start; i < start + len; i++) groups[i] = 0;
  }
  for (unsigned int i = 0; i < 8; i++) {
    a[2 * i] = static_cast<unsigned char>(groups[i] >> 8);
    a[2 * i + 1] = static_cast<unsigned char>(groups[i]);
  }
}

/* One text form of address a, chosen at random: the shortest form, all
 * eight groups with leading zeros, upper case, or an IPv4-mapped quad. */
static unsigned int make_text(struct bench_rng* r, const unsigned char* a, char* out) {
  unsigned int g[8];
  for (unsigned int i = 0; i < 8; i++) g[i] = a[2 * i] << 8 | a[2 * i + 1];
  int k = 0;
  switch (bench_below(r, 4)) {
    case 0: /* full, leading zeros */
      for (unsigned int i = 0; i < 8; i++) k += sprintf(out + k, i ? ":%04x" : "%04x", g[i]);
      break;
    case 1: /* IPv4-mapped */
      k = sprintf(out, "::ffff:%u.%u.%u.%u", a[12], a[13], a[14], a[15]);
      break;
    default: { /* compressed, lower or upper case */
      const char* fmt = bench_below(r, 2) ? "%x" : "%X";
      unsigned int i = 0;
      while (i < 8) {
        if (g[i] == 0 && i + 1 < 8 && g[i + 1] == 0) {
          out[k++] = ':';
          while (i < 8 && g[i] == 0) i++;
          if (i == 8) out[k++] = ':';
          continue;
        }
        if (i) out[k++] = ':';
        k += sprintf(out + k, fmt, g[i]);
        i++;
      }
      break;
    }
  }
  out[k] = 0;
  return static_cast<unsigned int>(k);
}

static uint64_t parse_all(unsigned int n, unsigned int reps) {
  char* texts = static_cast<char*>(malloc(n * 48u));
  unsigned int* len = static_cast<unsigned int*>(malloc(n * sizeof(unsigned int)));
  struct bench_rng r = bench_seed(11);
  for (unsigned int i = 0; i < n; i++) {
    unsigned char a[16];
    make_address(&r, a);
    len[i] = make_text(&r, a, texts + i * 48u);
  }
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++)
    for (unsigned int i = 0; i < n; i++) {
      const char* t = texts + i * 48u;
#ifdef BENCH_BRISK
      IPAddr6 a;
      if (!a.fromStr(t, len[i])) exit(4);
      h = bench_hash(h, a.bytes(), 16);
#else
      unsigned char a[16];
      if (inet_pton(AF_INET6, t, a) != 1) exit(4);
      h = bench_hash(h, a, 16);
#endif
    }
  free(texts);
  free(len);
  return h;
}

static uint64_t write_all(unsigned int n, unsigned int reps) {
  unsigned char* bytes = static_cast<unsigned char*>(malloc(n * 16u));
  struct bench_rng r = bench_seed(12);
  for (unsigned int i = 0; i < n; i++) make_address(&r, bytes + i * 16u);
  uint64_t h = BENCH_HASH_INIT;
  for (unsigned int k = 0; k < reps; k++)
    for (unsigned int i = 0; i < n; i++) {
#ifdef BENCH_BRISK
      string s = IPAddr6(bytes + i * 16u).str();
      h = bench_hash(h, s.data(), s.size());
#else
      char s[INET6_ADDRSTRLEN];
      inet_ntop(AF_INET6, bytes + i * 16u, s, sizeof s);
      h = bench_hash(h, s, strlen(s));
#endif
    }
  free(bytes);
  return h;
}

int main(int argc, char** argv) {
  struct bench_args a = bench_parse(argc, argv);
  uint64_t h;
  if (bench_is(&a, "fromStr")) h = parse_all(a.n, a.reps);
  else if (bench_is(&a, "str")) h = write_all(a.n, a.reps);
  else return bench_unknown(&a), 2;
  bench_result(&a, h);
  return 0;
}
