#include "install/unattended_install.h"

#include <windows.h>
#include <objbase.h>

#include "core/constants.h"
#include "core/exit_codes.h"
#include "framework/system_library.h"
#include "install/ad_runtime_files.h"
#include "install/ad_runtime_state.h"
#include "install/finish_steps.h"
#include "install/folder_check.h"
#include "install/install_engine.h"

int RunUnattendedInstall(const UnattendedOptions& options, const PayloadArray& payload) {
    InstallChoices choices = {options.folderGiven ? static_cast<const char*>(options.folder) : DEFAULT_INSTALL_FOLDER,
                              1, kAdRuntimeAbsent};
    FolderRuleResult check = CheckInstallFolder(choices.installFolder);
    if (check.verdict != FolderVerdict::Accepted || FolderHoldsOtherFiles(check.folder)) return kExitRefused;

    // The runtime is never installed here, but a replacement a stopped run
    // left in the System folder is finished, as the options page does.
    char systemFolder[MAX_PATH];
    if (AfxGetSystemFolder(systemFolder)) FinishInterruptedRuntimeReplacement(systemFolder);

    CString message;
    InstallOutcome outcome = RunInstallation(choices, payload, &message);
    if (outcome == InstallOutcome::Refused) return kExitRefused;
    if (outcome != InstallOutcome::Installed) return kExitFailed;

    // The shortcuts are made through the shell's link object.
    CoInitialize(nullptr);
    WriteFailure failure;
    FinishInstallation(choices.installFolder, {true, true, false, true}, &failure);
    CoUninitialize();
    return failure.Happened() ? kExitFailed : kExitDone;
}
