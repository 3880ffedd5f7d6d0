// The table of the shell's switches, its -help text and the check of a
// command line against it.
#include "Classes/Shell/App/ShellSwitches.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "Classes/Shell/App/FrameDriver.h"
#include "Classes/Shell/App/FrameSwitchValues.h"
#include "Classes/Shell/App/NetworkSwitches.h"
#include "Classes/Shell/App/RunSettingsFromCommandLine.h"
#include "Classes/Shell/App/TouchesFile.h"
#include "Platform/Host/HeadlessHost.h"
#include "Platform/Host/HeadlessTouches.h"
#include "Runtime/Graphics/DeviceSetup/GfxDeviceSetup.h"
#include "Runtime/Support/StringCompare.h"

namespace
{
// The value given with each switch, for checks that depend on another one.
class GivenValues
{
public:
    // Keeps the pointer to the name without copying it; the names passed in come from the switch
    // table, whose literals last as long as the program.
    void Add(const char* name, const std::string& value) { m_Values.push_back({name, value}); }
    // The first value given with the switch, or null.
    const std::string* Find(const char* name) const
    {
        // Names compare without regard to case, and the first of several values given for one
        // switch wins. The returned pointer leads into the vector, so it holds only until the next
        // Add; CheckShellSwitches finishes adding before it runs the first check.
        for (const Given& given : m_Values)
            if (StrICmp(given.name, name) == 0)
                return &given.value;
        return nullptr;
    }

private:
    struct Given
    {
        const char* name;
        std::string value;
    };
    std::vector<Given> m_Values;
};

// Empty when the value is accepted, else what the switch needs.
using ValueCheck = std::string (*)(const std::string& value, const GivenValues& given);

// One row of the table. value and check belong together: a row with a placeholder must have a
// check, because CheckShellSwitches calls it without a null test, while a row without a
// placeholder has its check ignored.
struct ShellSwitch
{
    const char* name;
    // The value's placeholder; null for a switch that takes none.
    const char* value;
    const char* help;
    // Returns a phrase that RefuseSwitchValue puts after "needs", so it has to read on from there.
    ValueCheck check;
};

// Turns a parser's yes or no into the convention of ValueCheck. An empty needs text would read as
// acceptance, so a refusal must always carry words.
std::string Needs(bool accepted, const std::string& needs) { return accepted ? std::string() : needs; }

const std::string kSizeRange = " from 1 to " + std::to_string(kLargestSwitchSide);

// The engine reads a value up to the next argument that begins with "-",
// so a text value cannot begin with one.
bool IsTextValue(const std::string& value) { return !value.empty() && value[0] != '-'; }

// A value taken as it is: a name, a program, a file.
template <const char* kNeeds>
std::string CheckText(const std::string& value, const GivenValues&)
{
    return Needs(IsTextValue(value), kNeeds);
}

// Named arrays and not plain literals, because a string literal cannot be a template argument.
// Passing the text that way gives each CheckText instance the plain signature the table's check
// column wants.
constexpr char kSceneName[] = "the name of a scene of the build";
constexpr char kProgram[] = "a program";
constexpr char kFileName[] = "a file name";
constexpr char kHost[] = "a host";
constexpr char kText[] = "a text";

// Only the verdict matters here and the number is dropped. GetRequestedFrameCount parses the same
// text again with the same parser, so what passes here also parses there.
std::string CheckFrameCount(const std::string& value, const GivenValues&)
{
    int frames = 0;
    return Needs(ParseScheduledFrame(value, frames), "a count of 0 or more");
}

// The absolute path is dropped; the start-up code resolves the folder again when it sets the
// bundle path.
std::string CheckFolder(const std::string& value, const GivenValues&)
{
    std::string absolute;
    return Needs(ResolveExistingFolder(value, absolute), "an existing folder");
}

std::string CheckHostEvents(const std::string& value, const GivenValues&)
{
    // The parser reports through the error text, and the parsed schedule itself is not used. An
    // empty value is refused separately, whatever the parser says about it.
    std::string errors;
    ParseHostEventSchedule(value, &errors);
    return Needs(!value.empty() && errors.empty(),
                 "<event>@<frame>,... of activate, resign, background, foreground, memory and terminate");
}

// Points are measured on the headless screen "-screen-size" sets.
SwitchSize TouchScreen(const GivenValues& given)
{
    // The check runs before the engine is given the command line, so the size has to come from the
    // collected values; the current view size serves when -screen-size is absent. It may stand
    // before or after the touches on the command line. Whether it parsed is not tested here, since
    // CheckSize refuses a bad one in its own turn.
    SwitchSize screen;
    GetMainViewSize(&screen.width, &screen.height);
    if (const std::string* size = given.Find("screen-size"))
        ParseSwitchSize(*size, screen);
    return screen;
}

std::string ScreenInWords(const SwitchSize& screen)
{
    return "the " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen";
}

// The screen size goes to the parser with the value, and the refusal names it, so the user sees
// which screen the points were measured against, for example "the 1136x640 screen".
std::string CheckTouches(const std::string& value, const GivenValues& given)
{
    const SwitchSize screen = TouchScreen(given);
    std::string errors;
    ParseTapSchedule(value, static_cast<float>(screen.width), static_cast<float>(screen.height), &errors);
    return Needs(!value.empty() && errors.empty(),
                 "<x>,<y>@<frame>,... (taps) or <x>,<y>><x2>,<y2>@<frame>+<frames> (drags) on " +
                     ScreenInWords(screen));
}

// Reads the whole file during the check, so a bad one ends the run before anything starts;
// ReadRunTaps reads it again later. The reader's own description of the problem goes into the
// refusal in brackets.
std::string CheckTouchesFile(const std::string& value, const GivenValues& given)
{
    const SwitchSize screen = TouchScreen(given);
    std::vector<ScheduledTap> taps;
    std::string problem;
    if (ReadTouchesFile(value, static_cast<float>(screen.width), static_cast<float>(screen.height), taps, problem))
        return std::string();
    return "a file of <x>,<y>@<frame> lines on " + ScreenInWords(screen) + " (" + problem + ")";
}

std::string CheckCaptureFrames(const std::string& value, const GivenValues&)
{
    std::vector<int> frames;
    return Needs(ParseSwitchFrameList(value, frames), "a frame number of 0 or more, or several joined by commas");
}

// How many frames are captured decides what the name must look like, so this check depends on
// -capture-frame.
std::string CheckCaptureName(const std::string& value, const GivenValues& given)
{
    // Starts as the single frame 0, which is what an absent -capture-frame means. With "0,5" there
    // are two frames, and the name then needs the mark that keeps their files apart.
    std::vector<int> frames{0};
    if (const std::string* list = given.Find("capture-frame"))
        ParseSwitchFrameList(*list, frames);
    // Tested before the frame count, so an empty name or one that begins with "-" gets the plain
    // message and not the one about the mark.
    if (!IsTextValue(value))
        return kFileName;
    const std::string mark = kCaptureFrameMark;
    return Needs(CaptureNameFits(value, frames.size()),
                 frames.size() > 1 ? "a file name with one " + mark + " for the frames of -capture-frame"
                                   : "a file name with at most one " + mark);
}

std::string CheckVersion(const std::string& value, const GivenValues&)
{
    // Numbers joined by single dots: "9.0", "8.1.2".
    bool accepted =
        !value.empty() && value.front() != '.' && value.back() != '.' && value.find("..") == std::string::npos;
    // The loop variable is unsigned because isdigit is undefined for negative char values. The
    // tests above stop ".9", "9." and "8..1"; this loop stops anything else that is neither a
    // digit nor a dot, such as "9.0b".
    for (unsigned char c : value)
        accepted = accepted && (std::isdigit(c) || c == '.');
    return Needs(accepted, "a version <x.y>");
}

std::string CheckGLESLevel(const std::string& value, const GivenValues&)
{
    int level = 0;
    return Needs(ParseGLESLevel(value, level), "a level from 1 to 5");
}

std::string CheckGfxThreading(const std::string& value, const GivenValues&)
{
    GfxDeviceClientMode mode = kGfxDeviceClientNone;
    return Needs(ParseGfxThreading(value, mode), "direct, client or threaded");
}

std::string CheckColor(const std::string& value, const GivenValues&)
{
    // Room for four components, because the alpha is optional in the text but has a place of its
    // own.
    float color[4];
    return Needs(ParseSwitchColor(value, color), "r,g,b or r,g,b,a from 0 to 1");
}

std::string CheckSize(const std::string& value, const GivenValues&)
{
    SwitchSize size;
    return Needs(ParseSwitchSize(value, size), "WxH" + kSizeRange);
}

std::string CheckSamples(const std::string& value, const GivenValues&)
{
    int samples = 0;
    return Needs(ParseSwitchSamples(value, samples), "0 to " + std::to_string(kMostSwitchSamples) + " samples");
}

std::string CheckSizeList(const std::string& value, const GivenValues&)
{
    std::vector<SwitchSize> sizes;
    return Needs(ParseSwitchSizeList(value, sizes), "WxH[,WxH...]" + kSizeRange);
}

std::string CheckSeed(const std::string& value, const GivenValues&)
{
    // The upper limit in the message is the largest number that 32 unsigned bits hold.
    uint32_t seed = 0;
    return Needs(ParseSwitchSeed(value, seed), "a seed from 0 to 4294967295");
}

std::string CheckPref(const std::string& value, const GivenValues&)
{
    SwitchPref pref;
    return Needs(ParseSwitchPref(value, pref), "<key>=<integer>");
}

// A run is either server or client. The conflict is tested before the format, so it is reported
// even when the port is wrong too. The phrase reads on from "needs": "-net-server needs to be left
// out when -net-connect is given, not '25000'".
std::string CheckNetServer(const std::string& value, const GivenValues& given)
{
    NetServerSwitch server;
    if (given.Find("net-connect") != nullptr)
        return "to be left out when -net-connect is given";
    return Needs(ParseNetServerSwitch(value, server), "<port>[,<max connections>] (port 0 to 65535)");
}

std::string CheckNetConnect(const std::string& value, const GivenValues&)
{
    NetConnectSwitch client;
    return Needs(ParseNetConnectSwitch(value, client),
                 std::string("<host>:<port> (a password comes from ") + kNetworkPasswordVariable + ")");
}

// Only a served game can be announced, so -net-server must be present, before or after this
// switch. Since -net-server in turn excludes -net-connect, a client cannot register a host either.
std::string CheckRegisterHost(const std::string& value, const GivenValues& given)
{
    RegisterHostSwitch host;
    if (given.Find("net-server") == nullptr)
        return "to be given with -net-server";
    return Needs(ParseRegisterHostSwitch(value, host), "<game type>,<game name>,<comment>");
}

// Uses the -net-connect parser, as both take <host>:<port>, but its message leaves out the hint
// about the password.
std::string CheckMasterServer(const std::string& value, const GivenValues&)
{
    NetConnectSwitch endpoint;
    return Needs(ParseNetConnectSwitch(value, endpoint), "<host>:<port>");
}

std::string CheckQueryHosts(const std::string& value, const GivenValues&)
{
    return Needs(!value.empty(), "a game type");
}

std::string CheckConnectionTest(const std::string& value, const GivenValues&)
{
    ConnectionTestSwitch test;
    return Needs(ParseConnectionTestSwitch(value, test), "nat or public, then ,<host>:<port> of the tester if not the "
                                                         "default");
}

std::string CheckNetDebug(const std::string& value, const GivenValues&)
{
    int32_t level = 0;
    return Needs(ParseNetDebugSwitch(value, level), "a level from 0 to 2");
}

// Shared by the table row, FindSwitch and the comparison in CheckShellSwitches, which relies on
// the row storing this very pointer.
constexpr const char* kHelpSwitch = "help";

// In the README's order.
const ShellSwitch kShellSwitches[] = {
    {kHelpSwitch, nullptr, "prints these switches and exits (also --help)", nullptr},
    {"frames", "<count>", "the frame-timer frames to run (1 when absent); the run shows frames 0 to <count>",
     &CheckFrameCount},
    {"level", "<name>", "the scene of the build of that name replaces the first one before the next frame",
     &CheckText<kSceneName>},
    {"random-seed", "<n>", "seeds the scripts' random numbers with <n> before the first scene loads (else the clock)",
     &CheckSeed},
    {"pref", "<key>=<integer>", "sets that integer preference before the first scene loads, as a script would",
     &CheckPref},
    {"bundle", "<folder>", "the bundle folder whose Data/ holds mainData (the executable's folder when absent)",
     &CheckFolder},
    {"host-events", "<event>@<frame>,...",
     "lifecycle events of a headless run: activate, resign, background, foreground, memory, terminate",
     &CheckHostEvents},
    {"touches", "<x>,<y>@<frame>,...",
     "taps of a headless run at screen pixels (origin top-left), frame 1 or later; <x>,<y>><x2>,<y2>@<frame>+<frames> "
     "drags from the first point to the second over that many frames",
     &CheckTouches},
    {"touches-file", "<file>",
     "taps read from the file, one <x>,<y>@<frame> a line (# starts a comment), beside those of -touches",
     &CheckTouchesFile},
    {"record-touches", "<file>", "writes every touch-down of the run to the file, one <x>,<y>@<frame> a line",
     &CheckText<kFileName>},
    {"window", nullptr, "an SDL window with an OpenGL ES context (runs until closed, or for -frames frames)", nullptr},
    {"system-version", "<x.y>", "the operating-system version the version checks see (else the device profile's)",
     &CheckVersion},
    {"url-opener", "<program>", "the program that opens http, https and mailto URLs (xdg-open when absent)",
     &CheckText<kProgram>},
    {"gles-level", "<1-5>", "the OpenGL ES device level, in place of the one the rendering API implies",
     &CheckGLESLevel},
    {"gfx-threading", "<mode>",
     "direct (the default): the device calls go straight to the device; client: through the device client on the "
     "main thread; threaded: through it to a render thread",
     &CheckGfxThreading},
    {"clear-color", "<r>,<g>,<b>[,<a>]", "clears the screen to that colour (0 to 1) at the start of every shown frame",
     &CheckColor},
    {"capture-png", "<file>",
     "writes each shown frame -capture-frame names as a PNG; a %d in the name becomes the frame's number",
     &CheckCaptureName},
    {"capture-frame", "<n>[,<n>...]",
     "the shown frames -capture-png writes, counting from 0 (0 when absent); several need a %d in its name",
     &CheckCaptureFrames},
    {"capture-wav", "<file>", "writes everything the audio kit mixed during the run as a 32-bit float WAV",
     &CheckText<kFileName>},
    {"screen-size", "<w>x<h>", "the size of the headless screen (1136x640 when absent)", &CheckSize},
    {"render-size", "<w>x<h>", "the main display renders at that size and is copied to the screen", &CheckSize},
    {"msaa", "<0-4>", "the main display renders with that many samples", &CheckSamples},
    {"virtual-displays", "<w>x<h>[,<w>x<h>...]", "external screens of those sizes attached to the headless run",
     &CheckSizeList},
    {"no-texture-cache", nullptr, "texture caches cannot be created: displays and video use plain textures", nullptr},
    {"splash-png", "<file>", "writes the splash as it shows just before the first frame", &CheckText<kFileName>},
    {"test-frame", nullptr, "draws the test frame at the start of every shown frame", nullptr},
    {"no-extensions", nullptr, "the graphics device and the display see no OpenGL ES extension", nullptr},
    {"hwstats-host", "<host>", "the host the hardware statistics go to, once per installation", &CheckText<kHost>},
    {"hwstats-prefix", "<text>", "the prefix of the hardware statistics' field names", &CheckText<kText>},
    {"batchmode", nullptr,
     "a session without a user or graphics: the engine renders on the null device (no frame is written) and no "
     "hardware statistics are sent",
     nullptr},
    {"automated", nullptr, "an automated session: no hardware statistics are sent", nullptr},
    {"runUnitTests", nullptr, "a unit-test session: no VR device is chosen", nullptr},
    {"net-server", "<port>[,<max connections>]",
     "serves a network game on the port (0: any free one) once the global managers load; the incoming password "
     "comes from PELLMORA_NET_PASSWORD",
     &CheckNetServer},
    {"net-connect", "<host>:<port>",
     "joins the network game served there once the global managers load; the password comes from "
     "PELLMORA_NET_PASSWORD",
     &CheckNetConnect},
    {"net-debug", "<0-2>", "the network manager's log level for the run: errors, information, full detail",
     &CheckNetDebug},
    {"master-server", "<host>:<port>", "the master server that -register-host and -query-hosts talk to",
     &CheckMasterServer},
    {"register-host", "<game type>,<game name>,<comment>",
     "announces the -net-server game on the master server and keeps its entry current", &CheckRegisterHost},
    {"query-hosts", "<game type>", "asks the master server for the hosts of the game type and logs each of them",
     &CheckQueryHosts},
    {"connection-test", "<mode>[,<host>:<port>]",
     "nat: asks the connection tester (127.0.0.1:10737 unless named) for the NAT kind; public: to connect back; "
     "logs the result code",
     &CheckConnectionTest},
};

// The name after the leading "-"; "--help" stands for "-help".
const ShellSwitch* FindSwitch(const char* argument)
{
    // Null means the argument is no switch. A lone "-" leaves an empty name, which matches no row.
    if (argument[0] != '-')
        return nullptr;
    const char* name = argument + 1;
    // One dash is already stripped, so "--help" arrives here as "-help". The double dash works for
    // this switch alone: "--frames" becomes "-frames", which no row is called.
    if (StrICmp(name, "-help") == 0)
        name = kHelpSwitch;
    for (const ShellSwitch& entry : kShellSwitches)
        if (StrICmp(entry.name, name) == 0)
            return &entry;
    return nullptr;
}

ShellSwitchCheck Refuse(std::string line) { return ShellSwitchCheck{ShellSwitchVerdict::kRefused, std::move(line)}; }
}  // namespace

