// AccelerometerQueue: the motion manager's operation queue, a thread of its
// own that takes samples from a source and hands each to the handler. A
// device source is read once per update interval; a played list (tests, and
// machines without an accelerometer that are given one) runs through at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

struct AccelerometerSample
{
    float x = 0.0f;  // units of gravity, device axes
    float y = 0.0f;
    float z = 0.0f;
    double timestamp = 0.0;  // seconds
};

class AccelerometerSource
{
public:
    virtual ~AccelerometerSource() = default;
    // False when there is no sample now.
    virtual bool Next(AccelerometerSample& sample) = 0;
    // Whether the queue waits an update interval after every sample.
    virtual bool IsPaced() const = 0;
};

// The accelerometer SDL finds, null when the machine has none.
std::unique_ptr<AccelerometerSource> OpenSDLAccelerometer();
std::unique_ptr<AccelerometerSource> MakeSampleListSource(std::vector<AccelerometerSample> samples);

class AccelerometerQueue
{
public:
    using Handler = std::function<void(const AccelerometerSample&)>;

    AccelerometerQueue() = default;
    ~AccelerometerQueue() { Stop(); }
    AccelerometerQueue(const AccelerometerQueue&) = delete;
    AccelerometerQueue& operator=(const AccelerometerQueue&) = delete;

    void Start(std::unique_ptr<AccelerometerSource> source, double interval, Handler handler);
    // Returns once the thread has ended; no handler runs afterwards.
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }
    // Samples handed to the handler since Start.
    size_t GetHandledCount() const { return m_Handled.load(std::memory_order_acquire); }

private:
    void Run(double interval);

    std::unique_ptr<AccelerometerSource> m_Source;
    Handler m_Handler;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    std::atomic<size_t> m_Handled{0};
};
