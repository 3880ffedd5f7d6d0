// TextCaption: a label of a screen that shows the text of one key of the
// game's text tables, so the caption follows the chosen language. The
// scene's own text stays until the tables are loaded.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class TextCaption : public MonoBehaviour
{
public:
    // Shows the key's text once the game's data and texts are loaded (a run
    // started on this screen has none and keeps the scene's text).
    void Start();
    // Shows the key's text on the label of this object; without a label
    // the error is logged once.
    void Apply();
    // Every caption under root, inactive ones included: after a change of
    // language, or once the screen has loaded the texts itself.
    static void ApplyUnder(const Ref<GameObject>& root);

    Ref<String> key;

private:
    bool mReportedMissingLabel = false;
};
}  // namespace bookstore
