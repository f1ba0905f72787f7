/* The compiler's start files (crti.o, crtbeginS.o) ask for these only to
 * call them when some object defines them: the profiler's start-up hook
 * and libitm's registry of transactional clones. Left undefined, each is a
 * failed lookup through every loaded object at every start. The library
 * has no clones to register, and profiling starts from the program's own
 * start files, so its references bind to these. */
#if !defined(BRISK_STATIC)
extern "C" {
__attribute__((visibility("hidden"))) void brisk_no_op() noexcept {}
__attribute__((visibility("hidden"), alias("brisk_no_op"))) void __gmon_start__() noexcept;
__attribute__((visibility("hidden"), alias("brisk_no_op"))) void _ITM_registerTMCloneTable() noexcept;
__attribute__((visibility("hidden"), alias("brisk_no_op"))) void _ITM_deregisterTMCloneTable() noexcept;
}
#endif
