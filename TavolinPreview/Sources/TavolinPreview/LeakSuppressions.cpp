// Linked into the program and its tests. Fontconfig keeps a few blocks of its
// configuration unreachable after it loads it; sanitizer builds would report
// them as the program's leaks. Other builds never call these.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Nor is the count of the leaks passed over printed: it would follow the program's
// own refusal on standard error, which the app shows as it is. The font catalogue
// opens beside every read, refused decks' included.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
