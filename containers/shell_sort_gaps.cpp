#include <brisk/algorithm.h>

/* Ciura's gaps up to 1750, then g' = floor(2.2 g) + 1; ended by 0. */
const unsigned int shellSortGapSequence[17] = {
    436692, 198496, 90225, 41011, 18641, 8473, 3851, 1750, 701, 301, 132, 57, 23, 10, 4, 1, 0};
