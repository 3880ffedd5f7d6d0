// How bone rows reach the transform-feedback skinning program: a uniform
// array, a uniform block or a float texture. A pose buffer keeps one method
// until its bone count outgrows it.
#pragma once

#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"

class DataBufferGLES;

enum TFMethodKind : int32_t
{
    kTFMethodUniformArray = 0,
    kTFMethodUniformBuffer = 1,
    kTFMethodTexture = 2,
};

// Floats of one bone: the first three rows of its matrix.
constexpr int kTFFloatsPerBone = 12;

class TFMethod
{
public:
    explicit TFMethod(TFMethodKind kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    TFMethod(const TFMethod&) = delete;
    TFMethod& operator=(const TFMethod&) = delete;

    // Memory for `floatCount` floats of bone rows.
    virtual float* GetWritePointer(int floatCount) = 0;
    // Makes the written rows visible to the GPU.
    virtual void Upload() = 0;
    // Binds the rows at the location (or block binding) found at link time.
    virtual void Bind(int location) = 0;
    virtual void Unbind() = 0;
    virtual bool CanHold(int boneCount) const = 0;

    TFMethodKind GetKind() const { return m_Kind; }

private:
    TFMethodKind m_Kind;
};

// Bones the uniform array holds below: its vec4 rows, less ten for the rest
// of the program, three per bone.
int GetUniformTFMethodBoneLimit();
bool UniformBufferTFMethodCanHold(int boneCount);
bool TextureTFMethodCanHold(int boneCount);

class UniformTFMethod : public TFMethod
{
public:
    UniformTFMethod() : TFMethod(kTFMethodUniformArray) {}
    float* GetWritePointer(int floatCount) override;
    void Upload() override {}
    void Bind(int location) override;
    void Unbind() override {}
    bool CanHold(int boneCount) const override { return boneCount < GetUniformTFMethodBoneLimit(); }

private:
    DynamicArray<float> m_Rows{kMemGfxDeviceId};
};

class UniformBufferTFMethod : public TFMethod
{
public:
    UniformBufferTFMethod() : TFMethod(kTFMethodUniformBuffer) {}
    ~UniformBufferTFMethod() override;
    float* GetWritePointer(int floatCount) override;
    void Upload() override;
    void Bind(int location) override;
    void Unbind() override;
    bool CanHold(int boneCount) const override { return UniformBufferTFMethodCanHold(boneCount); }
    const DataBufferGLES* GetBuffer() const { return m_Buffer; }

private:
    DataBufferGLES* m_Buffer = nullptr;
    bool m_Mapped = false;
};

class TextureTFMethod : public TFMethod
{
public:
    static constexpr int kTextureCount = 3;
    TextureTFMethod();
    ~TextureTFMethod() override;
    float* GetWritePointer(int floatCount) override;
    void Upload() override;
    void Bind(int location) override;
    void Unbind() override;
    bool CanHold(int boneCount) const override { return TextureTFMethodCanHold(boneCount); }
    int GetCurrentTexture() const { return m_Current; }

private:
    DynamicArray<float> m_Rows{kMemGfxDeviceId};
    uint32_t m_Textures[kTextureCount] = {};
    int m_Heights[kTextureCount] = {};
    int m_Current = 0;
    int m_RowCount = 0;
};
