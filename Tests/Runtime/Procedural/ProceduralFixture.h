// Procedural materials made in code over a package of our kit: one graph of
// a constant, a gradient that "$time" moves, seeded noise and an image
// input, with a blended output (UID kBlendOutput) and the image's output
// (kImageOutput), 4 x 4 pixels unless asked otherwise. The fixture installs
// a recording device and destroys what a test made.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "Platform/ProceduralKit/ProceduralPackage.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Procedural/ProceduralMaterial.h"
#include "Runtime/Procedural/ProceduralTexture.h"
#include "Runtime/Procedural/SubstanceArchive.h"
#include "Runtime/Procedural/SubstanceSystem.h"
#include "Tests/Runtime/Textures/TextureTestDevice.h"
#include "Tests/Support/BoundedWait.h"

// Builds a small graph package, wraps it in an archive, and ties materials and textures to it so
// that tests can drive generation by hand. A test makes its textures first, passes them with an
// archive to MakeMaterial, then pumps the system's main-thread step until a result shows in the
// texture's state or in the recording device's upload list. Each object made here goes into a list
// that the destructor empties through DestroySingleObject. The UIDs below tie the graph's inputs
// and outputs to the material's inputs and the textures.
constexpr uint32_t kSizeInput = 1;
constexpr uint32_t kSeedInput = 2;
constexpr uint32_t kTimeInput = 3;
constexpr uint32_t kTintInput = 4;
constexpr uint32_t kPatternInput = 5;
constexpr uint32_t kBlendOutput = 100;
constexpr uint32_t kImageOutput = 101;

// The size is a power of two held as its exponent: the default 2 gives 1 << 2 = 4 pixels a side,
// and 7 would give 128.
inline ProceduralKit::Package MakeRugPackage(int sizeLog2 = 2)
{
    using namespace ProceduralKit;
    Graph graph;
    graph.name = "Rug";
    const float side = static_cast<float>(sizeLog2);
    graph.inputs = {{kSizeInput, kInputInteger2, "$outputsize", {side, side, 0, 0}},
                    {kSeedInput, kInputInteger, "$randomseed", {0, 0, 0, 0}},
                    {kTimeInput, kInputFloat, "$time", {0, 0, 0, 0}},
                    {kTintInput, kInputFloat, "tint", {0, 0, 0, 0}},
                    {kPatternInput, kInputImage, "pattern", {0, 0, 0, 0}}};
    GraphNode red;
    red.params[0] = red.params[3] = 1.0f;
    // Nodes refer to inputs by position in graph.inputs, not by UID: "$time" has UID 3 but sits at
    // position 2, the value in args[1].
    GraphNode gradient;
    gradient.kind = kNodeGradient;
    gradient.args[0] = 0;
    gradient.args[1] = 2;
    gradient.args[2] = 1;
    gradient.params[2] = gradient.params[3] = 1.0f;
    gradient.params[5] = gradient.params[7] = 1.0f;
    gradient.params[8] = 0.5f;
    GraphNode noise;
    noise.kind = kNodeNoise;
    noise.args[0] = 2;
    noise.args[1] = 1;
    noise.params[3] = 1.0f;
    noise.params[4] = noise.params[5] = noise.params[6] = noise.params[7] = 1.0f;
    GraphNode image;
    image.kind = kNodeImageChannel;
    image.args[0] = 4;
    image.args[1] = 4;
    GraphNode blend;
    blend.kind = kNodeBlend;
    blend.args[0] = 0;
    blend.args[1] = 1;
    blend.args[2] = 2;
    graph.nodes = {red, gradient, noise, image, blend};
    // The second field is a position in graph.nodes: 4 is the blend and 3 the image node.
    // Inserting a node earlier in the list shifts these numbers and the blend's own arguments 0, 1
    // and 2.
    graph.outputs = {{kBlendOutput, 4, "blend"}, {kImageOutput, 3, "image"}};
    Package package;
    package.graphs.push_back(graph);
    return package;
}

// Setup and cleanup sit in the constructor and destructor, so a test only makes objects and pumps.
// An object a test creates by other means must be added to the matching list to be destroyed with
// the rest.
class ProceduralFixture : public ::testing::Test
{
protected:
    ProceduralFixture() : m_System(*GetSubstanceSystem()) { SetGfxDevice(&m_Device); }

    // Materials go first because they refer to the textures and the archive. The shutdown step
    // then runs with the recording device still installed, and only after it is the device taken
    // away.
    ~ProceduralFixture() override
    {
        for (ProceduralMaterial* material : m_Materials)
            DestroySingleObject(material);
        for (Texture* texture : m_Textures)
            DestroySingleObject(texture);
        for (SubstanceArchive* archive : m_Archives)
            DestroySingleObject(archive);
        m_System.Update(SubstanceSystem::kUpdateShuttingDown);
        SetGfxDevice(nullptr);
    }

