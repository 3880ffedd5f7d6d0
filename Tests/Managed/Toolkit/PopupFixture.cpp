/*
 * Prepares what a popup list needs in order to open and be clicked: an event camera with the
 * keyboard on, a panel under a root, a font with test glyphs and an atlas with two sprites.
 * AddList then builds a button on the input fixture's AddButton, gives it a visible face and
 * attaches the list, which uses the shared font and atlas.
 */
#include "Tests/Managed/Toolkit/PopupFixture.h"

#include "Managed/Engine/Transform.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Tests/Managed/Toolkit/TextFixture.h"

using MoxelEngine::Rect;
using ostrac::Ref;
using ostrac::String;

PopupTest::PopupTest()
{
    ScriptFor(ostrac::ClassOf<toolkit::UIFont>());
    ScriptFor(ostrac::ClassOf<toolkit::UILabel>());
    AddEventCamera("UI", 10.0f)->useKeyboard = true;
    m_Panel = Child(Create("UI Root"), "Panel")->AddComponent<toolkit::UIPanel>();
    // Applied to the panel's parent, the root, because the event camera sees only the UI layer.
    toolkit::WispTools::SetLayer(m_Panel->gameObject()->transform()->parent()->gameObject().Get(), kUILayer);

    m_Font = Create("Font")->AddComponent<toolkit::UIFont>();
    TestFont::FillGlyphs(*m_Font->bmFont());
    m_Font->set_material(NewMaterial("Font"));

    m_Atlas = Create("Atlas")->AddComponent<toolkit::UIAtlas>();
    const Ref<MoxelEngine::Material> material = NewMaterial("Atlas");
    material->set_mainTexture(NewTexture(64, 64).Get());
    m_Atlas->set_spriteMaterial(material);
    const struct
    {
        const char* name;
        Rect outer;
        Rect inner;
    } sprites[] = {
        {"back", Rect(0, 0, 16, 16), Rect(0, 0, 16, 16)},
        {"glow", Rect(16, 0, 16, 16), Rect(16 + kHighlightBorder, kHighlightBorder, 12, 12)},
    };
    for (const auto& spec : sprites)
    {
        const Ref<toolkit::UIAtlas::Sprite> sprite = ostrac::New<toolkit::UIAtlas::Sprite>();
        sprite->name = String::Create(spec.name);
        sprite->outer = spec.outer;
        sprite->inner = spec.inner;
        m_Atlas->spriteList()->Add(sprite);
    }
}

// The current list is a static member and would otherwise outlast the test that set it.
PopupTest::~PopupTest() { toolkit::UIPopupList::current = nullptr; }

Ref<toolkit::UIPopupList> PopupTest::AddList(const char* name, float x, float y,
                                             std::initializer_list<const char*> items)
{
    const Ref<MoxelEngine::GameObject> button = AddButton(name, x, y, kButtonWidth, kButtonHeight);
    button->transform()->set_parent(m_Panel->transform().Get());
    const Ref<toolkit::UISprite> face = Child(button, "Face")->AddComponent<toolkit::UISprite>();
    // A child keeps its world place when parented: this one centres on the button.
    face->cachedTransform()->set_localPosition(MoxelEngine::Vector3::zero());
    // The face is scaled to the same 100 by 40 as the button's trigger box, so what is seen
    // matches what can be hit.
    face->cachedTransform()->set_localScale(MoxelEngine::Vector3(kButtonWidth, kButtonHeight, 1.0f));
    face->set_atlas(m_Atlas);
    face->set_spriteName(String::Create("back"));
    // AddButton has already put the button on this layer; the call is repeated now that the face
    // hangs below it.
    toolkit::WispTools::SetLayer(button.Get(), kUILayer);

    const Ref<toolkit::UIPopupList> list = button->AddComponent<toolkit::UIPopupList>();
    list->atlas = m_Atlas;
    list->font = m_Font;
    list->backgroundSprite = String::Create("back");
    list->highlightSprite = String::Create("glow");
    for (const char* item : items)
        list->items->Add(String::Create(item));
    return list;
}
