// ProceduralMaterial: a material whose textures the procedural kit computes
// from a package's graph and the material's named inputs. It holds its
// inputs, its output textures, its share of a kit handle and its loading
// behaviour; the generation itself runs on the worker of SubstanceSystem.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Procedural/SubstanceSystem.h"
#include "Runtime/Procedural/SubstanceTypes.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Support/Hash128.h"

class ProceduralTexture;
class SubstanceArchive;

class ProceduralMaterial : public Material
{
    DECLARE_OBJECT_CLASS(ProceduralMaterial, Material, 185, false)
public:
    // m_Flags bits.
    static constexpr uint32_t kFlagLegacyLoading = 0x1;
    static constexpr uint32_t kFlagAnimated = 0x4;
    static constexpr uint32_t kFlagDuplicateTextures = 0x8;
    static constexpr uint32_t kFlagConstantSizeAndSeed = 0x20;
    static constexpr uint32_t kFlagRequestedWhileUnlinked = 0x40;
    static constexpr uint32_t kFlagClone = 0x80;
    static constexpr uint32_t kFlagBroken = 0x800;
    static constexpr uint32_t kFlagReadable = 0x1000;
    static constexpr uint32_t kFlagLastOfPackingRun = 0x2000;
    static constexpr uint32_t kFlagDetached = 0x4000;
    static constexpr uint32_t kFlagOutputsSaved = 0x8000;
    static constexpr uint32_t kFlagCacheStale = 0x10000;
    // Loading behaviours.
    static constexpr int kLoadingNothing = 0;
    static constexpr int kLoadingGenerate = 1;
    static constexpr int kLoadingBaked = 3;
    static constexpr int kLoadingCached = 4;
    static constexpr int kLoadingCachedNothing = 5;
    static constexpr int kDefaultIdleBudgetLevel = 4;

    ProceduralMaterial(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override {}
    void CleanupBeforeDestroy() override;

    // ---- Life cycle ----
    static ProceduralMaterial* Clone(const ProceduralMaterial& source);
    // A renderer's copy is a clone, which generates outputs of its own.
    Material* NewRendererInstanceObject() const override { return Clone(*this); }
    void ResolveTextures();
    void ResolveAlphaSources();
    void DuplicateTextures();
    void RebuildTextures();
    void ReleaseLinkedHandle();
    // A texture of the material is destroyed before it.
    void ForgetTexture(const ProceduralTexture* texture);
    static void ReloadAll(bool unload, bool reload);

    // ---- Inputs ----
    void SetInputValue(const std::string& name, const float values[4], int32_t textureInstanceID);
    void QueueInputValue(const std::string& name, const SubstanceValue& value);
    void UpdateAnimation(float time);

    // ---- Generation (worker) ----
    bool StartComputation(SubstanceOutputs& outputs);
    void ApplyInputs(bool& changed, bool hintPass, std::set<uint32_t>& outputs);
    void ApplyOutputs(bool& changed, bool hintPass, std::set<uint32_t>& compute, const std::set<uint32_t>& cached);
    void ApplyTextureInput(uint32_t inputIndex, const uint8_t* descriptor);
    void FreeTextureInputImages();

    // ---- Output cache (worker) ----
    bool LoadCachedOutputs(std::set<uint32_t>& cachedUIDs);
    void SaveCachedOutputs(const SubstanceOutputs& outputs, const std::set<uint32_t>& cachedUIDs);
    std::string GetCacheFolderName() const;

    // ---- State ----
    SubstanceHandle* GetSubstanceHandle() const
    {
        const SubstanceLinkedHandle* linked = m_LinkedHandle.load();
        return linked != nullptr ? linked->handle : nullptr;
    }
    SubstanceLinkedHandle* GetLinkedHandle() const { return m_LinkedHandle.load(); }
    void SetLinkedHandle(SubstanceLinkedHandle* handle) { m_LinkedHandle.store(handle); }
    uint32_t GetFlags() const { return m_Flags.load(); }
    bool HasFlag(uint32_t flag) const { return (m_Flags.load() & flag) != 0; }
    void SetFlag(uint32_t flag) { m_Flags.fetch_or(flag); }
    void ClearFlag(uint32_t flag) { m_Flags.fetch_and(~flag); }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    // Behaviours 4 and 5 keep their outputs in cache files.
    bool UsesOutputCache() const
    {
        return m_LoadingBehavior == kLoadingCached || m_LoadingBehavior == kLoadingCachedNothing;
    }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    int32_t GetLoadCounter() const { return m_LoadCounter; }
    int GetBudgetLevel() const { return m_BudgetLevel; }
    void SetBudgetLevel(int level) { m_BudgetLevel = level; }
    int GetIdleBudgetLevel() const { return m_IdleBudgetLevel; }
    void SetIdleBudgetLevel(int level) { m_IdleBudgetLevel = level; }
    SubstanceArchive* GetPackage() const { return m_Package; }
    void SetSubstancePackage(SubstanceArchive* package);
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    const std::vector<SubstanceInput>& GetInputs() const { return m_Inputs; }
    SubstanceInput* FindInput(const std::string& name);
    std::vector<PPtr<ProceduralTexture>>& GetTexturePPtrs() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetTextures() const { return m_TextureObjects; }
    std::vector<TextureInputSlot>& GetTextureInputSlots() { return m_TextureInputSlots; }
    const Hash128& GetHash() const { return m_Hash; }
    void SetHash(const Hash128& hash) { m_Hash = hash; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height) { m_Width = width, m_Height = height; }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }

private:
    void MarkInputChanged(SubstanceInput& input);
    void FreeTextureInputSlots();

    int32_t m_BudgetLevel = 0;
    int32_t m_IdleBudgetLevel = kDefaultIdleBudgetLevel;
    PPtr<SubstanceArchive> m_SubstancePackage;
    SubstanceArchive* m_Package = nullptr;
    // Set by the packing run on the worker while the main thread asks whether it is linked.
    std::atomic<SubstanceLinkedHandle*> m_LinkedHandle{nullptr};
    std::string m_PrototypeName;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_TextureObjects;
    std::vector<SubstanceInput> m_Inputs;
    Hash128 m_Hash;
    std::vector<TextureInputSlot> m_TextureInputSlots;
    int32_t m_AnimationUpdateRate = 42;
    float m_LastTimeUpdate = 0.0f;
    // Read and written by the main thread and the worker.
    std::atomic<uint32_t> m_Flags{0};
    int32_t m_LoadingBehavior = kLoadingGenerate;
    int32_t m_LoadCounter = 0;
};

// Material flag 0x10000 is cleared by every transfer; the process-wide
// mutex of input changes (and the packing they start) is made at start-up.
Mutex& GetProceduralInputMutex();
