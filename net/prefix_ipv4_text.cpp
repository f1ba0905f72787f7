/* IPv4 network text of IPPrefix6: a.b.c.d/n and a.b.c.d/m.m.m.m. */
#include <arpa/inet.h>

#include "net/text.h"

bool IPPrefix6::fromIPv4Str(const char* text, unsigned int length) {
  unsigned int n = text_size(text, length), slash = past_last_slash(text, n);
  if (!slash) return false;
  const char* rest = text + slash;
  unsigned int left = n - slash, host, mask, bits;
  if (!parse_ipv4(text, slash - 1, &host)) return false;
  /* A length is digits alone, without a leading zero; anything else must
   * be a netmask, which setIPv4 checks. */
  if (left && (left == 1 || *rest != '0') && parse_decimal(rest, left, 32, &bits))
    mask = bits ? 0xFFFFFFFFu << (32 - bits) : 0;
  else if (!parse_ipv4(rest, left, &mask))
    return false;
  return setIPv4(htonl(host), htonl(mask));
}
