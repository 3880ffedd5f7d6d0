// Application, SystemInfo and LayerMask as scripts see them: the player's
// facts, folders, refused scene loads, URLs, the device identifier, layer
// names, and the script texts that ExternalCall builds and logs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/LayerMask.h"
#include "Managed/Engine/SystemInfo.h"
#include "Platform/Host/StandardPaths.h"
#include "Platform/Host/URLOpener.h"
#include "Platform/ScriptRuntime/Box.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Tests/Runtime/Bindings/BindingTestFixture.h"
#include "Tests/Support/LogCapture.h"

namespace
{
using MoxelEngine::Application;
using ostrac::Ref;
using Arguments = ostrac::Array<Ref<ostrac::Object>>;

// The -1 is the level index that goes with a load by name. Both LoadLevelAsync, which is given it
// outright, and LoadLevel, which takes only the name, must produce this exact text.
constexpr char kUnknownLevelMessage[] =
    "Level 'NoSuchScene' (-1) couldn't be loaded because it has not been added to the build settings.\nTo add a "
    "level to the build settings use the menu File->Build Settings...";

Ref<ostrac::String> Text(const char* text) { return ostrac::String::Create(text); }

// T picks the class of the box. The literal tests name it explicitly because the same number is
// written differently depending on its type.
template <class T>
Ref<ostrac::Object> Boxed(T value)
{
    return ostrac::BoxValue(ostrac::ClassOf<T>(), &value);
}

// An empty list gives an array of length 0, not a null one, and null elements are allowed. Both
// differences matter to the tests below.
Arguments ArgumentsOf(std::initializer_list<Ref<ostrac::Object>> values)
{
    Arguments array = Arguments::Create(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (const Ref<ostrac::Object>& value : values)
        array[i++] = value;
    return array;
}

Ref<ostrac::Object> AsObject(const Arguments& array) { return Ref<ostrac::Object>(array.GetObject()); }

std::string Literal(const Ref<ostrac::Object>& value) { return Utf8(Application::ObjectToJSString(value.Get())); }

// The search moves on by one character after each hit, so overlapping matches would count too:
// "aa" is found twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

using ApplicationScriptTest = BindingTest;

TEST_F(ApplicationScriptTest, ThePlayerSaysWhatItIs)
{
    EXPECT_EQ(MoxelEngine::RuntimePlatform::IPhonePlayer, Application::platform());
    EXPECT_FALSE(Application::isWebPlayer());
    EXPECT_FALSE(Application::isEditor());
    EXPECT_TRUE(Application::isPlaying());
    EXPECT_EQ("5.1.1f1", Utf8(Application::moxelVersion()));
    // The answer depends on the machine that runs the test, so only its range is checked.
    const int32_t reachability = static_cast<int32_t>(Application::internetReachability());
    EXPECT_TRUE(reachability >= 0 && reachability <= 2) << reachability;
}

TEST_F(ApplicationScriptTest, DataFoldersAreTheBundlesDataAndTheDocumentsFolder)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const std::filesystem::path documents =
        std::filesystem::path(testing::TempDir()) / ("appinput-documents-" + std::to_string(getpid()));
    SetDocumentsFolderPath(documents.c_str());
    EXPECT_EQ(documents.string(), Utf8(Application::persistentDataPath()));
    EXPECT_TRUE(std::filesystem::is_directory(documents)) << "made when missing";
    // The folder is set for the whole process, so the setting is dropped before the folder is
    // deleted and later tests are not left with its path.
    SetDocumentsFolderPath(nullptr);
    std::filesystem::remove_all(documents);

    const std::string data = Utf8(Application::dataPath());
    // Only the last part is compared, since the folders above it depend on where the test runs.
    EXPECT_EQ("Data", std::filesystem::path(data).filename().string()) << data;
}

TEST_F(ApplicationScriptTest, AnUnknownSceneLogsTheLevelMessageAndKeepsTheLoadedScene)
{
    LogCapture log;
    const int32_t loaded = Application::loadedLevel();
    const std::string loadedName = Utf8(Application::loadedLevelName());
    Ref<ostrac::String> name = Text("NoSuchScene");
    EXPECT_FALSE(Application::LoadLevelAsync(name.Get(), -1, false, false));
    EXPECT_EQ(1u, log.Count(kUnknownLevelMessage));

    Application::LoadLevel(name.Get());
    // The count covers the whole capture: one message from the asynchronous call and one from this
    // one.
    EXPECT_EQ(2u, log.Count(kUnknownLevelMessage));
    EXPECT_EQ(loaded, Application::loadedLevel());
    EXPECT_EQ(loadedName, Utf8(Application::loadedLevelName()));
}

TEST_F(ApplicationScriptTest, OnlyAllowListedSchemesReachTheOpener)
{
    // The opener is replaced by the standard program "true", which does nothing and succeeds, so
    // the allowed address starts no browser.
    SetURLOpenerProgram("true");
    struct Case
    {
        const char* url;
        bool refused;
    };
    // The last entry has no scheme at all and must be refused like those whose scheme is not on
    // the list.
    const Case cases[] = {
        {"https://example.invalid/shop", false},
        {"file:///etc/passwd", true},
        {"javascript:alert(1)", true},
        {"; rm -rf /", true},
    };
    for (const Case& c : cases)
    {
        // A new capture for each address keeps one refusal from being counted for the next.
        LogCapture log;
        Application::OpenURL(Text(c.url).Get());
        EXPECT_EQ(c.refused, log.Contains("OpenURL: refused")) << c.url;
    }
    SetURLOpenerProgram(nullptr);
}

TEST_F(ApplicationScriptTest, TheDeviceIdentifierIsTheInstallationsAndStaysTheSame)
{
    const std::filesystem::path library =
        std::filesystem::path(testing::TempDir()) / ("appinput-library-" + std::to_string(getpid()));
    SetLibraryFolderPath(library.c_str());
    const std::string identifier = Utf8(MoxelEngine::SystemInfo::deviceUniqueIdentifier());
    // The value differs between installations, so the test holds on to its length and to a second
    // read giving the same text.
    EXPECT_EQ(36u, identifier.size()) << identifier;
    EXPECT_EQ(identifier, Utf8(MoxelEngine::SystemInfo::deviceUniqueIdentifier()));
    SetLibraryFolderPath(nullptr);
    std::filesystem::remove_all(library);
}

TEST_F(ApplicationScriptTest, LayerNamesAndNumbersComeFromTheTagManager)
{
    LogCapture log;
    EXPECT_EQ("Default", Utf8(MoxelEngine::LayerMask::LayerToName(0)));
    EXPECT_EQ(0, MoxelEngine::LayerMask::NameToLayer(Text("Default").Get()));
    EXPECT_EQ(-1, MoxelEngine::LayerMask::NameToLayer(Text("No Such Layer").Get()));
    EXPECT_FALSE(log.Contains("Layer index out of bounds"));
    // 32 and -1 lie just outside the layers 0 to 31. Each gives an empty name and one message,
    // hence two in all, while the unknown layer name above gave -1 silently.
    for (int32_t layer : {32, -1})
        EXPECT_EQ("", Utf8(MoxelEngine::LayerMask::LayerToName(layer))) << layer;
    EXPECT_EQ(2u, log.Count("Layer index out of bounds"));
}

TEST_F(ApplicationScriptTest, ValuesBecomeScriptLiterals)
{
    struct Case
    {
        Ref<ostrac::Object> value;
        const char* literal;
    };
    // 32-bit, 16-bit and unsigned 8-bit integers and the floating types become bare numbers, while
    // 64-bit and signed 8-bit integers come out as quoted text. The zero character and the line
    // separators U+2028 and U+2029 are dropped. That string needs its length of 11 bytes spelled
    // out (five single bytes and two separators of three), because a C string would end at the
    // zero.
    const Case cases[] = {
        {nullptr, "null"},
        {Text("a\"b"), "\"a\\\"b\""},
        {Text("back\\slash\nline\rreturn"), "\"back\\\\slash\\nline\\rreturn\""},
        {ostrac::String::Create("n\0ul\xE2\x80\xA8l\xE2\x80\xA9", 11), "\"null\""},
        {Boxed<int32_t>(-7), "-7"},
        {Boxed<int16_t>(300), "300"},
        {Boxed<uint32_t>(4000000000u), "4000000000"},
        {Boxed<uint16_t>(65535), "65535"},
        {Boxed<uint8_t>(200), "200"},
        {Boxed<int64_t>(5), "\"5\""},
        {Boxed<int8_t>(-5), "\"-5\""},
        {Boxed<uint64_t>(18446744073709551615u), "\"18446744073709551615\""},
        {Boxed<float>(1.5f), "1.5"},
        {Boxed<double>(0.1), "0.1"},
        {Boxed<char16_t>(u'q'), "\"q\""},
        {Boxed<char16_t>(u'"'), "\"\\\"\""},
        {AsObject(ArgumentsOf({Boxed<int32_t>(1), Text("x")})), "new Array(1, \"x\")"},
        {AsObject(ArgumentsOf({})), "new Array()"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.literal, Literal(c.value));
}

TEST_F(ApplicationScriptTest, AnArrayThatContainsItselfEndsInNull)
{
    Arguments looped = ArgumentsOf({nullptr});
    // The array can only be put into itself once it exists, so it starts with a null in its single
    // slot.
    looped[0] = AsObject(looped);
    const std::string literal = Literal(AsObject(looped));
    // Each level opens one more "new Array(" until the depth limit is passed, where a single null
    // takes the place of the next level. Without the limit the recursion would not end.
    EXPECT_EQ(static_cast<size_t>(Application::kMaxScriptLiteralDepth + 1), Occurrences(literal, "new Array("));
    EXPECT_EQ(1u, Occurrences(literal, "null"));
    // Takes the array out of itself again, so that the cycle does not outlive the test.
    looped[0] = nullptr;
}

TEST_F(ApplicationScriptTest, InvocationsListTheirArgumentsAsLiterals)
{
    Ref<ostrac::String> f = Text("f");
    EXPECT_EQ("f();", Utf8(Application::BuildInvocationForArguments(f.Get(), ArgumentsOf({}))));
    EXPECT_EQ("f(1, 2);", Utf8(Application::BuildInvocationForArguments(
                              f.Get(), ArgumentsOf({Boxed<int32_t>(1), Boxed<int32_t>(2)}))));
    // A null argument array raises, unlike the empty one above, which gives a call without
    // arguments.
    EXPECT_EQ(kNullReference, RaisedBy([&] { Application::BuildInvocationForArguments(f.Get(), nullptr); }));
}

TEST_F(ApplicationScriptTest, ExternalCallLogsItsScriptTextAsAnArgument)
{
    LogCapture log;
    // The percent signs would be read as conversions if the text were used as a format string.
    // They must arrive in the log unchanged.
    Application::ExternalCall(Text("show").Get(), ArgumentsOf({Text("%s%n")}));
    EXPECT_EQ(1u, log.Count("External Call: show(\"%s%n\");"));
}
}  // namespace
