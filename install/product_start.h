// Starting the installed product from the finish dialog.
#pragma once

// Starts program in folder. An elevated installer (the manifest asks for
// administrator rights) hands the start to the desktop shell, so that the
// product runs as the signed-in user without the administrator's token;
// where the shell cannot be reached then, the product is not started. A
// process without elevation (older systems, an unelevated run) starts it
// itself. COM must be initialised on the calling thread.
void StartProduct(const char* program, const char* folder);
