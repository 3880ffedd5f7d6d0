// pellmora-connection-tester [port] [scenario file]: the stand-in connection
// tester on 127.0.0.1 (port 10737 by default) until it is stopped.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Tools/NetServices/ConnectionTesterStandIn.h"

// Returns 2 for a bad port or scenario and 1 when the tester cannot start; otherwise it loops
// until the process is ended.
int main(int argc, char** argv)
{
    const int port = argc > 1 ? std::atoi(argv[1]) : 10737;
    if (port < 0 || port > 65535)
    {
        // argv[1] exists here, because the default port is in range.
        std::fprintf(stderr, "pellmora-connection-tester: %s is no port\n", argv[1]);
        return 2;
    }
    ConnectionTesterScenario scenario;
    if (argc > 2)
    {
        std::ifstream file(argv[2]);
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        // A file that could not be opened leaves error empty, so the message then ends with the
        // path. An empty file is accepted and keeps the default scenario.
        if (!file || !ReadConnectionTesterScenario(text.str(), scenario, error))
        {
            std::fprintf(stderr, "pellmora-connection-tester: cannot read %s %s\n", argv[2], error.c_str());
            return 2;
        }
    }
    ConnectionTesterStandIn tester(scenario);
    if (!tester.Start(static_cast<uint16_t>(port)))
        return 1;
    std::printf("Connection tester listening on port %u\n", tester.GetPort());
    // The loop below never returns, and a piped stdout is usually block-buffered, so without the
    // flush a waiting launcher might not see the port.
    std::fflush(stdout);
    for (;;)
    {
        tester.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
