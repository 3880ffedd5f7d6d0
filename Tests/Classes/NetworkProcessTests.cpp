// Copies of the built program on 127.0.0.1: a server started with
// -net-server on a free port and a client started with -net-connect beside
// it, which the server admits through the setup handshake as player 1 and
// which shows the delivery crate where the server slid it; a client whose
// server is not there; and a server that registers with the stand-in
// master server, and has the stand-in connection tester connect back to
// it, beside a client that finds it there.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Tests/Support/ProgramRuns.h"
#include "Tools/NetServices/ConnectionTesterStandIn.h"
#include "Tools/NetServices/MasterServerStandIn.h"

extern char** environ;

namespace
{
// A loaded machine starts a sanitized program slowly; a line that never
// comes fails the test at this bound, not at the test timeout.
constexpr std::chrono::seconds kNetworkedStartBound{240};
constexpr std::chrono::seconds kNetworkedLineBound{60};
// Long enough to outlast what a test waits for; the test ends the run itself.
constexpr const char* kEndlessFrames = "1000000";
// The server slides the crate for five seconds of its frame clock (150
// frames); both runs picture the shop well after that.
constexpr const char* kClientFrames = "300";
constexpr const char* kPicturedFrame = "299";
// Where the crate stands in front of the counter once delivered (pixels of
// the compared runs' 568x320 frame), and how far a pixel of the two pictures
// may differ.
constexpr int kCrateLeft = 252, kCrateTop = 215, kCrateRight = 292, kCrateBottom = 262;
constexpr int kPixelTolerance = 8;

uint16_t FreeLoopbackUdpPort()
{
    const int socketHandle = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (socketHandle >= 0 && bind(socketHandle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (socketHandle >= 0)
        close(socketHandle);
    return port;
}

// One run of the program with a home of its own. Its output goes to a
// pseudo-terminal, so the program writes each line as it logs it, and a
// thread collects it; the test ends a run by its process ID when it still
// runs.
class NetworkedRun
{
public:
    NetworkedRun(const std::string& name, const std::vector<std::string>& arguments)
        : m_Home(std::filesystem::path(testing::TempDir()) / ("pellmora-net-" + name + "-" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(m_Home);
        std::filesystem::create_directories(m_Home);
        std::vector<std::string> environment;
        for (char** variable = environ; *variable != nullptr; ++variable)
        {
            const std::string entry = *variable;
            if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0)
                environment.push_back(entry);
        }
        environment.push_back("HOME=" + m_Home.string());
        environment.push_back("XDG_DATA_HOME=" + (m_Home / "data").string());
        environment.push_back("XDG_CONFIG_HOME=" + (m_Home / "config").string());
        environment.push_back("XDG_CACHE_HOME=" + (m_Home / "cache").string());
        std::vector<std::string> argumentTexts = {PELLMORA_EXECUTABLE};
        argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());

        m_Terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_Terminal < 0 || grantpt(m_Terminal) != 0 || unlockpt(m_Terminal) != 0)
            return;
        const std::string terminalName = ptsname(m_Terminal);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, terminalName.c_str(), O_RDWR | O_NOCTTY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<char*> argv, envp;
        for (std::string& text : argumentTexts)
            argv.push_back(text.data());
        argv.push_back(nullptr);
        for (std::string& text : environment)
            envp.push_back(text.data());
        envp.push_back(nullptr);
        if (posix_spawn(&m_Pid, PELLMORA_EXECUTABLE, &actions, nullptr, argv.data(), envp.data()) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (m_Pid > 0)
            m_Reader = std::thread([this] { CollectOutput(); });
    }

    ~NetworkedRun()
    {
        // A run in its frames does not end on a termination request, so it is
        // killed outright.
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        // The program's end closed the terminal's other side, which ends the reader.
        if (m_Reader.joinable())
            m_Reader.join();
        if (m_Terminal >= 0)
            close(m_Terminal);
        std::error_code ignored;
        std::filesystem::remove_all(m_Home, ignored);
    }

    bool Started() const { return m_Pid > 0; }
    std::string Output() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Output;
    }

    // Whether the output holds the text within the bound.
    bool WaitForOutput(const std::string& text, std::chrono::seconds bound) const
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (Output().find(text) == std::string::npos)
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // The exit status once the run ends by itself, -1 past the bound.
    int WaitForExit(std::chrono::seconds bound)
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid)
            {
                m_Pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    // Until the program's end closes the terminal's other side.
    void CollectOutput()
    {
        char buffer[4096];
        for (ssize_t got; (got = read(m_Terminal, buffer, sizeof buffer)) > 0;)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Output.append(buffer, static_cast<size_t>(got));
        }
    }

