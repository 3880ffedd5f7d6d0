// The ordered, duplicate-free list of a shader's errors and warnings that
// the scanner, the parser and the build fill: errors come before warnings,
// then records sort by line, platform and message.
#pragma once

#include <set>
#include <string>

struct ShaderError
{
    std::string message;
    std::string messageDetails;
    std::string file;
    int platform = -1;
    int line = 0;
    bool warning = false;
    bool programError = false;

    bool operator<(const ShaderError& other) const;
};

class ShaderErrors
{
public:
    // Nothing when an equal record is present.
    void AddError(const std::string& message, int line, bool warning, bool programError = false);
    void ClearNonProgramErrors();
    // True when any record is not a warning.
    bool HasErrors() const;
    bool IsEmpty() const { return m_Errors.empty(); }
    size_t GetCount() const { return m_Errors.size(); }
    const std::set<ShaderError>& GetErrors() const { return m_Errors; }

private:
    std::set<ShaderError> m_Errors;
};
