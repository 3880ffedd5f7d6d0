// Growth, copies and the optional arrays of a particle buffer.
#include "Runtime/ParticleSystem/ParticleBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
// Stores particles as parallel arrays, one for each attribute, whose first m_Count entries are
// live. PresentArrays lists the arrays in use, and growing, releasing, copying and swapping all
// walk that list; AppendFrom, AttachedBytes and AttachExternal name the arrays themselves, so a
// new attribute must be added in all four places. The memory is either the buffer's own, one
// allocation per array, or a single outside block from AttachExternal, which is neither grown nor
// freed here. Optional arrays join at the current capacity and from then on grow with the rest.
constexpr size_t kArrayAlignment = 16;
// PresentArrays writes into arrays of this size without a check: nine fixed arrays and two
// optional ones leave room for three emit accumulators.
constexpr int kMaxArrays = 14;
const Vector3f kDefaultRotationAxis(0.0f, 1.0f, 0.0f);

// Rounds up to a multiple of 16, so 20 becomes 32 and 32 stays. The mask works only while the
// alignment is a power of two.
size_t AlignedBytes(size_t bytes) { return (bytes + kArrayAlignment - 1) & ~(kArrayAlignment - 1); }

void* AllocateArray(size_t bytes)
{
    // At least one byte is asked for, so a request for nothing still gets a pointer and null can
    // mean failure alone.
    return LabelAlloc(std::max<size_t>(bytes, 1), kArrayAlignment, kMemDynamicArrayId,
                      kAllocateOptionReturnNullIfOutOfMemory);
}
}  // namespace

ParticleBuffer::~ParticleBuffer() { Release(); }

// Hands out the addresses of the member pointers, not their values, so that Reserve and Release
// can replace them through the list.
int ParticleBuffer::PresentArrays(ArrayRef* out)
{
    int n = 0;
    out[n++] = {reinterpret_cast<void**>(&position), sizeof(Vector3f)};
    out[n++] = {reinterpret_cast<void**>(&velocity), sizeof(Vector3f)};
    out[n++] = {reinterpret_cast<void**>(&moduleVelocity), sizeof(Vector3f)};
    out[n++] = {reinterpret_cast<void**>(&rotation), sizeof(float)};
    if (m_AngularVelocity != nullptr)
        out[n++] = {reinterpret_cast<void**>(&m_AngularVelocity), sizeof(float)};
    out[n++] = {reinterpret_cast<void**>(&size), sizeof(float)};
    out[n++] = {reinterpret_cast<void**>(&color), sizeof(ColorRGBA32)};
    out[n++] = {reinterpret_cast<void**>(&randomSeed), sizeof(uint32_t)};
    out[n++] = {reinterpret_cast<void**>(&lifetime), sizeof(float)};
    out[n++] = {reinterpret_cast<void**>(&startLifetime), sizeof(float)};
    if (m_RotationAxis != nullptr)
        out[n++] = {reinterpret_cast<void**>(&m_RotationAxis), sizeof(Vector3f)};
    for (int i = 0; i < m_EmitAccumulatorCount; ++i)
        out[n++] = {reinterpret_cast<void**>(&emitAccumulator[i]), sizeof(float)};
    return n;
}

