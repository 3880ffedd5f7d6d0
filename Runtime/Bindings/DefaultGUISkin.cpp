// Finding or making the built-in skin.
#include "Runtime/Bindings/DefaultGUISkin.h"

#include <cstring>
#include <iterator>

#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/Field.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Images/TextureFormat.h"
#include "Runtime/Mono/BindingConventions.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Player/Loading/BuiltinResources.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Supplies the built-in GUI skin: the one already kept, else one from the built-in resources, else
// one made in code. A made skin takes its spacing and text colour from one table and its
// backgrounds from small textures painted here, which several styles share. Skin and textures are
// remembered by instance ID and not by pointer, so one destroyed elsewhere shows up as a failed
// lookup and is replaced on the next request. Teardown forgets the skin's ID and destroys the skin
// only if it was made here.
int32_t g_DefaultSkinID = 0;
// Set each time a skin is looked up afresh; it keeps DestroyDefaultGUISkin from destroying a skin
// that came from the resources.
bool g_DefaultSkinMadeHere = false;

// How one built-in style of the made skin looks.
struct BuiltinLook
{
    // The GUISkin script field that holds the style. It must match the script class exactly,
    // because a name that is not found is skipped without a message.
    const char* field;
    RectOffset padding;
    RectOffset margin;
    int32_t alignment;
    bool wordWrap;
};

// Alignments count row by row through a grid of three columns, row * 3 + column: middle centre is
// 1 * 3 + 1 = 4.
constexpr int32_t kUpperLeft = 0;
constexpr int32_t kUpperCenter = 1;
constexpr int32_t kMiddleLeft = 3;
constexpr int32_t kMiddleCenter = 4;

constexpr BuiltinLook kBuiltinLooks[] = {
    {"m_box", {4, 4, 4, 4}, {4, 4, 4, 4}, kUpperCenter, false},
    {"m_button", {6, 6, 3, 3}, {4, 4, 4, 4}, kMiddleCenter, false},
    {"m_label", {2, 2, 3, 3}, {4, 4, 4, 4}, kUpperLeft, true},
    {"m_textField", {3, 3, 3, 3}, {4, 4, 4, 4}, kMiddleLeft, false},
    {"m_textArea", {3, 3, 3, 3}, {4, 4, 4, 4}, kUpperLeft, true},
    {"m_window", {8, 8, 18, 8}, {0, 0, 0, 0}, kUpperCenter, false},
};
constexpr ColorRGBAf kBuiltinTextColor{0.9f, 0.9f, 0.9f, 1.0f};

::GUIStyle* NativeStyleInField(ScriptingObjectPtr skin, const char* fieldName)
{
    const ostrac::Field* field = skin->GetClass()->FindField(fieldName);
    if (field == nullptr)
        return nullptr;
    ostrac::Object* style = nullptr;
    // The field's offset counts from the start of the script object, so the style reference is
    // copied straight out of the object's memory.
    std::memcpy(&style, reinterpret_cast<const char*>(skin) + field->GetOffset(), sizeof(style));
    return static_cast<::GUIStyle*>(ScriptingOwnerToOptionalStructure(style));
}

void ApplyBuiltinLook(ScriptingObjectPtr skin)
{
    for (const BuiltinLook& look : kBuiltinLooks)
    {
        ::GUIStyle* style = NativeStyleInField(skin, look.field);
        // A style that cannot be reached is passed over, so the remaining ones still get their
        // look.
        if (style == nullptr)
            continue;
        style->padding = look.padding;
        style->margin = look.margin;
        style->alignment = look.alignment;
        style->wordWrap = look.wordWrap;
        for (GUIStyleState& state : style->states)
            state.textColor = kBuiltinTextColor;
    }
}

// The backgrounds of the made skin: small framed textures, nine-sliced by
// the style's border. A colour is 0xRRGGBBAA.
struct BackgroundLook
{
    const char* name;
    int32_t size;
    uint32_t fill;
    uint32_t edge;
    // Rows under the top edge filled with the title colour (windows).
    int32_t titleRows;
    uint32_t title;
};

// The values index both kBackgroundLooks and g_BackgroundIDs, so they must stay in the order of
// the table's rows. The static_assert catches a missing row but not two swapped ones, and
// kBackgroundCount has to stay last.
enum BackgroundIndex
{
    kBoxBackground,
    kButtonBackground,
    kButtonHoverBackground,
    kButtonActiveBackground,
    kButtonOnBackground,
    kFieldBackground,
    kFieldHoverBackground,
    kFieldFocusedBackground,
    kWindowBackground,
    kBackgroundCount,
};

