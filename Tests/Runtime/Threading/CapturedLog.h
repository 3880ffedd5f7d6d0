// Collects what the engine logs (to standard output) while a test step runs.
#pragma once

#include <gtest/gtest.h>

#include <string>

class CapturedLog
{
public:
    CapturedLog() { testing::internal::CaptureStdout(); }
    ~CapturedLog()
    {
        if (!m_Finished)
            Finish();
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Ends the capture and returns everything written since it began.
    const std::string& Finish()
    {
        if (!m_Finished)
        {
            m_Text = testing::internal::GetCapturedStdout();
            m_Finished = true;
        }
        return m_Text;
    }

private:
    std::string m_Text;
    bool m_Finished = false;
};
