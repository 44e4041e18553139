#pragma once
// Writes a file so that readers only ever see the old content or the whole
// new content: everything goes to a temporary file in the same folder, which
// is synced and renamed over the target on commit. A failed or abandoned
// write leaves the old file as it was. Every file the program writes goes
// through here.
//
// A target that is a symbolic link is written through to the file it names
// (the link stays). A target that exists but is not a regular file (a
// device, a pipe) cannot be replaced by a rename: it is written directly at
// commit, from memory, without a temporary file.
//
// Temporary files are named "<target>.<16 hex digits>.tetsuro-tmp", created
// exclusively, removed on every failure path and when the process is ended
// by SIGINT or SIGTERM. Ours that are older than a day (left by a process
// that was killed outright) are removed when a writer next opens in that
// folder.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/os_file.h"

namespace tetsuro {

struct CommitResult {
    bool ok = false;
    std::string reason;  // empty on success
    explicit operator bool() const { return ok; }
};

class AtomicFileWriter {
public:
    // Opens the temporary file at once; ok() tells whether that worked, so a
    // target that cannot be written is known before any work is done.
    // With keepBackup the file being replaced survives as "<target>.bak".
    explicit AtomicFileWriter(std::string target, bool keepBackup = false);
    // Without a successful commit the temporary file is removed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once anything has failed; the first reason is kept.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The system's own report of the first failure (code 0 when none came
    // from the system).
    const os::Error& systemError() const { return systemError_; }

    // Buffered; every flush to the file is checked. Returns ok().
    bool write(const void* data, std::size_t len);
    bool write(const std::vector<std::int8_t>& bytes) { return write(bytes.data(), bytes.size()); }

    // The first half of commit: flushes, syncs and closes the temporary
    // file. Several writers that must appear together prepare all, and
    // commit only when every one prepared. Returns ok(); on failure the
    // temporary file is gone and the target untouched.
    bool prepare();

    // Prepares when not done yet, renames the temporary file over the
    // target and syncs the folder. The first call decides; later calls
    // return the same result.
    CommitResult commit();

    // Drops the temporary file; the target is untouched.
    void abandon();

    // The path as given, and the file actually written (links followed).
    const std::string& target() const { return target_; }
    const std::string& resolvedTarget() const { return resolved_; }
    // Empty for a target written directly.
    const std::string& tempPath() const { return temp_; }

    // Whether `name` (a file name without folder) is one of our temporaries.
    static bool isTemporaryName(const std::string& name);

private:
    bool flush();
    bool failWith(const std::string& what, const os::Error& e);
    void dropTemp();

    std::string target_;
    std::string resolved_;
    std::string temp_;
    bool keepBackup_;
    bool direct_ = false;
    bool prepared_ = false;
    int slot_ = -1;  // in the list of temporaries removed on a signal
    std::unique_ptr<os::File> file_;
    std::vector<std::int8_t> pending_;
    std::string error_;
    os::Error systemError_;
    bool finished_ = false;
    CommitResult result_;
};

}  // namespace tetsuro
