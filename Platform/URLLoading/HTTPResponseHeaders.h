// The header lines of a response as libcurl hands them over, one callback
// per line, every response of a transfer included (redirects, challenges):
// each status line starts the record afresh, so what remains at the end is
// the last response's. The text it builds is what scripts read as the
// response headers: "Status: HTTP/1.1 <code> <phrase>\n", then one
// "Name: value\n" line per header in the order received.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class HTTPResponseHeaders
{
public:
    explicit HTTPResponseHeaders(size_t maximumBytes) : m_MaximumBytes(maximumBytes) {}

    // False once the lines together pass the size cap.
    bool AddLine(std::string_view line);
    // 0 until a status line arrived.
    long Status() const { return m_Status; }
    // Responses that asked for credentials (401 and 407).
    int ChallengeCount() const { return m_ChallengeCount; }
    // The last response's body came in a content coding (gzip, deflate ...),
    // so its Content-Length counts the coded bytes, not the body's.
    bool HasContentCoding() const { return m_HasContentCoding; }
    // Empty until a status line arrived.
    std::string HeaderText() const;

private:
    size_t m_MaximumBytes;
    size_t m_BytesSeen = 0;
    long m_Status = 0;
    int m_ChallengeCount = 0;
    bool m_HasContentCoding = false;
    std::string m_Lines;
};
