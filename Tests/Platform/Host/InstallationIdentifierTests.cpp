// The installation identifier: made once, private, kept across runs,
// replaced when broken, and unrelated to any hardware address.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Platform/Host/InstallationIdentifier.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Runs ReadOrCreateInstallationIdentifier on real folders and checks both the returned text and
// the file it leaves behind. Each test works in a temporary folder named after itself, removed
// before and after, so a first call finds nothing stored. The Library folder is not made by SetUp;
// the tests that need something in its place create it themselves.
class InstallationIdentifierTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::path(testing::TempDir()) /
                   (std::string("identifier-") + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    std::string File() const { return (m_Folder / "Library" / kInstallationIdentifierFileName).string(); }
    std::string Folder() const { return (m_Folder / "Library").string(); }

    std::filesystem::path m_Folder;
};

std::string HexDigitsOnly(const std::string& text)
{
    std::string digits;
    // Dropping the separators lets a hyphenated identifier be searched for an address written with
    // colons. The casts matter because the cctype functions are undefined for negative char
    // values.
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return digits;
}
}  // namespace

TEST_F(InstallationIdentifierTest, IsMadeOnceAsAPrivateFileAndReadBackUnchanged)
{
    const std::string first = ReadOrCreateInstallationIdentifier(Folder());
    // 32 hex digits and four hyphens.
    ASSERT_EQ(36u, first.size());
    EXPECT_EQ(32u, HexDigitsOnly(first).size());
    EXPECT_EQ(std::string::npos, first.find_first_of("ABCDEF")) << "lower-case UUID form";

    struct stat status = {};
    ASSERT_EQ(0, stat(File().c_str(), &status));
    // The mask keeps only the permission bits, since st_mode also holds the file type. 0600 is
    // read and write for the owner alone.
    EXPECT_EQ(0600u, status.st_mode & 0777u);

    EXPECT_EQ(first, ReadOrCreateInstallationIdentifier(Folder())) << "a later run reads the same";
}

TEST_F(InstallationIdentifierTest, DiffersBetweenInstallationsAndHoldsNoHardwareAddress)
{
    const std::string one = ReadOrCreateInstallationIdentifier(Folder());
    // A second folder inside m_Folder, so TearDown removes it too.
    const std::string other = ReadOrCreateInstallationIdentifier((m_Folder / "other").string());
    EXPECT_NE(one, other) << "random per installation, not derived from the machine";

    const std::string digits = HexDigitsOnly(one);
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net"))
    {
        std::ifstream file(entry.path() / "address");
        std::string address;
        std::getline(file, address);
        const std::string hardware = HexDigitsOnly(address);
        // Twelve digits are a six-byte address. An interface whose address cannot be read gives an
        // empty string, which find would report as present in any text, so it has to be left out
        // here.
        if (hardware.size() == 12 && hardware != "000000000000")
        {
            EXPECT_EQ(std::string::npos, digits.find(hardware)) << entry.path();
        }
    }
}

TEST_F(InstallationIdentifierTest, ABrokenFileIsLoggedAndReplaced)
{
    // The last text starts with a well-formed identifier of 36 characters, so checking only the
    // beginning would accept it. The third has hex digits but no hyphens and ends in an x.
    const char* contents[] = {"", "not an identifier", "0123456789abcdef0123456789abcdef0123x",
                              "12345678-1234-1234-1234-123456789abcEXTRA"};
    for (const char* content : contents)
    {
        std::filesystem::create_directories(Folder());
        std::ofstream(File()) << content;
        LogCapture log;
        const std::string identifier = ReadOrCreateInstallationIdentifier(Folder());
        EXPECT_EQ(36u, identifier.size()) << content;
        EXPECT_NE(std::string::npos, log.Text().find("holds no identifier")) << content;
        // Read back from disk, because a replacement that was returned but not stored would change
        // on the next run.
        std::ifstream file(File());
        std::string stored;
        std::getline(file, stored);
        EXPECT_EQ(identifier, stored) << content;
    }
}

TEST_F(InstallationIdentifierTest, AFolderThatCannotBeMadeGivesNothing)
{
    std::filesystem::create_directories(m_Folder);
    // A regular file under that name stops the folder from being created even for root, whom
    // permission bits would not hold back.
    std::ofstream(m_Folder / "Library") << "a file where the folder should be";
    LogCapture log;
    EXPECT_EQ("", ReadOrCreateInstallationIdentifier(Folder()));
    EXPECT_FALSE(log.Text().empty());
}
