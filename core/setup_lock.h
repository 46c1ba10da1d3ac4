// One installer or uninstaller at a time: two of them at once would
// interleave their files and values (the record naming one folder, the
// uninstall command the other).
#pragma once

// Takes the lock for the rest of the process's life; false when another
// process holds it (an installer, an uninstaller or its cleanup copy).
bool TakeSetupLock();

// Holds the lock without asking whether another process has it: the
// cleanup copy runs while the uninstaller that started it still holds it,
// and keeps others out until it is done.
void JoinSetupLock();
