// A fresh audio manager in its context slot over the kit's silent output,
// mixed by a clock the test advances; the log is captured.
#pragma once

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tests/Runtime/Audio/AudioKitTestClock.h"
#include "Tests/Support/LogCapture.h"

class AudioManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = ProduceObject<AudioManager>();
        ASSERT_NE(nullptr, m_Manager);
        SetManagerPtrInContext(AudioManager::kManagerContextSlot, m_Manager);
    }
    void TearDown() override
    {
        if (m_Manager != nullptr)
            DestroySingleObject(m_Manager);
        SetManagerPtrInContext(AudioManager::kManagerContextSlot, nullptr);
    }

    AudioManager& Manager() { return *m_Manager; }
    // Starts the kit as loading the manager does.
    void Start() { m_Manager->AwakeFromLoad(0); }
    // One frame of that many seconds.
    void Frame(double seconds)
    {
        m_Clock.Advance(seconds);
        m_Manager->Update();
    }
    std::vector<std::string> Errors() const { return MessagesOfMode(kLogModeError); }
    std::vector<std::string> Warnings() const { return MessagesOfMode(kLogModeWarning); }
    std::vector<std::string> MessagesOfMode(int mode) const
    {
        std::vector<std::string> messages;
        for (const LogCapture::Entry& entry : m_Log.Entries())
            if (entry.mode == mode)
                messages.push_back(entry.message);
        return messages;
    }

    AudioKitTestClock m_Clock;
    LogCapture m_Log;
    AudioManager* m_Manager = nullptr;
};
