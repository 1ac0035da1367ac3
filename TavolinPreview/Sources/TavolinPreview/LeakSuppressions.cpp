// Linked into the program and its tests. Fontconfig keeps a few blocks of its
// configuration unreachable after it loads it; sanitizer builds would report
// them as the program's leaks. Other builds never call this.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
