// SubstanceArchive: a procedural package asset, the kit's package data for
// one or more graphs, with the linked data saved for cloned materials. The
// class's start-up makes the SubstanceSystem and its clean-up ends it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/NamedObject.h"

class ProceduralMaterial;
struct SubstanceHandle;
struct SubstanceLinkerHandle;

class SubstanceArchive : public NamedObject
{
    DECLARE_OBJECT_CLASS(SubstanceArchive, NamedObject, 184, false)
public:
    SubstanceArchive(MemLabelIdentifier label, ObjectCreationMode mode);
    ~SubstanceArchive() override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    static void PostInitializeClass();
    static void CleanupClass();

    const DynamicArray<uint8_t>& GetPackageData() const { return m_PackageData; }
    void SetPackageData(const uint8_t* data, size_t size);

    bool SaveLinkedData(const std::string& name, const void* data, size_t size);
    bool HasLinkedData(const std::string& name) const { return m_LinkedData.count(name) != 0; }
    const void* GetLinkedData(const std::string& name) const;

    // The packing run's bookkeeping.
    bool m_AssemblyPushed = false;
    std::set<std::string> m_PushedPrototypes;

private:
    DynamicArray<uint8_t> m_PackageData;
    std::map<std::string, void*> m_LinkedData;
};

// Links the materials together into one shared kit handle; a material
// that fails anywhere is marked broken and the others go on.
void PackSubstances(const std::vector<ProceduralMaterial*>& materials);
int ShuffleOutputs(SubstanceLinkerHandle* linker, ProceduralMaterial& material);
