// InboxManager: the gift inbox: the gifts friends sent and the player has
// not accepted, ten a page with the sender's picture and two-line name;
// accepting one marks it on the backend and gives a jewel, saved at once.
// Each accept's answer names its own gift, so answers in any order remove
// the right rows.
#pragma once

#include "Managed/Game/Data/SaveProfiles.h"
#include "Managed/Game/Social/SocialHelper.h"
#include "Managed/Game/Social/SocialScreen.h"

namespace bookstore
{
class InboxManager : public SocialScreen
{
public:
    // Jewels for each accepted gift.
    static constexpr int32_t kAcceptReward = 1;

    void Start();
    void Update();

    void SetPanel(bool boardShown, bool loadingShown);
    void CallbackShowInbox();
    void showInboxProfile(int32_t p);
    void hideInboxProfile();
    ostrac::Enumerator GetProfileImage();
    void NextPage();
    void PreviousPage();

    // The accept button of a row on the page shown; a row past the list
    // does nothing.
    void AcceptGiftOnRow(int32_t row);
    template <int32_t Row>
    void AcceptGift()
    {
        AcceptGiftOnRow(Row);
    }
    void ShowDialog();
    void HideDialog();
    // The backend's answer for the gift: on success its row goes, a jewel
    // is added and saved, and the page moves back when it has emptied.
    void CallbackAcceptGift(const Ref<String>& giftId, bool succeeded);
    ostrac::Enumerator TimeOutLogIn();
    void ClickButton(const Ref<GameObject>& button);
    ostrac::Enumerator LoadLeaderboard();

    Ref<GameObject> panelInbox;
    Ref<GameObject> panelBoard;
    Ref<GameObject> panelDialog;
    Ref<toolkit::UILabel> textDialog;
    Ref<GameObject> emptyUI;
    Ref<ShopProfile> shopProfile;

private:
    OSTRAC_REGISTRATION_ACCESS;

    ostrac::Enumerator TimeOutRequest(int32_t request);
    void ShowPage(int32_t newPage);
};

// One accept under way: the gift it is for, handed to the inbox with the
// backend's answer.
class InboxAcceptReply : public ostrac::Object
{
public:
    void Answered(bool succeeded);

    Ref<String> giftId;
    Ref<InboxManager> inbox;
};
}  // namespace bookstore
