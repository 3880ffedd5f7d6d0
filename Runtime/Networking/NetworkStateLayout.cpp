// A view state's layout: the steps and the sizes they add up to.
#include "Runtime/Networking/NetworkStateLayout.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "Runtime/Core/Assert.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Numerics/Quaternion.h"
#include "Runtime/Numerics/Vector3.h"

// Turns a series of Add calls into the step list a packer walks, keeping two running sizes beside
// it. The public adders differ only in the kind, count and float tolerance they hand to Add, and
// each returns the layout so that calls can be chained. A vector or rotation becomes one run of
// three or four floats, which holds only while these types have no padding or reordering, so the
// build stops if they do.
static_assert(sizeof(Vector3f) == 3 * sizeof(float) && offsetof(Vector3f, y) == sizeof(float) &&
                  offsetof(Vector3f, z) == 2 * sizeof(float),
              "a Vector3f is its three floats in order");
static_assert(sizeof(Quaternionf) == 4 * sizeof(float) && offsetof(Quaternionf, y) == sizeof(float) &&
                  offsetof(Quaternionf, z) == 2 * sizeof(float) && offsetof(Quaternionf, w) == 3 * sizeof(float),
              "a Quaternionf is its four floats in order");

namespace
{
// A value's width in state records and in the object.
size_t WidthOfKind(NetworkStateLayout::Kind kind)
{
    using Kind = NetworkStateLayout::Kind;
    switch (kind)
    {
    case Kind::ViewID:
        return sizeof(NetworkViewID);
    case Kind::Int32:
        return sizeof(int32_t);
    case Kind::Byte:
        return sizeof(unsigned char);
    case Kind::Bool:
        return sizeof(bool);
    case Kind::Float:
        return sizeof(float);
    }
    MOXEL_ASSERT_MSG(false, "a layout step of no known kind");
    return 0;
}
}  // namespace

// The order of the calls is the order in the stream and in the state record; offsets need not
// ascend.
NetworkStateLayout& NetworkStateLayout::Add(size_t offset, Kind kind, uint8_t count, float maxDelta)
{
    const size_t width = WidthOfKind(kind) * count;
    // The width is taken from the limit rather than added to the offset, so the check itself
    // cannot wrap.
    MOXEL_ASSERT_MSG(offset <= std::numeric_limits<uint32_t>::max() - width, "a layout step's offset is too large");
    m_Steps.push_back(Step{static_cast<uint32_t>(offset), kind, count, maxDelta});
    m_StateSize += width;
    // Size and extent differ when the object has gaps: a float at 16 and then a byte at 4 give a
    // state size of 5 but an extent of 20.
    m_ObjectExtent = std::max(m_ObjectExtent, offset + width);
    return *this;
}

NetworkStateLayout& NetworkStateLayout::AddViewID(size_t offset) { return Add(offset, Kind::ViewID, 1, 0.0f); }
NetworkStateLayout& NetworkStateLayout::AddInt32(size_t offset) { return Add(offset, Kind::Int32, 1, 0.0f); }
NetworkStateLayout& NetworkStateLayout::AddByte(size_t offset) { return Add(offset, Kind::Byte, 1, 0.0f); }
NetworkStateLayout& NetworkStateLayout::AddBool(size_t offset) { return Add(offset, Kind::Bool, 1, 0.0f); }
NetworkStateLayout& NetworkStateLayout::AddFloat(size_t offset, float maxDelta)
{
    return Add(offset, Kind::Float, 1, maxDelta);
}
NetworkStateLayout& NetworkStateLayout::AddVector3(size_t offset, float maxDelta)
{
    return Add(offset, Kind::Float, 3, maxDelta);
}
NetworkStateLayout& NetworkStateLayout::AddQuaternion(size_t offset, float maxDelta)
{
    return Add(offset, Kind::Float, 4, maxDelta);
}