    std::filesystem::path m_Home;
    int m_Terminal = -1;
    pid_t m_Pid = -1;
    std::thread m_Reader;
    mutable std::mutex m_Mutex;
    std::string m_Output;
};

// Waits for a frame the run writes, whole, within the bound.
program_runs::RgbaFrame WaitForPicture(const std::filesystem::path& path, std::chrono::seconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;)
    {
        program_runs::RgbaFrame frame = program_runs::ReadRgbaPng(path.string());
        if (frame.width > 0 || std::chrono::steady_clock::now() >= deadline)
            return frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

TEST(NetworkedProcesses, AClientBesideAServerIsPlayerOneAndSeesTheCrateTheServerSlid)
{
    const uint16_t port = FreeLoopbackUdpPort();
    ASSERT_NE(0, port);
    const std::string portText = std::to_string(port);
    const std::filesystem::path pictures =
        std::filesystem::path(testing::TempDir()) / ("pellmora-net-" + std::to_string(getpid()));
    std::filesystem::create_directories(pictures);
    const std::filesystem::path serverPicture = pictures / "server.png";
    const std::filesystem::path clientPicture = pictures / "client.png";
    NetworkedRun server("server", {"-level", "Store", "-net-server", portText, "-net-debug", "2", "-frames",
                                   kEndlessFrames, "-screen-size", program_runs::kComparedRunScreenSize,
                                   "-capture-frame", kPicturedFrame, "-capture-png", serverPicture.string()});
    ASSERT_TRUE(server.Started());
    ASSERT_TRUE(server.WaitForOutput("Server initialized on port " + portText, kNetworkedStartBound))
        << server.Output();

    NetworkedRun client("client", {"-level", "Store", "-net-connect", "127.0.0.1:" + portText, "-net-debug", "2",
                                   "-frames", kClientFrames, "-screen-size", program_runs::kComparedRunScreenSize,
                                   "-capture-frame", kPicturedFrame, "-capture-png", clientPicture.string()});
    ASSERT_TRUE(client.Started());
    EXPECT_EQ(0, client.WaitForExit(kNetworkedStartBound));
    const std::string clientOutput = client.Output();
    EXPECT_NE(std::string::npos, clientOutput.find("Connected to 127.0.0.1:" + portText)) << clientOutput;
    EXPECT_NE(std::string::npos, clientOutput.find("Set player ID to 1")) << clientOutput;
    EXPECT_NE(std::string::npos, clientOutput.find("Received state update for view ID SceneID: 1 Level Prefix: 0"))
        << clientOutput;
    EXPECT_NE(std::string::npos, clientOutput.find("OnConnectedToServer")) << clientOutput;

    EXPECT_TRUE(server.WaitForOutput("Sent initalization to player 1", kNetworkedLineBound)) << server.Output();
    EXPECT_TRUE(server.WaitForOutput("Crate delivered", kNetworkedLineBound)) << server.Output();
    EXPECT_NE(std::string::npos, server.Output().find("New connection established (127.0.0.1:")) << server.Output();
    EXPECT_NE(std::string::npos, server.Output().find("OnPlayerConnected 1")) << server.Output();

    const program_runs::RgbaFrame served = WaitForPicture(serverPicture, kNetworkedLineBound);
    const program_runs::RgbaFrame followed = program_runs::ReadRgbaPng(clientPicture.string());
    ASSERT_GT(served.width, kCrateRight);
    ASSERT_EQ(served.width, followed.width);
    ASSERT_EQ(served.height, followed.height);
    int differing = 0;
    for (int y = kCrateTop; y < kCrateBottom; ++y)
        for (int x = kCrateLeft; x < kCrateRight; ++x)
        {
            const program_runs::Rgb a = served.At(x, y), b = followed.At(x, y);
            differing += std::abs(a.r - b.r) > kPixelTolerance || std::abs(a.g - b.g) > kPixelTolerance ||
                         std::abs(a.b - b.b) > kPixelTolerance;
        }
    EXPECT_EQ(0, differing) << "pixels of the crate's place that differ between the server's and the client's frame";
    std::error_code ignored;
    std::filesystem::remove_all(pictures, ignored);
}
}  // namespace

