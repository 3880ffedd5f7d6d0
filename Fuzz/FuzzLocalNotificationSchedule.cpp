// Fuzz target: the local-notification schedule file reader. The selector's
// bit 0 puts the document's opening in front of the input, so mutations
// reach the tagged values without first having to find the envelope. A
// schedule that decodes is written again and must read back to the same
// notifications; one that does not decode leaves nothing behind.
#include <string>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Platform/Host/LocalNotificationScheduleFile.h"

namespace
{
const std::string kLocalNotificationScheduleOpening = R"({"version":1,"notifications":[)";
}  // namespace

void FuzzSetUp() {}

void FuzzOneInput(const FuzzInput& input)
{
    std::string text = (input.selector & 1) != 0 ? kLocalNotificationScheduleOpening : std::string();
    text.append(reinterpret_cast<const char*>(input.bytes), input.size);
    std::vector<DictionaryValue> notifications;
    if (!DecodeLocalNotificationSchedule(text, notifications, nullptr))
    {
        FuzzCheck(notifications.empty());
        return;
    }
    std::vector<DictionaryValue> reread;
    FuzzCheck(DecodeLocalNotificationSchedule(EncodeLocalNotificationSchedule(notifications), reread, nullptr));
    FuzzCheck(reread == notifications);
}
