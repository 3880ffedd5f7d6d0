// ParticleBuffer: the particles of one system as parallel arrays, one
// element per particle in each, all of one length. The rotation axis, the
// angular velocity and up to two emit accumulators are present only once a
// module asks for them. Storage is owned and grown under "DynamicArray", or,
// for a scratch buffer, one caller's block (AttachExternal), which is never
// grown or freed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/ParticleSystem/ParticleCollisionEvents.h"

class ParticleBuffer
{
public:
    static constexpr int kMaxEmitAccumulators = 2;
    // One particle with every optional array present.
    static constexpr size_t kMaxBytesPerParticle = 84;

    ParticleBuffer() = default;
    ~ParticleBuffer();
    ParticleBuffer(const ParticleBuffer&) = delete;
    ParticleBuffer& operator=(const ParticleBuffer&) = delete;

    size_t GetCount() const { return m_Count; }
    size_t GetCapacity() const { return m_Capacity; }
    // Every present array to n elements; new elements are undefined. False,
    // with the buffer as it was, when the memory manager refuses the room
    // (or the arrays are a caller's block too small for n).
    bool Resize(size_t n);
    void Clear() { m_Count = 0; }
    // Frees the owned arrays; the optional arrays stay flagged.
    void Release();

    void CopyParticle(size_t to, size_t from);
    void SwapParticles(size_t i, size_t j);
    // Kills particle i: the last particle moves into its slot.
    void KillParticle(size_t i);
    // Copies other's particles into [at, at + other count), which this
    // buffer must already hold.
    void AppendFrom(const ParticleBuffer& other, size_t at);

    bool EnsureRotationAxis();
    bool EnsureAngularVelocity();
    // Creates the missing accumulators up to n (never removes one).
    bool SetEmitAccumulatorCount(int n);
    int GetEmitAccumulatorCount() const { return m_EmitAccumulatorCount; }
    bool UsesRotationAxis() const { return m_RotationAxis != nullptr; }
    bool UsesAngularVelocity() const { return m_AngularVelocity != nullptr; }
    // Switching the events off frees both lists.
    void SetUsesCollisionEvents(bool on);
    bool UsesCollisionEvents() const { return m_UsesCollisionEvents; }

    // Points every array, without owning, into block: array after array with
    // a stride of capacity elements, in the order of AttachedBytes.
    void AttachExternal(void* block, size_t capacity, bool rotationAxis, bool angularVelocity, int emitAccumulators);
    // The bytes AttachExternal lays out for capacity particles (16-byte
    // aligned arrays).
    static size_t AttachedBytes(size_t capacity, bool rotationAxis, bool angularVelocity, int emitAccumulators);

    Vector3f* position = nullptr;
    Vector3f* velocity = nullptr;
    Vector3f* moduleVelocity = nullptr;
    Vector3f* rotationAxis() { return m_RotationAxis; }
    const Vector3f* rotationAxis() const { return m_RotationAxis; }
    float* rotation = nullptr;
    float* angularVelocity() { return m_AngularVelocity; }
    const float* angularVelocity() const { return m_AngularVelocity; }
    float* size = nullptr;
    ColorRGBA32* color = nullptr;
    uint32_t* randomSeed = nullptr;
    float* lifetime = nullptr;
    float* startLifetime = nullptr;
    float* emitAccumulator[kMaxEmitAccumulators] = {nullptr, nullptr};
    ParticleCollisionEvents collisionEvents;

private:
    struct ArrayRef
    {
        void** pointer;
        size_t elementSize;
    };
    // The present arrays, in attach order; returns their number.
    int PresentArrays(ArrayRef* out);
    bool Reserve(size_t capacity);

    Vector3f* m_RotationAxis = nullptr;
    float* m_AngularVelocity = nullptr;
    int m_EmitAccumulatorCount = 0;
    size_t m_Count = 0;
    size_t m_Capacity = 0;
    bool m_External = false;
    bool m_UsesCollisionEvents = false;
};

static_assert(sizeof(Vector3f) == 12 && sizeof(ColorRGBA32) == 4, "particle arrays hold packed elements");
