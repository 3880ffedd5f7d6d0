// Internal calls of MoxelEngine.iOS.LocalNotification and
// NotificationServices: each script notification owns a native holder of
// one notification dictionary, scheduled, cancelled and listed through the
// host's scheduler, with its user info converted to and from script
// collections.
#pragma once

void RegisterLocalNotificationBindings();
