/*
 * Serves the sprites, material and pixel size of an atlas that may hand its work to another one
 * through mReplacement. Getters and setters first go through Resolved, so they read and write the
 * atlas at the end of the chain, while set_replacement changes the link of this atlas alone and
 * refuses loops. Changes to the material, pixel size or link call MarkAsDirty, which makes the
 * sprites, fonts and labels that use a related atlas take it anew.
 */
#include "Managed/Toolkit/Widgets/UIAtlas.h"

#include <cmath>
#include <string>
#include <vector>

#include "Managed/Engine/Resources.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Toolkit/Core/ReplacementChain.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UIFont.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Platform/ScriptRuntime/InvariantCompare.h"

namespace toolkit
{
namespace
{
// Applied on reading as well as on writing, so a stored size outside the range still comes out
// inside it.
float ClampPixelSize(float value)
{
    // Not finite counts as the default; infinities are clamped like any size.
    if (std::isnan(value))
        return 1.0f;
    return Mathf::Clamp(value, UIAtlas::kMinPixelSize, UIAtlas::kMaxPixelSize);
}

// Guards the searches below against gaps in a stored list and against sprites without a name.
bool HasName(const Ref<UIAtlas::Sprite>& sprite) { return sprite && sprite->name && sprite->name->GetLength() > 0; }

// Only A to Z change, whatever the locale: "A" (65) becomes "a" (97), while an accented capital
// stays as it is.
char16_t LowerAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

std::u16string Lowered(const String& text)
{
    std::u16string lowered(text.GetChars(), static_cast<size_t>(text.GetLength()));
    for (char16_t& unit : lowered)
        unit = LowerAscii(unit);
    return lowered;
}

std::string NameOf(UIAtlas* atlas) { return Utf8(atlas->name()); }
}  // namespace

UIAtlas::Sprite::Sprite() : name(String::Create(kDefaultName)) {}

bool UIAtlas::Sprite::hasPadding() const
{
    return paddingLeft != 0.0f || paddingRight != 0.0f || paddingTop != 0.0f || paddingBottom != 0.0f;
}

UIAtlas::UIAtlas() : sprites(SpriteList::Create()) {}

// Gives the atlas that holds the data. When the chain has no usable end this atlas stands in, so
// callers need no null check; mReportedChain limits the error to one per atlas, since the getters
// may be called very often.
UIAtlas* UIAtlas::Resolved()
{
    if (UIAtlas* end = ReplacementChainEnd(this, kMaxChainSteps))
        return end;
    if (!mReportedChain)
    {
        mReportedChain = true;
        Debug::LogError(
            String::Create(("The replacement chain of the atlas \"" + NameOf(this) + "\" is circular or longer than " +
                            std::to_string(kMaxChainSteps) + " atlases; the atlas answers for itself")
                               .c_str())
                .Get(),
            this);
    }
    return this;
}

Ref<Material> UIAtlas::spriteMaterial() { return Resolved()->material; }

void UIAtlas::set_spriteMaterial(const Ref<Material>& value)
{
    UIAtlas* end = Resolved();
    // With no living material before, the new one is simply stored and nothing is refreshed. A
    // change refreshes the users twice, once with the old material still in place and once with
    // the new one.
    if (!Alive(end->material))
    {
        end->material = value;
        return;
    }
    MarkAsDirty();
    end->material = value;
    MarkAsDirty();
}

Ref<UIAtlas::SpriteList> UIAtlas::spriteList() { return Resolved()->sprites; }

void UIAtlas::set_spriteList(const Ref<SpriteList>& value) { Resolved()->sprites = value; }

Ref<Texture> UIAtlas::texture()
{
    const Ref<Material> mat = spriteMaterial();
    return Alive(mat) ? mat->mainTexture() : nullptr;
}

UIAtlas::Coordinates UIAtlas::coordinates() { return Resolved()->mCoordinates; }

void UIAtlas::set_coordinates(Coordinates value)
{
    UIAtlas* end = Resolved();
    // Must come first: converting rectangles that are already in the wanted unit would spoil them.
    if (end->mCoordinates == value)
        return;
    const Ref<Texture> tex = end->texture();
    // The conversion needs the texture's size. Leaving before mCoordinates changes keeps the mode
    // in step with the rectangles, which are still in the old unit.
    if (!Alive(tex))
    {
        Debug::LogError(String::Create(kNoTextureError).Get(), this);
        return;
    }
    end->mCoordinates = value;
    const int32_t width = tex->width();
    const int32_t height = tex->height();
    if (!end->sprites)
        return;
    for (int32_t i = 0; i < end->sprites->Count(); ++i)
    {
        const Ref<Sprite>& sprite = (*end->sprites)[i];
        // Stored lists may hold gaps; they have nothing to convert.
        if (!sprite)
            continue;
        // Only the outer and inner rectangles depend on the mode; the padding is left as it is.
        if (value == Coordinates::TexCoords)
        {
            sprite->outer = WispMath::ConvertToTexCoords(sprite->outer, width, height);
            sprite->inner = WispMath::ConvertToTexCoords(sprite->inner, width, height);
        }
        else
        {
            sprite->outer = WispMath::ConvertToPixels(sprite->outer, width, height, true);
            sprite->inner = WispMath::ConvertToPixels(sprite->inner, width, height, true);
        }
    }
}

float UIAtlas::pixelSize() { return ClampPixelSize(Resolved()->mPixelSize); }

void UIAtlas::set_pixelSize(float value)
{
    UIAtlas* end = Resolved();
    const float clamped = ClampPixelSize(value);
    // Compared with the raw stored size, not the clamped one that pixelSize returns, so a stored
    // size out of range is replaced even when the reading stays the same.
    if (clamped == end->mPixelSize)
        return;
    end->mPixelSize = clamped;
    MarkAsDirty();
}

void UIAtlas::set_replacement(const Ref<UIAtlas>& value)
{
    Ref<UIAtlas> next = value;
    // Replacing an atlas by itself means having no replacement.
    if (next.Get() == this)
        next = nullptr;
    if (SameObject(mReplacement, next))
        return;
    // If B already points to A and A is now to point to B, B's link is cut first. This has to
    // precede the check below, which would otherwise refuse the swap.
    if (Alive(next) && SameObject(next->mReplacement, Ref<UIAtlas>(this)))
        next->set_replacement(nullptr);
    // Catches the longer loops: with B to C to A in place, A can't point to B. Nothing has been
    // changed on this atlas yet, so the old link stays.
    if (Alive(next) && next->References(this))
    {
        Debug::LogError(String::Create(("The atlas \"" + NameOf(next.Get()) + "\" can't replace the atlas \"" +
                                        NameOf(this) + "\": its replacement chain leads back to it")
                                           .c_str())
                            .Get(),
                        this);
        return;
    }
    // Refreshed once while the old link still resolves, which reaches the users of the old end,
    // and once more after the change for those of the new end.
    if (Alive(mReplacement))
        MarkAsDirty();
    mReplacement = next;
    MarkAsDirty();
}

Ref<UIAtlas::Sprite> UIAtlas::GetSprite(const Ref<String>& name)
{
    UIAtlas* end = Resolved();
    if (!name || name->GetLength() == 0)
    {
        Debug::LogWarning(String::Create(kEmptyNameWarning).Get(), this);
        return nullptr;
    }
    if (!end->sprites)
        return nullptr;
    const std::u16string_view wanted(name->GetChars(), static_cast<size_t>(name->GetLength()));
    // The comparison is exact, case included, and the first match in list order wins when a name
    // occurs twice.
    for (int32_t i = 0; i < end->sprites->Count(); ++i)
    {
        const Ref<Sprite>& sprite = (*end->sprites)[i];
        if (!HasName(sprite))
            continue;
        if (std::u16string_view(sprite->name->GetChars(), static_cast<size_t>(sprite->name->GetLength())) == wanted)
            return sprite;
    }
    return nullptr;
}

BetterList<Ref<String>> UIAtlas::GetListOfSprites()
{
    BetterList<Ref<String>> names;
    const Ref<SpriteList> list = Resolved()->sprites;
    if (!list)
        return names;
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        if (HasName((*list)[i]))
            names.Add((*list)[i]->name);
    }
    return names;
}

