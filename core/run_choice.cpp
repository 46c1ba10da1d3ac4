#include "core/run_choice.h"

bool IsCleanupCommandLine(int commandLinePieceCount) { return commandLinePieceCount == 3; }

SetupRun ChooseRun(int commandLinePieceCount, size_t payloadElementCount) {
    if (IsCleanupCommandLine(commandLinePieceCount)) return SetupRun::Cleanup;
    // The stub alone (no payload behind it) is the installed uninstaller.
    return payloadElementCount == 1 ? SetupRun::Uninstall : SetupRun::Install;
}