constexpr BackgroundLook kBackgroundLooks[] = {
    {"box", 8, 0x262626C8u, 0x5A5A5AFFu, 0, 0},
    {"button", 8, 0x4A4A4AFFu, 0x1E1E1EFFu, 0, 0},
    {"button hover", 8, 0x5E5E5EFFu, 0x1E1E1EFFu, 0, 0},
    {"button active", 8, 0x2E2E2EFFu, 0x1E1E1EFFu, 0, 0},
    {"button on", 8, 0x3C5A82FFu, 0x1E1E1EFFu, 0, 0},
    {"textfield", 8, 0x141414FFu, 0x505050FFu, 0, 0},
    {"textfield hover", 8, 0x141414FFu, 0x6E6E6EFFu, 0, 0},
    {"textfield on", 8, 0x141414FFu, 0x8CAADCFFu, 0, 0},
    {"window", 24, 0x2D2D2DF0u, 0x141414FFu, 16, 0x464646FFu},
};
static_assert(std::size(kBackgroundLooks) == kBackgroundCount);

constexpr RectOffset kFrameBorder{3, 3, 3, 3};
// The window's top border is its title band: the title is drawn in it.
constexpr RectOffset kWindowBorder{3, 3, 18, 3};
// The window's top padding is 18, so moving the content up by 15 starts the title 18 - 15 = 3
// pixels from the top, just inside the frame.
constexpr Vector2f kWindowTitleOffset{0.0f, -15.0f};
constexpr int kSkinTextureAwakeMode = 4;
constexpr uint32_t kSkinTextureHideFlags = 61;
constexpr int kSkinTexelBytes = 4;

int32_t g_BackgroundIDs[kBackgroundCount] = {};

void PutSkinTexel(uint8_t* texel, uint32_t color)
{
    // The shifts are 24, 16, 8 and 0, so red is written first on a machine of either byte order:
    // 0x262626C8 becomes the bytes 26 26 26 C8.
    for (int channel = 0; channel < kSkinTexelBytes; ++channel)
        texel[channel] = static_cast<uint8_t>(color >> (24 - 8 * channel));
}

Texture2D* MakeBackground(const BackgroundLook& look)
{
    Texture2D* texture = CreateTexture2DFromCode(kSkinTextureAwakeMode, kMemTextureId);
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(look.size, look.size, kTexFormatRGBA32, 0, 1, 0))
    {
        // The texture object already exists at this point and nobody holds its ID yet, so it has
        // to be destroyed before giving up.
        DestroySingleObject(texture);
        return nullptr;
    }
    texture->SetName(look.name);
    texture->SetHideFlags(kSkinTextureHideFlags);
    uint8_t* pixels = texture->GetImageData(0);
    const int32_t last = look.size - 1;
    for (int32_t row = 0; row < look.size; ++row)  // stored bottom row first
    {
        // Looks are described from the top while rows are stored from the bottom: at size 24, row
        // 0 is 23 from the top and row 23 is 0.
        const int32_t fromTop = last - row;
        for (int32_t column = 0; column < look.size; ++column)
        {
            const bool corner = (column == 0 || column == last) && (fromTop == 0 || fromTop == last);
            const bool edge = column == 0 || column == last || fromTop == 0 || fromTop == last;
            // For the window, rows 1 to 16 from the top keep the title colour, since row 0 is
            // overpainted by the edge. With titleRows 0 only row 0 matches, and the edge covers
            // it, so the title colour never shows.
            uint32_t color = fromTop <= look.titleRows ? look.title : look.fill;
            if (edge)
                color = look.edge;
            // This test must follow the edge test, because a corner texel is an edge texel too and
            // would otherwise keep the edge colour.
            if (corner)
                color = 0;  // rounded off
            PutSkinTexel(pixels + (static_cast<size_t>(row) * look.size + column) * kSkinTexelBytes, color);
        }
    }
    return texture;
}

// The skin's background textures, made when missing (a texture destroyed
// meanwhile is made again).
void MakeBackgrounds()
{
    for (int i = 0; i < kBackgroundCount; ++i)
    {
        if (Object::IDToPointer(g_BackgroundIDs[i]) != nullptr)
            continue;
        Texture2D* texture = MakeBackground(kBackgroundLooks[i]);
        // A failed texture leaves 0 here, so the next call tries that one again while the others
        // are kept.
        g_BackgroundIDs[i] = texture != nullptr ? texture->GetInstanceID() : 0;
    }
}

void DestroyBackgrounds()
{
    for (int32_t& id : g_BackgroundIDs)
    {
        if (Object* texture = Object::IDToPointer(id))
            DestroySingleObject(texture);
        id = 0;
    }
}

// Background per state: normal, hover, active, focused, then the on states.
void SetBackgrounds(::GUIStyle& style, const BackgroundIndex (&looks)[::GUIStyle::kStateCount],
                    const RectOffset& border)
{
    for (int state = 0; state < ::GUIStyle::kStateCount; ++state)
        style.states[state].background.instanceID = g_BackgroundIDs[looks[state]];
    style.border = border;
}

