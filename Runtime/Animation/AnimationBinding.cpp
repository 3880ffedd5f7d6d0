// Binding hashes through zlib's CRC-32, which continues from a finished
// checksum, so a child's hash is its parent's extended by the separator and
// the name; and the binding order.
#include "Runtime/Animation/AnimationBinding.h"

#include <tuple>
#include <zlib.h>

namespace
{
// Builds 32-bit name hashes piece by piece and ranks bindings for sorted containers. The two
// append functions choose a starting hash and a separator and meet in AppendName, which feeds
// Extend, so "Arm", then "/", then "Hand" hashes to the same value as "Arm/Hand" in one call. The
// comparison and the curve count both rest on IsTransformBinding.
uint32_t Extend(uint32_t hash, std::string_view text)
{
    return static_cast<uint32_t>(
        crc32(hash, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

uint32_t AppendName(uint32_t parentHash, bool separated, std::string_view separator, std::string_view name)
{
    return Extend(separated ? Extend(parentHash, separator) : parentHash, name);
}
}  // namespace

uint32_t AppendPathHash(uint32_t parentHash, bool parentIsRoot, std::string_view name)
{
    // A child of the root starts from kRootPathHash whatever parentHash holds, so "Arm" below the
    // root hashes as the bare text.
    return AppendName(parentIsRoot ? kRootPathHash : parentHash, !parentIsRoot, "/", name);
}

uint32_t ComputeBindingHash(std::string_view text) { return Extend(0, text); }

uint32_t AppendPropertyHash(uint32_t parentHash, bool hasParent, std::string_view name)
{
    return AppendName(hasParent ? parentHash : 0, hasParent, ".", name);
}

bool IsTransformBinding(const GenericBinding& binding) { return binding.classID == AnimationBindingClass::kTransform; }

int GetBindingCurveCount(const GenericBinding& binding)
{
    if (!IsTransformBinding(binding))
        return 1;
    switch (binding.attribute)
    {
    case kTransformBindingPosition:
    case kTransformBindingScale:
        return 3;
    case kTransformBindingRotation:
        return 4;
    default:
        return 1;
    }
}

bool GenericBindingLess(const GenericBinding& a, const GenericBinding& b)
{
    if (IsTransformBinding(a) && IsTransformBinding(b))
        return std::tie(a.attribute, a.path) < std::tie(b.attribute, b.path);
    auto classKey = [](const GenericBinding& binding) {
        // When one side is a Transform and the other is not, −1 puts the Transform ahead even of
        // class 1.
        return IsTransformBinding(binding) ? -1 : static_cast<int32_t>(binding.classID);
    };
    return std::make_tuple(classKey(a), a.isPPtrCurve, a.customType, a.path, a.script, a.attribute) <
           std::make_tuple(classKey(b), b.isPPtrCurve, b.customType, b.path, b.script, b.attribute);
}
