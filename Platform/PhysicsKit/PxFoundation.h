// The physics kit's foundation: its version constant, math records, the
// allocator and error callbacks its user hands over, the error codes, the
// CPU dispatcher and task interfaces, and the foundation object that every
// other kit object is created under. One foundation per process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace physx
{
constexpr uint32_t PX_PHYSICS_VERSION = 0x03030100;
using PxI16 = int16_t;
using PxU8 = uint8_t;
using PxU32 = uint32_t;
using PxReal = float;
constexpr PxReal PX_MAX_F32 = 3.4028234663852886e+38f;

struct PxVec3
{
    PxReal x = 0.0f, y = 0.0f, z = 0.0f;
    PxVec3() = default;
    PxVec3(PxReal ax, PxReal ay, PxReal az) : x(ax), y(ay), z(az) {}
    bool isFinite() const;
};

struct PxQuat
{
    PxReal x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    PxQuat() = default;
    PxQuat(PxReal ax, PxReal ay, PxReal az, PxReal aw) : x(ax), y(ay), z(az), w(aw) {}
    bool isFinite() const;
};

// A rigid pose: rotation q applied first, then translation p.
struct PxTransform
{
    PxQuat q;
    PxVec3 p;
    PxTransform() = default;
    PxTransform(const PxVec3& position, const PxQuat& rotation) : q(rotation), p(position) {}
    bool isValid() const;
    PxTransform transform(const PxTransform& local) const;
};

struct PxBounds3
{
    PxVec3 minimum;
    PxVec3 maximum;
};

struct PxErrorCode
{
    enum Enum
    {
        eNO_ERROR = 0,
        eDEBUG_INFO = 1,
        eDEBUG_WARNING = 2,
        eINVALID_PARAMETER = 4,
        eINVALID_OPERATION = 8,
        eOUT_OF_MEMORY = 16,
        eINTERNAL_ERROR = 32,
        eABORT = 64,
        ePERF_WARNING = 128,
    };
};

class PxAllocatorCallback
{
public:
    virtual ~PxAllocatorCallback() = default;
    // Memory aligned to 16 bytes, or null.
    virtual void* allocate(size_t size, const char* typeName, const char* filename, int line) = 0;
    virtual void deallocate(void* ptr) = 0;
};

class PxErrorCallback
{
public:
    virtual ~PxErrorCallback() = default;
    virtual void reportError(PxErrorCode::Enum code, const char* message, const char* file, int line) = 0;
};

class PxBaseTask
{
public:
    virtual ~PxBaseTask() = default;
    virtual void run() = 0;
    virtual const char* getName() const = 0;
    virtual void release() = 0;
};

// A task that runs once; release tells its continuation it has run.
class PxLightCpuTask : public PxBaseTask
{
public:
    void release() override {}
};

class PxCpuDispatcher
{
public:
    virtual ~PxCpuDispatcher() = default;
    virtual void submitTask(PxBaseTask& task) = 0;
    virtual PxU32 getWorkerCount() const = 0;
};

class PxFoundation
{
public:
    virtual void release() = 0;
    virtual PxAllocatorCallback& getAllocator() = 0;
    virtual PxErrorCallback& getErrorCallback() = 0;

protected:
    virtual ~PxFoundation() = default;
};

// Null when the version is not the kit's or a foundation exists already.
PxFoundation* PxCreateFoundation(PxU32 version, PxAllocatorCallback& allocator, PxErrorCallback& errorCallback);
PxFoundation* PxGetFoundation();
}  // namespace physx
