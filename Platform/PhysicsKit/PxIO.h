// The kit's byte streams: what cooking writes into and what mesh creation
// reads from. The reading side knows its length, so a reader can check the
// counts it finds against the bytes there are.
#pragma once

#include "Platform/PhysicsKit/PxFoundation.h"

namespace physx
{
class PxOutputStream
{
public:
    // The number of bytes taken.
    virtual PxU32 write(const void* source, PxU32 count) = 0;

protected:
    ~PxOutputStream() = default;
};

class PxInputStream
{
public:
    // At most count bytes into dest; the number read (0 at the end).
    virtual PxU32 read(void* dest, PxU32 count) = 0;

protected:
    ~PxInputStream() = default;
};

class PxInputData : public PxInputStream
{
public:
    virtual PxU32 getLength() const = 0;
    virtual void seek(PxU32 offset) = 0;
    virtual PxU32 tell() const = 0;

protected:
    ~PxInputData() = default;
};
}  // namespace physx