TEST(NetworkedProcesses, AClientWithoutAServerReportsTheFailedConnection)
{
    const uint16_t port = FreeLoopbackUdpPort();
    ASSERT_NE(0, port);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    // Runs until the test has seen the line: twelve attempts half a second apart.
    NetworkedRun client("lone-client", {"-level", "Store", "-net-connect", address, "-frames", kEndlessFrames});
    ASSERT_TRUE(client.Started());
    EXPECT_TRUE(client.WaitForOutput("The connection request to " + address +
                                         " failed. Are you sure the server can be connected to?",
                                     kNetworkedStartBound))
        << client.Output();
}

TEST(NetworkedProcesses, AServerRegisteredWithTheMasterServerIsInTheHostListAClientQueries)
{
    MasterServerStandIn masterServer;
    ASSERT_TRUE(masterServer.Start(0));
    ConnectionTesterStandIn tester;
    ASSERT_TRUE(tester.Start(0));
    std::atomic<bool> serving{true};
    std::thread service([&] {
        while (serving)
        {
            masterServer.Service();
            tester.Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    const std::string master = "127.0.0.1:" + std::to_string(masterServer.GetPort());
    const uint16_t port = FreeLoopbackUdpPort();
    NetworkedRun server("master-server",
                        {"-level", "Store", "-net-server", std::to_string(port) + ",8", "-net-debug", "1",
                         "-master-server", master, "-register-host", "Pellmora,Store evening,Open till late",
                         "-connection-test", "public,127.0.0.1:" + std::to_string(tester.GetPort()), "-frames",
                         kEndlessFrames});
    ASSERT_TRUE(server.Started());
    EXPECT_TRUE(server.WaitForOutput("Connected to master server at " + master, kNetworkedStartBound))
        << server.Output();
    EXPECT_TRUE(server.WaitForOutput("Received identifier 1 from master server", kNetworkedLineBound))
        << server.Output();
    const std::string serverOutput = server.Output();
    EXPECT_LT(serverOutput.find("Connected to master server"), serverOutput.find("Received identifier 1"));
    // The tester connected back to the server's port.
    EXPECT_TRUE(server.WaitForOutput("Connection test result: 2", kNetworkedLineBound)) << server.Output();

    NetworkedRun client("master-query", {"-level", "Store", "-net-debug", "1", "-master-server", master, "-query-hosts",
                                         "Pellmora", "-frames", kEndlessFrames});
    ASSERT_TRUE(client.Started());
    EXPECT_TRUE(client.WaitForOutput("Incoming host list query response from master server.", kNetworkedStartBound))
        << client.Output();
    EXPECT_TRUE(client.WaitForOutput("Host: Store evening, 1/9 players, ", kNetworkedLineBound)) << client.Output();
    const std::string clientOutput = client.Output();
    const size_t host = clientOutput.find("Host: Store evening");
    ASSERT_NE(host, std::string::npos);
    const std::string line = clientOutput.substr(host, clientOutput.find_first_of("\r\n", host) - host);
    EXPECT_EQ(line.substr(line.size() - std::to_string(port).size() - 1), ":" + std::to_string(port)) << line;
    serving = false;
    service.join();
}
