/*
 * Runs a prompt whose behaviour hangs on the mode string. SetMode must come first: for News it
 * hides the children and starts GetNews, which fills in the text and targetURL and, when the item
 * has a picture, hands over to GetPicture; for other modes it shows the text stored under the
 * mode's name. The button handlers compare the same string, so before SetMode only ClickNo has an
 * effect. Missing widgets are passed over, and a news answer that cannot be read destroys the
 * panel.
 */
#include "Managed/Game/Screens/CheerInterfaceManager.h"

#include <string>

#include "Managed/Engine/Application.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/WWW.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/NewsAnswer.h"
#include "Managed/Toolkit/Tools/WispTools.h"
#include "Managed/Toolkit/Widgets/UIAnchor.h"

namespace bookstore
{
namespace
{
constexpr char kStoreReviewKey[] = "StoreReviewURL";
constexpr char kStoreReviewVariable[] = "PELLMORA_STORE_REVIEW_URL";

bool IsMode(const Ref<String>& mode, const char* name) { return mode && mode->Equals(name); }

template <class Widget>
void ActivateObjectOf(const Ref<Widget>& widget, bool active)
{
    // The widget is tested first because gameObject() is called on it before Activate can check
    // anything.
    if (Object::Exists(widget.Get()))
        Activate(widget->gameObject(), active);
}

void ShowText(const Ref<toolkit::UILabel>& label, const Ref<String>& text)
{
    if (Object::Exists(label.Get()))
        label->set_text(text);
}

void SendToUIRoot(const char* message, const Ref<GameObject>& argument)
{
    const Ref<GameObject> root = GameObject::Find(Str("UI Root (2D)"));
    if (!Object::Exists(root.Get()))
    {
        Debug::LogError("CheerInterfaceManager: the scene has no 'UI Root (2D)' to tell of the press.");
        return;
    }
    root->SendMessage(Str(message), argument.Get(), SendMessageOptions::DontRequireReceiver);
}

// A finished download that failed, or none at all.
bool Failed(const Ref<WWW>& download)
{
    if (!download)
        return true;
    const Ref<String> error = download->error();
    return error && error->GetLength() > 0;
}

// The download is taken by value so that the coroutine holds its own reference across the yields;
// a null one ends the wait at once.
ostrac::Enumerator WaitFor(Ref<WWW> download)
{
    while (download && !download->isDone())
        co_yield nullptr;
}
}  // namespace

void CheerInterfaceManager::Start()
{
    // The anchor is looked up on the parent, so the panel must already be attached to it when
    // Start runs.
    const Ref<Transform> parent = transform()->parent();
    const Ref<toolkit::UIAnchor> anchor = parent ? parent->GetComponent<toolkit::UIAnchor>() : nullptr;
    const Ref<GameObject> camera = GameObject::Find(Str("Camera"));
    if (anchor && Object::Exists(camera.Get()))
        anchor->uiCamera = camera->GetComponent<Camera>();
}

void CheerInterfaceManager::SetMode(Ref<String> newMode)
{
    const Vector3 at = transform()->localPosition();
    transform()->set_localPosition(Vector3(at.x, at.y, -10.0f));
    mode = newMode;
    if (IsMode(mode, "News"))
    {
        // Only the children are switched off; the object itself stays active to run the coroutine.
        SetChildrenActive(false);
        StartCoroutine(GetNews());
        return;
    }
    ShowPictureLayout(false);
    // The text key is built from the mode, so Review reads Cheer_Review.
    ShowText(msgLabel, TextManager::GetText(Str(("Cheer_" + ostrac::Utf8(mode)).c_str())));
}

ostrac::Enumerator CheerInterfaceManager::GetNews()
{
    const Ref<String> server = Application::GetConfiguredAddress(Str(kNewsServerKey), Str(kNewsServerVariable));
    if (server->GetLength() == 0)
    {
        Debug::Log("News: no news server is configured; the news panel stays hidden.");
        co_return;
    }
    if (!IsWebAddress(server))
    {
        Debug::LogWarning("News: the news server's address is no http or https address; nothing is asked.");
        co_return;
    }
    std::string address = ostrac::Utf8(server.Get());
    // Trailing slashes go first, so a base ending in two of them still joins the path with a
    // single one.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    address += "/appnews/?app_id=" + ostrac::Utf8(WWW::EscapeURL(Str(kNewsAppId)).Get());
    const Ref<WWW> answer = toolkit::WispTools::OpenURL(Str(address.c_str()));
    co_yield StartCoroutine(WaitFor(answer));
    // A failed download only waits a frame here; whether the panel goes or stays is decided by
    // reading the answer below.
    if (Failed(answer))
        co_yield nullptr;
    NewsItem item;
    if (!answer || !ReadNewsAnswer(answer->text(), item))
    {
        Object::Destroy(gameObject());
        co_return;
    }
    if (item.hasCode)
        co_yield nullptr;
    // Must precede ShowPictureLayout, which can switch the picture widgets off but never on.
    SetChildrenActive(true);
    targetURL = item.targetURL;
    if (!item.imageURL)
    {
        ShowPictureLayout(false);
        ShowText(msgLabel, item.message);
        co_return;
    }
    ShowPictureLayout(true);
    imageURL = item.imageURL;
    ShowText(imageLabel, item.message);
    co_yield StartCoroutine(GetPicture());
}

ostrac::Enumerator CheerInterfaceManager::GetPicture()
{
    const Ref<WWW> picture = toolkit::WispTools::OpenURL(imageURL);
    co_yield StartCoroutine(WaitFor(picture));
    if (Failed(picture))
    {
        co_yield nullptr;
        Debug::LogWarning("News: the picture could not be downloaded; the panel shows its caption alone.");
        co_return;
    }
    // The limit is 4 << 20, or 4,194,304 bytes, and a picture of exactly that size is still shown.
    // The test has to stand before the call to texture().
    if (picture->bytes().Length() > kMaxPictureBytes)
    {
        Debug::LogWarning("News: the picture is larger than 4 MiB; it is not shown.");
        co_return;
    }
    if (Object::Exists(imageTexture.Get()))
        imageTexture->set_mainTexture(picture->texture());
}

void CheerInterfaceManager::ClickYes()
{
    if (IsMode(mode, "Review"))
    {
        Debug::Log("Go to review site");
        // The flag is stored before the page address is checked, so it is set even when no page
        // can be opened.
        PlayerPrefs::SetInt(Str("GameReviewed"), 1);
        Object::Destroy(gameObject());
        const Ref<String> page = Application::GetConfiguredAddress(Str(kStoreReviewKey), Str(kStoreReviewVariable));
        if (IsWebAddress(page))
            Application::OpenURL(page);
        else
            Debug::LogWarning("CheerInterfaceManager: this build names no store review page; nothing is opened.");
    }
    else if (IsMode(mode, "Social"))
    {
        Debug::Log("Go to social screen");
        Object::Destroy(gameObject());
        SendToUIRoot("OpenSocial", nullptr);
    }
    else if (IsMode(mode, "News"))
    {
        Object::Destroy(gameObject());
        // No link is known until the item has arrived, or when it carries none; the press then
        // just closes the panel.
        if (targetURL)
            Application::OpenURL(targetURL);
    }
}

void CheerInterfaceManager::ClickNo() { Object::Destroy(gameObject()); }

void CheerInterfaceManager::PressYes()
{
    // Unlike ClickYes this leaves the panel up: it only passes ButtonSocial to the UI root, and
    // does nothing in the other modes.
    if (IsMode(mode, "Social"))
        SendToUIRoot("ActionButton", GameObject::Find(Str("ButtonSocial")));
}

void CheerInterfaceManager::PressNo() { PressYes(); }

void CheerInterfaceManager::ShowPictureLayout(bool picture)
{
    ActivateObjectOf(msgLabel, !picture);
    if (picture)
        return;
    ActivateObjectOf(imageLabel, false);
    ActivateObjectOf(imageTexture, false);
    ActivateObjectOf(frameTexture, false);
}

void CheerInterfaceManager::SetChildrenActive(bool active)
{
    const Ref<Transform> self = transform();
    for (int32_t i = 0; i < self->childCount(); ++i)
        Activate(self->GetChild(i)->gameObject(), active);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::CheerInterfaceManager, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(msgLabel, imageLabel, imageTexture, frameTexture);
    OSTRAC_FIELDS(mode, targetURL, imageURL).Private();
    OSTRAC_METHOD(SetMode);
    OSTRAC_METHOD(GetNews);
    OSTRAC_METHOD(ClickYes);
    OSTRAC_METHOD(ClickNo);
    OSTRAC_METHOD(PressYes);
    OSTRAC_METHOD(PressNo);
}
