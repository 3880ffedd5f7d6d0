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

Ref<Tollfen::PirogObject> NewConfigRecordsRecord(uint8_t selector)
{
    switch (selector % 4)
    {
    case 0: {
        Ref<Tollfen::AdConfig> ads = ostrac::New<Tollfen::AdConfig>();
        ads->iOS->AdMob->priority = 3;
        ads->iOS->AdMob->AdUnit = String::Create("before");
        return ads;
    }
    case 1: {
        Ref<Tollfen::CloudConfig> cloud = ostrac::New<Tollfen::CloudConfig>();
        cloud->ApplicationID = String::Create("before");
        return cloud;
    }
    case 2:
        return ostrac::New<Tollfen::PushConfig>();
    default: {
        Ref<Tollfen::SocialConfig> social = ostrac::New<Tollfen::SocialConfig>();
        social->GiftDelay = 9;
        social->Objects->Add(ostrac::New<Tollfen::SocialObject>().Get());
        return social;
    }
    }
}

std::string ConfigRecordsText(const Ref<String>& text) { return ostrac::StringToUtf8(text.Get()).c_str(); }

// Init of the text; false when it raised.
bool ConfigRecordsReads(Tollfen::PirogObject* record, const Ref<String>& text)
{
    ostrac::Ref<ostrac::Exception> raised;
    ostrac::CallScript([&] { record->Init(text); }, &raised);
    return !raised;
}
}  // namespace

void FuzzSetUp() { ostrac::InitializeRuntime("Fuzz Domain"); }

void FuzzOneInput(const FuzzInput& input)
{
    Ref<Tollfen::PirogObject> record = NewConfigRecordsRecord(input.selector);
    const std::string before = ConfigRecordsText(record->GetXML());
    const std::string codeBefore = ConfigRecordsText(record->GetCode());
    const Ref<String> text = String::Create(reinterpret_cast<const char*>(input.bytes), input.size);
    if (!ConfigRecordsReads(record.Get(), text))
    {
        if (ConfigRecordsText(record->GetXML()) != before || ConfigRecordsText(record->GetCode()) != codeBefore)
            std::abort();
        return;
    }
    const Ref<String> written = record->GetXML();
    Ref<Tollfen::PirogObject> again = NewConfigRecordsRecord(input.selector);
    if (!ConfigRecordsReads(again.Get(), written) || ConfigRecordsText(again->GetXML()) != ConfigRecordsText(written))
        std::abort();
}
