// pellmora-master-server [port] [scenario file]: the stand-in master server
// on 127.0.0.1 (port 23466 by default) until it is stopped.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Tools/NetServices/MasterServerStandIn.h"

// Follows the same steps as the connection tester's main: 2 for bad arguments, 1 for a failed
// start, then polling until the process is ended.
int main(int argc, char** argv)
{
    const int port = argc > 1 ? std::atoi(argv[1]) : 23466;
    if (port < 0 || port > 65535)
    {
        std::fprintf(stderr, "pellmora-master-server: %s is no port\n", argv[1]);
        return 2;
    }
    MasterServerScenario scenario;
    if (argc > 2)
    {
        std::ifstream file(argv[2]);
        std::stringstream text;
        text << file.rdbuf();
        std::string error;
        // The stream is tested first, so the text is parsed only if the file opened.
        if (!file || !ReadMasterServerScenario(text.str(), scenario, error))
        {
            std::fprintf(stderr, "pellmora-master-server: cannot read %s %s\n", argv[2], error.c_str());
            return 2;
        }
    }
    MasterServerStandIn server(scenario);
    if (!server.Start(static_cast<uint16_t>(port)))
        return 1;
    // Prints the port the peer reports, not the argument, since port 0 leaves the choice open.
    std::printf("Master server listening on port %u\n", server.GetPort());
    std::fflush(stdout);
    for (;;)
    {
        // Each call empties the queue, so a request waits about one 2 ms sleep at most before it
        // is handled, and the pause keeps the loop from using a whole core.
        server.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
