/*
 * Sets up a throwaway PostgreSQL server for a test and talks to it through libpq. The constructor
 * runs Start, which makes the temporary folder, fills it with initdb, picks a port and hands over
 * to Launch; Launch starts the postgres process and polls until it answers. Restart goes through
 * Halt and Launch again, so the binaries' path, account, folder and port stay in members between
 * launches. m_Server holds the pid while there is a process to signal or reap and is -1 otherwise,
 * while m_SkipReason also decides whether Stop keeps the folder.
 */
#include "Tests/Support/PostgreSQLTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace
{
// Both come from initdb: the user is the superuser named by -U, the database one that initdb
// creates in every new cluster.
constexpr char kUser[] = "pellmora";
constexpr char kDatabase[] = "postgres";
// Bounds initdb and the wait for connections separately, so a constructor can take about 60
// seconds before it gives up.
constexpr auto kStartBound = std::chrono::seconds(30);
constexpr auto kStopBound = std::chrono::seconds(10);

std::string ServerBinaryFolder()
{
    std::FILE* pipe = ::popen("pg_config --bindir 2>/dev/null", "r");
    if (pipe == nullptr)
        return std::string();
    char line[512] = {};
    const bool read = std::fgets(line, sizeof(line), pipe) != nullptr;
    ::pclose(pipe);
    // Without pg_config nothing is read and the folder stays empty, which Start takes as not
    // installed. Otherwise the line ends in a newline that would spoil the paths built from it.
    std::string folder = read ? line : "";
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r'))
        folder.pop_back();
    return folder;
}

// Binds to port 0, for which the kernel picks a free port, and reads the choice back with
// getsockname. Empty when either call fails.
std::string FreeLoopbackPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    std::string port;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = std::to_string(ntohs(address.sin_port));
    ::close(probe);
    return port;
}

// Runs the program with its arguments (no shell), as the user when one is
// given, its output to the log file; the child's pid, or -1.
pid_t Spawn(const std::vector<std::string>& arguments, const passwd* user, const std::string& log)
{
    // Everything the child uses is made before the fork: between fork and
    // exec a child of a threaded process may only make plain system calls.
    std::vector<char*> argv;
    // The pointers lead into the caller's strings, which outlive the call; execv needs the null
    // entry at the end.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const uid_t uid = user != nullptr ? user->pw_uid : 0;
    const gid_t gid = user != nullptr ? user->pw_gid : 0;
    const pid_t child = ::fork();
    // The parent leaves here with the pid, or with -1 when fork failed; the child sees 0 and goes
    // on.
    if (child != 0)
        return child;
    // Opened before the user changes, so the child keeps a descriptor to a log that its new
    // account need not be able to open. Appending lets initdb and each launch share one log.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0)
    {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
    }
    // The group goes first: once setuid has given up root, setgid would be refused.
    if (user != nullptr && (::setgid(gid) != 0 || ::setuid(uid) != 0))
        ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Polls every 20 ms. True means the child is reaped and status is filled; on false it still has to
// be waited for.
bool WaitForExit(pid_t child, std::chrono::steady_clock::duration bound, int* status)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end)
    {
        if (::waitpid(child, status, WNOHANG) == child)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
}  // namespace

PostgreSQLTestServer::PostgreSQLTestServer()
{
    // A failed launch can leave a process running, so it is stopped here; the destructor's second
    // Stop then finds no process.
    if (!Start())
        Stop();
}

PostgreSQLTestServer::~PostgreSQLTestServer() { Stop(); }

bool PostgreSQLTestServer::Start()
{
    const std::string binaries = ServerBinaryFolder();
    if (binaries.empty() || !std::filesystem::exists(binaries + "/initdb") ||
        !std::filesystem::exists(binaries + "/postgres"))
    {
        m_SkipReason = "PostgreSQL is not installed (no initdb and postgres through pg_config --bindir): "
                       "Tools/bootstrap.sh installs the postgresql package";
        return false;
    }
    const passwd* user = nullptr;
    if (::geteuid() == 0 && (user = ::getpwnam("postgres")) == nullptr)
    {
        m_SkipReason = "the tests run as root and there is no postgres user to run the server as";
        return false;
    }
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char folder[] = "/tmp/pellmora-postgres-XXXXXX";
    if (::mkdtemp(folder) == nullptr)
    {
        m_SkipReason = "no temporary folder for the server";
        return false;
    }
    m_Folder = folder;
    // mkdtemp gives access to the owner alone, so initdb could not create its data there as
    // another user.
    if (user != nullptr && ::chown(folder, user->pw_uid, user->pw_gid) != 0)
    {
        m_SkipReason = "the temporary folder cannot be given to the postgres user";
        return false;
    }
    const std::string data = m_Folder + "/data";
    const std::string log = m_Folder + "/server.log";
    int status = 0;
    const pid_t init = Spawn(
        {binaries + "/initdb", "-D", data, "-U", kUser, "--auth=trust", "-E", "UTF8", "--no-sync", "--no-instructions"},
        user, log);
    // The order matters: status means something only once WaitForExit has returned true.
    if (init < 0 || !WaitForExit(init, kStartBound, &status) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        m_SkipReason = "initdb failed (its output is in " + log + ")";
        return false;
    }
    m_Binaries = binaries;
    // getpwnam's result lies in static storage that a later call may overwrite, so the ids are
    // copied for later launches.
    if (user != nullptr)
        m_User = *user;
    m_Port = FreeLoopbackPort();
    return Launch();
}