BetterList<Ref<String>> UIAtlas::GetListOfSprites(const Ref<String>& match)
{
    if (!match || match->GetLength() == 0)
        return GetListOfSprites();
    BetterList<Ref<String>> names;
    const Ref<SpriteList> list = Resolved()->sprites;
    if (!list)
        return names;
    const std::u16string wanted = Lowered(*match);
    // A full match, ignoring ASCII case, is returned alone: "button" gives just "Button", even if
    // "Button Big" is there too.
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        const Ref<Sprite>& sprite = (*list)[i];
        if (HasName(sprite) && Lowered(*sprite->name) == wanted)
        {
            names.Add(sprite->name);
            return names;
        }
    }
    std::vector<std::u16string> keywords;
    size_t start = 0;
    // Cuts the text at spaces and drops empty pieces: "a  b" gives "a" at 0, nothing at 2 and "b"
    // at 3. The start then becomes 5, past the size of 4, which ends the loop.
    while (start <= wanted.size())
    {
        const size_t space = wanted.find(u' ', start);
        const size_t end = space == std::u16string::npos ? wanted.size() : space;
        if (end > start)
            keywords.emplace_back(wanted.substr(start, end - start));
        start = end + 1;
    }
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        const Ref<Sprite>& sprite = (*list)[i];
        if (!HasName(sprite))
            continue;
        const std::u16string lowered = Lowered(*sprite->name);
        // Every keyword must occur somewhere, in any order: "btn blue" finds "Blue_Btn_Big" but
        // not "btn_red". Text made of spaces has no keywords, so all named sprites match.
        bool all = true;
        for (const std::u16string& keyword : keywords)
            all = all && lowered.find(keyword) != std::u16string::npos;
        if (all)
            names.Add(sprite->name);
    }
    return names;
}

