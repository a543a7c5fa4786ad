// Sanitizer settings for every fuzzer, parsed before ASAN_OPTIONS (which can
// still override each of them). The game keeps its data until it exits, so
// leak reports would be noise. The readers allocate a string or a sprite per
// line of their input; with AddressSanitizer's defaults each allocation also
// records a stack trace, is filled with a pattern and waits in a 256 MB
// quarantine of fresh pages, which is where most of a run's time went. A
// finding is reproduced with full allocation stacks by running the fuzzer on
// it with ASAN_OPTIONS=malloc_context_size=30:quarantine_size_mb=256.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0:malloc_context_size=0:quarantine_size_mb=8:max_malloc_fill_size=0";
}
