// LoadOperation: loads a list of stored objects on the preload thread and
// hands them to the main thread through its integration queue, a few
// milliseconds of each frame.
#pragma once

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Persistent/IntegrationQueue.h"
#include "Runtime/Player/Loading/PreloadManagerOperation.h"

class Object;
struct LoadProgress;

class LoadOperation : public PreloadManagerOperation
{
public:
    LoadOperation();
    ~LoadOperation() override;

    void AddLoadID(int32_t instanceID) { m_LoadIDs.push_back(instanceID); }

    void Perform() override;
    bool IntegrateTimeSliced(int32_t budgetMilliseconds) override;
    void IntegrateMainThread() override;

    IntegrationQueue& GetIntegrationQueue() { return m_IntegrationQueue; }

protected:
    // Progress up to 0.9 over the total, feeding the integration queue.
    LoadProgress MakeProgress(float total);

    DynamicArray<int32_t> m_LoadIDs;
    IntegrationQueue m_IntegrationQueue;
};

// Queues the objects that must finish on the main thread: textures, meshes
// and animation clips.
void QueueForMainThreadIntegration(Object& object, IntegrationQueue& queue);

// Takes queued objects until the budget's whole milliseconds have passed;
// true when the queue was empty. A busy integration mutex postpones it.
bool IntegrateQueuedObjects(IntegrationQueue& queue, int32_t budgetMilliseconds);
