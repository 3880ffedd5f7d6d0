/*
 * Runs a thread that pulls samples from a source and passes them to a handler until Stop. The
 * source is either a fixed list or an SDL sensor, and its IsPaced decides whether the loop rests
 * after a sample. Start hands source and handler to the thread, which uses them without the lock;
 * the mutex guards only the stop flag. Stop therefore joins the thread before it releases either
 * of them.
 */
#include "Classes/Shell/Input/AccelerometerQueue.h"

#include <SDL2/SDL.h>
#include <pthread.h>

#include <chrono>

namespace
{
class SampleListSource : public AccelerometerSource
{
public:
    explicit SampleListSource(std::vector<AccelerometerSample> samples) : m_Samples(std::move(samples)) {}

    bool Next(AccelerometerSample& sample) override
    {
        if (m_Next >= m_Samples.size())
            return false;
        sample = m_Samples[m_Next++];
        return true;
    }
    bool IsPaced() const override { return false; }

private:
    std::vector<AccelerometerSample> m_Samples;
    size_t m_Next = 0;
};

class SDLAccelerometerSource : public AccelerometerSource
{
public:
    explicit SDLAccelerometerSource(SDL_Sensor* sensor) : m_Sensor(sensor) {}
    ~SDLAccelerometerSource() override
    {
        // The sensor is closed before the subsystem reference taken in OpenSDLAccelerometer is
        // given back.
        SDL_SensorClose(m_Sensor);
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }

    bool Next(AccelerometerSample& sample) override
    {
        SDL_SensorUpdate();
        float data[3];
        if (SDL_SensorGetData(m_Sensor, data, 3) != 0)
            return false;
        // SDL reports m/s^2 pointing away from the earth; the engine wants
        // units of gravity pointing towards it.
        sample.x = -data[0] / SDL_STANDARD_GRAVITY;
        // A reading of 9.80665 on an axis becomes -1.
        sample.y = -data[1] / SDL_STANDARD_GRAVITY;
        sample.z = -data[2] / SDL_STANDARD_GRAVITY;
        sample.timestamp = static_cast<double>(SDL_GetTicks64()) / 1000.0;
        return true;
    }
    bool IsPaced() const override { return true; }

private:
    SDL_Sensor* m_Sensor;
};
}  // namespace

std::unique_ptr<AccelerometerSource> OpenSDLAccelerometer()
{
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        return nullptr;
    for (int device = 0; device < SDL_NumSensors(); ++device)
    {
        if (SDL_SensorGetDeviceType(device) != SDL_SENSOR_ACCEL)
            continue;
        // An accelerometer that fails to open is passed over and the search goes on.
        if (SDL_Sensor* sensor = SDL_SensorOpen(device))
            return std::make_unique<SDLAccelerometerSource>(sensor);
    }
    // Without a source object to do it later, the subsystem reference is given back here.
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return nullptr;
}

std::unique_ptr<AccelerometerSource> MakeSampleListSource(std::vector<AccelerometerSample> samples)
{
    return std::make_unique<SampleListSource>(std::move(samples));
}

void AccelerometerQueue::Start(std::unique_ptr<AccelerometerSource> source, double interval, Handler handler)
{
    // Ends any earlier run first: assigning to a thread that is still joinable would terminate the
    // process.
    Stop();
    m_Source = std::move(source);
    m_Handler = std::move(handler);
    m_Stopping = false;
    m_Handled.store(0, std::memory_order_release);
    m_Thread = std::thread([this, interval] { Run(interval); });
}

void AccelerometerQueue::Stop()
{
    // Makes a second Stop, or one without a Start, do nothing. The handler must not call Stop, as
    // the thread would then join itself.
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
    m_Source.reset();
    m_Handler = nullptr;
}

void AccelerometerQueue::Run(double interval)
{
    pthread_setname_np(pthread_self(), "MotionQueue");
    const auto wait = std::chrono::duration<double>(interval);
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stopping)
    {
        // The lock is dropped while the source and handler run, so Stop can set its flag in the
        // meantime.
        lock.unlock();
        AccelerometerSample sample;
        const bool got = m_Source->Next(sample);
        if (got)
        {
            m_Handler(sample);
            m_Handled.fetch_add(1, std::memory_order_acq_rel);
        }
        lock.lock();
        // A list with samples left loops without a rest; once empty it is asked again after each
        // interval. The predicate ends the wait at once on Stop, even if the notification came
        // before the wait began.
        if (!got || m_Source->IsPaced())
            m_Wake.wait_for(lock, wait, [this] { return m_Stopping; });
    }
}
