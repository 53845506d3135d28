// The software OpenGL driver keeps allocations until the process ends, which the leak checker
// cannot tell from ours; the programs of the window's tests run without it. Other test programs keep it.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
