// Under LeakSanitizer: fontconfig and D-Bus keep their caches to the end of the process (Qt never
// frees them).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libdbus-1\n";
}
#endif
