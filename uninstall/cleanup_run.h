// The run of the uninstaller's temporary copy, chosen by its command line.
#pragma once

void RunCleanup();
