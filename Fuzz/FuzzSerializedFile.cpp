// Fuzz target: opening a serialized file and reading all its objects, with
// the plain, byte-swapped and converting reads; text assets, script assets
// (current and version-1 layouts), mesh renderers, rigid bodies (current
// and version-1 layouts), constant forces and mesh colliders read into the
// engine's classes. The first byte picks the
// input's meaning: with bit 7 set the rest is a whole file; otherwise it
// picks a valid file written by the tools' writer (version, byte order,
// type trees) and the rest is XORed onto that file's bytes, so mutations
// reach the metadata and the objects without first having to build a file.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Runtime/Mono/MonoScriptTransfer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Scripting/TextAssetTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectAdapter.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Support/Hash128.h"

namespace
{
// Has no fields; it only gives the PPtr members of Everything a target type with a name.
struct Asset
{
    static const char* GetTypeString() { return "Asset"; }
};

struct Segment
{
    static const char* GetTypeString() { return "Segment"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Name);
        TRANSFER(m_Weight);
        TRANSFER(m_Flag);
        // The flag takes one byte, so padding follows it and the next segment's name starts on a
        // four-byte boundary again.
        transfer.Align();
    }
    // MakeEverything fills segments by position, so a change to the order of these members has to
    // be made there too.
    std::string m_Name;
    float m_Weight = 0;
    bool m_Flag = false;
};

// Fields of every kind the transfers handle.
struct Everything
{
    static const char* GetTypeString() { return "Everything"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(3);
        TRANSFER(m_Asset);
        TRANSFER(m_Enabled);
        // Pads after the single byte of m_Enabled, so that the reference after it starts aligned.
        // Writer, readers and tree share this method, which keeps the padding the same in all of
        // them.
        transfer.Align();
        TRANSFER(m_Script);
        TRANSFER(m_Name);
        TRANSFER(m_Count);
        TRANSFER(m_Big);
        TRANSFER(m_Ratio);
        TRANSFER(m_Values);
        TRANSFER(m_Segments);
        TRANSFER(m_Names);
        TRANSFER(m_Table);
        TRANSFER(m_Hash);
        // The blob goes in two steps, first its size and then its bytes, because the buffer must
        // have its room before the bytes arrive.
        transfer.TransferTypeless(&m_BlobSize, "m_Blob");
        // Only a reading transfer resizes, and a negative size gives an empty buffer. When
        // writing, m_Blob is left alone, so m_BlobSize has to agree with it beforehand.
        if constexpr (TransferFunction::kIsReading)
            m_Blob.resize(m_BlobSize > 0 ? static_cast<size_t>(m_BlobSize) : 0);
        transfer.TransferTypelessData(m_BlobSize, m_Blob.data());
    }
    PPtr<Asset> m_Asset;
    uint8_t m_Enabled = 1;
    PPtr<Asset> m_Script;
    std::string m_Name;
    int16_t m_Count = 0;
    uint64_t m_Big = 0;
    double m_Ratio = 0;
    std::vector<int32_t> m_Values;
    std::vector<Segment> m_Segments;
    std::vector<std::string> m_Names;
    std::map<int32_t, std::string> m_Table;
    Hash128 m_Hash;
    int32_t m_BlobSize = 0;
    std::vector<uint8_t> m_Blob;
};

Everything MakeEverything(int seed)
{
    Everything value;
    value.m_Name = "object " + std::to_string(seed);
    value.m_Count = static_cast<int16_t>(seed);
    // The constant's bytes all differ, so a swapped value cannot pass for the plain one. Seed 2
    // gives 0x020406080A0C0E10.
    value.m_Big = 0x0102030405060708ull * uint64_t(seed);
    value.m_Ratio = 0.5 * seed;
    value.m_Values = {seed, -seed, 7};
    value.m_Segments = {Segment{"left", 1.5f, true}, Segment{"right", 2.5f, false}};
    value.m_Names = {"a", "bc"};
    // With seed 1 both keys are 1 and the map keeps a single entry; the other seeds used here give
    // two.
    value.m_Table = {{1, "one"}, {seed, "seed"}};
    value.m_Hash.bytes[3] = static_cast<uint8_t>(seed);
    value.m_Blob = {1, 2, 3, 4, 5};
    value.m_BlobSize = 5;
    return value;
}

