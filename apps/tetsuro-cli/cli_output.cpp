/*
 * Writes whole files through the atomic writer and draws a rewritable progress line on standard
 * error. show() writes only when standard error was a terminal at construction, and clear() erases
 * only what show() drew.
 */
#include "cli_output.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define TETSURO_ISATTY _isatty
#else
#include <unistd.h>
#define TETSURO_ISATTY isatty
#endif

#include "support/atomic_file.h"

namespace tetsuro::cli {

bool writeTextFile(const std::string& path, const std::string& text, std::string& err) {
    AtomicFileWriter w(path);
    // A failure to open or to write returns the writer's error before commit, so nothing is
    // committed.
    if (!w.ok() || !w.write(text.data(), text.size())) {
        err = w.error();
        return false;
    }
    CommitResult r = w.commit();
    if (!r) err = r.reason;
    return bool(r);
}

// Descriptor 2 is standard error, tested once here.
ProgressLine::ProgressLine() : m_terminal(TETSURO_ISATTY(2) != 0) {}

void ProgressLine::show(const std::string& text) {
    if (!m_terminal) return;
    // Carriage return and erase to the end of the line: the line is rewritten.
    std::fprintf(stderr, "\r%s\033[K", text.c_str());
    std::fflush(stderr);
    m_shown = true;
}

void ProgressLine::clear() {
    // When nothing was shown no escape codes are written, so logs and pipes stay free of them.
    if (!m_shown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_shown = false;
}

}  // namespace tetsuro::cli
