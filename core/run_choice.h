// Which of the program's three runs this process performs.
#pragma once

#include <stddef.h>

enum class SetupRun {
    Cleanup,    // the uninstaller's temporary copy removing what is left
    Uninstall,  // started without a payload: the installed "Uninstall.exe"
    Install,    // started with a payload: the wizard
};

// The command line alone selects the cleanup run; the payload is then never read.
bool IsCleanupCommandLine(int commandLinePieceCount);

// payloadElementCount is only looked at when the command line does not
// select the cleanup run.
SetupRun ChooseRun(int commandLinePieceCount, size_t payloadElementCount);
