// Compiled into the test programs and command-line tools of the sanitizer build: LeakSanitizer
// asks for this list at start. The system's font libraries keep their configuration, caches and
// faces for the life of the process; that is not a leak of ours and does not grow.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libfreetype.so\n";
}
