// The scene's occlusion data: its stored form (class version 1) and the
// renderer scene's notifications.
#include "Runtime/Camera/SceneSettings.h"

#include <type_traits>

#include "Platform/OcclusionKit/OcclusionData.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Interfaces/IUmbra.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Stores, loads and frees the scene's occlusion data, leaving the loading and releasing to the
// occlusion module. A read passes the stored bytes to SetOcclusionData, and a write gets them back
// from GetOcclusionDataBytes. The renderer scene is notified in AwakeFromLoad and in cleanup, not
// by SetOcclusionData itself.
constexpr int kSceneSettingsSlot = 19;
}  // namespace

template <class TransferFunction> void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(1);
    // The reference remap visits only the two lists.
    if constexpr (!std::is_same_v<TransferFunction, PPtrRemapTransfer>)
    {
        std::vector<uint8_t> data;
        if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
            data = GetOcclusionDataBytes();
        transfer.Transfer(data, "m_PVSData");
        transfer.Align();
        if constexpr (TransferFunction::kIsReading)
        {
            bool present = true;
            // Data stored without the field keeps the current occlusion data.
            if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
                present = transfer.DidReadLastField();
            // A field that is present but empty still replaces the data, since SetOcclusionData
            // releases the old data before loading.
            if (present)
                SetOcclusionData(data.data(), data.size());
        }
    }
    TRANSFER(m_PVSObjectsArray);
    TRANSFER(m_PVSPortalsArray);
}

IMPLEMENT_OBJECT_TRANSFERS(SceneSettings)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(SceneSettings);

SceneSettings::~SceneSettings() { ReleaseOcclusionData(); }

void SceneSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    GetRendererScene().NotifyOcclusionDataChanged();
}

void SceneSettings::CleanupBeforeDestroy()
{
    RendererScene& scene = GetRendererScene();
    // The notice goes out before the release, while the pointer the scene holds is still valid; a
    // scene using other data gets no notice.
    if (m_OcclusionData != nullptr && scene.GetOcclusionData() == m_OcclusionData)
        scene.NotifyOcclusionDataChanged();
    ReleaseOcclusionData();
    Super::CleanupBeforeDestroy();
}

void SceneSettings::SetOcclusionData(const uint8_t* bytes, size_t size)
{
    // Released first, so without a module the pointer stays null rather than naming the old data.
    ReleaseOcclusionData();
    if (IUmbra* umbra = GetIUmbra())
        m_OcclusionData = umbra->LoadOcclusionData(bytes, size);
}

void SceneSettings::ReleaseOcclusionData()
{
    // Lets the destructor run after CleanupBeforeDestroy without a second release, since the
    // pointer is set to null below.
    if (m_OcclusionData == nullptr)
        return;
    IUmbra* umbra = GetIUmbra();
    MOXEL_ASSERT_MSG(umbra != nullptr, "occlusion data is released by the module that loaded it");
    umbra->ReleaseOcclusionData(m_OcclusionData);
    m_OcclusionData = nullptr;
}

std::vector<uint8_t> SceneSettings::GetOcclusionDataBytes() const
{
    if (m_OcclusionData == nullptr)
        return {};
    // The size the module reports, not the buffer's length, sets how many bytes are copied from
    // the front; it must not exceed the buffer.
    const auto size = static_cast<size_t>(GetIUmbra()->GetOcclusionDataSize(m_OcclusionData));
    const std::vector<uint8_t>& bytes = m_OcclusionData->GetBytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

SceneSettings* GetSceneSettings() { return static_cast<SceneSettings*>(GetManagerFromContext(kSceneSettingsSlot)); }
