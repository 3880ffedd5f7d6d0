// The device's CPU-skinning jobs: a record per skinned buffer, the job
// function that fills the mapped memory, and the handle pool that keeps each
// scheduled job's fence until the buffer is drawn.
#pragma once

#include <cstddef>
#include <cstdint>

class VertexBuffer;

// Runs on a job thread: deforms the skin record into the mapped memory (null
// when the device could not map the buffer) and frees the record.
using SkinJobFunction = void (*)(void* skinRecord, void* mappedMemory);

// One skinned buffer of ScheduleSkinJobs.
struct SkinJobRecord
{
    uint32_t handle = 0;
    SkinJobFunction function = nullptr;
    void* skinRecord = nullptr;
    VertexBuffer* buffer = nullptr;
    uint32_t offset = 0;
    uint32_t size = 0;
};

class SkinJobPool;
// Waits for every job of the pool first; null is ignored.
void DestroySkinJobPool(SkinJobPool*& pool);
