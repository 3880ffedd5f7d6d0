// UIRoot: the top of a UI hierarchy. It scales the hierarchy so that one
// local unit below it is one virtual pixel of a screen of a fixed height
// (manual) or of the real height clamped to a range (automatic), under a UI
// camera of orthographic size 1. Every root is listed, so a message can
// reach every UI object.
#pragma once

#include <cstdint>
#include "Managed/Toolkit/Core/ToolkitScript.h"

namespace toolkit
{
class UIRoot : public MonoBehaviour
{
public:
    bool automatic = true;
    int32_t manualHeight = 800;
    int32_t minimumHeight = 320;
    int32_t maximumHeight = 1080;

    // Every root between its Awake and its OnDestroy, in that order.
    static Ref<ostrac::List<Ref<UIRoot>>> list();
    // The virtual screen height.
    int32_t activeHeight() const;
    // Virtual pixels per screen pixel.
    float pixelSizeAdjustment() const;

    void Awake();
    void OnDestroy();
    void Start();
    void Update();

    // To every root's object and its descendants, no receiver required.
    static void Broadcast(const Ref<String>& funcName);
    static void Broadcast(const Ref<String>& funcName, ostrac::Object* param);

    static constexpr char kOrthoCameraWarning[] =
        "UIRoot should not be active at the same time as UIOrthoCamera. Disabling UIOrthoCamera.";
    static constexpr char kNullParameterError[] =
        "SendMessage is bugged when you try to pass 'null' in the parameter field. It behaves as if no parameter was "
        "specified.";

private:
    OSTRAC_REGISTRATION_ACCESS;

    static void SendToRoots(const Ref<String>& funcName, ostrac::Object* param);

    Ref<Transform> mTrans;

    static Ref<ostrac::List<Ref<UIRoot>>> mRoots;
};
}  // namespace toolkit
