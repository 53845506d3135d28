/* <execinfo.h> for the browser build: WebAssembly gives no walkable stack, so a backtrace comes back
   empty (callers then report the crash without frames). */
#pragma once
static inline int backtrace(void** frames, int size) {
    (void)frames;
    (void)size;
    return 0;
}
static inline char** backtrace_symbols(void* const* frames, int size) {
    (void)frames;
    (void)size;
    return 0;
}
