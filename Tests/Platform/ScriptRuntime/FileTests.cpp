// System.IO of the class library on real files in a scratch folder: whole
// reads bounded to regular files, atomic writes, text read as its
// byte-order mark names it, folders listed and made, paths joined.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/Directory.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/File.h"
#include "Platform/ScriptRuntime/Object.h"
#include "Platform/ScriptRuntime/Path.h"
#include "Platform/ScriptRuntime/TextEncoding.h"
#include "Tests/Support/PlantedFiles.h"

namespace
{
using ostrac::Ref;
using ostrac::String;

// The size is passed along with the pointer, so the length does not depend on finding a
// terminating zero.
Ref<String> FileText(const std::string& utf8) { return String::Create(utf8.c_str(), utf8.size()); }

// Binary mode keeps the bytes as given, and opening for output empties an existing file. The
// temporary stream closes at the end of the statement, so the content is on file before the next
// line reads it.
void PutBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened gives an empty string, the same as an empty file, so compare
// against content that is not empty when existence matters.
std::string BytesAt(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The class of the script exception the call raised, null when none was.
template <class Call>
ostrac::Class* RaisedClass(Call&& call, std::string* message = nullptr)
{
    // Only script exceptions are caught; a C++ exception of another type passes through and fails
    // the test. When nothing is raised, message keeps whatever it held before.
    try
    {
        call();
    }
    catch (const ostrac::ThrownException& thrown)
    {
        if (message != nullptr)
            *message = Utf8(thrown.exception->GetMessage());
        return thrown.exception->GetClass();
    }
    return nullptr;
}

class ScriptFiles : public testing::Test
{
protected:
    std::string At(const std::string& name) const { return m_Folder + "/" + name; }

    // googletest builds a new fixture object for each test, so each one asks for its own fresh
    // folder before its body runs.
    const std::string m_Folder = MakeFreshFolder("script-files");
};
}  // namespace

TEST_F(ScriptFiles, WrittenBytesReadBackAndReplaceTheOldWhole)
{
    const std::string path = At("blob.bin");
    // The length is given because the content starts with a zero byte, at which a plain C string
    // would end. Three bytes plus the 19 characters of text make 22.
    const std::string first("\x00\x01\xFF long first content", 22);
    ostrac::File::WriteAllBytes(FileText(path).Get(),
                                ostrac::ToByteArray({reinterpret_cast<const uint8_t*>(first.data()), first.size()}));
    EXPECT_EQ(first, BytesAt(path));
    // Two bytes now replace 22. Writing over the old file in place without truncating it would
    // leave the last 20 behind, which the comparison below would show.
    ostrac::File::WriteAllBytes(FileText(path).Get(), ostrac::ToByteArray(std::vector<uint8_t>{'o', 'k'}));
    const ostrac::Array<uint8_t> read = ostrac::File::ReadAllBytes(FileText(path).Get());
    EXPECT_EQ("ok", std::string(read.begin(), read.end())) << "a shorter write leaves nothing of the longer one";
    EXPECT_FALSE(ostrac::File::Exists(FileText(path + ".tmp").Get())) << "the temporary file is renamed, not left";
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    // The mask drops the file type bits that st_mode also carries and leaves the permissions: read
    // and write for the owner, nothing for group or others.
    EXPECT_EQ(0600u, info.st_mode & 0777u) << "a written file is private to the user";
}

TEST_F(ScriptFiles, TextIsWrittenAsUtf8WithoutAMarkAndReadBack)
{
    const std::string path = At("text.xml");
    // Six code points of three bytes each in UTF-8. Comparing the raw bytes also shows that no
    // byte-order mark was put in front.
    const std::string thai = "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5";
    ostrac::File::WriteAllText(FileText(path).Get(), FileText(thai).Get());
    EXPECT_EQ(thai, BytesAt(path));
    EXPECT_EQ(thai, Utf8(ostrac::File::ReadAllText(FileText(path).Get())));
}

TEST_F(ScriptFiles, ReadTextFollowsTheByteOrderMark)
{
    // "aé" in each form the mark names; no mark means UTF-8.
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Forms with zero bytes pass their length: a 2-byte mark and two 2-byte units make 6, a 4-byte
    // mark and two 4-byte units make 12. The literals are split before "a" because it is a hex
    // digit and would be taken into the escape. The UTF-32 little-endian mark begins with the
    // whole UTF-16 little-endian one, so the longer mark has to be recognised first.
    const Case cases[] = {
        {"no mark", std::string("a\xC3\xA9")},
        {"UTF-8 mark", std::string("\xEF\xBB\xBF"
                                   "a\xC3\xA9")},
        {"UTF-16 little-endian", std::string("\xFF\xFE"
                                             "a\x00\xE9\x00",
                                             6)},
        {"UTF-16 big-endian", std::string("\xFE\xFF\x00"
                                          "a\x00\xE9",
                                          6)},
        {"UTF-32 little-endian", std::string("\xFF\xFE\x00\x00"
                                             "a\x00\x00\x00\xE9\x00\x00\x00",
                                             12)},
        {"UTF-32 big-endian", std::string("\x00\x00\xFE\xFF\x00\x00\x00"
                                          "a\x00\x00\x00\xE9",
                                          12)},
    };
    for (const Case& c : cases)
    {
        const std::string path = At("marked.txt");
        PutBytes(path, c.bytes);
        EXPECT_EQ("a\xC3\xA9", Utf8(ostrac::File::ReadAllText(FileText(path).Get()))) << c.name;
    }
}

TEST_F(ScriptFiles, BrokenUnitsBecomeReplacementCharacters)
{
    const std::string path = At("odd.txt");
    // The mark, one complete unit for "a" and a single byte left over: 2 + 2 + 1 = 5. The leftover
    // byte turns into U+FFFD, which is EF BF BD in UTF-8, rather than being dropped or raising an
    // exception.
    PutBytes(path, std::string("\xFF\xFE"
                               "a\x00\x00",
                               5));
    EXPECT_EQ("a\xEF\xBF\xBD", Utf8(ostrac::File::ReadAllText(FileText(path).Get()))) << "an odd last byte of UTF-16";
    // After the UTF-32 big-endian mark comes 0x00110000, the first value beyond the Unicode range.
    // The whole four-byte unit gives one replacement character, not one for each byte.
    PutBytes(path, std::string("\x00\x00\xFE\xFF\x00\x11\x00\x00", 8));
    EXPECT_EQ("\xEF\xBF\xBD", Utf8(ostrac::File::ReadAllText(FileText(path).Get()))) << "a code point past U+10FFFF";
}

TEST_F(ScriptFiles, WhatIsNoRegularFileWithinTheLimitIsRefused)
{
    for (const PlantedFileCase& c : kPlantedFileCases)
    {
        // The number of the kind goes into the name, so cases of different kinds do not meet at
        // the same path.
        const std::string path = At(std::string("planted-") + std::to_string(static_cast<int>(c.kind)));
        ASSERT_TRUE(PlacePlantedFile(path, c.kind, ostrac::kMaxFileReadBytes)) << c.name;
        EXPECT_EQ(ostrac::ClassOf<ostrac::IOException>(),
                  RaisedClass([&] { ostrac::File::ReadAllBytes(FileText(path).Get()); }))
            << c.name;
    }
    const std::string small = At("small.txt");
    PutBytes(small, "12345");
    std::string message;
    // Five bytes against a limit of 4 raise the exception, while a limit of 5 lets them through.
    // The message has to contain the path so that the caller can tell which file was refused.
    EXPECT_EQ(ostrac::ClassOf<ostrac::IOException>(),
              RaisedClass([&] { ostrac::File::ReadAllText(FileText(small).Get(), 4); }, &message));
    EXPECT_NE(std::string::npos, message.find(small)) << message;
    EXPECT_EQ("12345", Utf8(ostrac::File::ReadAllText(FileText(small).Get(), 5))) << "the limit itself is allowed";
}

TEST_F(ScriptFiles, MissingFilesAndFoldersRaiseTheirOwnExceptions)
{
    const std::string missingFile = At("absent.txt");
    const std::string inMissingFolder = At("absent/file.txt");
    std::string message;
    // Which exception is raised depends on what is absent: the file inside an existing folder, or
    // the folder itself.
    EXPECT_EQ(ostrac::ClassOf<ostrac::FileNotFoundException>(),
              RaisedClass([&] { ostrac::File::ReadAllText(FileText(missingFile).Get()); }, &message));
    EXPECT_EQ("Could not find file '" + missingFile + "'.", message);
    EXPECT_EQ(ostrac::ClassOf<ostrac::DirectoryNotFoundException>(),
              RaisedClass([&] { ostrac::File::ReadAllText(FileText(inMissingFolder).Get()); }));
    EXPECT_EQ(ostrac::ClassOf<ostrac::DirectoryNotFoundException>(),
              RaisedClass([&] { ostrac::File::WriteAllText(FileText(inMissingFolder).Get(), FileText("x").Get()); }));
    EXPECT_EQ(ostrac::ClassOf<ostrac::DirectoryNotFoundException>(),
              RaisedClass([&] { ostrac::File::Delete(FileText(inMissingFolder).Get()); }));
    // Delete treats an absent file as already done, but only if its folder exists; the call before
    // this one raises for a missing folder.
    EXPECT_EQ(nullptr, RaisedClass([&] { ostrac::File::Delete(FileText(missingFile).Get()); })) << "nothing to delete";
    EXPECT_EQ(ostrac::ClassOf<ostrac::ArgumentNullException>(),
              RaisedClass([] { ostrac::File::ReadAllText(nullptr); }));
}

TEST_F(ScriptFiles, AFailedWriteKeepsTheOldContent)
{
    // What sits at the temporary file's name makes its creation fail: a
    // folder, or a link to a file elsewhere, which must never be written
    // through.
    const std::string elsewhere = At("elsewhere.txt");
    // Stands as the target of the planted link. If the write followed the link, this text would be
    // replaced.
    PutBytes(elsewhere, "untouched");
    struct Case
    {
        const char* name;
        bool (*plant)(const std::string& temporary, const std::string& elsewhere);
    };
    // The lambdas capture nothing and so convert to the plain function pointer in Case. Both take
    // the same two parameters, though the folder case has no use for the second.
    const Case cases[] = {
        {"a folder",
         [](const std::string& temporary, const std::string&) { return mkdir(temporary.c_str(), 0700) == 0; }},
        {"a link", [](const std::string& temporary,
                      const std::string& target) { return symlink(target.c_str(), temporary.c_str()) == 0; }},
    };
    for (const Case& c : cases)
    {
        const std::string path = At(std::string("kept-") + c.name + ".txt");
        PutBytes(path, "old");
        // The name has to be exactly the one the write uses for its temporary file, the path with
        // ".tmp" added. With another name the write would succeed and the case would prove
        // nothing.
        ASSERT_TRUE(c.plant(path + ".tmp", elsewhere)) << c.name;
        EXPECT_EQ(ostrac::ClassOf<ostrac::IOException>(),
                  RaisedClass([&] { ostrac::File::WriteAllText(FileText(path).Get(), FileText("new").Get()); }))
            << c.name;
        // The destination is replaced only once the temporary file is complete, so a failure to
        // create that file leaves the old content in place.
        EXPECT_EQ("old", BytesAt(path)) << c.name;
        EXPECT_EQ("untouched", BytesAt(elsewhere)) << c.name;
    }
}

TEST_F(ScriptFiles, ExistsAndDeleteSeeRegularFilesOnly)
{
    const std::string path = At("gone.txt");
    PutBytes(path, "x");
    EXPECT_TRUE(ostrac::File::Exists(FileText(path).Get()));
    EXPECT_FALSE(ostrac::File::Exists(FileText(m_Folder).Get())) << "a folder is no file";
    // A null path is simply answered with false here, whereas ReadAllText raises
    // ArgumentNullException for it.
    EXPECT_FALSE(ostrac::File::Exists(nullptr));
    ostrac::File::Delete(FileText(path).Get());
    EXPECT_FALSE(ostrac::File::Exists(FileText(path).Get()));
}

TEST_F(ScriptFiles, FoldersAreMadeWholeAndListedByName)
{
    const std::string nested = At("a/b/c");
    // None of the three levels exists yet, so one call has to make a, then b, then c.
    ostrac::Directory::CreateDirectory(FileText(nested).Get());
    EXPECT_TRUE(ostrac::Directory::Exists(FileText(nested).Get()));
    ostrac::Directory::CreateDirectory(FileText(nested).Get());  // already there: no error
    // Made in reverse order of name, so that a listing in order of creation would not match the
    // expected one.
    PutBytes(nested + "/z.xml", "z");
    PutBytes(nested + "/a.xml", "a");
    ASSERT_EQ(0, mkdir((nested + "/sub").c_str(), 0700));
    // The link leads to a regular file, so a listing that followed links would wrongly include it.
    ASSERT_EQ(0, symlink((nested + "/a.xml").c_str(), (nested + "/link.xml").c_str()));
    const ostrac::Array<Ref<String>> files = ostrac::Directory::GetFiles(FileText(nested).Get());
    std::vector<std::string> names;
    for (const Ref<String>& file : files)
        names.push_back(Utf8(file));
    EXPECT_EQ((std::vector<std::string>{nested + "/a.xml", nested + "/z.xml"}), names)
        << "regular files only, sorted, without links or folders";
    EXPECT_EQ(ostrac::ClassOf<ostrac::DirectoryNotFoundException>(),
              RaisedClass([&] { ostrac::Directory::GetFiles(FileText(At("none")).Get()); }));
    // An existing folder is accepted, but a regular file at the path is an error, as no folder can
    // be made there.
    EXPECT_EQ(ostrac::ClassOf<ostrac::IOException>(),
              RaisedClass([&] { ostrac::Directory::CreateDirectory(FileText(nested + "/a.xml").Get()); }))
        << "a file in the way";
}

TEST(ScriptPath, CombineJoinsByThePlatformsRule)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* joined;
    };
    // A separator is added only where the first part lacks one. An absolute second part replaces
    // the first altogether, and an empty part yields the other unchanged, without a separator.
    const Case cases[] = {
        {"/home/p/Documents", "Data", "/home/p/Documents/Data"},
        {"/home/p/Documents/", "Data", "/home/p/Documents/Data"},
        {"/home/p", "/etc/passwd", "/etc/passwd"},
        {"", "Data", "Data"},
        {"Data", "", "Data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.joined, Utf8(ostrac::Path::Combine(FileText(c.first).Get(), FileText(c.second).Get())))
            << c.first << " + " << c.second;
    // Null is refused although an empty string is a valid part.
    EXPECT_EQ(ostrac::ClassOf<ostrac::ArgumentNullException>(),
              RaisedClass([] { ostrac::Path::Combine(nullptr, FileText("x").Get()); }));
}
