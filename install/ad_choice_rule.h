// Whether the options page can offer the advertising runtime. Platform-free.
#pragma once

#include <stddef.h>

// True when the payload holds every element that choosing the runtime will
// read: the runtime's licence (element 5) always, and its five files
// (elements 6 to 10) when the probe's result asks for them to be written.
// Otherwise the choice is disabled and fixed at "without", so that nothing
// beyond the payload is ever read.
bool AdChoiceAvailable(size_t payloadElementCount, int adRuntimeState);