    SubstanceArchive& MakeArchive(const ProceduralKit::Package& package = MakeRugPackage())
    {
        auto* archive = ProduceObject<SubstanceArchive>();
        const std::vector<uint8_t> bytes = ProceduralKit::WritePackage(package);
        archive->SetPackageData(bytes.data(), bytes.size());
        m_Archives.push_back(archive);
        return *archive;
    }

    ProceduralTexture& MakeTexture(uint32_t packageUID, int format = ProceduralTexture::kFormatRaw, int usage = 0)
    {
        auto* texture = ProduceObject<ProceduralTexture>();
        texture->Reset();
        // The package's UID fills the upper 32 bits of the texture's UID, so 100 becomes 100 *
        // 2^32 = 429496729600. The cast must come before the shift, since shifting a 32-bit value
        // by 32 is undefined.
        texture->SetSubstanceTextureUID(static_cast<uint64_t>(packageUID) << 32);
        texture->SetFormat(format);
        texture->SetMipmaps(1);
        texture->SetLightmapFormat(usage);
        texture->AwakeFromLoad(Material::kAwakeFromCode);
        m_Textures.push_back(texture);
        return *texture;
    }

    // Inputs named as the package's, in its order; awoken as loaded.
    ProceduralMaterial& MakeMaterial(SubstanceArchive* archive, const std::vector<ProceduralTexture*>& textures,
                                     int behavior = ProceduralMaterial::kLoadingGenerate, uint32_t flags = 0,
                                     bool awake = true)
    {
        auto* material = ProduceObject<ProceduralMaterial>();
        material->Reset();
        material->SetName("Rug");
        material->SetPrototypeName("Rug");
        material->SetSubstancePackage(archive);
        for (ProceduralTexture* texture : textures)
        {
            // The link is made in both directions: the material holds the texture by instance ID,
            // and the texture names its material.
            material->GetTexturePPtrs().push_back(PPtr<ProceduralTexture>(texture->GetInstanceID()));
            texture->SetSubstanceMaterial(material);
        }
        // The inputs come from the default package whatever archive was passed. An archive built
        // with another sizeLog2 still meets a material whose "$outputsize" is 2, 2.
        const ProceduralKit::Package package = MakeRugPackage();
        uint32_t index = 0;
        for (const ProceduralKit::GraphInput& kitInput : package.graphs[0].inputs)
        {
            SubstanceInput input;
            input.name = kitInput.name;
            input.internalType = kitInput.type;
            input.type = kitInput.type == ProceduralKit::kInputImage ? SubstanceInput::kTypeTexture : 0;
            input.internalIdentifier = kitInput.uid;
            // Counts from 0 in package order, so "pattern" gets index 4 while its identifier is 5.
            input.internalIndex = index++;
            std::copy(kitInput.defaults, kitInput.defaults + 4, input.value.scalar);
            // Names the output that a change of this input affects, by package UID without the
            // shift used in MakeTexture. Only the image input points at the image output.
            input.alteredTexturesUID = {kBlendOutput};
            if (kitInput.type == ProceduralKit::kInputImage)
                input.alteredTexturesUID = {kImageOutput};
            material->GetInputs().push_back(input);
        }
        material->SetLoadingBehavior(behavior);
        material->SetFlag(flags);
        m_Materials.push_back(material);
        // With awake false the caller can still edit inputs, and must call AwakeFromLoad itself
        // afterwards.
        if (awake)
            material->AwakeFromLoad(Material::kAwakeFromCode);
        return *material;
    }

    // Runs the main thread's step until the condition holds; false after the bound.
    bool PumpUntil(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + kBoundedWait;
        // The step runs before the check, so a condition that already holds still gets one update.
        // The short sleep gives the worker time between steps.
        while (std::chrono::steady_clock::now() < end)
        {
            m_System.Update(0);
            if (condition())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    // Suits the first generation only: a texture that is already computed passes after one step,
    // so a later generation is better awaited by counting uploads.
    bool PumpUntilComputed(const ProceduralTexture& texture)
    {
        return PumpUntil([&] { return texture.GetUploadState() == ProceduralTexture::kStateComputed; });
    }

    // The last upload of the texture's device ID.
    const TextureTestDevice::Upload* LastUpload(const Texture& texture) const
    {
        // Searched from the newest entry back; null if the texture was never uploaded. The result
        // points into the device's list, so copy the bytes before pumping further.
        for (auto it = m_Device.uploads.rbegin(); it != m_Device.uploads.rend(); ++it)
            if (it->texture == texture.GetTextureID())
                return &*it;
        return nullptr;
    }

    // Destroys a material in mid-test. It leaves the list first, or the destructor would destroy
    // it a second time.
    void Forget(ProceduralMaterial& material)
    {
        std::erase(m_Materials, &material);
        DestroySingleObject(&material);
    }

    SubstanceSystem& m_System;
    TextureTestDevice& m_Device = *LabelNewObject<TextureTestDevice>(kMemGfxDeviceId);
    std::vector<ProceduralMaterial*> m_Materials;
    std::vector<Texture*> m_Textures;
    std::vector<SubstanceArchive*> m_Archives;
};
