/*
 * Keeps the font's image source, texture rectangle, spacing and replacement link in step with the
 * labels drawn from them. Setters other than the replacement's find the end of the chain, leave
 * early if nothing changes, store the value there and call MarkAsDirty, which forgets the cached
 * sprite and re-binds labels. The next sprite() call looks the sprite up again, and UpdateUVRect
 * and Trim derive the rectangle and glyph cuts from it. A new value must be stored before
 * MarkAsDirty, or labels could be re-bound to the old state.
 */
#include "Managed/Toolkit/Widgets/UIFont.h"

#include <string>

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Toolkit/Core/ReplacementChain.h"
#include "Managed/Toolkit/Tools/WispMath.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UILabel.h"

namespace toolkit
{
namespace
{
void LogError(const std::string& message, MoxelEngine::Object* context)
{
    Debug::LogError(String::Create(message.c_str()).Get(), context);
}

std::string NameOf(UIFont* font) { return Utf8(font->name()); }
}  // namespace

UIFont::UIFont() : mFont(ostrac::New<BMFont>()), mColors(ostrac::List<Color>::Create()) {}

UIFont* UIFont::Resolved()
{
    if (UIFont* end = ReplacementChainEnd(this, kMaxChainSteps))
        return end;
    // Queries pass through here again and again; without the flag a circular chain would log on
    // each of them.
    if (!mReportedChain)
    {
        mReportedChain = true;
        LogError("The replacement chain of the font \"" + NameOf(this) + "\" is circular or longer than " +
                     std::to_string(kMaxChainSteps) + " fonts; the font answers for itself",
                 this);
    }
    return this;
}

const Ref<BMFont>& UIFont::bmFont()
{
    // The record is created on the end of the chain, so the returned reference is to a non-null
    // field and callers dereference it unchecked.
    UIFont* end = Resolved();
    // Stored data may leave the record out.
    if (!end->mFont)
        end->mFont = ostrac::New<BMFont>();
    return end->mFont;
}

int32_t UIFont::texWidth() { return bmFont()->texWidth(); }
int32_t UIFont::texHeight() { return bmFont()->texHeight(); }
int32_t UIFont::size() { return bmFont()->charSize(); }

bool UIFont::CanPrint()
{
    BMFont& font = *bmFont();
    return font.isValid() && font.texWidth() > 0 && font.texHeight() > 0 && font.charSize() > 0;
}

Ref<UIAtlas> UIFont::atlas() { return Resolved()->mAtlas; }

void UIFont::set_atlas(const Ref<UIAtlas>& value)
{
    UIFont* end = Resolved();
    if (SameObject(end->mAtlas, value))
        return;
    // The material and mUVRect have to be taken while mAtlas still points to the old atlas; after
    // the assignment there is nothing left to look up.
    if (!Alive(value) && Alive(end->mAtlas))
    {
        end->mMat = end->mAtlas->spriteMaterial();
        // Keeps the font on the same part of the texture without the atlas.
        sprite();
    }
    end->mAtlas = value;
    MarkAsDirty();
}

Ref<Material> UIFont::material()
{
    UIFont* end = Resolved();
    return Alive(end->mAtlas) ? end->mAtlas->spriteMaterial() : end->mMat;
}

void UIFont::set_material(const Ref<Material>& value)
{
    UIFont* end = Resolved();
    // A live atlas supplies the material, so a value given meanwhile is ignored, not kept for
    // later.
    if (Alive(end->mAtlas) || SameObject(end->mMat, value))
        return;
    end->mMat = value;
    MarkAsDirty();
}

Ref<Texture2D> UIFont::texture()
{
    const Ref<Material> mat = material();
    return Alive(mat) ? As<Texture2D>(mat->mainTexture()) : nullptr;
}

Ref<String> UIFont::spriteName() { return bmFont()->spriteName(); }

void UIFont::set_spriteName(const Ref<String>& value)
{
    BMFont& font = *bmFont();
    if (ostrac::detail::DictionaryKeysEqual(font.spriteName(), value))
        return;
    font.set_spriteName(value);
    MarkAsDirty();
}

Ref<UIAtlas::Sprite> UIFont::sprite()
{
    UIFont* end = Resolved();
    // Whatever mSprite holds before this font's first lookup is dropped. After that a null
    // mSprite, as MarkAsDirty leaves it, is what starts a new lookup.
    if (!end->mSpriteSet)
        end->mSprite = nullptr;
    else if (end->mSprite)
        return end->mSprite;
    const Ref<String> name = end->bmFont()->spriteName();
    if (Alive(end->mAtlas) && name && name->GetLength() > 0)
    {
        // If the atlas doesn't know the stored sprite name, the font component's own name is
        // tried.
        end->mSprite = end->mAtlas->GetSprite(name);
        if (!end->mSprite)
            end->mSprite = end->mAtlas->GetSprite(end->name());
        end->mSpriteSet = true;
        if (end->mSprite)
            end->UpdateUVRect();
        else
        {
            LogError("Can't find the sprite '" + Utf8(name) + "' in UIAtlas on " +
                         Utf8(WispTools::GetHierarchy(end->mAtlas->gameObject().Get())),
                     end);
            // From now on the font draws from its own material and rectangle.
            end->bmFont()->set_spriteName(nullptr);
        }
    }
    return end->mSprite;
}

void UIFont::UpdateUVRect()
{
    // The caller must have a live mAtlas and a non-null mSprite; neither is checked here.
    const Ref<Texture> tex = mAtlas->texture();
    if (!Alive(tex))
        return;
    const UIAtlas::Sprite& found = *mSprite;
    Rect rect = found.outer;
    if (mAtlas->coordinates() == UIAtlas::Coordinates::Pixels)
        rect = WispMath::ConvertToTexCoords(rect, tex->width(), tex->height());
    mUVRect = rect;
    if (!found.hasPadding())
        return;
    const float w = rect.width();
    const float h = rect.height();
    // Paddings are fractions of the unpadded size, so w and h are taken before the edges move:
    // xMin 0.25, width 0.5 and a left padding of 0.1 give 0.2. Here y points up, hence the bottom
    // padding on yMin.
    mUVRect.set_xMin(rect.xMin() - found.paddingLeft * w);
    mUVRect.set_yMin(rect.yMin() - found.paddingBottom * h);
    mUVRect.set_xMax(rect.xMax() + found.paddingRight * w);
    mUVRect.set_yMax(rect.yMax() + found.paddingTop * h);
    Trim();
}

Rect UIFont::uvRect()
{
    UIFont* end = Resolved();
    // Finding the sprite afresh (once after each change) recomputes the rectangle.
    sprite();
    return end->mUVRect;
}

void UIFont::set_uvRect(const Rect& value)
{
    UIFont* end = Resolved();
    // While a sprite is found, the rectangle comes from the atlas and the value is ignored.
    if (sprite() || end->mUVRect == value)
        return;
    end->mUVRect = value;
    MarkAsDirty();
}

void UIFont::Trim()
{
    if (!Alive(mAtlas) || !mSprite)
        return;
    const Ref<Texture> atlasTexture = mAtlas->texture();
    const Ref<Texture2D> fontTexture = texture();
    if (!Alive(atlasTexture) || !Alive(fontTexture))
        return;
    // The bounds passed on are relative to the padded image: if that starts at x 100 and the
    // sprite covers 108 to 172, they are 8 and 72.
    const Rect full = WispMath::ConvertToPixels(mUVRect, fontTexture->width(), fontTexture->height(), true);
    Rect trim = mSprite->outer;
    if (mAtlas->coordinates() == UIAtlas::Coordinates::TexCoords)
        trim = WispMath::ConvertToPixels(trim, atlasTexture->width(), atlasTexture->height(), true);
    bmFont()->Trim(Mathf::RoundToInt(trim.xMin() - full.xMin()), Mathf::RoundToInt(trim.yMin() - full.yMin()),
                   Mathf::RoundToInt(trim.xMax() - full.xMin()), Mathf::RoundToInt(trim.yMax() - full.yMin()));
}

int32_t UIFont::horizontalSpacing() { return Resolved()->mSpacingX; }

void UIFont::set_horizontalSpacing(int32_t value)
{
    UIFont* end = Resolved();
    if (end->mSpacingX == value)
        return;
    end->mSpacingX = value;
    MarkAsDirty();
}

int32_t UIFont::verticalSpacing() { return Resolved()->mSpacingY; }

void UIFont::set_verticalSpacing(int32_t value)
{
    UIFont* end = Resolved();
    if (end->mSpacingY == value)
        return;
    end->mSpacingY = value;
    MarkAsDirty();
}

void UIFont::set_replacement(const Ref<UIFont>& value)
{
    // Choosing the font itself means no replacement.
    Ref<UIFont> next = value.Get() == this ? nullptr : value;
    if (SameObject(mReplacement, next))
        return;
    // A direct link from next to this font is not refused: it is cut below, and the link then runs
    // the other way. A longer way back, next to another font to this one, would close a loop.
    if (Alive(next) && !SameObject(next->mReplacement, Ref<UIFont>(this)) && next->References(this))
    {
        LogError("The font \"" + NameOf(next.Get()) + "\" can't replace the font \"" + NameOf(this) +
                     "\": its replacement chain leads back to it",
                 this);
        return;
    }
    if (Alive(next) && SameObject(next->mReplacement, Ref<UIFont>(this)))
        next->set_replacement(nullptr);
    // Labels are refreshed once while the old link still leads to the old end, and again below for
    // the new one.
    if (Alive(mReplacement))
        MarkAsDirty();
    mReplacement = next;
    MarkAsDirty();
}

bool UIFont::References(UIFont* font) { return ReplacementChainReaches(this, font, kMaxChainSteps); }

bool UIFont::CheckIfRelated(UIFont* a, UIFont* b) { return ReplacementChainsRelated(a, b, kMaxChainSteps); }

void UIFont::MarkAsDirty()
{
    UIFont* end = Resolved();
    end->mSprite = nullptr;
    const ComponentArray<UILabel> labels = WispTools::FindActive<UILabel>();
    if (!labels)
        return;
    for (const Ref<UILabel>& label : labels)
    {
        if (!Alive(label) || !label->enabled() || !WispTools::GetActive(label->gameObject()))
            continue;
        const Ref<UIFont> font = label->font();
        if (!CheckIfRelated(end, font.Get()))
            continue;
        // Going through null makes the second call a change of font, not the value already set;
        // the local reference holds the font meanwhile.
        label->set_font(nullptr);
        label->set_font(font);
    }
}
}  // namespace toolkit

OSTRAC_GAME_ENUM(toolkit::UIFont::Alignment, "UIFont/Alignment");
OSTRAC_GAME_ENUM(toolkit::UIFont::SymbolStyle, "UIFont/SymbolStyle");
OSTRAC_GAME_CLASS(toolkit::UIFont, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(mMat, mUVRect, mFont, mSpacingX, mSpacingY, mAtlas, mReplacement)
        .Private()
        .Attribute<MoxelEngine::SerializeField>();
    // Registered without SerializeField: the sprite is looked up at run time, not stored.
    OSTRAC_FIELDS(mSprite, mSpriteSet, mColors, mReportedChain).Private();
}
