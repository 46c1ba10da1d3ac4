// Files the program writes in the user's temporary folder while it runs
// with administrator rights: that folder is open to every program of the
// user, so a name there must be unguessable and new, and where the program
// runs elevated, the file must be closed to the user's unelevated programs.
#pragma once

#include <windows.h>

// prefix, 16 hexadecimal digits (64 bits the next program cannot guess)
// and extension, in the temporary folder. False when it does not fit.
bool UnpredictableTempPath(const char* prefix, const char* extension, char (&path)[MAX_PATH]);

// Creates path new (never a name someone else made first, a planted link
// among them) for writing, sharing nothing. Elevated, it is given an
// access list that admits administrators and the system alone. The handle,
// or INVALID_HANDLE_VALUE with the system's error.
HANDLE CreatePrivateFile(const char* path);

// True for a process with an administrator's token from an elevation
// (Windows Vista and later); false on older systems, which have none.
bool ProcessIsElevated();
