/*
 * Passes the input as text to the MAC address property.
 */
#include "fuzz/fuzz.h"
#include "fuzz/net_properties.h"

FUZZ_TARGET(data, size) { return net_properties::mac_parse(reinterpret_cast<const char*>(data), size); }
