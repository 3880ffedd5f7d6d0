// SocialScreen: what the leaderboard and the gift inbox share: ten rows a
// page over a list of other players, the rows' profile pictures fetched one
// after the other from the social network's graph, the loading overlays and
// the time-out box, the curtains they enter and leave through, and the
// bookkeeping that keeps a late answer from touching a newer request: every
// request takes a number, a time-out acts only for the request it belongs
// to, and a picture fetch writes only into the list it was started for.
#pragma once

#include "Managed/Engine/AudioClip.h"
#include "Managed/Engine/AudioSource.h"
#include "Managed/Engine/Material.h"
#include "Managed/Engine/Texture.h"
#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Controls/UIDraggablePanel.h"
#include "Managed/Toolkit/Controls/UIGrid.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UITexture.h"
#include "Platform/ScriptRuntime/Enumerator.h"

namespace bookstore
{
class SocialScreen : public MonoBehaviour
{
public:
    // Rows on a page; list index = page * kRowsPerPage + row.
    static constexpr int32_t kRowsPerPage = 10;
    // Seconds a login or list request may take before the screen gives up.
    static constexpr float kLoginTimeoutSeconds = 30.0f;

    // Pages of `count` entries: none for an empty list.
    static int32_t PageCount(int32_t count);

    // The curtains: opening (slideIn != 0) lets the back key work once they
    // settle; closing shows the loading picture and keeps it off.
    ostrac::Enumerator MoveCurtain(int32_t slideIn);

    // A new request: loading set; earlier time-outs no longer act.
    int32_t BeginRequest();
    // The request is over (answered or cancelled).
    void EndRequest();
    // Whether `request` is the one under way.
    bool Awaiting(int32_t request) const { return loading && request == requestNumber; }

    int32_t page = 0;
    int32_t maxPage = 0;
    bool loading = false;
    bool canBack = true;
    bool loadImgs = false;
    Ref<List<MoxelEngine::Texture*>> profileImgs = List<MoxelEngine::Texture*>::Create();

    ostrac::Array<Ref<GameObject>> panelLoading;
    ostrac::Array<Ref<GameObject>> board;
    ostrac::Array<Ref<toolkit::UILabel>> txtName;
    ostrac::Array<Ref<toolkit::UITexture>> profilePic;
    Ref<MoxelEngine::Texture> defaultImg;
    Ref<GameObject> nextButton;
    Ref<GameObject> prevButton;
    Ref<toolkit::UIGrid> grid;
    Ref<toolkit::UIDraggablePanel> draggablePanel;
    Ref<GameObject> screenFilter;
    Ref<GameObject> leftCurtain;
    Ref<GameObject> rightCurtain;
    Ref<GameObject> loadingImg;
    float curtainMoveSpeed = 1.0f;
    Ref<GameObject> panelTimeout;
    Ref<toolkit::UILabel> timeoutLabel;
    Ref<MoxelEngine::AudioSource> sfx;
    Ref<MoxelEngine::AudioClip> loadingSound;

protected:
    OSTRAC_REGISTRATION_ACCESS;

    // A run that started on this screen has not been through the title,
    // which loads the game's records and texts, nor the entrance, which
    // hands the local services their fixtures: both are done here.
    static void LoadGameDataWhenMissing();
    // A new list of `count` entries: every picture the default, page count
    // anew, earlier picture fetches stopped.
    void StartList(int32_t count);
    // Rows from end % 10 on hidden when the page is not full (all of them
    // for an empty list).
    void HideRowsPastEnd(int32_t end);
    void ResetScroll();
    void RepositionRows();
    // Paging buttons as the page allows.
    void ShowPagingButtons();
    // The list index's picture on its row.
    void SetProfileImg(int32_t index);
    // The user's picture from the graph into profileImgs[index] when the
    // graph says it is the user's own and it decodes; the default stays
    // otherwise, and nothing is written once a newer list has come.
    ostrac::Enumerator FetchProfilePicture(Ref<String> userId, int32_t index, int32_t list);
    bool ListIsCurrent(int32_t list) const { return list == listNumber; }
    // Whether the back key was released on this frame.
    static bool BackKeyReleased();
    void PlayEffect(const Ref<MoxelEngine::AudioClip>& clip);

    int32_t requestNumber = 0;
    int32_t listNumber = 0;
    ostrac::Array<Ref<MoxelEngine::Material>> rowMaterials;
};
}  // namespace bookstore
