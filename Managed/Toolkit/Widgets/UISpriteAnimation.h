// UISpriteAnimation: a flip-book on the sprite widget of its object. The
// frames are the atlas' sprites whose names begin with a prefix, sorted by
// the invariant culture (number them with leading zeros: "a10" sorts before
// "a2"), shown at a fixed rate on the game's scaled clock, so the book
// stops while the time scale is 0. At most one frame advances per update.
#pragma once

#include <cstdint>

#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/String.h"

namespace toolkit
{
class UISprite;

class UISpriteAnimation : public MonoBehaviour
{
public:
    UISpriteAnimation();

    int32_t frames() const { return mSpriteNames->Count(); }
    int32_t framesPerSecond() const { return mFPS; }
    void set_framesPerSecond(int32_t value) { mFPS = value; }
    const Ref<String>& namePrefix() const { return mPrefix; }
    // A different prefix rebuilds the frames at once.
    void set_namePrefix(const Ref<String>& value);
    bool loop() const { return mLoop; }
    void set_loop(bool value) { mLoop = value; }
    bool isPlaying() const { return mActive; }
    // Plays again; the next frame shown is the second.
    void Reset();
    void RebuildSpriteList();
    // The frame names in the order shown.
    const Ref<ostrac::List<Ref<String>>>& spriteNames() const { return mSpriteNames; }

    void Start();
    void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;

    int32_t mFPS = 30;
    Ref<String> mPrefix;
    bool mLoop = true;
    Ref<UISprite> mSprite;
    float mDelta = 0.0f;
    int32_t mIndex = 0;
    bool mActive = true;
    Ref<ostrac::List<Ref<String>>> mSpriteNames;
};
}  // namespace toolkit
