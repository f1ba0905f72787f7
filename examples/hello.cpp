#include <brisk/new.h>
int main() { return 0; }
