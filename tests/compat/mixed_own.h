/* What the own-header unit of mixed_text_test writes. */
#ifndef BRISK_TEST_MIXED_OWN_H
#define BRISK_TEST_MIXED_OWN_H

class string;

/* 1.5, 1e-7, 1 and 2 left in width 4, and 42 in hex with showbase in
 * width 8, into a fresh ostringstream. */
string own_text();
/* 0.25 and -2.0 into an ostringstream built before main. */
string own_early_text();

#endif
