// UITooltip: the scene's one tooltip window, a label on a sliced-sprite
// background. ShowText puts a text in it next to the mouse (the pointer at
// the window's top-left corner, pushed back only as far as the screen
// needs) and fades it in; an empty text fades it out. With scaling
// transitions the window also grows from 1.5 times its size and slides in.
#pragma once

#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Core/UIWidget.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UISlicedSprite.h"
#include "Platform/ScriptRuntime/Array.h"

namespace toolkit
{
class UITooltip : public MonoBehaviour
{
public:
    Ref<Camera> uiCamera;
    Ref<UILabel> text;
    Ref<UISlicedSprite> background;
    float appearSpeed = 10.0f;
    bool scalingTransitions = true;

    // A fade counts as finished this close to its goal.
    static constexpr float kFadeSnap = 0.001f;
    static constexpr float kGrownScale = 1.5f;
    static constexpr float kSlideShare = 0.25f;
    static constexpr char kNoPlaceWarning[] =
        "UITooltip: the screen or the window's scale is zero; the window keeps its last place";

    // On the scene's tooltip; nothing when there is none.
    static void ShowText(const Ref<String>& tooltipText);
    void SetText(const Ref<String>& tooltipText);
    void SetAlpha(float val);

    void Awake();
    void OnDestroy();
    void Start();
    void Update();

private:
    OSTRAC_REGISTRATION_ACCESS;

    // Places the window with the mouse point in camera space; false, the
    // window left where it was, when the screen or the scale is degenerate.
    bool PlaceWithCamera();
    void PlaceOnScreen();

    Ref<Transform> mTrans;
    float mTarget = 0.0f;
    float mCurrent = 0.0f;
    Vector3 mPos = Vector3::zero();
    Vector3 mSize = Vector3::zero();
    ComponentArray<UIWidget> mWidgets;

    static Ref<UITooltip> mInstance;
};
}  // namespace toolkit