// A script asset as class version 1 stored it.
struct MonoScriptVersion1
{
    // The current class's name with an older version number: this is what leads the reader of
    // MonoScript to its version 1 path.
    static const char* GetTypeString() { return "MonoScript"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        TRANSFER(m_Name);
        TRANSFER(m_ClassName);
        TRANSFER(m_AssemblyIdentifier);
    }
    std::string m_Name = "Old";
    std::string m_ClassName = "Spinner";
    std::string m_AssemblyIdentifier = "Moxel Engine Special";
};

// A LOD group as class version 1 stored it: each level had its own fade mode.
struct LODGroupVersion1
{
    static const char* GetTypeString() { return "LODGroup"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Versions are told apart by this number, while the type name and the class ID it is
        // written under are those of the current LODGroup.
        transfer.SetVersion(1);
        TRANSFER(m_GameObject);
        TRANSFER(m_LocalReferencePoint);
        TRANSFER(m_Size);
        TRANSFER(m_LODs);
        TRANSFER(m_Enabled);
        transfer.Align();
    }
    PPtr<Moxel::GameObject> m_GameObject;
    Vector3f m_LocalReferencePoint{0, 1, 0};
    float m_Size = 2.0f;
    std::vector<LODStruct50> m_LODs = {LODStruct50{0.5f, 1, 0.2f, {}}, LODStruct50{0.1f, 2, 0.0f, {}}};
    bool m_Enabled = true;
};

// Groups of three and of ten levels (past the eight a manager entry holds), then the old layout.
void AddLODGroups(SerializedFileWriter& writer)
{
    for (int levels : {3, 10})
    {
        // A local that is gone before the file is written out, so AddObject has to take the
        // content at once. The same goes for the other objects added by these helpers.
        LODGroup group(kMemBaseObjectId, kCreateAndRegister);
        group.SetFadeMode(LODGroup::kFadeCrossFade);
        for (int i = 0; i < levels; ++i)
        {
            LOD& level = group.GetLODs().emplace_back();
            // Heights fall from level to level, 1/2, 1/3 and so on, down to 1/11 in the group of
            // ten.
            level.screenRelativeHeight = 1.0f / static_cast<float>(i + 2);
            level.fadeTransitionWidth = 0.1f;
            level.renderers.push_back(LODRenderer{PPtr<Renderer>(i + 1)});
        }
        writer.AddObject(group, LODGroup::kClassID);
    }
    LODGroupVersion1 old;
    writer.AddObject(old, LODGroup::kClassID);
}

// A rigid body as class version 1 stored it: one flag froze every rotation.
struct RigidbodyVersion1
{
    // Declares the Transfer method defined below and gives the struct the type name Rigidbody, so
    // the old layout is stored as that class.
    DECLARE_SERIALIZE(Rigidbody)
    float m_Mass = 2.0f;
    uint8_t m_FreezeRotation = 1;
};

template <class TransferFunction> void RigidbodyVersion1::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(1);
    TRANSFER(m_Mass);
    // The member is a byte, so the flag is passed by hand to have it stored as a boolean.
    transfer.Transfer(m_FreezeRotation, "m_FreezeRotation", kMetaBoolean);
    transfer.Align();
}

void AddPhysicsObjects(SerializedFileWriter& writer)
{
    Rigidbody body(kMemBaseObjectId, kCreateAndRegister);
    body.Reset();
    // One position axis and one rotation axis, a mix that the single flag of version 1 could not
    // express.
    body.SetConstraints(Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotationZ);
    body.SetInterpolation(1);
    writer.AddObject(body, Rigidbody::kClassID);
    RigidbodyVersion1 old;
    // Both layouts go into the file under one class ID, so reading the file takes the current and
    // the old path in turn.
    writer.AddObject(old, Rigidbody::kClassID);
    ConstantForce force(kMemBaseObjectId, kCreateAndRegister);
    force.SetForce(Vector3f(0.0f, 9.81f, 0.0f));
    force.SetRelativeTorque(Vector3f(1.0f, 0.0f, 0.0f));
    writer.AddObject(force, ConstantForce::kClassID);
    MeshCollider collider(kMemBaseObjectId, kCreateAndRegister);
    collider.SetConvex(true);
    writer.AddObject(collider, MeshCollider::kClassID);
}

