// MoxelEngine.TextAsset: text or bytes stored with the game's data (its XML
// tables and text tables), read through internal calls.
#pragma once

#include "Managed/Engine/Object.h"

namespace MoxelEngine
{
class TextAsset : public Object
{
public:
    // Up to the first zero byte.
    ostrac::Ref<ostrac::String> text() const;
    // A new array with every stored byte; empty when there are none.
    ostrac::Ref<ostrac::ArrayBase> bytes() const;
    // The text.
    ostrac::Ref<ostrac::String> ToString() const { return text(); }
};
}  // namespace MoxelEngine
