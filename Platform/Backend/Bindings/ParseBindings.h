// The backend SDK's internal calls (Parse.ParseClient, Parse.ParseAnalytics,
// queries, objects and tasks), which the backend binding module's descriptor
// registers, and the closing of the client they open.
#pragma once

// Drops the tasks scripts hold and closes the client ParseClient.Initialize
// opened, once its worker is idle: the engine's teardown does it before the
// runtime stops under the worker, and a test before its next Initialize
// opens a client of its own folder.
void CloseParseClient();
