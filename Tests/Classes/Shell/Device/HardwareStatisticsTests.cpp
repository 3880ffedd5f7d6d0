// The hardware statistics report: the form's fields, order and escaping,
// driver removal, the flags and the hash, the https address, and when a
// report starts (and "StatsDone" is written) or nothing happens at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Shell/Device/HardwareStatistics.h"
#include "Classes/Shell/Device/MoxelMD5.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/Support/Preferences.h"
#include "Tests/Platform/Host/TemporaryPrefsStore.h"
#include "Tests/Support/DownloadTestSupport.h"
#include "Tests/Support/LoopbackHTTPServer.h"

namespace
{
// A port on the loopback address where nothing listens: a started post
// fails at once and never leaves the machine.
constexpr char kClosedLoopbackHost[] = "127.0.0.1:9";
constexpr char kPrefix[] = "0123456789abcdefghijklmnopq-";

HardwareStatisticsValues SampleValues()
{
    HardwareStatisticsValues values;
    values.os = "Linux 6.1";
    values.cpu = "x86_64";
    values.gfxName = "llvmpipe (LLVM 15, 256 bits)";
    values.gfxVendor = "Mesa/X.org";
    values.gfxVersion = "OpenGL ES 3.2 Mesa 22.3.6";
    values.gfxDriver = "Mesa 22.3.6";
    values.cpuCount = 8;
    values.ramMB = 24000;
    values.vramMB = 512;
    values.screenWidth = 1280;
    values.screenHeight = 720;
    values.depthRenderTextureNative = true;
    values.appId = "com.pellmora.books";
    values.uuid = "3f1c2a/uuid";
    values.model = "Linux x86_64";
    values.build = "1.0 b";
    return values;
}

// The command line keeps the argument array it is given, so the array
// lives as long as the process.
void SetCommandLine(const std::vector<const char*>& arguments)
{
    static std::vector<const char*> s_Arguments;
    s_Arguments = {"moxel_tests_shell"};
    s_Arguments.insert(s_Arguments.end(), arguments.begin(), arguments.end());
    SetupCommandLine(static_cast<int>(s_Arguments.size()), s_Arguments.data());
}

class HardwareStatisticsSending : public testing::Test
{
protected:
    ~HardwareStatisticsSending() override
    {
        ReleaseHardwareStatistics(m_Holder);
        SetCommandLine({});
    }

    TemporaryPrefsStore m_Store;
    std::unique_ptr<HardwareStatisticsRequest> m_Holder;
};
}  // namespace

TEST(HardwareStatisticsForm, FieldsComeInOrderWithOnlyTheEscapedOnesEscaped)
{
    const HardwareStatisticsValues values = SampleValues();
    const std::string body = BuildHardwareStatisticsBody(values, kPrefix);
    const std::string expected = "os=Linux+6.1&cpu=x86_64&gfxname=llvmpipe+(LLVM+15,+256+bits)&gfxvendor=Mesa%2fX.org"
                                 "&gfxversion=OpenGL+ES+3.2&gfxdriver=Mesa+22.3.6&cpucount=8&ram=24000&vram=512"
                                 "&screen=1280+x+720&platform=8&flags=-1056962496&hash=" +
                                 HardwareStatisticsHash(kPrefix, values) +
                                 "&appId=com.pellmora.books&uuid=3f1c2a/uuid&model=Linux x86_64&moxel=5.1.1f1"
                                 "&build=1.0 b";
    EXPECT_EQ(expected, body);
}

