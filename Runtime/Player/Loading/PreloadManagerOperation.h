// PreloadManagerOperation: an operation performed once on the preload thread
// and then integrated on the main thread in time slices, in queue order.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/AssetBundles/AsyncOperation.h"

class PreloadManagerOperation : public AsyncOperation
{
public:
    enum Status : int32_t
    {
        kStatusQueued = 0,
        kStatusPerformed = 1,
        kStatusIntegrated = 2,
    };

    bool IsDone() override { return GetStatus() == kStatusIntegrated; }
    float GetProgress() override { return m_Progress.load(std::memory_order_relaxed); }
    int32_t GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int32_t priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // Preload thread.
    virtual void Perform() = 0;
    // Main thread; true when nothing is left to integrate in slices.
    virtual bool IntegrateTimeSliced(int32_t /*budgetMilliseconds*/) { return true; }
    virtual void IntegrateMainThread() {}
    virtual bool MustCompleteNextFrame() { return false; }
    // False parks the preload thread until this operation is integrated.
    virtual bool AllowThreadToContinue() { return true; }

    int32_t GetStatus() const { return m_Status.load(std::memory_order_acquire); }
    // Everything the operation wrote before is visible to whoever reads the status.
    void SetStatus(int32_t status) { m_Status.store(status, std::memory_order_seq_cst); }

    uint64_t GetIntegrationTicks() const { return m_IntegrationTicks; }
    void AddIntegrationTicks(uint64_t ticks) { m_IntegrationTicks += ticks; }

protected:
    std::atomic<float> m_Progress{0.0f};

private:
    std::atomic<int32_t> m_Status{kStatusQueued};
    uint64_t m_IntegrationTicks = 0;
    std::atomic<int32_t> m_Priority{0};
};
