// Fuzz target: the framework's record reader (PirogObject.Init) on any text,
// for the configuration class the selector picks. A text either reads or
// raises the serializer's error; a raising read leaves the record exactly as
// it was (nothing half copied), and a record that read writes a text that
// reads back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Fuzz/FuzzHarness.h"
#include "Managed/Framework/ConfigRecords.h"
#include "Platform/ScriptRuntime/Domain.h"
#include "Platform/ScriptRuntime/Exception.h"

namespace
{
using ostrac::Ref;
using ostrac::String;
using namespace Tollfen;

Ref<PirogObject> NewRecord(uint8_t selector)
{
    switch (selector % 4)
    {
    case 0: {
        Ref<AdConfig> ads = ostrac::New<AdConfig>();
        ads->iOS->AdMob->priority = 3;
        ads->iOS->AdMob->AdUnit = String::Create("before");
        return ads;
    }
    case 1: {
        Ref<CloudConfig> cloud = ostrac::New<CloudConfig>();
        cloud->ApplicationID = String::Create("before");
        return cloud;
    }
    case 2:
        return ostrac::New<PushConfig>();
    default: {
        Ref<SocialConfig> social = ostrac::New<SocialConfig>();
        social->GiftDelay = 9;
        social->Objects->Add(ostrac::New<SocialObject>().Get());
        return social;
    }
    }
}

std::string Text(const Ref<String>& text) { return ostrac::StringToUtf8(text.Get()).c_str(); }

// Init of the text; false when it raised.
bool Reads(PirogObject* record, const Ref<String>& text)
{
    ostrac::Ref<ostrac::Exception> raised;
    ostrac::CallScript([&] { record->Init(text); }, &raised);
    return !raised;
}
}  // namespace

void FuzzSetUp() { ostrac::InitializeRuntime("Fuzz Domain"); }

void FuzzOneInput(const FuzzInput& input)
{
    Ref<PirogObject> record = NewRecord(input.selector);
    const std::string before = Text(record->GetXML());
    const std::string codeBefore = Text(record->GetCode());
    const Ref<String> text = String::Create(reinterpret_cast<const char*>(input.bytes), input.size);
    if (!Reads(record.Get(), text))
    {
        if (Text(record->GetXML()) != before || Text(record->GetCode()) != codeBefore)
            std::abort();
        return;
    }
    const Ref<String> written = record->GetXML();
    Ref<PirogObject> again = NewRecord(input.selector);
    if (!Reads(again.Get(), written) || Text(again->GetXML()) != Text(written))
        std::abort();
}