bool PostgreSQLTestServer::Launch()
{
    const std::string log = m_Folder + "/server.log";
    m_Server = Spawn({m_Binaries + "/postgres", "-D", m_Folder + "/data", "-h", "127.0.0.1", "-p", m_Port, "-k",
                      m_Folder, "-c", "fsync=off", "-c", "full_page_writes=off"},
                     m_User ? &*m_User : nullptr, log);
    const std::string host = "127.0.0.1";
    const char* const keywords[] = {"host", "port", "dbname", "user", nullptr};
    const char* const values[] = {host.c_str(), m_Port.c_str(), kDatabase, kUser, nullptr};
    const auto end = std::chrono::steady_clock::now() + kStartBound;
    int status = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        if (PQpingParams(keywords, values, 0) == PQPING_OK)
            return true;
        // A server that exits early ends the wait at once. It is reaped by this call, so the pid
        // is dropped before Halt could signal a stranger that got the same number.
        if (::waitpid(m_Server, &status, WNOHANG) == m_Server)
        {
            m_Server = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    m_SkipReason = "the server did not accept connections (its output is in " + log + ")";
    return false;
}

bool PostgreSQLTestServer::Restart()
{
    Halt();
    return Launch();
}

// The server's process and its children (one per session, each in a
// session of its own, so no group signal reaches them), from /proc.
void PostgreSQLTestServer::Signal(int signal) const
{
    // kill treats 0 and negative pids as groups or as every process it may reach, so they must not
    // get through.
    if (m_Server <= 0)
        return;
    ::kill(m_Server, signal);
    std::error_code failed;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc", failed))
    {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const size_t nameEnd = line.rfind(')');
        if (nameEnd == std::string::npos)
            continue;
        // For "41 (a (b)) S 40 ..." the rest is " S 40 ...", giving state S and parent 40.
        std::istringstream fields(line.substr(nameEnd + 1));
        std::string state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == m_Server)
            ::kill(static_cast<pid_t>(std::stol(entry.path().filename().string())), signal);
    }
}

// The server is stopped before its children are looked up, so it forks no new session meanwhile.
void PostgreSQLTestServer::Pause() const { Signal(SIGSTOP); }

void PostgreSQLTestServer::Resume() const { Signal(SIGCONT); }

void PostgreSQLTestServer::Halt()
{
    if (m_Server > 0)
    {
        // The fast shutdown: running sessions are ended. A paused server
        // goes on first so that it can hear it.
        Resume();
        ::kill(m_Server, SIGINT);
        int status = 0;
        // SIGKILL cannot be ignored, so the second wait needs no bound.
        if (!WaitForExit(m_Server, kStopBound, &status))
        {
            ::kill(m_Server, SIGKILL);
            ::waitpid(m_Server, &status, 0);
        }
        m_Server = -1;
    }
}

void PostgreSQLTestServer::Stop()
{
    Halt();
    // After a failure the folder stays, because the skip reason may point to the log in it.
    if (!m_Folder.empty() && m_SkipReason.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
}

BackendServerAddress PostgreSQLTestServer::Address() const
{
    return BackendServerAddress{"127.0.0.1", m_Port, kDatabase, kUser};
}

bool PostgreSQLTestServer::Execute(const std::string& sql, std::vector<std::vector<std::string>>* rows) const
{
    const BackendServerAddress address = Address();
    const char* const keywords[] = {"host", "port", "dbname", "user", nullptr};
    const char* const values[] = {address.host.c_str(), address.port.c_str(), address.database.c_str(),
                                  address.user.c_str(), nullptr};
    // libpq returns an object even for a failed connection, so PQfinish is called either way.
    PGconn* connection = PQconnectdbParams(keywords, values, 0);
    bool done = false;
    if (PQstatus(connection) == CONNECTION_OK)
    {
        PGresult* result = PQexec(connection, sql.c_str());
        done = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        if (done && rows != nullptr)
        {
            // Cleared only on success: a failed statement leaves the caller's rows as they were.
            rows->clear();
            for (int row = 0; row < PQntuples(result); ++row)
            {
                rows->emplace_back();
                for (int column = 0; column < PQnfields(result); ++column)
                    rows->back().emplace_back(PQgetvalue(result, row, column));
            }
        }
        PQclear(result);
    }
    PQfinish(connection);
    return done;
}
