// FontData's defaults, the clamp after loading and its stored form, which
// still reads five fields under the names they were once stored with.
#include "Managed/EngineUI/FontData.h"

#include "Managed/Engine/Mathf.h"
#include "Managed/Engine/SerializationAttributes.h"
#include "Managed/EngineUI/EngineUIAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::UI
{
// Makes the default font settings, brings loaded sizes back into range and describes the stored
// form. The registration ties these together: it declares the callback interface through which
// OnAfterDeserialize is reached after a load, and gives each stored field its attributes.
ostrac::Ref<FontData> FontData::defaultFontData()
{
    ostrac::Ref<FontData> made = ostrac::New<FontData>();
    // Only values that differ from a new record are set; style, alignment, wrapping and overflow
    // keep their member initialisers.
    made->m_FontSize = 14;
    made->m_MinSize = 10;
    made->m_MaxSize = 40;
    made->m_RichText = true;
    made->m_LineSpacing = 1.0f;
    return made;
}

void FontData::OnAfterDeserialize()
{
    // Each size is clamped by itself: a stored 500 becomes 300 and -3 becomes 0. The minimum is
    // not compared with the maximum.
    m_FontSize = Mathf::Clamp(m_FontSize, 0, kLargestStoredSize);
    m_MinSize = Mathf::Clamp(m_MinSize, 0, kLargestStoredSize);
    m_MaxSize = Mathf::Clamp(m_MaxSize, 0, kLargestStoredSize);
}
}  // namespace MoxelEngine::UI

MOXEL_UI_CLASS(MoxelEngine::UI::FontData, ostrac::Object)
{
    using MoxelEngine::SerializeField;
    klass.Serializable().Implements<MoxelEngine::ISerializationCallbackReceiver>();
    // Five fields still read the data stored under their earlier names.
    auto storedFormerlyAs = [](auto&& fields, const char* formerName) {
        // The word template is needed because the type of fields depends on the lambda's auto
        // parameter.
        fields.Private()
            .template Attribute<SerializeField>()
            .template Attribute<MoxelEngine::Serialization::FormerlySerializedAsAttribute>(formerName);
    };
    // The former name must match the old data letter for letter, or that value is no longer found.
    storedFormerlyAs(OSTRAC_FIELDS(m_Font), "font");
    storedFormerlyAs(OSTRAC_FIELDS(m_FontSize), "fontSize");
    storedFormerlyAs(OSTRAC_FIELDS(m_FontStyle), "fontStyle");
    OSTRAC_FIELDS(m_BestFit, m_MinSize, m_MaxSize).Private().Attribute<SerializeField>();
    storedFormerlyAs(OSTRAC_FIELDS(m_Alignment), "alignment");
    storedFormerlyAs(OSTRAC_FIELDS(m_RichText), "richText");
    OSTRAC_FIELDS(m_HorizontalOverflow, m_VerticalOverflow, m_LineSpacing).Private().Attribute<SerializeField>();
    OSTRAC_METHOD(defaultFontData);
    OSTRAC_METHOD(OnBeforeSerialize);
    OSTRAC_METHOD(OnAfterDeserialize);
}
