// Fuzz target: the stored forms of the shader assets (Shader, Material,
// ScriptMapper, CGProgram) read from serialized files by the plain,
// byte-swapped and converting readers. The seeds are files the tools'
// writer makes of each asset in both byte orders, and of a material in its
// first layout; the first byte picks the seed, the rest is laid over it.
// Whatever was read, a material wakes and writes itself again, and a
// woken shader answers its queries.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Shaders/CGProgram.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderGlobals.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Support/FastPropertyName.h"

namespace
{
// All ten seeds carry this one version, so the first-layout material differs from the current one
// by its fields, not by its file's version.
constexpr int kShaderAssetsFileVersion = 15;
// FuzzSetUp relies on two names in here: it sets the material's _Color and adds the shader to the
// mapper as "Fuzz/Seed". Change them together.
constexpr char kShaderText[] =
    "Shader \"Fuzz/Seed\" { Properties { _Color (\"C\", Color) = (1, 1, 1, 1) _MainTex (\"T\", 2D) = \"white\" {} }"
    " SubShader { Pass { Color [_Color] } } }";

// A material as first stored: names as plain strings in lists.
struct FirstLayoutMaterial
{
    // Gives the engine class's name, to go with the Material::kClassID under which FuzzSetUp
    // stores this struct.
    static const char* GetTypeString() { return "Material"; }
    struct SavedProperties
    {
        static const char* GetTypeString() { return "PropertySheet"; }
        template <class TransferFunction> void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(floats, "m_Floats");
            transfer.Transfer(colors, "m_Colors");
        }
        std::vector<std::pair<CoreString, float>> floats{{"_Glossiness", 0.5f}, {"_Cutoff", 0.25f}};
        std::vector<std::pair<CoreString, ColorRGBAf>> colors{{"_Color", ColorRGBAf{1.0f, 0.5f, 0.0f, 1.0f}}};
    };
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(saved, "m_SavedProperties");
    }
    CoreString name = "first";
    SavedProperties saved;
};

struct ShaderAssetsSeed
{
    // Kept beside the bytes because FuzzOneInput has to produce an object of the right class
    // before it reads them.
    int classID = 0;
    DynamicArray<uint8_t> bytes;
};
// Filled once by FuzzSetUp, five seeds for each byte order: shader, material, mapper, program,
// first-layout material. Indices 0 to 4 are little-endian, 5 to 9 big-endian.
std::vector<ShaderAssetsSeed>* g_ShaderAssetsSeeds = nullptr;

// A template because FirstLayoutMaterial is a plain struct, not an Object, and has to pass through
// the same writer as the real assets.
template <class T>
void AddShaderAssetsSeed(T& value, int classID, bool bigEndian)
{
    SerializedFileWriter writer(kShaderAssetsFileVersion, bigEndian);
    writer.AddObject(value, static_cast<uint16_t>(classID));
    g_ShaderAssetsSeeds->emplace_back();
    g_ShaderAssetsSeeds->back().classID = classID;
    writer.Write(g_ShaderAssetsSeeds->back().bytes);
}

// The bytes are dropped on return; the check is only that an object holding whatever was read can
// still be written to the end.
void WriteBack(Object& object)
{
    DynamicArray<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(writer);
    object.VirtualTransferWrite(transfer);
    FuzzCheck(transfer.GetCachedWriter().CompleteWriting());
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<TextAsset>();
    RegisterClassCallbacksOf<Shader>();
    RegisterClassCallbacksOf<CGProgram>();
    RegisterClassCallbacksOf<Material>();
    RegisterClassCallbacksOf<ScriptMapper>();
    StartObjectModel();
    CreateNullGfxDevice();
    InitializeShaderGlobals();

    g_ShaderAssetsSeeds = new std::vector<ShaderAssetsSeed>();
    for (bool bigEndian : {false, true})
    {
        Shader* shader = ProduceObject<Shader>();
        // The shader is made from its text here, which is why the device and the shader globals
        // are set up before the loop.
        shader->SetTextAndRefresh(TextAsset::ScriptString(kShaderText));
        AddShaderAssetsSeed(*shader, Shader::kClassID, bigEndian);

        Material* material = Material::CreateMaterial(shader, 0);
        material->SetKeywordsFromString("FUZZ_ON");
        material->SetOwnTagValue(0, 1);
        material->SetColor(GetPropertyNameIndex("_Color"), ColorRGBAf{0.5f, 0.25f, 1.0f, 1.0f});
        AddShaderAssetsSeed(*material, Material::kClassID, bigEndian);

        ScriptMapper* mapper = ProduceObject<ScriptMapper>();
        mapper->AddShader(*shader, "Fuzz/Seed");
        AddShaderAssetsSeed(*mapper, ScriptMapper::kClassID, bigEndian);

        CGProgram* program = ProduceObject<CGProgram>();
        program->SetText(TextAsset::ScriptString("half4 frag() { return 1; }"));
        AddShaderAssetsSeed(*program, CGProgram::kClassID, bigEndian);

        FirstLayoutMaterial first;
        // Stored under the current Material's class id, so FuzzOneInput reads these old fields
        // into a present-day Material.
        AddShaderAssetsSeed(first, Material::kClassID, bigEndian);
        // The seeds hold only written bytes, so the objects can go. The shader goes last, after
        // the material and the mapper that were given it.
        for (Object* object : std::initializer_list<Object*>{material, mapper, program, shader})
            DestroySingleObject(object);
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    // The remainder makes every selector valid: 17 gives 17 % 10 = 7, the big-endian mapper.
    const ShaderAssetsSeed& seed = (*g_ShaderAssetsSeeds)[input.selector % g_ShaderAssetsSeeds->size()];
    // A copy, since the input is laid over it and the stored seed must stay the same for later
    // inputs.
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    // The class comes from the seed, not from the altered bytes, so the input cannot change which
    // type is produced.
    Object* object = Object::Produce(seed.classID, 0, kMemBaseObjectId, kCreateAndRegister);
    FuzzCheck(object != nullptr);
    ReadStoredFileInto(bytes, *object, [object] {
        object->AwakeFromLoad(0);
        // A ScriptMapper or CGProgram matches neither branch and is only read and woken.
        if (auto* material = DynamicObjectCast<Material>(object))
        {
            // The results of these queries are dropped; they are called to run their code over
            // whatever values were read.
            material->GetActualRenderQueue();
            material->ComputeCRC();
            WriteBack(*material);
        }
        else if (auto* shader = DynamicObjectCast<Shader>(object))
        {
            shader->GetActiveSubShaderIndex();
            shader->IsBatchingDisabled(1.0f);
        }
    });
    // Outside the callback, so the object is destroyed whether or not the read went far enough to
    // call it.
    DestroySingleObject(object);
}
