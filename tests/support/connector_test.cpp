#include <gtest/gtest.h>

#include "support/connector.h"
#include "support/data_paths.h"
#include "support/errors.h"
#include "support/file_bytes.h"
#include "temp_folder.h"

namespace tetsuro {
namespace {

using testing::bytes;
using testing::pattern;
using testing::readFile;
using testing::writeFile;

class ConnectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(dir / "res");
        Connector::setResourceDir(dir / "res");
        // Deliberately missing: the first save creates it.
        Connector::setDataDir(dir / "data/nested");
    }
    void TearDown() override {
        Connector::setResourceDir("");
        Connector::setDataDir("");
    }
    testing::TempFolder dir;
};

TEST_F(ConnectorTest, ResourceAddressesReadFromTheResourceFolder) {
    writeFile(dir / "res/a.bin", bytes({0, 0, 1, 2, 7}));
    InputStream raw = Connector::openInputStream("resource:///a.bin");
    // The raw stream holds the file's five bytes unchanged.
    EXPECT_EQ(raw._getPtr(), bytes({0, 0, 1, 2, 7}));
    DataInputStream in = Connector::openDataInputStream("resource:///a.bin");
    // readInt takes the first four bytes big-endian: 0x00000102 = 1 * 256 + 2 = 258, and the
    // trailing 7 stays unread.
    EXPECT_EQ(in.readInt(), 258);
    EXPECT_EQ(VelJLib::readFileBytes("resource:///a.bin"), bytes({0, 0, 1, 2, 7}));
    // Plain paths are taken as they are.
    EXPECT_EQ(VelJLib::readFileBytes(dir / "res/a.bin"), bytes({0, 0, 1, 2, 7}));

    // For a missing resource the plain stream throws IOException, while the data stream and
    // readFileBytes throw FileNotFoundException.
    EXPECT_THROW(Connector::openInputStream("resource:///none.bin"), IOException);
    EXPECT_THROW(Connector::openDataInputStream("resource:///none.bin"), FileNotFoundException);
    EXPECT_THROW(VelJLib::readFileBytes("resource:///none.bin"), FileNotFoundException);
}

// Whole files of any size, not stitched together from fixed-size pieces.
TEST_F(ConnectorTest, ReadFileBytesReadsWholeFiles) {
    // The sizes sit at 65536, just past it and well beyond it, plus an empty file that must read
    // back as no bytes.
    for (std::size_t n : {std::size_t{0}, std::size_t{65536}, std::size_t{65537}, std::size_t{300001}}) {
        auto content = pattern(n);
        writeFile(dir / "res/f.bin", content);
        EXPECT_EQ(VelJLib::readFileBytes("resource:///f.bin"), content) << n;
    }
}

TEST_F(ConnectorTest, ScratchPadRoundTripKeepsPreviousSave) {
    const char* addr = "scratchpad:///0;pos=3";
    EXPECT_EQ(Connector::openDataInputStream_savedata(addr), nullptr);  // nothing saved yet

    for (int value : {111, 222}) {
        std::string message;
        // On failure the stream is nullptr and message holds the reason, which the assertion
        // prints.
        auto out = Connector::openDataOutputStream(addr, &message);
        ASSERT_NE(out, nullptr) << message;
        out->writeInt(value);
        out->writeShort(0x1234);
        // close() is what publishes the save; a false result comes with the text from error().
        EXPECT_TRUE(out->close()) << out->error();
    }
    const std::string file = dir / "data/nested/savedata_3.bin";
    // pos=3 selects savedata_3.bin under the nested data folder, which the first save created.
    // writeInt(222) gives 0,0,0,222 and writeShort(0x1234) gives 0x12,0x34, while the .bak keeps
    // the first round's 111.
    EXPECT_EQ(readFile(file), bytes({0, 0, 0, 222, 0x12, 0x34}));
    EXPECT_EQ(readFile(file + ".bak"), bytes({0, 0, 0, 111, 0x12, 0x34}));

    // Reading back through the save-data path returns the latest save, not the backup.
    auto in = Connector::openDataInputStream_savedata(addr);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(in->readInt(), 222);
    EXPECT_EQ(in->readShort(), 0x1234);

    // A save dropped without close() publishes nothing.
    {
        auto out = Connector::openDataOutputStream(addr);
        ASSERT_NE(out, nullptr);
        out->writeInt(333);
    }
    // The dropped stream wrote 333, but the file still holds the second round's bytes.
    EXPECT_EQ(readFile(file), bytes({0, 0, 0, 222, 0x12, 0x34}));
}

