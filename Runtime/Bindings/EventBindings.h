#pragma once

// Event's internal calls.
void RegisterEventBindings();