std::string RefuseSwitchValue(const char* name, const std::string& needs, const std::string& value)
{
    // For example "-frames needs a count of 0 or more, not 'x'".
    return "-" + std::string(name) + " needs " + needs + ", not '" + value + "'";
}

// A relative folder is resolved against the current directory at the time of the call, and
// symbolic links are followed. absolute is written only on success, so a caller's value survives a
// failure.
bool ResolveExistingFolder(const std::string& folder, std::string& absolute)
{
    // realpath needs a buffer of at least PATH_MAX bytes when the caller supplies one.
    char resolved[PATH_MAX];
    struct stat status;
    // The order counts: stat reads the path that realpath has just filled in, and status is valid
    // only once stat has succeeded. A path to an ordinary file passes both and is stopped by the
    // directory test.
    if (folder.empty() || realpath(folder.c_str(), resolved) == nullptr || stat(resolved, &status) != 0 ||
        !S_ISDIR(status.st_mode))
        return false;
    absolute = resolved;
    return true;
}

// Works in two passes. The first matches the arguments to the table and collects the values; the
// second checks each value with all the others at hand, so the order of the switches does not
// matter to checks that look at another one. The first problem found ends the check. An unknown
// switch or a missing value is refused even beside -help, but -help comes before the value checks,
// so a bad value does not keep the help from showing.
ShellSwitchCheck CheckShellSwitches(int argc, const char* const* argv)
{
    struct GivenSwitch
    {
        // Points into the static table, so it stays valid for the whole check.
        const ShellSwitch* entry;
        std::string value;
    };
    std::vector<GivenSwitch> switches;
    GivenValues given;
    bool help = false;
    for (int i = 1; i < argc; ++i)
    {
        const ShellSwitch* entry = FindSwitch(argv[i]);
        if (entry == nullptr)
        {
            // A stray value right after a switch that takes none names that switch.
            const ShellSwitch* previous = i > 1 ? FindSwitch(argv[i - 1]) : nullptr;
            // In "-window 5" the "5" is no switch and -window takes no value, so the line reads
            // "-window takes no value, not '5'". An argument that begins with "-" is a mistyped
            // switch and gets the general message below.
            if (previous != nullptr && previous->value == nullptr && argv[i][0] != '-')
                return Refuse("-" + std::string(previous->name) + " takes no value, not '" + argv[i] + "'");
            return Refuse("'" + std::string(argv[i]) + "' is no switch of pellmora (-help lists them)");
        }
        // Compares pointers, not text. This works because FindSwitch returns the table row itself,
        // and the help row holds kHelpSwitch.
        help = help || entry->name == kHelpSwitch;
        if (entry->value == nullptr)
            continue;
        // With "-frames" as the last argument this gives "-frames needs <count> after it", and it
        // keeps the read below within argv.
        if (i + 1 >= argc)
            return Refuse("-" + std::string(entry->name) + " needs " + entry->value + " after it");
        // Takes the next argument as the value even when it looks like a switch, and steps over it
        // so the loop does not match it again. In "-level -window" the value is "-window", which
        // CheckText then refuses.
        switches.push_back({entry, argv[++i]});
        given.Add(entry->name, switches.back().value);
    }
    if (help)
        return ShellSwitchCheck{ShellSwitchVerdict::kHelp, std::string()};
    for (const GivenSwitch& givenSwitch : switches)
    {
        // Only switches that take a value were collected, so check is set for each of them. A
        // switch given twice has both of its values checked here, although Find answers with the
        // first.
        const std::string needs = givenSwitch.entry->check(givenSwitch.value, given);
        if (!needs.empty())
            return Refuse(RefuseSwitchValue(givenSwitch.entry->name, needs, givenSwitch.value));
    }
    return ShellSwitchCheck();
}

std::string DescribeShellSwitches()
{
    std::string text;
    for (const ShellSwitch& entry : kShellSwitches)
    {
        std::string usage = "-" + std::string(entry.name);
        // A switch that takes no value has a null placeholder, which must not reach the string
        // constructor.
        if (entry.value != nullptr)
            usage += std::string(" ") + entry.value;
        text += usage;
        text += ": ";
        text += entry.help;
        text += '\n';
    }
    return text;
}
