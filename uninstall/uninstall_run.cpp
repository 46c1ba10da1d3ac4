#include "uninstall/uninstall_run.h"

// Removing an installation is not part of this build yet: the run ends at
// once and touches nothing.
void RunUninstall() {}