TEST_F(ConnectorTest, PositionsThatLeaveTheDataFolderAreRefused) {
    writeFile(dir / "outside.bin", bytes({1}));
    writeFile(dir / "savedata_x.bin", bytes({1}));
    // Each position climbs out of the folder, is absolute, holds a separator of either kind or a
    // dot, or is empty. Every one must fail for both reading and writing, and the write must leave
    // a message.
    for (const char* pos : {"../outside", "/tmp/x", "a/b", "..", "", "x\\y", "1.2", "../savedata_x"}) {
        std::string addr = std::string("scratchpad:///0;pos=") + pos;
        EXPECT_EQ(Connector::openDataInputStream_savedata(addr), nullptr) << pos;
        std::string message;
        EXPECT_EQ(Connector::openDataOutputStream(addr, &message), nullptr) << pos;
        EXPECT_FALSE(message.empty()) << pos;
    }
    // A resource address naming a save file is refused by the save-data reader too.
    EXPECT_EQ(Connector::openDataInputStream_savedata("resource:///savedata_1.bin"), nullptr);
    // Every refusal happens before the data folder would be created.
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));  // nothing was created
}

TEST_F(ConnectorTest, UncreatableSaveIsReportedNotSwallowed) {
    writeFile(dir / "file", bytes({1}));
    Connector::setDataDir(dir / "file/saves");  // under a regular file
    std::string message;
    EXPECT_EQ(Connector::openDataOutputStream("scratchpad:///0;pos=7", &message), nullptr);
    // The message must begin with this fixed text naming the file, then ErrNo= followed by the
    // system's error number.
    const std::string head = "ファイル savedata_7.bin のオープンに失敗しました\nErrNo=";
    ASSERT_EQ(message.substr(0, head.size()), head) << message;
    // The number after ErrNo= must not be a bare 0, so the system's real error code is passed on.
    EXPECT_NE(message.substr(head.size(), 2), "0\n") << message;  // the system's number

    // The name is taken by a folder: refused as the stream opens, before
    // anything is written, and the folder stays.
    Connector::setDataDir(dir.str());
    // A folder takes the save file's name.
    std::filesystem::create_directories(dir / "savedata_8.bin");
    EXPECT_EQ(Connector::openDataOutputStream("scratchpad:///0;pos=8", &message), nullptr);
    EXPECT_NE(message.find("savedata_8.bin"), std::string::npos) << message;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "savedata_8.bin"));
}

TEST(DataPaths, DefaultsFollowTheEnvironment) {
    // An absolute first argument gets tetsuro appended. A relative, null or empty one falls back
    // to .local/share/tetsuro under the home folder, and a trailing slash on home is not doubled.
    EXPECT_EQ(dataDirFrom("/x/data", "/home/u"), "/x/data/tetsuro");
    EXPECT_EQ(dataDirFrom("relative", "/home/u"), "/home/u/.local/share/tetsuro");
    EXPECT_EQ(dataDirFrom(nullptr, "/home/u/"), "/home/u/.local/share/tetsuro");
    // With neither a usable folder nor a home, the fallback is the relative name tetsuro-data.
    EXPECT_EQ(dataDirFrom("", ""), "tetsuro-data");
    // The resource folder is named resource, beside the executable in its own folder; an empty
    // path gives the bare relative name.
    EXPECT_EQ(resourceDirFor("/opt/tetsuro/bin/tetsuro"), "/opt/tetsuro/bin/resource");
    EXPECT_EQ(resourceDirFor(""), "resource");
    // The test program itself is found, so its resource folder sits beside it.
    EXPECT_EQ(defaultResourceDir().substr(0, 1), "/");
}

}  // namespace
}  // namespace tetsuro
