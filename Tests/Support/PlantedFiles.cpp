/*
 * Gives tests fresh scratch folders and puts awkward things at a path: a pipe, an endless device,
 * a folder or an oversized file. A reader blocked on the pipe can be let go by briefly opening its
 * write end.
 */
#include "Tests/Support/PlantedFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

std::string MakeFreshFolder(const std::string& stem)
{
    static std::atomic<int> s_Made{0};
    // The process id keeps parallel test programs apart, and the counter separates calls within
    // one.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         (stem + "-" + std::to_string(getpid()) + "-" + std::to_string(s_Made++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder.string();
}

bool PlacePlantedFile(const std::string& path, PlantedFile kind, size_t limit)
{
    // Clears the path first, since mkfifo, symlink and mkdir fail on an existing name.
    std::filesystem::remove_all(path);
    bool placed = false;
    switch (kind)
    {
    case PlantedFile::kFifo:
        placed = mkfifo(path.c_str(), 0600) == 0;
        break;
    case PlantedFile::kLinkToDevZero:
        placed = symlink("/dev/zero", path.c_str()) == 0;
        break;
    case PlantedFile::kDirectory:
        placed = mkdir(path.c_str(), 0700) == 0;
        break;
    case PlantedFile::kOverLimit: {
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // Extends the empty file to one byte past the limit without writing data: a limit of 1024
        // gives 1025 bytes.
        placed = file >= 0 && ftruncate(file, static_cast<off_t>(limit) + 1) == 0;
        if (file >= 0)
            close(file);
        break;
    }
    }
    return placed;
}

void UnblockFifoReader(const std::string& path)
{
    // Non-blocking: fails at once when no reader waits, never hangs.
    const int file = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (file >= 0)
        close(file);
}
