// A stand-in for the desktop's URL opener: a script in a scratch folder of
// its own that writes down the address it was given. It is the opener while
// the object lives; the default opener is back once it is gone.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "Platform/Host/URLOpener.h"
#include "Tests/Runtime/FileSystem/ScratchFolder.h"

class RecordingURLOpener
{
public:
    explicit RecordingURLOpener(const std::string& name)
        : m_Folder(std::filesystem::path(testing::TempDir()) / ("url-opener-" + name)), m_Record(m_Folder / "opened")
    {
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        const std::filesystem::path program = m_Folder / "record-opener";
        std::ofstream(program) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << m_Record.string() << ".part' && mv '"
                               << m_Record.string() << ".part' '" << m_Record.string() << "'\n";
        chmod(program.c_str(), 0700);
        SetURLOpenerProgram(program.c_str());
    }
    ~RecordingURLOpener()
    {
        SetURLOpenerProgram(nullptr);
        std::filesystem::remove_all(m_Folder);
    }
    RecordingURLOpener(const RecordingURLOpener&) = delete;
    RecordingURLOpener& operator=(const RecordingURLOpener&) = delete;

    // The address the opener was given once it wrote it down within `bound`,
    // then forgotten; empty when it was not given one.
    std::string Opened(std::chrono::milliseconds bound) const
    {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        while (!std::filesystem::exists(m_Record) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!std::filesystem::exists(m_Record))
            return std::string();
        const std::string opened = ScratchFolder::Read(m_Record);
        std::filesystem::remove(m_Record);
        return opened;
    }
    // Whether a write of the record was left half done.
    bool LeftAPart() const { return std::filesystem::exists(m_Record.string() + ".part"); }

private:
    std::filesystem::path m_Folder;
    std::filesystem::path m_Record;
};
