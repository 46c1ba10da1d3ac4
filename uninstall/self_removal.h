// Handing the uninstaller's own removal to a temporary copy of itself,
// which waits for this process to end (see cleanup_run.h).
#pragma once

// Copies the uninstaller to a temporary file (deleted by the system once the
// copy has ended), starts it with the cleanup command line and an inherited
// handle on this process, waits three seconds and returns.
void StartSelfRemoval();
