/* A shared object with nothing in it but one function: what loading one
 * more library costs a program, whatever the library holds. */
int bench_empty(void) { return 0; }
