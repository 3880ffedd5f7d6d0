// TextMesh: a component holding a text and the font it is laid out with, its
// layout made on first use and kept in the text module's cache until the
// text or font changes or the device resets.
#pragma once

#include <string>

#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/PPtr.h"

class Font;
struct CachedTextLayout;
class TextGenerator;

class TextMesh : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(TextMesh, Moxel::Component, 102, false)
public:
    using Text = std::basic_string<char, std::char_traits<char>, stl_allocator<char, kMemFontId>>;

    TextMesh(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    ~TextMesh() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeFromLoad(int awakeMode) override;

    const Text& GetText() const { return m_Text; }
    // UTF-8.
    void SetText(const Text& text);
    Font* GetFont() const;
    void SetFont(Font* font);

    // The text laid out with the font at its own size; null without a font.
    const TextGenerator* GetLayout();

private:
    void DropLayout();

    Text m_Text;
    PPtr<Font> m_Font;
    CachedTextLayout* m_Layout = nullptr;
};
