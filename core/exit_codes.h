// The program's exit codes, for those who start it from scripts.
#pragma once

const int kExitDone = 0;     // installed, or everything removed
const int kExitRefused = 1;  // nothing changed: a refused folder or record, another run under way, a No
const int kExitFailed = 2;   // a file or value could not be written or removed
const int kExitDamaged = 3;  // the installer is damaged
