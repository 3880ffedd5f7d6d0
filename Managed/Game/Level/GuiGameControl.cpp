#include "Managed/Game/Level/GuiGameControl.h"

#include <string>

#include "Managed/Engine/Material.h"
#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/PlayerPrefs.h"
#include "Managed/Engine/Shader.h"
#include "Managed/Engine/YieldInstructions.h"
#include "Managed/Game/Data/DataManager.h"
#include "Managed/Game/Data/TextManager.h"
#include "Managed/Game/Level/LevelText.h"
#include "Managed/Game/LevelPlay/EventManager.h"
#include "Managed/Game/LevelPlay/GameManager.h"
#include "Managed/Toolkit/Input/UIImageButton.h"

namespace bookstore
{
namespace
{
constexpr int32_t kHudLevelsPerChapter = 5;
constexpr float kBarFullWidth = 260.0f;
constexpr float kPopUpSeconds = 3.0f;
constexpr float kPopUpRise = 10.0f;
constexpr float kArrowRestY = 50.0f;
constexpr float kArrowSpeed = 10.0f;
constexpr float kArrowTravel = 5.0f;
constexpr int32_t kHalfTargetPopUp = 0;
constexpr int32_t kThreeQuartersPopUp = 1;
constexpr int32_t kHappyTargetPopUp = 2;
constexpr int32_t kMoneyTargetPopUp = 3;
constexpr const char* kThiefDialog = "theif_event";
constexpr float kThiefShare = 0.2f;
constexpr int32_t kCoinSkill = 0;
constexpr int32_t kHeartSkill = 1;
constexpr int32_t kStopTimeSkill = 2;
// Skill 2 refills the customers' moods only this long after it starts.
constexpr float kHeartRefillSeconds = 0.2f;

// The meter's clip height for each disturbance from -2 to 4.
constexpr int32_t kLeastDisturbance = -2;
constexpr float kMeterHeights[] = {-20.0f, -15.0f, -10.0f, 0.0f, 10.0f, 20.0f, 30.0f};

void SetCollider(const Ref<GameObject>& button, bool enabled)
{
    if (!Object::Exists(button.Get()))
        return;
    if (const Ref<Collider> collider = button->GetComponent<Collider>())
        collider->set_enabled(enabled);
}

void ShowTree(const Ref<GameObject>& object, bool shown)
{
    if (Object::Exists(object.Get()))
        object->SetActiveRecursively(shown);
}

// Whether the player owns special item i; a profile with fewer items has none.
bool HasSpecialItem(int32_t i)
{
    auto& items = *DataManager::shopProfile->specialItem;
    return i < items.Count() && items[i] != nullptr && items[i]->HasItem == 1;
}

void SetScaleX(const Ref<Transform>& transform, float x)
{
    if (!transform)
        return;
    Vector3 scale = transform->localScale();
    scale.x = x;
    transform->set_localScale(scale);
}

void SetWidgetColor(const Ref<toolkit::UISlicedSprite>& sprite, const Color& color)
{
    if (sprite)
        sprite->set_color(color);
}

}  // namespace

void GuiGameControl::Start()
{
    if (const Ref<GameObject> holder = GameObject::Find(Str("GameManager")))
        gameManager = holder->GetComponent<GameManager>();
    EventManager::OnEnterGameplay();
    SetSkillDeactive();
    if (happySprite)
        happyUI = happySprite->GetComponent<toolkit::UISlicedSprite>();
    if (moneySprite)
        moneyUI = moneySprite->GetComponent<toolkit::UISlicedSprite>();
    for (const Ref<toolkit::UISlicedSprite>& bar : {happyUI, moneyUI})
        if (bar)
            bar->set_alpha(0.0f);
}

void GuiGameControl::GreyOutSkill(int32_t i)
{
    SetCollider(skill[i], false);
    const Ref<String> greyed = Str(std::to_string(i + 1) + "C");
    if (const Ref<toolkit::UIImageButton> button = skill[i]->GetComponent<toolkit::UIImageButton>())
    {
        button->normalSprite = greyed;
        button->hoverSprite = greyed;
        button->pressedSprite = greyed;
    }
    // The level-scene check makes the icon "Background" the button's first child.
    if (skill[i]->transform()->childCount() == 0)
        return;
    if (const Ref<toolkit::UISprite> icon = skill[i]->transform()->GetChild(0)->GetComponent<toolkit::UISprite>())
        icon->set_spriteName(greyed);
}

void GuiGameControl::SetSkillDeactive()
{
    for (int32_t i = 0; i < kSkills && i < skill.Length(); ++i)
        if (!HasSpecialItem(i) && Object::Exists(skill[i].Get()))
            GreyOutSkill(i);
}

ostrac::Enumerator GuiGameControl::UseSkill(Ref<GameObject> button)
{
    if (!Object::Exists(gameManager.Get()) || gameManager->haveTutorial)
        co_return;
    int32_t used = -1;
    for (int32_t i = 0; i < kSkills && i < skill.Length(); ++i)
        if (button && skill[i].Get() == button.Get())
            used = i;
    if (used < 0 || gameManager->activeSkill[used] || !HasSpecialItem(used))
        co_return;
    gameManager->activeSkill[used] = true;
    (*DataManager::shopProfile->specialItem)[used]->HasItem = 0;
    DataManager::SaveData();
    if (used == kCoinSkill)
        ShowCoinFX();
    if (Object::Exists(fullscreenFX[used].Get()))
        Object::Instantiate(Ref<Object>(fullscreenFX[used]), Vector3(0.5f, 0.5f, 100.0f), Quaternion::identity());
    if (used == kStopTimeSkill && Object::Exists(fxStopTime.Get()))
        fxStopTime->SetActive(true);
    StartCoroutine(TimeUpSkill(used));
    if (used == kHeartSkill)
    {
        co_yield WaitForSeconds::Create(kHeartRefillSeconds);
        gameManager->haveUseItemHeart = true;
    }
    SetSkillDeactive();
}

ostrac::Enumerator GuiGameControl::TimeUpSkill(int32_t index)
{
    static constexpr float kSkillSeconds[kSkills] = {30.0f, 10.0f, 30.0f};
    co_yield WaitForSeconds::Create(kSkillSeconds[index]);
    if (Object::Exists(gameManager.Get()))
        gameManager->activeSkill[index] = false;
}

void GuiGameControl::ShowCoinFX()
{
    if (!Object::Exists(fxCoin.Get()) || !fxPoint)
        return;
    Object::Instantiate(Ref<Object>(fxCoin), fxPoint->position(), Quaternion::Euler(-90.0f, 0.0f, 0.0f));
}

void GuiGameControl::Update()
{
    if (!Object::Exists(gameManager.Get()))
        return;
    GameManager& day = *gameManager;
    if (stageTime && day.wholeGameTime > 0.0f)
        stageTime->set_localEulerAngles(Vector3(0.0f, 0.0f, Mathf::Lerp(0.0f, -360.0f, day.GetGameTime())));
    if (Object::Exists(dialogPanel.Get()) && dialogPanel->activeSelf())
        DialogStep();
    if (day.showCloseSign && Object::Exists(closeSign[0].Get()) && !closeSign[0]->activeSelf())
    {
        if (sfx && closeSound)
            sfx->PlayOneShot(closeSound.Get(), 1.0f);
        for (const Ref<GameObject>& sign : closeSign)
            ShowTree(sign, true);
    }
    if (!day.isTimeUp)
        SetDisturbanceMeter();
    if (stageLevel && stageLevel.Length() >= 2)
    {
        if (stageLevel[0])
            stageLevel[0]->set_text(Str(std::to_string(GetLevel())));
        if (stageLevel[1])
            stageLevel[1]->set_text(Str(std::to_string(GetSubLevel())));
    }
    FillHappinessBar();
    FillMoneyBar();
    RaisePopUps();
}

void GuiGameControl::DialogStep()
{
    GameManager& day = *gameManager;
    if (arrowDialog)
    {
        Vector3 position = arrowDialog->localPosition();
        position.y = kArrowRestY + Mathf::PingPong(Time::realtimeSinceStartup() * kArrowSpeed, kArrowTravel);
        arrowDialog->set_localPosition(position);
    }
    if (!day.isPause)
    {
        day.isPause = true;
        ShowTree(pauseButton, false);
        Time::set_timeScale(0.0f);
        dialogCount = DialogLineCount(dialogID);
        LockSkills(true);
    }
    else if (countingDialog < dialogCount)
        ShowLine();
    else
    {
        day.isPause = false;
        Time::set_timeScale(GameManager::gameTimeScale);
        dialogPanel->SetActive(false);
        ShowTree(pauseButton, true);
        LockSkills(false);
    }
}

void GuiGameControl::ShowLine()
{
    const Ref<String> line = Str(ostrac::Utf8(dialogID) + std::to_string(countingDialog + 1));
    SetCharacterPicture(line);
    if (!dialogLabel)
        return;
    std::string text = ostrac::Utf8(TextManager::GetText(line));
    if (ostrac::Utf8(dialogID) == kThiefDialog)
        text = FillMoneyMark(text, static_cast<int32_t>(static_cast<float>(gameManager->moneyTarget) * kThiefShare));
    dialogLabel->set_text(Str(text));
}

int32_t GuiGameControl::DialogLineCount(const Ref<String>& id)
{
    const std::optional<int32_t> count =
        ParseDialogLineCount(ostrac::Utf8(TextManager::GetText(Str(ostrac::Utf8(id) + "0"))));
    if (count)
        return *count;
    Debug::LogError(("The dialog '" + ostrac::Utf8(id) + "' has no line count; it shows no lines").c_str());
    return 0;
}

void GuiGameControl::LockSkills(bool all)
{
    for (int32_t i = 0; i < kSkills && i < skill.Length(); ++i)
        SetCollider(skill[i], !all && HasSpecialItem(i));
}

void GuiGameControl::SetDisturbanceMeter()
{
    const int32_t disturbance = gameManager->disturbNPCInScene - gameManager->countItemHappy;
    const int32_t at = disturbance - kLeastDisturbance;
    if (!thermometer || at < 0 || at >= static_cast<int32_t>(std::size(kMeterHeights)))
        return;
    Vector4 clip = thermometer->clipRange();
    clip.y = kMeterHeights[at];
    thermometer->set_clipRange(clip);
}

float GuiGameControl::FillBar(int32_t& value, int32_t target, const Ref<Transform>& bar,
                              const Ref<toolkit::UISlicedSprite>& sprite, const BarColors& colors)
{
    if (value <= 0)
    {
        value = 0;
        SetScaleX(bar, 0.0f);
        SetWidgetColor(sprite, colors.empty);
        return 0.0f;
    }
    if (value < target)
    {
        const float filled = static_cast<float>(value) / static_cast<float>(target);
        SetScaleX(bar, filled * kBarFullWidth);
        SetWidgetColor(sprite, colors.partly(filled));
        return filled;
    }
    SetScaleX(bar, kBarFullWidth);
    SetWidgetColor(sprite, colors.full);
    return 1.0f;
}

void GuiGameControl::FillHappinessBar()
{
    static const BarColors kHappyColors = {
        Color(1.0f, 0.5f, 0.5f, 0.0f),
        [](float filled) { return Color(1.0f, 0.5f - filled / 2.0f, 0.5f - filled / 2.0f, 1.0f); },
        Color(1.0f, 0.0f, 0.0f)};
    const float filled = FillBar(gameManager->totalHappy, gameManager->happyTarget, happySprite, happyUI, kHappyColors);
    if (filled >= 1.0f)
        ShowPopUp(kHappyTargetPopUp);
    else if (filled >= 0.5f)
    {
        ShowPopUp(kHalfTargetPopUp);
        if (filled >= 0.75f)
            ShowPopUp(kThreeQuartersPopUp);
    }
}

void GuiGameControl::FillMoneyBar()
{
    static const BarColors kMoneyColors = {Color(1.0f, 0.8f, 0.5f, 0.0f),
                                           [](float filled) { return Color(1.0f, 0.8f, 0.5f - filled / 2.0f); },
                                           Color(1.0f, 0.8f, 0.0f)};
    GameManager& day = *gameManager;
    const float filled = FillBar(day.totalMoney, day.moneyTarget, moneySprite, moneyUI, kMoneyColors);
    if (filled >= 1.0f && !day.getSpecialBonus && Object::Exists(uiBonusMoney[kMoneyTargetPopUp].Get()))
    {
        ShowPopUp(kMoneyTargetPopUp);
        day.getSpecialBonus = true;
    }
}

void GuiGameControl::ShowPopUp(int32_t i)
{
    if (addBonusMoney[i] || !Object::Exists(uiBonusMoney[i].Get()))
        return;
    addBonusMoney[i] = true;
    uiBonusMoney[i]->SetActiveRecursively(true);
    Object::Destroy(Ref<Object>(uiBonusMoney[i]), kPopUpSeconds);
}

void GuiGameControl::RaisePopUps()
{
    for (int32_t i = 0; i < kBonusPopUps; ++i)
    {
        if (!addBonusMoney[i] || !Object::Exists(uiBonusMoney[i].Get()))
            continue;
        const Ref<Transform> popUp = uiBonusMoney[i]->transform();
        Vector3 position = popUp->localPosition();
        position.y += kPopUpRise * Time::deltaTime();
        popUp->set_localPosition(position);
    }
}

void GuiGameControl::OpenDialog(const Ref<String>& id)
{
    dialogID = id;
    countingDialog = 0;
    Debug::Log("Dialog {}", id);
    ShowLine();
    if (Object::Exists(dialogPanel.Get()))
        dialogPanel->SetActive(true);
}

void GuiGameControl::SetCharacterPicture(const Ref<String>& id)
{
    const std::string wanted = ostrac::Utf8(id);
    auto& entries = *DataManager::dialogConfig->dialog;
    for (int32_t i = 0; i < entries.Count(); ++i)
    {
        if (entries[i] == nullptr || ostrac::Utf8(entries[i]->id) != wanted)
            continue;
        const Ref<Material> material = Material::Create(Shader::Find(Str("Unlit/Transparent")).Get());
        if (const std::optional<PortraitPicture> picture = FindPortrait(ostrac::Utf8(entries[i]->NPC)))
        {
            const ostrac::Array<Ref<Texture>>& pictures = picture->jill ? jillPic : zidiPic;
            if (pictures && picture->index < pictures.Length())
                material->set_mainTexture(pictures[picture->index].Get());
        }
        characterID = entries[i]->NPC;
        Debug::Log("Portrait {}", characterID);
        if (characterImg)
            characterImg->set_material(material);
        return;
    }
}

int32_t GuiGameControl::GetLevel()
{
    return (PlayerPrefs::GetInt(Str("SelectedLevel")) - 1) / kHudLevelsPerChapter + 1;
}

int32_t GuiGameControl::GetSubLevel()
{
    return (PlayerPrefs::GetInt(Str("SelectedLevel")) - 1) % kHudLevelsPerChapter + 1;
}

ostrac::Enumerator GuiGameControl::OpenCurtain() { co_yield WaitForSeconds::Create(curtainMoveSpeed); }
}  // namespace bookstore

OSTRAC_GAME_CLASS(bookstore::GuiGameControl, MoxelEngine::MonoBehaviour)
{
    OSTRAC_FIELDS(stageTime, stageLevel, happySprite, moneySprite, arrowDialog, characterImg, dialogPanel, dialogLabel,
                  pauseButton, skill, thermometer, countingDialog, dialogID, zidiPic, jillPic, curtainMoveSpeed,
                  doorClosing, fullscreenFX, fxStopTime, fxCoin, fxPoint, closeSign, uiBonusMoney, sfx, closeSound);
    OSTRAC_METHOD(UseSkill);
    OSTRAC_METHOD(TimeUpSkill);
    OSTRAC_METHOD(OpenCurtain);
    OSTRAC_METHOD(NextDialog);
}
