#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/atomic_file.h"
#include "temp_folder.h"

namespace tetsuro {
namespace {

using testing::bytes;
using testing::pattern;
using testing::readFile;
using testing::writeFile;
using Names = std::set<std::string>;

TEST(AtomicFileWriter, CommitReplacesContentAndKeepsBackup) {
    testing::TempFolder dir;
    const std::string target = dir / "save.bin";
    const auto old = bytes({1, 2, 3});
    writeFile(target, old);
    // Larger than the writer's own buffer, so several checked writes happen.
    const auto fresh = pattern(200000);
    {
        AtomicFileWriter w(target, /*keepBackup=*/true);
        ASSERT_TRUE(w.ok()) << w.error();
        EXPECT_TRUE(w.write(fresh.data(), 100));
        EXPECT_TRUE(w.write(std::vector<std::int8_t>(fresh.begin() + 100, fresh.end())));
        EXPECT_EQ(readFile(target), old);  // nothing visible before commit
        CommitResult r = w.commit();
        EXPECT_TRUE(r.ok) << r.reason;
        EXPECT_TRUE(w.commit().ok);  // asking again repeats the answer
        EXPECT_FALSE(w.write(old));  // but no more writing
    }
    EXPECT_EQ(readFile(target), fresh);
    EXPECT_EQ(readFile(target + ".bak"), old);
    EXPECT_EQ(dir.list(), (Names{"save.bin", "save.bin.bak"}));

    // A second save rotates the backup; without keepBackup none is made.
    {
        AtomicFileWriter w(target, true);
        w.write(old);
        EXPECT_TRUE(w.commit().ok);
    }
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(readFile(target + ".bak"), fresh);
    {
        AtomicFileWriter w(dir / "plain.bin");
        w.write(old);
        EXPECT_TRUE(w.commit().ok);
    }
    EXPECT_EQ(readFile(dir / "plain.bin"), old);
    EXPECT_EQ(dir.list(), (Names{"save.bin", "save.bin.bak", "plain.bin"}));
}

TEST(AtomicFileWriter, AbandonedWriteLeavesOldFileAlone) {
    testing::TempFolder dir;
    const std::string target = dir / "save.bin";
    const auto old = pattern(1000);
    writeFile(target, old);
    // A leftover temporary from an earlier crash is neither reused nor touched.
    writeFile(target + ".tmp", bytes({42}));
    {
        AtomicFileWriter w(target, true);
        ASSERT_TRUE(w.ok()) << w.error();
        w.write(pattern(300000));
    }
    {
        AtomicFileWriter w(target, true);
        w.write(bytes({9}));
        w.abandon();
        EXPECT_FALSE(w.commit().ok);
    }
    EXPECT_EQ(readFile(target), old);
    EXPECT_EQ(readFile(target + ".tmp"), bytes({42}));
    EXPECT_EQ(dir.list(), (Names{"save.bin", "save.bin.tmp"}));
}

TEST(AtomicFileWriter, FailuresAreReported) {
    testing::TempFolder dir;
    // The target's folder is a regular file: nothing can be created there
    // (even for root).
    writeFile(dir / "file", bytes({1}));
    {
        AtomicFileWriter w(dir / "file/save.bin");
        EXPECT_FALSE(w.ok());
        EXPECT_FALSE(w.write(bytes({1})));
        CommitResult r = w.commit();
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.reason.find("save.bin"), std::string::npos) << r.reason;
        EXPECT_NE(w.systemError().code, 0);
    }
    // The target is a folder: refused before anything is written.
    std::filesystem::create_directory(dir / "taken");
    {
        AtomicFileWriter w(dir / "taken", true);
        EXPECT_FALSE(w.ok());
        EXPECT_NE(w.error().find("is a folder"), std::string::npos) << w.error();
        EXPECT_FALSE(w.commit().ok);
    }
    // No name at all.
    EXPECT_FALSE(AtomicFileWriter("").ok());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
    EXPECT_EQ(dir.list(), (Names{"file", "taken"}));  // no temporary left behind
}


TEST(AtomicFileWriter, LinksAreWrittenThroughAndDevicesDirectly) {
    namespace fs = std::filesystem;
    testing::TempFolder dir;
    writeFile(dir / "real.json", bytes({1}));
    fs::create_symlink("real.json", dir / "link.json");
    {
        AtomicFileWriter w(dir / "link.json");
        ASSERT_TRUE(w.ok()) << w.error();
        w.write(bytes({7, 8}));
        ASSERT_TRUE(w.commit().ok);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(readFile(dir / "real.json"), bytes({7, 8}));
    EXPECT_EQ(dir.list(), (Names{"real.json", "link.json"}));
    // A device cannot be replaced by a rename; it is written as it is.
    {
        AtomicFileWriter w("/dev/null");
        ASSERT_TRUE(w.ok()) << w.error();
        EXPECT_TRUE(w.tempPath().empty());
        w.write(bytes({1, 2, 3}));
        EXPECT_TRUE(w.commit().ok);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(AtomicFileWriter, TemporariesAreUniqueAndStaleOnesAreCleanedUp) {
    namespace fs = std::filesystem;
    testing::TempFolder dir;
    const std::string target = dir / "out.json";
    // Left by runs killed outright: one two days old, one from a minute ago
    // (perhaps still being written by another process).
    const std::string stale = target + ".0123456789abcdef.tetsuro-tmp";
    const std::string recent = target + ".fedcba9876543210.tetsuro-tmp";
    writeFile(stale, bytes({1}));
    writeFile(recent, bytes({2}));
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(48));
    fs::last_write_time(recent, fs::file_time_type::clock::now() - std::chrono::minutes(1));
    // Files of other programs are never touched, however old.
    writeFile(dir / "notes.tmp", bytes({3}));
    fs::last_write_time(dir / "notes.tmp", fs::file_time_type::clock::now() - std::chrono::hours(48));

    AtomicFileWriter a(target), b(target);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(a.tempPath(), b.tempPath());
    EXPECT_TRUE(AtomicFileWriter::isTemporaryName(fs::path(a.tempPath()).filename().string()));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(recent));
    EXPECT_TRUE(fs::exists(dir / "notes.tmp"));
    // Two outputs that must appear together: both prepared, then committed;
    // after a prepare the target is still the old one.
    a.write(bytes({4}));
    ASSERT_TRUE(a.prepare());
    EXPECT_FALSE(fs::exists(target));
    ASSERT_TRUE(a.commit().ok);
    EXPECT_EQ(readFile(target), bytes({4}));
    b.abandon();
    EXPECT_EQ(dir.list(), (Names{"out.json", "notes.tmp", "out.json.fedcba9876543210.tetsuro-tmp"}));
}

}  // namespace
}  // namespace tetsuro
