// ITextRendering: what the engine core asks of the text-rendering module,
// which installs it with its create callback. Null while the module is not
// present.
#pragma once

namespace TextRendering
{
class ITextRendering
{
public:
    // Releases the module's font data (engine shutdown).
    virtual void ReleaseFontData() = 0;

protected:
    ~ITextRendering() = default;
};
}  // namespace TextRendering
