// ShaderErrors: the record order and the duplicate rule.
#include "Runtime/Shaders/Shadrix/ShaderErrors.h"

#include <tuple>

// Keeps error records in a std::set, so the fields compared here decide both the listing order and
// which records count as duplicates; programError and messageDetails take no part.
bool ShaderError::operator<(const ShaderError& other) const
{
    return std::tie(warning, file, line, platform, message) <
           std::tie(other.warning, other.file, other.line, other.platform, other.message);
}

void ShaderErrors::AddError(const std::string& message, int line, bool warning, bool programError)
{
    ShaderError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    error.programError = programError;
    m_Errors.insert(std::move(error));
}

void ShaderErrors::ClearNonProgramErrors()
{
    // The erase call returns the following iterator, so the loop never advances one that was just
    // invalidated.
    for (auto it = m_Errors.begin(); it != m_Errors.end();)
        it = it->programError ? std::next(it) : m_Errors.erase(it);
}

bool ShaderErrors::HasErrors() const
{
    for (const ShaderError& error : m_Errors)
        if (!error.warning)
            return true;
    return false;
}
