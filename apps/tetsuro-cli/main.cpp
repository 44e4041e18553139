// tetsuro-cli: the headless tools of tetsuro.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <span>
#include <string_view>

#include "commands.h"
#include "tetsuro_version.h"
#include "world/world_file.h"
#include "world/world_state.h"

namespace {

void printHelp(std::FILE* out) {
    std::fprintf(out,
                 "Usage: tetsuro-cli [--help] [--version] COMMAND [ARGS...]\n"
                 "\n"
                 "Headless tools of tetsuro, the railway and city-building simulation.\n"
                 "\n"
                 "Options:\n"
                 "  --help       show this help and exit\n"
                 "  --version    print the version and exit\n"
                 "\n"
                 "Commands:\n");
    auto cmds = tetsuro::cli::commands();
    if (cmds.empty()) std::fprintf(out, "  (none yet)\n");
    for (const auto& c : cmds)
        std::fprintf(out, "  %-12.*s %.*s\n", int(c.name.size()), c.name.data(), int(c.summary.size()),
                     c.summary.data());
    std::fprintf(out, "\nRun 'tetsuro-cli COMMAND --help' for a command's own options.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // The benchmarks that drive single stores build into this state; every
    // command that runs a game makes its own World, which is current while
    // it lives.
    static tetsuro::WorldState scratch;
    tetsuro::setFallbackState(scratch.parts());
    tetsuro::makeCurrent(scratch.parts());
    if (argc < 2) {
        printHelp(stderr);
        return 2;
    }
    std::string_view first = argv[1];
    if (first == "--help" || first == "-h") {
        printHelp(stdout);
        return 0;
    }
    if (first == "--version") {
        std::printf("tetsuro-cli %s\n", TETSURO_VERSION);
        return 0;
    }
    for (const auto& c : tetsuro::cli::commands()) {
        if (c.name != first) continue;
        // --help anywhere after the command word ("world build --help") asks
        // for the command's own help.
        static const char* const kHelp[] = {"--help"};
        std::span<const char* const> rest(argv + 2, size_t(argc - 2));
        for (const char* a : rest)
            if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) rest = kHelp;
        // The last guard: whatever escapes a command ends it with one line
        // and exit code 1, never with an abort.
        try {
            return c.run(rest);
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "tetsuro-cli %s: out of memory\n", argv[1]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tetsuro-cli %s: unexpected failure: %s\n", argv[1],
                         tetsuro::oneLineMessage(e.what()).c_str());
        } catch (...) {
            std::fprintf(stderr, "tetsuro-cli %s: unexpected failure\n", argv[1]);
        }
        return 1;
    }
    std::fprintf(stderr, "tetsuro-cli: unknown command '%s' (try --help)\n", argv[1]);
    return 2;
}
