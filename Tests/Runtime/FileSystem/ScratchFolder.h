// Test support: a fresh folder under the system's temporary folder, removed
// with everything in it when the test ends, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Owns one uniquely named folder for the object's lifetime: the constructor makes it, the helpers
// build paths below it, and the destructor removes it with its contents. Copying is deleted
// because two owners would each remove the same folder. Write does not create parent folders, so a
// nested path needs MakeFolder first.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "moxel-vfs-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
        // buffer. If it fails, m_Root stays empty and the expectation below records it.
        if (mkdtemp(pattern.data()) != nullptr)
            m_Root = pattern;
        EXPECT_FALSE(m_Root.empty()) << "no scratch folder";
    }
    ~ScratchFolder()
    {
        // The error_code overload reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Root() const { return m_Root; }
    std::string Path(const std::string& relative) const { return m_Root + "/" + relative; }

    std::string Write(const std::string& relative, const std::string& content) const
    {
        const std::string path = Path(relative);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::string MakeFolder(const std::string& relative) const
    {
        const std::string path = Path(relative);
        std::filesystem::create_directories(path);
        return path;
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream stream(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    }

    static bool Exists(const std::string& path)
    {
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // existing.
        std::error_code ignored;
        return std::filesystem::symlink_status(path, ignored).type() != std::filesystem::file_type::not_found;
    }

private:
    std::string m_Root;
};
