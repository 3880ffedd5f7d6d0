// The bundle's key-value file: its value kinds, the launch storyboard key,
// and malformed files read as empty with a reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/Host/BundleInfo.h"
#include "Platform/Host/StandardPaths.h"
#include "Tests/Support/LogCapture.h"

namespace
{
// Checks how the bundle's property list is parsed and how its settings are looked up. Plist wraps
// entries in a complete document and Parse hands the text to ParseBundleInfo, so the first tests
// need no file. The later ones write a real file into a temporary folder, point the app bundle
// path at it and call ResetBundleInfo before each lookup. That path, the settings read from it and
// the environment are shared by the whole process, so these tests put them back at the end.
std::string Plist(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
           "</dict>\n</plist>\n";
}

bool Parse(const std::string& text, DictionaryValue* info, std::string* error)
{
    return ParseBundleInfo(text.data(), text.size(), info, error);
}
}  // namespace

TEST(BundleInfo, ReadsEveryValueKind)
{
    DictionaryValue info;
    std::string error;
    ASSERT_TRUE(Parse(Plist("<key>UILaunchStoryboardName</key><string>LaunchScreen</string>\n"
                            "<key>UIStatusBarHidden</key><true/>\n<key>Flag</key><false/>\n"
                            "<key>Style</key><integer>-2</integer>\n<key>Scale</key><real>0.5</real>\n"
                            "<key>UISupportedInterfaceOrientations</key><array><string>A</string>"
                            "<string>B</string></array>\n<key>Nested</key><dict><key>x</key><string>y</string></dict>\n"
                            "<key>Escaped</key><string>&lt;b&gt; &amp;</string>\n"),
                      &info, &error))
        << error;
    EXPECT_EQ("LaunchScreen", info.Find("UILaunchStoryboardName")->GetString());
    // True and false are read as the numbers 1 and 0; integers and reals come back through
    // GetNumber as well.
    EXPECT_EQ(1.0, info.Find("UIStatusBarHidden")->GetNumber());
    EXPECT_EQ(0.0, info.Find("Flag")->GetNumber());
    EXPECT_EQ(-2.0, info.Find("Style")->GetNumber());
    EXPECT_EQ(0.5, info.Find("Scale")->GetNumber());
    const DictionaryValue* orientations = info.Find("UISupportedInterfaceOrientations");
    ASSERT_EQ(2u, orientations->GetCount());
    EXPECT_EQ("B", orientations->GetItem(1).GetString());
    EXPECT_EQ("y", info.Find("Nested")->Find("x")->GetString());
    // The escapes are decoded, so callers see the plain characters.
    EXPECT_EQ("<b> &", info.Find("Escaped")->GetString());
}

TEST(BundleInfo, MalformedFilesGiveAnEmptyDictionaryAndAReason)
{
    // A hundred arrays opened inside one another and never closed.
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "<array>";
    // After the empty and non-XML texts come a document that breaks off, a wrong root element, a
    // value without a key, a key without a value, a number with a trailing letter, one too large
    // for 64 bits, an unsupported value kind and the deep nesting.
    const std::string cases[] = {
        "",
        "not xml",
        "<plist><dict><key>a</key><string>b</string>",
        "<other><dict/></other>",
        Plist("<string>no key</string>"),
        Plist("<key>dangling</key>"),
        Plist("<key>n</key><integer>12x</integer>"),
        Plist("<key>n</key><integer>99999999999999999999999</integer>"),
        Plist("<key>k</key><date>2020</date>"),
        Plist("<key>k</key>" + deep),
    };
    for (const std::string& text : cases)
    {
        DictionaryValue info;
        std::string error;
        EXPECT_FALSE(Parse(text, &info, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        // In the text that breaks off, the entry for "a" is already complete, yet it must not
        // remain in the result.
        EXPECT_EQ(0u, info.GetCount()) << text;
    }
}

TEST(BundleInfo, TheLaunchStoryboardComesFromTheBundleFolder)
{
    const std::filesystem::path bundle = std::filesystem::path(testing::TempDir()) / "bundle-info";
    std::filesystem::create_directories(bundle);
    SetAppBundlePath(bundle.c_str());

    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the lookup.
    std::ofstream(bundle / kBundleInfoFileName) << Plist("<key>UILaunchStoryboardName</key><string>Shop</string>");
    ResetBundleInfo();
    ASSERT_NE(nullptr, GetLaunchStoryboardName());
    EXPECT_STREQ("Shop", GetLaunchStoryboardName());

    std::ofstream(bundle / kBundleInfoFileName) << Plist("<key>UILaunchStoryboardName</key><integer>1</integer>");
    // Drops the settings read from the earlier file; without it "Shop" could still be the answer.
    ResetBundleInfo();
    EXPECT_EQ(nullptr, GetLaunchStoryboardName()) << "not text";

    std::filesystem::remove(bundle / kBundleInfoFileName);
    ResetBundleInfo();
    // Starts after the earlier lookups, so the file name found in the log comes from the lookup
    // with no file.
    LogCapture log;
    EXPECT_EQ(nullptr, GetLaunchStoryboardName());
    EXPECT_NE(std::string::npos, log.Text().find(kBundleInfoFileName));
    SetAppBundlePath(nullptr);
    ResetBundleInfo();
}

// An outside address: the environment variable of the same purpose wins
// when set and not empty, else the bundle's key, else none.
TEST(BundleInfo, AConfiguredAddressComesFromTheEnvironmentBeforeTheBundle)
{
    const std::filesystem::path bundle = std::filesystem::path(testing::TempDir()) / "bundle-address";
    std::filesystem::create_directories(bundle);
    SetAppBundlePath(bundle.c_str());
    constexpr char kVariable[] = "PELLMORA_TEST_ADDRESS";
    struct Case
    {
        // Null leaves the key out of the file.
        const char* bundleValue;
        // Null unsets the variable, while an empty string sets it to nothing. Both fall back to
        // the bundle, but they are different states to test.
        const char* environmentValue;
        const char* expected;
    } cases[] = {
        {"http://bundle.test", nullptr, "http://bundle.test"},
        {"http://bundle.test", "http://env.test", "http://env.test"},
        {"http://bundle.test", "", "http://bundle.test"},
        {nullptr, nullptr, ""},
        {nullptr, "http://env.test", "http://env.test"},
    };
    for (const Case& c : cases)
    {
        // Opening the stream empties the file, so no key is left over from the case before.
        std::ofstream(bundle / kBundleInfoFileName)
            << Plist(c.bundleValue ? std::string("<key>TestURL</key><string>") + c.bundleValue + "</string>" : "");
        ResetBundleInfo();
        // Each case sets or clears the variable itself, because the value from the case before is
        // still there. The 1 lets setenv replace it.
        if (c.environmentValue)
            setenv(kVariable, c.environmentValue, 1);
        else
            unsetenv(kVariable);
        EXPECT_EQ(c.expected, GetConfiguredAddress("TestURL", kVariable))
            << (c.bundleValue ? c.bundleValue : "no key") << " / "
            << (c.environmentValue ? c.environmentValue : "unset");
    }
    // The last case leaves the variable set, and later tests in this process would see it.
    unsetenv(kVariable);
    SetAppBundlePath(nullptr);
    ResetBundleInfo();
}