TEST(HardwareStatisticsForm, EscapingCoversControlsNonAsciiAndTheSixteenMarks)
{
    const struct
    {
        std::string value;
        const char* escaped;
    } kCases[] = {
        {"a b", "a+b"},
        {"@&;:<>=?\"'/\\!#%+", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
        {"caf\xC3\xA9", "caf%c3%a9"},
        {std::string("\t\n\x7f\0", 4), "%09%0a%7f%00"},
        {"-_.,()[]{}~*$^|`", "-_.,()[]{}~*$^|`"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.escaped, EscapeHardwareStatisticsValue(c.value)) << c.value;
}

TEST(HardwareStatisticsForm, TheDriverIsRemovedFromPositionTwoOn)
{
    const struct
    {
        const char* version;
        const char* driver;
        const char* result;
    } kCases[] = {
        {"D1 rest", "D1", "D1 rest"},
        {"xD1 rest", "D1", "xD1 rest"},
        {"x D1 rest", "D1", "x rest"},
        {"GL 3.2 D1 and D1", "D1", "GL 3.2 and D1"},
        {"GL 3.2", "", "GL 3.2"},
        {"GL 3.2", "D9", "GL 3.2"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.result, RemoveDriverFromVersion(c.version, c.driver)) << c.version;
}

TEST(HardwareStatisticsForm, FlagsAndHash)
{
    EXPECT_EQ(0xC0000840u, HardwareStatisticsFlags(false, false));
    EXPECT_EQ(0xC1000840u, HardwareStatisticsFlags(true, false));
    EXPECT_EQ(0xC2000840u, HardwareStatisticsFlags(false, true));
    EXPECT_EQ(0xC3000840u, HardwareStatisticsFlags(true, true));

    const HardwareStatisticsValues values = SampleValues();
    const std::string hashed = std::string(kPrefix) + values.uuid + values.os + values.cpu + values.gfxName +
                               values.gfxVendor + "OpenGL ES 3.2";
    uint8_t digest[kMD5DigestSize];
    ASSERT_TRUE(MoxelMD5(hashed.data(), hashed.size(), digest));
    std::string hex;
    for (uint8_t byte : digest)
    {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 15];
    }
    EXPECT_EQ(hex, HardwareStatisticsHash(kPrefix, values));
    EXPECT_NE(hex, HardwareStatisticsHash("another prefix", values));
}

TEST(HardwareStatisticsForm, TheReportGoesOverHttpsToAPlainHostOnly)
{
    const URLRequest request = MakeHardwareStatisticsRequest({"stats.example.org:8443", kPrefix}, "os=x");
    EXPECT_EQ("https://stats.example.org:8443/HWStats.cgi", request.url);
    EXPECT_EQ("POST", request.method);
    EXPECT_EQ("os=x", request.body);
    EXPECT_EQ((std::map<std::string, std::string>{{"Content-Type", "application/x-www-form-urlencoded"}}),
              request.headers);
    for (const char* host : {"", "evil.org/path?x=", "user@host", "host\r\nX: y", "http://host"})
        EXPECT_EQ("", MakeHardwareStatisticsRequest({host, kPrefix}, "").url) << host;
}

TEST_F(HardwareStatisticsSending, AConfiguredHostSendsOnceAndStatsDoneIsWrittenFirst)
{
    SendHardwareStatistics(m_Holder, {kClosedLoopbackHost, kPrefix}, true, SampleValues());
    EXPECT_NE(nullptr, m_Holder.get());
    EXPECT_TRUE(GetPrefBool(kStatsDonePrefKey, false));
    ReleaseHardwareStatistics(m_Holder);
    EXPECT_EQ(nullptr, m_Holder.get());

    // The next start finds "StatsDone" on disk and sends nothing.
    PlayerPrefs::SetStorePath(m_Store.Path());
    SendHardwareStatistics(m_Holder, {kClosedLoopbackHost, kPrefix}, true, SampleValues());
    EXPECT_EQ(nullptr, m_Holder.get());

    PlayerPrefs::DeleteKey(kStatsDonePrefKey);
    SendHardwareStatistics(m_Holder, {kClosedLoopbackHost, kPrefix}, true, SampleValues());
    EXPECT_NE(nullptr, m_Holder.get());
}

TEST_F(HardwareStatisticsSending, TheFormReachesAnHttpsServiceAsAPost)
{
    ScopedTestURLSettings trustTheTestAuthority;
    LoopbackHTTPServer service(LoopbackHTTPServer::Transport::TLS);
    service.SetPage("/HWStats.cgi", LoopbackHTTPServer::Page(200, "text/plain", "ignored"));
    const std::string host = "127.0.0.1:" + std::to_string(service.Port());
    SendHardwareStatistics(m_Holder, {host, kPrefix}, true, SampleValues());
    ASSERT_NE(nullptr, m_Holder.get());
    ASSERT_TRUE(PumpUntilDone(m_Holder->GetRequest()));
    const std::vector<LoopbackHTTPServer::Request> received = service.ReceivedRequests();
    ASSERT_EQ(1u, received.size());
    EXPECT_EQ("POST", received[0].method);
    EXPECT_EQ("/HWStats.cgi", received[0].path);
    EXPECT_EQ("application/x-www-form-urlencoded", received[0].Header("Content-Type").value_or(""));
    EXPECT_EQ(BuildHardwareStatisticsBody(SampleValues(), kPrefix), received[0].body);
}

TEST_F(HardwareStatisticsSending, NothingIsSentOrWrittenWhenTheReportIsOff)
{
    const struct
    {
        const char* name;
        std::vector<const char*> commandLine;
        bool submitAnalytics;
        const char* host;
    } kCases[] = {
        {"no host", {}, true, ""},
        {"submitAnalytics false", {}, false, kClosedLoopbackHost},
        {"batch mode", {"-batchmode"}, true, kClosedLoopbackHost},
        {"automated", {"-automated"}, true, kClosedLoopbackHost},
    };
    for (const auto& c : kCases)
    {
        SetCommandLine(c.commandLine);
        SendHardwareStatistics(m_Holder, {c.host, kPrefix}, c.submitAnalytics, SampleValues());
        EXPECT_EQ(nullptr, m_Holder.get()) << c.name;
        EXPECT_FALSE(PlayerPrefs::HasKey(kStatsDonePrefKey)) << c.name;
    }
}

TEST_F(HardwareStatisticsSending, TheConfigurationComesFromTheCommandLineAndIsEmptyByDefault)
{
    EXPECT_EQ("", ReadHardwareStatisticsConfig().host);
    SetCommandLine({"-hwstats-host", "stats.example.org", "-hwstats-prefix", kPrefix});
    const HardwareStatisticsConfig config = ReadHardwareStatisticsConfig();
    EXPECT_EQ("stats.example.org", config.host);
    EXPECT_EQ(kPrefix, config.prefix);
}
