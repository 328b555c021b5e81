// Writes argc, then every argument after the program name followed by a NUL byte, to the file
// named by RC_ARGV_OUT.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* out = std::getenv("RC_ARGV_OUT");
    if (!out) {
        return 2;
    }
    std::FILE* f = std::fopen(out, "wb");
    if (!f) {
        return 3;
    }
    std::fprintf(f, "%d\n", argc);
    for (int i = 1; i < argc; ++i) {
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    }
    std::fclose(f);
    return 0;
}
