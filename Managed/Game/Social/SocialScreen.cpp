/*
 * Does the work that paged lists of other players have in common. StartList sets up a list with
 * default pictures, FetchProfilePicture replaces them one entry at a time, and SetProfileImg puts
 * an entry's picture on its row. Work that spans several frames is guarded by two counters:
 * requestNumber for requests and listNumber for picture fetches. Nothing is aborted from outside;
 * a fetch compares its number after each wait and ends itself when it is out of date.
 */
#include "Managed/Game/Social/SocialScreen.h"

#include <string>

#include "Managed/Engine/Input.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Engine/WWW.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Framework/LocalServices.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Screens/Activation.h"
#include "Managed/Game/Screens/NewsAnswer.h"
#include "Managed/Game/Screens/ScreenTransitions.h"
#include "Managed/Game/Social/ProfilePictureAnswer.h"
#include "Managed/Game/Social/SocialAddresses.h"
#include "Managed/Game/SoundManager.h"
#include "Managed/Toolkit/Controls/TweenPosition.h"

namespace bookstore
{
namespace
{
constexpr char kProfilePictureShader[] = "Unlit/Transparent Colored (AlphaClip)";

void SocialCurtainTo(const Ref<GameObject>& curtain, float seconds, float x)
{
    if (Object::Exists(curtain.Get()))
        toolkit::TweenPosition::Begin(curtain.Get(), seconds, Vector3(x, 0.0f, 0.0f));
}

// PNG's eight-byte signature or JPEG's start-of-image marker: the texture
// loader shows an error image for anything else, which is no picture.
bool LooksLikePicture(const ostrac::Array<uint8_t>& bytes)
{
    static constexpr uint8_t kPNGSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!bytes)
        return false;
    const int32_t length = bytes.Length();
    if (length >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return true;
    if (length < static_cast<int32_t>(sizeof kPNGSignature))
        return false;
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof kPNGSignature); ++i)
    {
        if (bytes[i] != kPNGSignature[i])
            return false;
    }
    return true;
}

bool DownloadFailed(const Ref<MoxelEngine::WWW>& download)
{
    if (!download)
        return true;
    const Ref<String> error = download->error();
    return error && error->GetLength() > 0;
}
}  // namespace

int32_t SocialScreen::PageCount(int32_t count)
{
    if (count <= 0)
        return 0;
    // Rounds up: 23 entries give 2 full pages and 1 more, while 20 give exactly 2.
    return count / kRowsPerPage + (count % kRowsPerPage != 0 ? 1 : 0);
}

ostrac::Enumerator SocialScreen::MoveCurtain(int32_t slideIn)
{
    // Cleared before the first wait, so that the back key is off for the whole movement. Only the
    // opening branch sets it again.
    canBack = false;
    if (slideIn != 0)
    {
        SocialCurtainTo(leftCurtain, curtainMoveSpeed, kCurtainOpenX);
        SocialCurtainTo(rightCurtain, curtainMoveSpeed, -kCurtainOpenX);
        co_yield WaitForSeconds::Create(curtainMoveSpeed + kCurtainSettleSeconds);
        // The filter goes last when opening and comes first when closing, so it is active for as
        // long as the curtains move.
        Activate(screenFilter, false);
        canBack = true;
        co_return;
    }
    Activate(screenFilter, true);
    SocialCurtainTo(leftCurtain, curtainMoveSpeed, kCurtainClosedX);
    SocialCurtainTo(rightCurtain, curtainMoveSpeed, -kCurtainClosedX);
    co_yield WaitForSeconds::Create(curtainMoveSpeed);
    PlayEffect(loadingSound);
    co_yield WaitForSeconds::Create(kCurtainSettleSeconds);
    Activate(loadingImg, true);
    co_yield WaitForSeconds::Create(kLoadingSeconds);
}

int32_t SocialScreen::BeginRequest()
{
    loading = true;
    // The caller keeps this number and hands it to Awaiting later. A newer request raises
    // requestNumber, so the older number no longer matches.
    return ++requestNumber;
}

void SocialScreen::EndRequest() { loading = false; }

void SocialScreen::LoadGameDataWhenMissing()
{
    if (DataManager::IsLoaded)
        return;
    DataManager::LoadData();
    TextManager::Init();
    Tollfen::LocalServices::ApplyFixtures();
}

void SocialScreen::StartList(int32_t count)
{
    // Makes ListIsCurrent false for the fetches still running, which then end without writing into
    // the list refilled below.
    ++listNumber;
    profileImgs->Clear();
    maxPage = PageCount(count);
    for (int32_t i = 0; i < count; ++i)
        profileImgs->Add(defaultImg.Get());
}

