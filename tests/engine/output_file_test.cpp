// The checked writer on its own: what a replaced file keeps, links, dropped outputs, and the
// escaping of outside text for terminals and one-line comments.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/output_file.h"

namespace {
namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two runs going at once in separate directories, and clearing first
        // removes what a stopped run with the same id left.
        dir_ = fs::temp_directory_path() / ("velvet_output_file_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(OutputFileTest, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
    const fs::path file = dir_ / "dump.json", link = dir_ / "latest.json";
    std::ofstream(file) << "old";
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // The link stores the bare name dump.json, which resolves against the link's own directory.
    fs::create_symlink(file.filename(), link);
    std::string why;
    ASSERT_TRUE(ve::writeWholeFile(link.string(), "new", why)) << why;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(file), "new");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits. 0640 differs from the 0644 a new file gets under the
    // common umask 022, so a match shows the mode was carried over.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(OutputFileTest, AnOutputThatIsNotCommittedLeavesTheOldFileAsItWas) {
    const fs::path file = dir_ / "record.play";
    std::ofstream(file) << "old";
    std::string why;
    {
        // The inner block ends the life of out without a commit, so its destructor has to drop the
        // output before the checks below.
        ve::OutputFile out;
        ASSERT_TRUE(out.open(file.string(), why)) << why;
        EXPECT_NE(out.writtenTo(), file.string());
        out.write(std::string(200000, 'x'));  // more than is gathered before handing it on
        EXPECT_TRUE(out.flush());
        EXPECT_EQ(fs::file_size(out.writtenTo()), 200000u);
        EXPECT_EQ(readFile(file), "old");
    }
    EXPECT_EQ(readFile(file), "old");
    // One entry is record.play itself; a second would be a leftover of the dropped output.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST(EscapedText, ControlCharactersAndStrayBytesAreWrittenAsEscapes) {
    struct Case { std::string in, out; };
    // Backslashes are doubled so real text cannot pass for an escape. The bytes c2 9b are
    // well-formed UTF-8, yet they encode a control character and are escaped; e2 82 is a
    // three-byte sequence missing its last byte.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {std::string("nul\0cut", 7), "nul\\x00cut"},
        {"\x1b[2J\x07\x7f", "\\x1b[2J\\x07\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"caf\xc3\xa9 \xf0\x9f\x92\x84", "caf\xc3\xa9 \xf0\x9f\x92\x84"},  // UTF-8 stays
        {"lone \x9b byte", "lone \\x9b byte"},
        {"c1 \xc2\x9b csi", "c1 \\xc2\\x9b csi"},
        {"cut \xe2\x82", "cut \\xe2\\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(ve::escapedText(c.in), c.out) << c.out;
}

}  // namespace
