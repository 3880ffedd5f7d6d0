// ConsoleCapture: keeps every console text (log reports and plain lines)
// while it is alive, instead of writing it.
#pragma once

#include <string>
#include <vector>

class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // True when some captured text contains the fragment.
    bool Contains(const std::string& fragment) const;
    const std::vector<std::string>& Texts() const { return m_Texts; }

private:
    std::vector<std::string> m_Texts;
};