int32_t UIAtlas::CompareString(const Ref<String>& a, const Ref<String>& b)
{
    return ostrac::CompareInvariant(a.Get(), b.Get());
}

bool UIAtlas::References(UIAtlas* atlas) { return ReplacementChainReaches(this, atlas, kMaxChainSteps); }

bool UIAtlas::CheckIfRelated(UIAtlas* a, UIAtlas* b) { return ReplacementChainsRelated(a, b, kMaxChainSteps); }

// Goes through the active sprites, all loaded fonts and the active labels, and refreshes those
// whose atlas is related to the end of this chain. The cost grows with everything loaded, so
// setters call it only for a real change.
void UIAtlas::MarkAsDirty()
{
    UIAtlas* end = Resolved();
    if (const ComponentArray<UISprite> sprites = WispTools::FindActive<UISprite>())
    {
        for (const Ref<UISprite>& sprite : sprites)
        {
            if (!Alive(sprite))
                continue;
            // Held in a reference of its own, because the sprite lets go of the atlas before
            // getting it back.
            const Ref<UIAtlas> used = sprite->atlas();
            if (!CheckIfRelated(end, used.Get()))
                continue;
            // Taking the atlas off first makes the second call a real change, though the atlas is
            // the same as before.
            sprite->set_atlas(nullptr);
            sprite->set_atlas(used);
        }
    }
    // Fonts are assets as well: inactive and unplaced ones count.
    if (const ComponentArray<UIFont> fonts =
            AsComponentArray<UIFont>(MoxelEngine::Resources::FindObjectsOfTypeAll(ostrac::TypeOf<UIFont>())))
    {
        for (const Ref<UIFont>& font : fonts)
        {
            if (!Alive(font))
                continue;
            const Ref<UIAtlas> used = font->atlas();
            if (!CheckIfRelated(end, used.Get()))
                continue;
            font->set_atlas(nullptr);
            font->set_atlas(used);
        }
    }
    if (const ComponentArray<UILabel> labels = WispTools::FindActive<UILabel>())
    {
        for (const Ref<UILabel>& label : labels)
        {
            // Labels reach an atlas only through their font. They come after the fonts, so the
            // font given back to a label already has its atlas again.
            if (!Alive(label) || !Alive(label->font()))
                continue;
            const Ref<UIFont> font = label->font();
            if (!CheckIfRelated(end, font->atlas().Get()))
                continue;
            label->set_font(nullptr);
            label->set_font(font);
        }
    }
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIAtlas::Coordinates, "UIAtlas/Coordinates");
OSTRAC_GAME_CLASS(toolkit::UIAtlas::Sprite, ostrac::Object, "UIAtlas/Sprite")
{
    klass.Serializable();
    OSTRAC_FIELDS(name, outer, inner, paddingLeft, paddingRight, paddingTop, paddingBottom);
}
OSTRAC_GAME_CLASS(toolkit::UIAtlas, MoxelEngine::MonoBehaviour)
{
    // Private fields are stored only because of the SerializeField attribute. mReportedChain is
    // not among them, so the report of a bad chain is not remembered in the stored data.
    OSTRAC_FIELDS(material, sprites, mCoordinates, mPixelSize, mReplacement)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
}