void AddTextObjects(SerializedFileWriter& writer)
{
    TextAsset text(kMemBaseObjectId, kCreateAndRegister);
    // The length is given because the text holds null characters, at which a plain C string would
    // end. The literal has 8 characters, and the ninth counted is its own terminator.
    text.SetText(TextAsset::ScriptString("a\0table\0", 9));
    text.SetPathName("Assets/Tables/levels.xml");
    writer.AddObject(text, TextAsset::kClassID);
    MonoScript script(kMemBaseObjectId, kCreateAndRegister);
    script.SetScriptClassName("Spinner");
    script.SetNameSpace("Game");
    writer.AddObject(script, MonoScript::kClassID);
    MonoScriptVersion1 old;
    writer.AddObject(old, MonoScript::kClassID);
    MeshRenderer renderer(kMemBaseObjectId, kCreateAndRegister);
    // The count is set first, since the calls below address slots 0 and 1.
    renderer.SetMaterialCount(2);
    renderer.SetSubsetIndex(1, 3);
    renderer.SetLightmapIndex(0, 2);
    renderer.SetSortingOrder(-4);
    writer.AddObject(renderer, MeshRenderer::kClassID);
    AddLODGroups(writer);
    AddPhysicsObjects(writer);
}

// An engine object read through its own transfer operations.
template <class T>
class AssetTarget : public SerializedObjectTarget
{
public:
    // Keeps a reference only, so the asset must outlive the adapter; ReadAsset declares them in
    // that order.
    explicit AssetTarget(T& asset) : m_Asset(asset) {}
    int GetClassID() const override { return T::kClassID; }
    const char* GetClassName() const override { return T::GetTypeString(); }
    // Nothing to undo: ReadAsset passes a newly constructed object, and fields the read does not
    // reach keep their constructor's values.
    void Reset() override {}
    void SetIsPersistent(bool persistent) override { m_Asset.SetIsPersistent(persistent); }
    void SetHideFlags(uint32_t flags) override { m_Asset.SetHideFlags(flags); }
    // The leading :: picks the free function. Without it the name would find this member, which
    // takes other arguments.
    void GenerateTypeTree(TypeTree& tree, uint32_t flags) override { ::GenerateTypeTree(m_Asset, tree, flags); }
    void TransferRead(BinaryReadTransfer& transfer, bool persistent) override
    {
        // Set before the fields are read, so the object's own transfer code already sees the right
        // state.
        m_Asset.SetIsPersistent(persistent);
        m_Asset.VirtualTransferRead(transfer);
    }
    void TransferSwappedRead(SwappedBinaryReadTransfer& transfer, bool persistent) override
    {
        m_Asset.SetIsPersistent(persistent);
        m_Asset.VirtualTransferSwappedRead(transfer);
    }
    // This call brings no persistence flag, so on this path the state comes only from
    // SetIsPersistent.
    void TransferConvertingRead(ConvertingReadTransfer& transfer) override
    {
        m_Asset.VirtualTransferConvertingRead(transfer);
    }

private:
    T& m_Asset;
};

// Reads a text or script asset into a fresh engine object of its class.
template <class T>
void ReadAsset(SerializedFile& file, const SerializedObjectEntry& entry, int flags)
{
    T asset(kMemBaseObjectId, kCreateAndRegister);
    AssetTarget<T> adapter(asset);
    // Filled by ReadObject and not looked at afterwards; the target is after the read itself, not
    // its report.
    const TypeTree* storedTree = nullptr;
    bool converted = false;
    file.ReadObject(entry.pathID, flags, true, adapter, &storedTree, &converted);
    // Decided at compile time, because the other classes read through this template lack the LOD
    // calls inside.
    if constexpr (std::is_same_v<T, LODGroup>)
    {
        // Whatever level count was read, the consistency pass keeps what an entry holds.
        asset.CheckConsistency();
        // The seed group of ten levels is stored whole, so this limit holds only because the
        // consistency pass ran first.
        FuzzCheck(asset.GetLODCount() <= kMaxLODLevels);
        LODGroupDescription levels;
        asset.DescribeLODLevels(levels);
        FuzzCheck(levels.levelCount == asset.GetLODCount());
    }
}

constexpr int kEverythingClassID = 1001;
// Fourteen versions, two byte orders, with and without type trees: 56 files.
constexpr int kBaseFileCount = 14 * 2 * 2;

std::vector<DynamicArray<uint8_t>>* g_BaseFiles = nullptr;

