// A download for the audio tests: a URL, the bytes received so far, a
// progress the test sets, and a count of the partial-data locks taken and
// still held.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/AssetBundles/WWW.h"

class FakeDownload final : public WWW
{
public:
    explicit FakeDownload(const char* url) : WWW(url, WWWCachedOptions()) {}

    bool IsDone() override { return progress >= 1.0f; }
    const uint8_t* GetData() override { return bytes.empty() ? nullptr : bytes.data(); }
    size_t GetSize() override { return bytes.size(); }
    float GetProgress() override { return progress; }
    void LockPartialData() override
    {
        ++locksTaken;
        ++locksHeld;
    }
    void UnlockPartialData() override { --locksHeld; }

    std::vector<uint8_t> bytes;
    float progress = 0.0f;
    int locksTaken = 0;
    int locksHeld = 0;

private:
    ~FakeDownload() override = default;
};
