// A PostgreSQL server of a test's own: Debian's initdb and postgres (found
// through pg_config) on a fresh temporary folder, listening on 127.0.0.1 at
// a free port with its socket inside that folder, run as the package's
// "postgres" user when the test runs as root (the server refuses root), and
// stopped with its folder removed when the object goes. Never the package's
// own cluster or port.
#pragma once

#include <pwd.h>
#include <sys/types.h>

#include <optional>

#include <string>
#include <vector>

#include "Platform/Backend/PostgreSQLBackendStore.h"

class PostgreSQLTestServer
{
public:
    // Starts the server and waits a bounded time for it to accept
    // connections; Running() is false, with the reason in SkipReason(), when
    // the package is missing or the server does not start.
    PostgreSQLTestServer();
    ~PostgreSQLTestServer();
    PostgreSQLTestServer(const PostgreSQLTestServer&) = delete;
    PostgreSQLTestServer& operator=(const PostgreSQLTestServer&) = delete;

    bool Running() const { return m_Server > 0; }
    const std::string& SkipReason() const { return m_SkipReason; }
    // The address of its one database, whose owner the user is.
    BackendServerAddress Address() const;
    // Runs SQL as that user and gives the rows of its last result in text
    // form (NULL as empty text); false on an error.
    bool Execute(const std::string& sql, std::vector<std::vector<std::string>>* rows = nullptr) const;

    // Stops the server, ending its sessions, and starts it again on the
    // same data and port; false as the constructor's start fails.
    bool Restart();
    // Stops the server's processes where they stand (SIGSTOP), as a server
    // that no longer answers, and lets them go on again (SIGCONT).
    void Pause() const;
    void Resume() const;

private:
    bool Start();
    bool Launch();
    void Signal(int signal) const;
    // Stops the server's process; Stop also removes its folder.
    void Halt();
    void Stop();

    std::string m_Binaries;
    // The account the server runs as (only its ids are used); none when
    // the tests do not run as root.
    std::optional<passwd> m_User;
    std::string m_Folder;
    std::string m_Port;
    pid_t m_Server = -1;
    std::string m_SkipReason;
};
