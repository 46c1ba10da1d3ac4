// The program's fixed texts, names and registry paths, in one place.
#pragma once

// Shown when the payload behind the program cannot be read back intact.
#define TEXT_DAMAGED_INSTALLER "This installer is damaged. Please download it again."
