#include "support/atomic_file.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

#include "support/file_transfer.h"

namespace tetsuro {
namespace {

namespace fs = std::filesystem;

// Small writes (one value at a time from the data streams) are gathered so
// that the system sees a few large writes.
constexpr std::size_t kFlushSize = 64 * 1024;

constexpr const char* kTempSuffix = ".tetsuro-tmp";
constexpr int kTempAttempts = 16;

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a chain of links ends at (a dangling link: the path it names).
std::string resolveLinks(const std::string& path) {
    std::error_code ec;
    fs::path cur = path;
    for (int i = 0; i < 40; ++i) {
        const fs::file_status st = fs::symlink_status(cur, ec);
        if (ec || !fs::is_symlink(st)) break;
        const fs::path next = fs::read_symlink(cur, ec);
        if (ec) break;
        cur = next.is_absolute() ? next : cur.parent_path() / next;
    }
    return cur.string();
}

// Names no other writer, in this process or another, will pick.
std::string uniqueTag() {
    static std::atomic<uint64_t> counter{0};
    static const uint64_t seed = [] {
        std::random_device rd;
        return (uint64_t(rd()) << 32) ^ rd() ^
               uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (counter.fetch_add(1) + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", (unsigned long long)z);
    return buf;
}

// Our temporaries left by a process killed outright; a day leaves any
// writer still at work in the folder well alone.
void removeStaleTemporaries(const std::string& folder) {
    std::error_code ec;
    const auto limit = fs::file_time_type::clock::now() - std::chrono::hours(24);
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (!AtomicFileWriter::isTemporaryName(it->path().filename().string())) continue;
        if (!it->is_regular_file(e2) || e2) continue;
        const auto when = it->last_write_time(e2);
        if (!e2 && when < limit) fs::remove(it->path(), e2);
    }
}

// The temporaries alive now, for the signal handler: fixed storage, so it
// needs no allocation and no lock.
struct TempSlot {
    std::atomic<int> state{0};  // 0 free, 1 being filled, 2 holds a path
    char path[4096];
};
TempSlot g_temps[64];
std::atomic<bool> g_handlersInstalled{false};

extern "C" void removeTemporariesAndDie(int sig) {
    for (TempSlot& s : g_temps)
        if (s.state.load() == 2) std::remove(s.path);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void installHandlers() {
    if (g_handlersInstalled.exchange(true)) return;
    for (int sig : {SIGINT, SIGTERM}) {
        // A program that handles or ignores the signal itself keeps doing so.
        const auto previous = std::signal(sig, removeTemporariesAndDie);
        if (previous != SIG_DFL && previous != SIG_ERR) std::signal(sig, previous);
    }
}

int registerTemp(const std::string& path) {
    installHandlers();
    if (path.size() >= sizeof(TempSlot::path)) return -1;
    for (int i = 0; i < int(std::size(g_temps)); ++i) {
        int expected = 0;
        if (!g_temps[i].state.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(g_temps[i].path, path.c_str(), path.size() + 1);
        g_temps[i].state.store(2);
        return i;
    }
    return -1;
}

void unregisterTemp(int slot) {
    if (slot >= 0) g_temps[slot].state.store(0);
}

}  // namespace

bool AtomicFileWriter::isTemporaryName(const std::string& name) {
    const size_t suffix = std::strlen(kTempSuffix);
    if (name.size() < 17 + suffix + 1 || name.compare(name.size() - suffix, suffix, kTempSuffix) != 0) return false;
    const size_t dot = name.size() - suffix - 17;
    if (name[dot] != '.') return false;
    for (size_t i = dot + 1; i < dot + 17; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

AtomicFileWriter::AtomicFileWriter(std::string target, bool keepBackup)
    : target_(std::move(target)), keepBackup_(keepBackup) {
    os::Error e;
    if (target_.empty()) {
        error_ = "no file name given";
    } else {
        resolved_ = resolveLinks(target_);
        const os::Kind kind = os::kindOf(resolved_);
        if (kind == os::Kind::Folder) {
            error_ = target_ + " is a folder";
        } else if (kind == os::Kind::Other) {
            direct_ = true;  // a device or a pipe: no rename can replace it
            return;
        } else {
            removeStaleTemporaries(folderOf(resolved_));
            for (int i = 0; i < kTempAttempts && !file_; ++i) {
                temp_ = resolved_ + "." + uniqueTag() + kTempSuffix;
                slot_ = registerTemp(temp_);
                file_ = os::createNew(temp_, &e);
                if (!file_) unregisterTemp(std::exchange(slot_, -1));
                if (!file_ && os::kindOf(temp_) == os::Kind::Missing) break;  // not a name clash
            }
            if (!file_) failWith("cannot create a temporary file for", e);
        }
    }
    if (!ok()) {
        temp_.clear();
        finished_ = true;
        result_ = {false, error_};
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    if (!finished_) abandon();
}

bool AtomicFileWriter::failWith(const std::string& what, const os::Error& e) {
    if (error_.empty()) {
        error_ = what + " " + target_ + ": " + e.text;
        systemError_ = e;
    }
    return false;
}

bool AtomicFileWriter::write(const void* data, std::size_t len) {
    if (finished_ || prepared_) {
        if (error_.empty()) error_ = "write after commit to " + target_;
        return false;
    }
    if (!ok() || len == 0) return ok();
    const auto* p = static_cast<const std::int8_t*>(data);
    pending_.insert(pending_.end(), p, p + len);
    // A direct target gets everything at commit, so a failed run writes none.
    if (!direct_ && pending_.size() >= kFlushSize) flush();
    return ok();
}

bool AtomicFileWriter::flush() {
    if (!ok()) return false;
    if (pending_.empty()) return true;
    os::Transfer t = os::writeFully(*file_, pending_.data(), pending_.size());
    pending_.clear();
    if (t.failed) return failWith("cannot write", t.error);
    return true;
}

void AtomicFileWriter::dropTemp() {
    if (file_) {
        os::Error ignored;
        file_->close(&ignored);
        file_.reset();
    }
    if (!temp_.empty()) {
        os::Error ignored;
        os::removeFile(temp_, &ignored);
    }
    unregisterTemp(std::exchange(slot_, -1));
}

bool AtomicFileWriter::prepare() {
    if (finished_) return result_.ok;
    if (prepared_ || direct_) return prepared_ = ok();
    os::Error e;
    bool done = flush();
    if (done && !file_->sync(&e)) done = failWith("cannot sync", e);
    if (done && !file_->close(&e)) done = failWith("cannot close", e);
    if (!done) {
        abandon();
        return false;
    }
    prepared_ = true;
    return true;
}

CommitResult AtomicFileWriter::commit() {
    if (finished_) return result_;
    if (!prepare()) return result_;
    os::Error e;
    if (direct_) {
        std::ofstream out(resolved_, std::ios::binary | std::ios::out);
        if (out) out.write(reinterpret_cast<const char*>(pending_.data()), std::streamsize(pending_.size()));
        if (out) out.flush();
        pending_.clear();
        finished_ = true;
        if (!out && error_.empty()) error_ = "cannot write " + target_;
        result_ = {ok(), error_};
        return result_;
    }
    if (!os::replaceFile(temp_, resolved_, keepBackup_ ? resolved_ + ".bak" : std::string(), &e)) {
        failWith("cannot replace", e);
        abandon();
        return result_;
    }
    finished_ = true;
    file_.reset();
    unregisterTemp(std::exchange(slot_, -1));
    // The new content is in place by now; a folder that will not sync is
    // still reported, as the rename might not survive a power cut.
    if (!os::syncFolder(folderOf(resolved_), &e)) failWith("cannot sync the folder of", e);
    result_ = {ok(), error_};
    return result_;
}

void AtomicFileWriter::abandon() {
    if (finished_) return;
    finished_ = true;
    pending_.clear();
    dropTemp();
    if (error_.empty()) error_ = "abandoned before commit: " + target_;
    result_ = {false, error_};
}

}  // namespace tetsuro
