// The main of the Qt Test program: runs the class that its first argument names.

#include "tests/support/QtTestMain.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {
std::map<std::string, QtTestRun>& Classes() {
    static std::map<std::string, QtTestRun> classes;
    return classes;
}
} // namespace

bool RegisterQtTest(const char* name, QtTestRun run) {
    if (!Classes().emplace(name, run).second) {
        std::fprintf(stderr, "two Qt Test classes are called %s\n", name);
        std::abort();
    }
    return true;
}

int main(int argc, char* argv[]) {
    const auto found = argc > 1 ? Classes().find(argv[1]) : Classes().end();
    if (found == Classes().end()) {
        std::fprintf(stderr, "usage: %s TEST-CLASS [QT-TEST-ARGUMENT...]\ntest classes:", argv[0]);
        for (const auto& [name, run] : Classes())
            std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    // The class's name leaves the arguments; the program's own stays first.
    for (int i = 1; i < argc; ++i)
        argv[i] = argv[i + 1];
    return found->second(argc - 1, argv);
}