void ApplyBuiltinBackgrounds(ScriptingObjectPtr skin)
{
    // The textures must exist first: SetBackgrounds copies their IDs into the styles, and a later
    // change to g_BackgroundIDs does not reach a style already filled.
    MakeBackgrounds();
    // Each list needs exactly kStateCount entries, since SetBackgrounds takes a reference to an
    // array of that size and any other length fails to compile.
    const BackgroundIndex box[] = {kBoxBackground, kBoxBackground, kBoxBackground, kBoxBackground,
                                   kBoxBackground, kBoxBackground, kBoxBackground, kBoxBackground};
    // Focused reuses the hover picture. Of the four on states, normal, hover and focused share the
    // "on" picture, and only active differs.
    const BackgroundIndex button[] = {kButtonBackground,   kButtonHoverBackground, kButtonActiveBackground,
                                      kButtonHoverBackground, kButtonOnBackground, kButtonOnBackground,
                                      kButtonActiveBackground, kButtonOnBackground};
    const BackgroundIndex field[] = {kFieldBackground,        kFieldHoverBackground, kFieldFocusedBackground,
                                     kFieldFocusedBackground, kFieldBackground,      kFieldHoverBackground,
                                     kFieldFocusedBackground, kFieldFocusedBackground};
    const BackgroundIndex window[] = {kWindowBackground, kWindowBackground, kWindowBackground, kWindowBackground,
                                      kWindowBackground, kWindowBackground, kWindowBackground, kWindowBackground};
    if (::GUIStyle* style = NativeStyleInField(skin, "m_box"))
        SetBackgrounds(*style, box, kFrameBorder);
    if (::GUIStyle* style = NativeStyleInField(skin, "m_button"))
        SetBackgrounds(*style, button, kFrameBorder);
    for (const char* name : {"m_textField", "m_textArea"})
        if (::GUIStyle* style = NativeStyleInField(skin, name))
            SetBackgrounds(*style, field, kFrameBorder);
    if (::GUIStyle* style = NativeStyleInField(skin, "m_window"))
    {
        SetBackgrounds(*style, window, kWindowBorder);
        style->contentOffset = kWindowTitleOffset;
    }
}

// The first pass writes spacing, alignment, wrapping and text colour, the second backgrounds,
// borders and the window's title offset, so neither undoes the other. A skin that could not be
// created is returned as null.
ScriptingObjectRef MakeDefaultSkin()
{
    ScriptingObjectRef skin = CreateGUISkinObject();
    if (skin != nullptr)
    {
        ApplyBuiltinLook(skin.Get());
        ApplyBuiltinBackgrounds(skin.Get());
    }
    return skin;
}
}  // namespace

// The engine's own classes have no script asset: the component is bound to
// the class itself.
ScriptingObjectRef CreateGUISkinObject()
{
    ScriptingClassPtr klass = GetScriptingClassByName("MoxelEngine.dll", "MoxelEngine", "GUISkin");
    if (klass == nullptr)
        return nullptr;
    auto* behaviour = ProduceObject<MonoBehaviour>(0, kMemBaseObjectId);
    if (behaviour == nullptr)
        return nullptr;
    // The class has to be known before the behaviour wakes, as its script object is expected to
    // exist right afterwards; a behaviour left without one is destroyed below.
    behaviour->SetClass(klass);
    ResetAndAwakeFromCode(*behaviour);
    if (behaviour->GetCachedScriptingObject() == nullptr)
    {
        DestroySingleObject(behaviour);
        return nullptr;
    }
    return ScriptingObjectRef(FromEngineWrapper(behaviour->GetCachedScriptingObject()));
}

ScriptingObjectRef GetDefaultGUISkin()
{
    if (Object* kept = Object::IDToPointer(g_DefaultSkinID))
        return NativeToScriptingObject(kept);
    BuiltinResources& resources = GetBuiltinResources();
    // An ID of 0 means that the data has no such skin, and then GetResource is not called at all.
    const bool inData = resources.GetResourceInstanceID(MonoBehaviour::kClassID, kDefaultGUISkinResource) != 0;
    Object* resource = inData ? resources.GetResource(MonoBehaviour::kClassID, kDefaultGUISkinResource) : nullptr;
    // A resource that is listed but cannot be fetched also counts as missing, so the skin is made
    // in code in that case too.
    g_DefaultSkinMadeHere = resource == nullptr;
    ScriptingObjectRef skin = resource != nullptr ? NativeToScriptingObject(resource) : MakeDefaultSkin();
    Object* native = ScriptingObjectToOptionalNative<Object>(skin.Get());
    // When no skin came about, 0 is stored and the next call goes through the whole search again.
    g_DefaultSkinID = native != nullptr ? native->GetInstanceID() : 0;
    return skin;
}

void DestroyDefaultGUISkin()
{
    Object* skin = Object::IDToPointer(g_DefaultSkinID);
    // Cleared after the lookup but before the early return, so even a skin left alive is forgotten
    // and the next request searches afresh.
    g_DefaultSkinID = 0;
    if (skin == nullptr || !g_DefaultSkinMadeHere)
        return;
    DestroySingleObject(skin);
    DestroyBackgrounds();
}
