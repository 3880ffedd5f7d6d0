// CheerInterfaceManager: the prompt panel the title drops into its screen.
// "News" fetches the news service's item (a text, perhaps a picture, and a
// link the yes button opens); "Review" asks for a rating on the store's
// page; "Social" invites the player to the social screen. The yes and no
// buttons' messages end it.
#pragma once

#include "Managed/Game/GameScript.h"
#include "Managed/Toolkit/Widgets/UILabel.h"
#include "Managed/Toolkit/Widgets/UISprite.h"
#include "Managed/Toolkit/Widgets/UITexture.h"

namespace bookstore
{
class CheerInterfaceManager : public MonoBehaviour
{
public:
    // The bundle's key of the news service's base address, and the
    // environment variable that overrides it. With neither, no request is
    // made and the panel stays hidden.
    static constexpr char kNewsServerKey[] = "NewsServerURL";
    static constexpr char kNewsServerVariable[] = "PELLMORA_NEWS_SERVER_URL";
    // The id the news service knows this game by.
    static constexpr char kNewsAppId[] = "pellmora.bookstore";
    // Larger pictures are refused before they are decoded.
    static constexpr int32_t kMaxPictureBytes = 4 << 20;

    void Start();
    void SetMode(Ref<String> mode);
    ostrac::Enumerator GetNews();
    void ClickYes();
    void ClickNo();
    void PressYes();
    void PressNo();

    Ref<toolkit::UILabel> msgLabel;
    Ref<toolkit::UILabel> imageLabel;
    Ref<toolkit::UITexture> imageTexture;
    Ref<toolkit::UISprite> frameTexture;

private:
    OSTRAC_REGISTRATION_ACCESS;

    void ShowPictureLayout(bool picture);
    void SetChildrenActive(bool active);
    ostrac::Enumerator GetPicture();

    Ref<String> mode;
    Ref<String> targetURL;
    Ref<String> imageURL;
};
}  // namespace bookstore
