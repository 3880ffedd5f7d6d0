/*
 * Plays the atlas sprites whose names start with a prefix, in name order, by giving the names to
 * the sprite on the same object. RebuildSpriteList collects them at Start and when the prefix
 * changes; Update adds up time and steps through that list.
 */
#include "Managed/Toolkit/Widgets/UISpriteAnimation.h"

#include <algorithm>
#include <vector>

#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/Engine/Time.h"
#include "Managed/Toolkit/Core/ToolkitText.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Platform/ScriptRuntime/InvariantCompare.h"

namespace toolkit
{
namespace
{}  // namespace

UISpriteAnimation::UISpriteAnimation() : mPrefix(String::Create("")), mSpriteNames(ostrac::List<Ref<String>>::Create())
{}

void UISpriteAnimation::set_namePrefix(const Ref<String>& value)
{
    if (SameText(mPrefix, value))
        return;
    mPrefix = value;
    RebuildSpriteList();
}

void UISpriteAnimation::Reset()
{
    // The sprite keeps its picture until Update takes the next step, which goes to index 1.
    mActive = true;
    mIndex = 0;
}

void UISpriteAnimation::RebuildSpriteList()
{
    if (!Alive(mSprite))
        mSprite = GetComponent<UISprite>();
    mSpriteNames->Clear();
    if (!Alive(mSprite) || !Alive(mSprite->atlas()))
        return;
    const Ref<UIAtlas::SpriteList> list = mSprite->atlas()->spriteList();
    if (!list)
        return;
    const bool everyName = !mPrefix || mPrefix->GetLength() == 0;
    std::vector<Ref<String>> names;
    for (int32_t i = 0; i < list->Count(); ++i)
    {
        const Ref<UIAtlas::Sprite>& sprite = (*list)[i];
        if (sprite && sprite->name && (everyName || ostrac::StartsWithInvariant(sprite->name.Get(), mPrefix.Get())))
            names.push_back(sprite->name);
    }
    // Names compare as text, so a frame ending in 10 comes before one ending in 2 unless the
    // numbers are padded. Equal names keep their atlas order.
    std::stable_sort(names.begin(), names.end(), [](const Ref<String>& a, const Ref<String>& b) {
        return ostrac::CompareInvariant(a.Get(), b.Get()) < 0;
    });
    for (const Ref<String>& name : names)
        mSpriteNames->Add(name);
}

void UISpriteAnimation::Start() { RebuildSpriteList(); }

void UISpriteAnimation::Update()
{
    // The test of mFPS also protects the division below.
    if (!mActive || mSpriteNames->Count() < 2 || !Application::isPlaying() || mFPS <= 0)
        return;
    mDelta += Time::deltaTime();
    const float rate = 1.0f / static_cast<float>(mFPS);
    if (!(mDelta > rate))
        return;
    // At most one frame is taken per update: at 10 frames per second a delta of 0.25 steps once
    // and leaves 0.15 for the next update.
    mDelta -= rate;
    if (++mIndex >= mSpriteNames->Count())
    {
        mIndex = 0;
        // Without looping this stops the animation before the sprite is set, so the last frame
        // stays visible.
        mActive = mLoop;
    }
    if (mActive && Alive(mSprite))
    {
        mSprite->set_spriteName((*mSpriteNames)[mIndex]);
        mSprite->MakePixelPerfect();
    }
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UISpriteAnimation, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(mFPS, mPrefix, mLoop).Private().Attribute<MoxelEngine::SerializeField>();
}
