// The advertising runtime's setup program, which installs and removes the
// runtime's registration.
#pragma once

// Starts it with these parameters by its full path in the System folder, so
// that a program of the same name beside the installer or in the current
// directory (the uninstaller runs from the installation folder) never runs.
// Not waited for; nothing happens when the System folder cannot be had.
void StartAdRuntimeSetup(const char* parameters);
