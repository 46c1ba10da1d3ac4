// The run of the installed "Uninstall.exe" (started without a payload).
#pragma once

void RunUninstall();
