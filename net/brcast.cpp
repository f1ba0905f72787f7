/* The broadcast address is constant data, laid out by the compiler: no
 * initialiser runs for it, so it holds its value before any constructor
 * (the standard streams' included). */
#include <brisk/net.h>

constexpr MacAddr macBrcast(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