void SocialScreen::HideRowsPastEnd(int32_t end)
{
    // end is the index after the last entry shown. With 23, rows 3 to 9 are hidden; with 20 the
    // page is full and nothing is; with 0 all ten are.
    if (end % kRowsPerPage == 0 && end != 0)
        return;
    for (int32_t row = end % kRowsPerPage; row < kRowsPerPage && row < board.Length(); ++row)
        ActivateRecursively(board[row], false);
}

void SocialScreen::ResetScroll()
{
    if (Object::Exists(draggablePanel.Get()))
        draggablePanel->ResetPosition();
}

void SocialScreen::RepositionRows()
{
    if (Object::Exists(grid.Get()))
        grid->repositionNow = true;
}

void SocialScreen::ShowPagingButtons()
{
    // Pages count from 0: with 3 pages, next shows on 0 and 1, prev on 1 and 2. An empty list has
    // maxPage 0, which hides next on page 0.
    Activate(nextButton, page < maxPage - 1);
    Activate(prevButton, page > 0);
}

void SocialScreen::SetProfileImg(int32_t index)
{
    // Index 23 belongs to row 3. The page on show is not checked, so the caller must pass an index
    // that lies on it.
    const int32_t row = index % kRowsPerPage;
    if (index < 0 || index >= profileImgs->Count() || row >= profilePic.Length() ||
        !Object::Exists(profilePic[row].Get()))
        return;
    // The picture is set on the material, so each row needs its own; a shared one would give all
    // rows the same picture. They are made once and reused from page to page.
    if (!rowMaterials)
        rowMaterials = ostrac::Array<Ref<MoxelEngine::Material>>::Create(kRowsPerPage);
    if (!Object::Exists(rowMaterials[row].Get()))
    {
        const Ref<MoxelEngine::Shader> shader = MoxelEngine::Shader::Find(Str(kProfilePictureShader));
        if (!shader)
            return;
        rowMaterials[row] = MoxelEngine::Material::Create(shader.Get());
    }
    rowMaterials[row]->set_mainTexture((*profileImgs)[index].Get());
    profilePic[row]->set_material(rowMaterials[row]);
}

ostrac::Enumerator SocialScreen::FetchProfilePicture(Ref<String> userId, int32_t index, int32_t list)
{
    const std::string graph = SocialSetting(SocialAddress::Graph);
    const std::string user = "/" + PercentEncoded(ostrac::Utf8(userId));
    const Ref<MoxelEngine::WWW> answer = MoxelEngine::WWW::Create(Str(graph + user + "/picture?redirect=false"));
    // Looks again every frame and stops waiting as soon as a newer list has come.
    while (answer && !answer->isDone() && ListIsCurrent(list))
        co_yield nullptr;
    if (!ListIsCurrent(list) || DownloadFailed(answer))
        co_return;
    const Ref<String> text = answer->text();
    // The first answer only describes the picture. The image itself is requested only when that
    // answer says it is the user's own.
    if (!text || text->GetLength() == 0 ||
        ReadProfilePictureAnswer(ostrac::Utf8(text)) != ProfilePictureAnswer::OwnPicture)
        co_return;
    const Ref<MoxelEngine::WWW> picture = MoxelEngine::WWW::Create(Str(graph + user + "/picture?type=square"));
    while (picture && !picture->isDone() && ListIsCurrent(list))
        co_yield nullptr;
    if (!ListIsCurrent(list) || DownloadFailed(picture))
        co_return;
    const Ref<MoxelEngine::Texture2D> texture = MoxelEngine::Texture2D::Create(2, 2);
    const ostrac::Array<uint8_t> bytes = picture->bytes();
    if (!texture || !LooksLikePicture(bytes) || !texture->LoadImage(bytes.GetObject()))
    {
        Debug::LogWarning("SocialScreen: a profile picture did not decode; the default picture stays.");
        co_return;
    }
    // No wait lies between the last ListIsCurrent check and this write, so the list is still the
    // right one. The row itself changes only when SetProfileImg is called for the index.
    if (index < profileImgs->Count())
        (*profileImgs)[index] = texture.Get();
}

bool SocialScreen::BackKeyReleased() { return Input::GetKeyUp(KeyCode::Escape); }

void SocialScreen::PlayEffect(const Ref<MoxelEngine::AudioClip>& clip)
{
    // Checked here because SoundManager logs an error for a missing source; a screen without one
    // just stays silent.
    if (Object::Exists(sfx.Get()))
        SoundManager::PlaySound(sfx, clip, false);
}
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::SocialScreen, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(page, maxPage, loading, canBack, loadImgs, panelLoading, board, txtName, profilePic, defaultImg,
                  nextButton, prevButton, grid, draggablePanel, screenFilter, leftCurtain, rightCurtain, loadingImg,
                  curtainMoveSpeed, panelTimeout, timeoutLabel, sfx, loadingSound);
    OSTRAC_FIELDS(profileImgs, requestNumber, listNumber, rowMaterials).Private();
    OSTRAC_METHOD(MoveCurtain);
}