// Versions 2 to 15 in both byte orders, with and without type trees.
void BuildBaseFiles()
{
    g_BaseFiles = new std::vector<DynamicArray<uint8_t>>(kBaseFileCount);
    for (int index = 0; index < kBaseFileCount; ++index)
    {
        // The index is taken apart as version, byte order and trees. Index 45 gives version 2 + 3
        // = 5, an odd 45 / 14 = 3 and so big-endian, and 45 / 28 = 1 and so no trees.
        const int version = 2 + index % 14;
        SerializedFileWriter writer(version, (index / 14) % 2 == 1);
        // Version 3 is written without trees in either half, so index 1 has the same settings as
        // 29, and 15 the same as 43.
        writer.SetTypeTreesEnabled(index / 28 == 0 && version != 3);
        FileIdentifier external;
        external.pathName = "library/moxel default resources";
        writer.AddExternal(external);
        // The returned index ties this script type to the behaviour object added further down.
        const int16_t script = writer.AddScriptType(1, 12000);
        for (int seed = 1; seed <= 3; ++seed)
        {
            Everything value = MakeEverything(seed);
            writer.AddObject(value, kEverythingClassID);
        }
        Everything behaviour = MakeEverything(4);
        // The same fields under the MonoBehaviour class ID, with a script type. No engine class is
        // matched for it on reading, so it comes back through Everything.
        writer.AddObject(behaviour, kMonoBehaviourClassID, kMonoBehaviourClassID, script);
        AddTextObjects(writer);
        writer.Write((*g_BaseFiles)[size_t(index)]);
    }
}

void ReadSerializedFileEverything(SerializedFile& file)
{
    size_t read = 0;
    for (const SerializedObjectEntry& entry : file.GetObjects())
    {
        // Bounds the time spent on a file that claims many objects. The seeds hold 15 each, so an
        // unchanged one is read to its end.
        if (++read > 64)
            break;
        int classID = 0;
        LocalIdentifier script;
        MemLabelIdentifier label = 0;
        // Only the class ID is used, to pick the class to read into. It comes from the file, so
        // changed bytes can send an object's data to a class it was not written from.
        file.GetObjectInfo(entry.pathID, classID, script, label);
        // The counter has already been raised, so the first object is read with 0, the second with
        // 1, and so on in turn.
        const int flags = read % 2 == 0 ? 1 : 0;
        if (classID == TextAsset::kClassID)
        {
            ReadAsset<TextAsset>(file, entry, flags);
            continue;
        }
        if (classID == MonoScript::kClassID)
        {
            ReadAsset<MonoScript>(file, entry, flags);
            continue;
        }
        if (classID == MeshRenderer::kClassID)
        {
            ReadAsset<MeshRenderer>(file, entry, flags);
            continue;
        }
        if (classID == LODGroup::kClassID)
        {
            ReadAsset<LODGroup>(file, entry, flags);
            continue;
        }
        if (classID == Rigidbody::kClassID)
        {
            ReadAsset<Rigidbody>(file, entry, flags);
            continue;
        }
        if (classID == ConstantForce::kClassID)
        {
            ReadAsset<ConstantForce>(file, entry, flags);
            continue;
        }
        if (classID == MeshCollider::kClassID)
        {
            ReadAsset<MeshCollider>(file, entry, flags);
            continue;
        }
        // Any class ID not matched above ends here, including ones that changed bytes made up.
        Everything value;
        // Objects of the stored type's class compare layouts first.
        SerializedObjectAdapter<Everything> adapter(value, static_cast<int>(entry.info.typeID));
        const TypeTree* storedTree = nullptr;
        bool converted = false;
        file.ReadObject(entry.pathID, flags, true, adapter, &storedTree, &converted);
    }
}
}

void FuzzSetUp()
{
    // The order matters: building the base files constructs engine objects, which need the runtime
    // started.
    StartRuntime();
    RegisterAllConverters();
    BuildBaseFiles();
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes;
    if (input.selector & 0x80)
        bytes.assign(input.bytes, input.bytes + input.size);
    else
    {
        // A copy, so the XOR leaves the seed as it was for later inputs. Here the selector is
        // below 128: 100 picks file 44, which is version 4, big-endian and without trees.
        bytes = (*g_BaseFiles)[input.selector % kBaseFileCount];
        XorInputInto(bytes, input);
    }

    SerializedFile* file = SerializedFile::Create();
    // Bit 6 adds an open flag, and it also counts in the choice of the seed above. Selectors 0 to
    // 63 and 64 to 127 each cover all 56 files, so every seed can be opened with and without the
    // flag.
    if (file->OpenFromMemory(bytes, input.selector & 0x40 ? 0x1000000u : 0u) == SerializedFile::kOpened)
        ReadSerializedFileEverything(*file);
    // Reached whether or not the file opened, so a rejected input does not leak the object from
    // Create.
    file->Release();
}
