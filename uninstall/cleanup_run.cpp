#include "uninstall/cleanup_run.h"

// The cleanup copy is not part of this build yet: the run ends at once and
// touches nothing.
void RunCleanup() {}