bool ParticleBuffer::Reserve(size_t capacity)
{
    // A null position means that no arrays exist yet, so even a capacity of 0 goes on to allocate
    // them the first time.
    if (capacity <= m_Capacity && position != nullptr)
        return true;
    if (m_External)
        return false;
    // Keeps the byte counts below from overflowing.
    if (capacity > SIZE_MAX / kMaxBytesPerParticle)
        return false;
    ArrayRef arrays[kMaxArrays];
    const int count = PresentArrays(arrays);
    void* grown[kMaxArrays] = {};
    // Every new array is obtained before an old one is touched; if one fails, those already
    // obtained are freed and the buffer is as it was.
    for (int i = 0; i < count; ++i)
    {
        grown[i] = AllocateArray(capacity * arrays[i].elementSize);
        if (grown[i] == nullptr)
        {
            for (int j = 0; j < i; ++j)
                LabelFree(grown[j], kMemDynamicArrayId);
            return false;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        if (*arrays[i].pointer != nullptr)
        {
            // Only live entries are carried over; the space after them is uninitialized.
            std::memcpy(grown[i], *arrays[i].pointer, m_Count * arrays[i].elementSize);
            LabelFree(*arrays[i].pointer, kMemDynamicArrayId);
        }
        *arrays[i].pointer = grown[i];
    }
    m_Capacity = capacity;
    return true;
}

bool ParticleBuffer::Resize(size_t n)
{
    // Needs no memory, so it succeeds on a buffer without arrays, and it keeps the capacity for
    // later use.
    if (n == 0)
    {
        m_Count = 0;
        return true;
    }
    if (n > m_Capacity || position == nullptr)
    {
        // Grows by half again, so emission a few particles at a time stays cheap.
        const size_t wanted = std::max(n, m_Capacity + m_Capacity / 2);
        // From a capacity of 100, asking for 101 tries 150 first and settles for exactly 101 if
        // that fails.
        if (!Reserve(wanted) && !Reserve(n))
            return false;
    }
    // Entries added by a larger count are not filled here; the caller must write them before they
    // are read.
    m_Count = n;
    return true;
}

void ParticleBuffer::SetUsesCollisionEvents(bool on)
{
    m_UsesCollisionEvents = on;
    if (!on)
        collisionEvents.Release();
}

void ParticleBuffer::Release()
{
    // The list must be taken before anything is reset, as it leaves out null optional arrays and
    // goes by the accumulator count.
    ArrayRef arrays[kMaxArrays];
    const int count = PresentArrays(arrays);
    for (int i = 0; i < count; ++i)
    {
        if (!m_External)
            LabelFree(*arrays[i].pointer, kMemDynamicArrayId);
        *arrays[i].pointer = nullptr;
    }
    m_RotationAxis = nullptr;
    m_AngularVelocity = nullptr;
    m_EmitAccumulatorCount = 0;
    // With the flag down, the buffer can allocate arrays of its own again.
    m_External = false;
    m_Count = m_Capacity = 0;
}

void ParticleBuffer::CopyParticle(size_t to, size_t from)
{
    ArrayRef arrays[kMaxArrays];
    const int count = PresentArrays(arrays);
    for (int i = 0; i < count; ++i)
    {
        char* base = static_cast<char*>(*arrays[i].pointer);
        std::memcpy(base + to * arrays[i].elementSize, base + from * arrays[i].elementSize, arrays[i].elementSize);
    }
}

void ParticleBuffer::SwapParticles(size_t i, size_t j)
{
    ArrayRef arrays[kMaxArrays];
    const int count = PresentArrays(arrays);
    for (int a = 0; a < count; ++a)
    {
        char* base = static_cast<char*>(*arrays[a].pointer);
        const size_t bytes = arrays[a].elementSize;
        // Holds one element of the largest type in the list; an attribute wider than Vector3f
        // would need more room.
        char scratch[sizeof(Vector3f)];
        std::memcpy(scratch, base + i * bytes, bytes);
        std::memcpy(base + i * bytes, base + j * bytes, bytes);
        std::memcpy(base + j * bytes, scratch, bytes);
    }
}

void ParticleBuffer::KillParticle(size_t i)
{
    MOXEL_ASSERT(i < m_Count);
    // The last particle fills the gap, so order is not kept: killing 1 of 5 moves particle 4 to
    // index 1. A loop that kills must look at the same index again.
    CopyParticle(i, m_Count - 1);
    --m_Count;
}

void ParticleBuffer::AppendFrom(const ParticleBuffer& other, size_t at)
{
    const size_t n = other.m_Count;
    // Room must already have been made with Resize; this writes over entries and does not change
    // the count.
    MOXEL_ASSERT(at + n <= m_Count);
    auto copy = [&](void* to, const void* from, size_t elementSize) {
        if (to != nullptr && from != nullptr)
            std::memcpy(static_cast<char*>(to) + at * elementSize, from, n * elementSize);
    };
    copy(position, other.position, sizeof(Vector3f));
    copy(velocity, other.velocity, sizeof(Vector3f));
    copy(moduleVelocity, other.moduleVelocity, sizeof(Vector3f));
    copy(rotation, other.rotation, sizeof(float));
    copy(size, other.size, sizeof(float));
    copy(color, other.color, sizeof(ColorRGBA32));
    copy(randomSeed, other.randomSeed, sizeof(uint32_t));
    copy(lifetime, other.lifetime, sizeof(float));
    copy(startLifetime, other.startLifetime, sizeof(float));
    if (m_AngularVelocity != nullptr)
    {
        // An optional array the source lacks gets its default, or the appended entries would be
        // left uninitialized. One that only the source has is dropped.
        if (other.m_AngularVelocity != nullptr)
            copy(m_AngularVelocity, other.m_AngularVelocity, sizeof(float));
        else
            std::fill(m_AngularVelocity + at, m_AngularVelocity + at + n, 0.0f);
    }
    if (m_RotationAxis != nullptr)
    {
        if (other.m_RotationAxis != nullptr)
            copy(m_RotationAxis, other.m_RotationAxis, sizeof(Vector3f));
        else
            std::fill(m_RotationAxis + at, m_RotationAxis + at + n, kDefaultRotationAxis);
    }
    for (int k = 0; k < m_EmitAccumulatorCount; ++k)
    {
        // With two accumulators here and one in the source, the first is copied and the second
        // starts at 0.
        if (k < other.m_EmitAccumulatorCount)
            copy(emitAccumulator[k], other.emitAccumulator[k], sizeof(float));
        else
            std::fill(emitAccumulator[k] + at, emitAccumulator[k] + at + n, 0.0f);
    }
}

namespace
{
template <class T>
bool CreateOptionalArray(T*& array, size_t capacity, size_t count, const T& fill)
{
    if (array != nullptr)
        return true;
    // Even without capacity this gives a non-null pointer, which is what marks the array as in use
    // for PresentArrays, so the next Reserve grows it with the others.
    array = static_cast<T*>(AllocateArray(std::max<size_t>(capacity, 1) * sizeof(T)));
    if (array == nullptr)
        return false;
    std::fill(array, array + count, fill);
    return true;
}
}  // namespace

bool ParticleBuffer::EnsureRotationAxis()
{
    // An outside block's layout is fixed when it is attached, so this can only report whether the
    // array is there.
    if (m_External)
        return m_RotationAxis != nullptr;
    return CreateOptionalArray(m_RotationAxis, m_Capacity, m_Count, kDefaultRotationAxis);
}

bool ParticleBuffer::EnsureAngularVelocity()
{
    if (m_External)
        return m_AngularVelocity != nullptr;
    return CreateOptionalArray(m_AngularVelocity, m_Capacity, m_Count, 0.0f);
}

bool ParticleBuffer::SetEmitAccumulatorCount(int n)
{
    n = std::min(n, kMaxEmitAccumulators);
    if (m_External)
        return n <= m_EmitAccumulatorCount;
    // The count rises only after its array exists, so a failure part way leaves the two in step. A
    // smaller n removes nothing.
    for (; m_EmitAccumulatorCount < n; ++m_EmitAccumulatorCount)
        if (!CreateOptionalArray(emitAccumulator[m_EmitAccumulatorCount], m_Capacity, m_Count, 0.0f))
            return false;
    return true;
}

size_t ParticleBuffer::AttachedBytes(size_t capacity, bool rotationAxis, bool angularVelocity, int emitAccumulators)
{
    const size_t vector = AlignedBytes(capacity * sizeof(Vector3f));
    const size_t scalar = AlignedBytes(capacity * sizeof(float));
    // Three vector arrays and six of four-byte values, colour and seed among them. For 10
    // particles these take 128 and 48 bytes each, 672 in all. The sum must match what
    // AttachExternal lays out.
    size_t bytes = 3 * vector + 6 * scalar;
    if (rotationAxis)
        bytes += vector;
    if (angularVelocity)
        bytes += scalar;
    return bytes + static_cast<size_t>(emitAccumulators) * scalar;
}

void ParticleBuffer::AttachExternal(void* block, size_t capacity, bool rotationAxis, bool angularVelocity,
                                    int emitAccumulators)
{
    MOXEL_ASSERT(emitAccumulators >= 0 && emitAccumulators <= kMaxEmitAccumulators);
    // Has to come before the flag is set, or the buffer's own arrays would be dropped without
    // being freed.
    Release();
    m_External = true;
    char* cursor = static_cast<char*>(block);
    auto take = [&](auto*& pointer, size_t elementSize) {
        // Each array starts where the last one's rounded size ends, so all are aligned to 16 bytes
        // if the block is. The block must hold what AttachedBytes gives for the same arguments.
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(cursor);
        cursor += AlignedBytes(capacity * elementSize);
    };
    take(position, sizeof(Vector3f));
    take(velocity, sizeof(Vector3f));
    take(moduleVelocity, sizeof(Vector3f));
    take(rotation, sizeof(float));
    if (angularVelocity)
        take(m_AngularVelocity, sizeof(float));
    take(size, sizeof(float));
    take(color, sizeof(ColorRGBA32));
    take(randomSeed, sizeof(uint32_t));
    take(lifetime, sizeof(float));
    take(startLifetime, sizeof(float));
    if (rotationAxis)
        take(m_RotationAxis, sizeof(Vector3f));
    for (int i = 0; i < emitAccumulators; ++i)
        take(emitAccumulator[i], sizeof(float));
    m_EmitAccumulatorCount = emitAccumulators;
    m_Capacity = capacity;
    // The attached buffer starts empty; Resize then works up to the block's capacity and fails
    // beyond it.
    m_Count = 0;
}
