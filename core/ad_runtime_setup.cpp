#include "core/ad_runtime_setup.h"

#include <string.h>
#include <windows.h>
#include <shellapi.h>

#include "core/constants.h"
#include "framework/system_library.h"

void StartAdRuntimeSetup(const char* parameters) {
    char setup[MAX_PATH];
    if (!AfxGetSystemFolder(setup) || strlen(setup) + strlen(AD_RUNTIME_SETUP) >= MAX_PATH) return;
    strcat(setup, AD_RUNTIME_SETUP);
    ShellExecuteA(nullptr, nullptr, setup, parameters, nullptr, SW_SHOWNORMAL);
}
