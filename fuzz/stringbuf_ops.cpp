/* Sequences of stringbuf operations decoded from the input (modes, puts,
 * gets, put-backs, seeks, str in both forms, and istream and ostream
 * operations over the buffer), run on a buffer and on its model: after
 * every step both areas lie in order inside the text, and every result,
 * the text and in_avail are the model's. */
#include "fuzz/fuzz.h"
#include "tests/streams/stringbuf_model.h"

FUZZ_TARGET(data, size) { return stringbuf_model::run(data, size); }
