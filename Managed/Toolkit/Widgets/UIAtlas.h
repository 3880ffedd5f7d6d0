// UIAtlas: one texture cut into named sprites. Sprite widgets and fonts
// take their rectangles and the shared material from here, so everything of
// one atlas under one panel draws in one call. An atlas may hand every
// query to its replacement; the chain is followed to its end, at most
// kMaxChainSteps links, and a change of material, pixel size or replacement
// is pushed to every widget, font and label that uses a related atlas.
#pragma once

#include <cstdint>

#include "Managed/Engine/Material.h"
#include "Managed/Engine/Rect.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Toolkit/Core/BetterList.h"
#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/String.h"

namespace toolkit
{
class UIAtlas : public MonoBehaviour
{
public:
    // A named rectangle of the atlas (stored with the atlas, not an engine object).
    class Sprite : public ostrac::Object
    {
    public:
        Sprite();

        Ref<String> name;
        Rect outer{0.0f, 0.0f, 1.0f, 1.0f};
        // outer minus inner gives the borders a sliced sprite keeps unstretched.
        Rect inner{0.0f, 0.0f, 1.0f, 1.0f};
        // Trimmed margins, as fractions of outer's width or height.
        float paddingLeft = 0.0f;
        float paddingRight = 0.0f;
        float paddingTop = 0.0f;
        float paddingBottom = 0.0f;

        bool hasPadding() const;

        static constexpr char kDefaultName[] = "Moxel Bug";
    };

    using SpriteList = ostrac::List<Ref<Sprite>>;

    // How the sprites' rectangles are stored.
    enum class Coordinates : int32_t
    {
        // Texture pixels, origin top-left, y down.
        Pixels = 0,
        // 0 to 1, origin bottom-left, y up.
        TexCoords = 1,
    };

    UIAtlas();

    // Every operation below but replacement, References and CheckIfRelated
    // works on the end of the replacement chain.
    Ref<Material> spriteMaterial();
    void set_spriteMaterial(const Ref<Material>& value);
    // The list itself, not a copy.
    Ref<SpriteList> spriteList();
    void set_spriteList(const Ref<SpriteList>& value);
    Ref<Texture> texture();
    Coordinates coordinates();
    // Converts every sprite's rectangles; refused without a texture.
    void set_coordinates(Coordinates value);
    // Always within kMinPixelSize to kMaxPixelSize, stored values included.
    float pixelSize();
    void set_pixelSize(float value);

    // This atlas' own link.
    Ref<UIAtlas> replacement() const { return mReplacement; }
    // Refuses (logged, old value kept) an atlas whose chain leads back here.
    void set_replacement(const Ref<UIAtlas>& value);

    // Exact name; none for an unknown name, none and a warning for an empty one.
    Ref<Sprite> GetSprite(const Ref<String>& name);
    BetterList<Ref<String>> GetListOfSprites();
    // A name equal but for case alone, else every name holding all the
    // space-separated keywords.
    BetterList<Ref<String>> GetListOfSprites(const Ref<String>& match);
    // Either is the other or on the other's chain.
    static bool CheckIfRelated(UIAtlas* a, UIAtlas* b);
    // Re-binds every user of a related atlas, so it reads this one afresh.
    void MarkAsDirty();

    static constexpr float kMinPixelSize = 0.25f;
    static constexpr float kMaxPixelSize = 4.0f;
    static constexpr int32_t kMaxChainSteps = 16;
    static constexpr char kEmptyNameWarning[] = "Expected a valid name, found nothing";
    static constexpr char kNoTextureError[] = "Can't switch coordinates until the atlas material has a valid texture";

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The end of the chain; this atlas itself when the chain is circular or
    // too long, which is logged once.
    UIAtlas* Resolved();
    bool References(UIAtlas* atlas);
    static int32_t CompareString(const Ref<String>& a, const Ref<String>& b);

    Ref<Material> material;
    Ref<SpriteList> sprites;
    Coordinates mCoordinates = Coordinates::Pixels;
    float mPixelSize = 1.0f;
    Ref<UIAtlas> mReplacement;
    bool mReportedChain = false;
};
}  // namespace toolkit
