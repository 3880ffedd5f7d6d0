// The foundation: the one allocator and error callback of the kit, and the
// math records' checks.
#include "Platform/PhysicsKit/PxFoundation.h"

#include <cmath>
#include <cstdlib>

#include "Platform/PhysicsKit/KitInternals.h"

namespace physx
{
namespace
{
// Holds the user's callbacks by reference without owning them, so both must outlive the
// foundation.
class FoundationImpl final : public PxFoundation
{
public:
    FoundationImpl(PxAllocatorCallback& allocator, PxErrorCallback& errors) : m_Allocator(allocator), m_Errors(errors)
    {}
    void release() override;
    PxAllocatorCallback& getAllocator() override { return m_Allocator; }
    PxErrorCallback& getErrorCallback() override { return m_Errors; }

private:
    PxAllocatorCallback& m_Allocator;
    PxErrorCallback& m_Errors;
};

FoundationImpl* g_Foundation = nullptr;

void FoundationImpl::release()
{
    // The reference is copied out first because the member is gone once the destructor has run.
    // The memory goes straight back to the allocator, since kit::Deallocate does nothing once
    // g_Foundation is null.
    PxAllocatorCallback& allocator = m_Allocator;
    g_Foundation = nullptr;
    this->~FoundationImpl();
    allocator.deallocate(this);
}
}  // namespace

bool PxVec3::isFinite() const { return kit::IsFinite(x) && kit::IsFinite(y) && kit::IsFinite(z); }

bool PxQuat::isFinite() const { return kit::IsFinite(x) && kit::IsFinite(y) && kit::IsFinite(z) && kit::IsFinite(w); }

bool PxTransform::isValid() const
{
    // A rotation may be off unit length by less than 0.001: 1.0005 passes, 1.002 does not.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return p.isFinite() && q.isFinite() && std::fabs(length - 1.0f) < 1e-3f;
}

// Carries a pose given in this pose's frame out to the frame this pose is given in; local acts
// first. With this at (1, 0, 0) unrotated and local at (0, 2, 0), the result is at (1, 2, 0).
PxTransform PxTransform::transform(const PxTransform& local) const
{
    const btTransform combined = kit::ToBullet(*this) * kit::ToBullet(local);
    const btQuaternion rotation = combined.getRotation();
    return PxTransform(kit::FromBullet(combined.getOrigin()),
                       PxQuat(rotation.x(), rotation.y(), rotation.z(), rotation.w()));
}

PxFoundation* PxCreateFoundation(PxU32 version, PxAllocatorCallback& allocator, PxErrorCallback& errorCallback)
{
    if (version != PX_PHYSICS_VERSION)
    {
        errorCallback.reportError(PxErrorCode::eINVALID_PARAMETER, "Wrong version: foundation version is 0x03030100",
                                  __FILE__, __LINE__);
        return nullptr;
    }
    if (g_Foundation != nullptr)
    {
        // The callback passed in is told, not the one the existing foundation holds.
        errorCallback.reportError(PxErrorCode::eINVALID_OPERATION,
                                  "Foundation object exists already. Only one instance per process can be created.",
                                  __FILE__, __LINE__);
        return nullptr;
    }
    // Uses the user's allocator directly, because kit::Allocate needs a foundation to exist.
    void* memory = allocator.allocate(sizeof(FoundationImpl), "Foundation", __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    g_Foundation = new (memory) FoundationImpl(allocator, errorCallback);
    return g_Foundation;
}

PxFoundation* PxGetFoundation() { return g_Foundation; }

namespace kit
{
bool IsFinite(PxReal value) { return std::isfinite(value); }

// Without a foundation there is no callback to tell, so the message is dropped.
void ReportError(PxErrorCode::Enum code, const char* file, int line, const char* message)
{
    if (g_Foundation != nullptr)
        g_Foundation->getErrorCallback().reportError(code, message, file, line);
}

// Null both when there is no foundation and when the allocator fails; only the second is reported.
void* Allocate(size_t size, const char* typeName)
{
    if (g_Foundation == nullptr)
        return nullptr;
    void* memory = g_Foundation->getAllocator().allocate(size, typeName, __FILE__, __LINE__);
    if (memory == nullptr)
        ReportError(PxErrorCode::eOUT_OF_MEMORY, __FILE__, __LINE__, "The allocator callback returned no memory");
    return memory;
}

void Deallocate(void* memory)
{
    // Memory handed back after the foundation is released is not freed, so kit objects have to be
    // released before it.
    if (memory != nullptr && g_Foundation != nullptr)
        g_Foundation->getAllocator().deallocate(memory);
}
}  // namespace kit
}  // namespace physx
