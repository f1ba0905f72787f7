/*
 * Passes the input as raw address bytes to the printing property.
 */
#include "fuzz/fuzz.h"
#include "fuzz/net_properties.h"

FUZZ_TARGET(data, size) { return net_properties::print(data, size); }
