// LogCapture: records every LogMessage (text, mode, line, object) while it is
// alive and keeps the reports off the console.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Support/LogMessage.h"

class LogCapture
{
public:
    struct Entry
    {
        std::string message;
        int mode;
        int line;
        int instanceID;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& Entries() const { return m_Entries; }
    std::vector<std::string> Messages() const;
    void Clear() { m_Entries.clear(); }

private:
    std::vector<Entry> m_Entries;
};
