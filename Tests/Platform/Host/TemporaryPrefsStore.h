// TemporaryPrefsStore: points PlayerPrefs at a file in a fresh temporary
// folder for the life of a test, and removes the folder afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Platform/Host/PlayerPrefs.h"

class TemporaryPrefsStore
{
public:
    // The file sits in a subfolder that does not exist yet.
    TemporaryPrefsStore()
    {
        char folder[] = "/tmp/moxel-prefs-XXXXXX";
        m_Folder = mkdtemp(folder) != nullptr ? folder : "";
        PlayerPrefs::SetStorePath(Path());
    }
    ~TemporaryPrefsStore()
    {
        PlayerPrefs::SetStorePath("");
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    TemporaryPrefsStore(const TemporaryPrefsStore&) = delete;
    TemporaryPrefsStore& operator=(const TemporaryPrefsStore&) = delete;

    std::string Folder() const { return m_Folder + "/pellmora"; }
    std::string Path() const { return Folder() + "/playerprefs"; }

private:
    std::string m_Folder;
};
