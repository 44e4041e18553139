#pragma once
#include <string>

namespace tetsuro::cli {

// Writes a whole text file atomically (temporary file, fsync, rename); on
// failure the old file is untouched and err says why.
bool writeTextFile(const std::string& path, const std::string& text, std::string& err);

// A progress line on standard error, shown only when that is a terminal (a
// log file or a pipe gets none). clear() wipes it, so that whatever is
// written next starts on a clean line; the destructor clears it too.
class ProgressLine {
public:
    ProgressLine();
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool wanted() const { return m_terminal; }
    void show(const std::string& text);
    void clear();

private:
    bool m_terminal = false;
    bool m_shown = false;
};

}  // namespace tetsuro::cli
