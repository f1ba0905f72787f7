/*
 * Passes each fuzz input as characters to ipv4_prefix_parse.
 */
#include "fuzz/fuzz.h"
#include "fuzz/net_properties.h"

// The input has no terminating NUL, so size bounds it.
FUZZ_TARGET(data, size) { return net_properties::ipv4_prefix_parse(reinterpret_cast<const char*>(data), size); }
