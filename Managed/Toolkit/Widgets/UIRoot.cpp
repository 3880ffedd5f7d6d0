/*
 * Keeps a static list of the roots and gives each one the scale that fits its virtual height into
 * the camera's view. Awake caches the transform and joins the list, OnDestroy leaves it, and
 * Update rewrites the scale when the virtual height changes. Broadcast walks the same list to
 * reach the objects below the roots.
 */
#include "Managed/Toolkit/Widgets/UIRoot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Managed/Engine/Screen.h"
#include "Managed/Engine/SendMessageOptions.h"
#include "Managed/Toolkit/Widgets/UIOrthoCamera.h"

namespace toolkit
{
namespace
{
// The smallest height a root lays out for; also what a screen without a
// height (minimised, or before a display exists) counts as for the pixel size.
constexpr int32_t kLeastActiveHeight = 2;
constexpr int32_t kLeastScreenHeight = 1;
}  // namespace

Ref<ostrac::List<Ref<UIRoot>>> UIRoot::mRoots;

Ref<ostrac::List<Ref<UIRoot>>> UIRoot::list()
{
    if (!mRoots)
        mRoots = ostrac::List<Ref<UIRoot>>::Create();
    return mRoots;
}

int32_t UIRoot::activeHeight() const
{
    const int32_t height = std::max(kLeastActiveHeight, Screen::height());
    if (!automatic)
        return manualHeight;
    // With the default range, a screen of 240 pixels is laid out as 320 and one of 1440 as 1080.
    if (height < minimumHeight)
        return minimumHeight;
    if (height > maximumHeight)
        return maximumHeight;
    return height;
}

float UIRoot::pixelSizeAdjustment() const
{
    // A height of at least one pixel, so a drag is never multiplied by infinity.
    const int32_t height = std::max(kLeastScreenHeight, Screen::height());
    const float screenHeight = static_cast<float>(height);
    if (!automatic)
        return static_cast<float>(manualHeight) / screenHeight;
    if (height < minimumHeight)
        return static_cast<float>(minimumHeight) / screenHeight;
    // The branches must match activeHeight, so that drags and layout agree. A screen of 1440 with
    // a maximum of 1080 gives 0.75 virtual pixels per screen pixel.
    if (height > maximumHeight)
        return static_cast<float>(maximumHeight) / screenHeight;
    return 1.0f;
}

void UIRoot::Awake()
{
    mTrans = transform();
    list()->Add(Ref<UIRoot>(this));
}

void UIRoot::OnDestroy()
{
    const Ref<ostrac::List<Ref<UIRoot>>> roots = list();
    // Runs backwards, so a removal shifts only entries that were already checked.
    for (int32_t i = roots->Count() - 1; i >= 0; --i)
    {
        if ((*roots)[i].Get() == this)
            roots->RemoveAt(i);
    }
}

void UIRoot::Start()
{
    const Ref<UIOrthoCamera> ortho = GetComponentInChildren<UIOrthoCamera>();
    if (!Alive(ortho))
        return;
    Debug::LogWarning(String::Create(kOrthoCameraWarning).Get(), ortho.Get());
    ortho->set_enabled(false);
    // A size of 1 shows two world units of height, the span that the scale set in Update is made
    // for.
    if (const Ref<Camera> camera = ortho->gameObject()->GetComponent<Camera>(); Alive(camera))
        camera->set_orthographicSize(1.0f);
}

void UIRoot::Update()
{
    if (!mTrans)
        return;
    // A virtual height of 800 gives 0.0025, so 800 local units fill the two world units in view.
    const float s = 2.0f / static_cast<float>(activeHeight());
    const Vector3 scale = mTrans->localScale();
    // The smallest positive float as tolerance makes this a nearly exact comparison; it only
    // avoids writing an unchanged scale.
    constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
    if (std::fabs(scale.x - s) > kSmallest || std::fabs(scale.y - s) > kSmallest || std::fabs(scale.z - s) > kSmallest)
        mTrans->set_localScale(Vector3(s, s, s));
}

void UIRoot::SendToRoots(const Ref<String>& funcName, ostrac::Object* param)
{
    const Ref<ostrac::List<Ref<UIRoot>>> roots = list();
    for (int32_t i = 0; i < roots->Count(); ++i)
    {
        const Ref<UIRoot> root = (*roots)[i];
        if (Alive(root))
            root->BroadcastMessage(funcName, param, SendMessageOptions::DontRequireReceiver);
    }
}

void UIRoot::Broadcast(const Ref<String>& funcName) { SendToRoots(funcName, nullptr); }

void UIRoot::Broadcast(const Ref<String>& funcName, ostrac::Object* param)
{
    // A null parameter is refused and nothing is sent; callers without a parameter use the other
    // overload.
    if (param == nullptr)
    {
        Debug::LogError(kNullParameterError);
        return;
    }
    SendToRoots(funcName, param);
}
}  // namespace toolkit

OSTRAC_GAME_CLASS(toolkit::UIRoot, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(automatic, manualHeight, minimumHeight, maximumHeight);
    OSTRAC_STATIC_FIELD(mRoots).Private();
}
