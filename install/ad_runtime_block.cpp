#include "install/ad_runtime_block.h"

#include <windows.h>
#include <shellapi.h>

#include "core/constants.h"
#include "install/ad_choice_rule.h"
#include "install/ad_licence_prompt.h"
#include "install/ad_runtime_files.h"
#include "install/ad_runtime_state.h"

namespace {
// By full path: a bare name is looked for beside the installer first, where
// a planted program would run with the installer's rights. Not waited for.
void StartSetupProgram(const CString& systemFolder) {
    ShellExecuteA(nullptr, nullptr, systemFolder + AD_RUNTIME_SETUP, AD_RUNTIME_INSTALL_PARAMETERS, nullptr,
                  SW_SHOWNORMAL);
}
}  // namespace

bool AdRuntimeComesAlong(int adChoice, int adRuntimeState, const PayloadArray& payload) {
    return adChoice == 0 && AdChoiceAvailable(payload.GetSize(), adRuntimeState);
}

bool AdRuntimeLicenceAccepted(const PayloadArray& payload) {
    return AcceptAdRuntimeLicence(payload[kElementAdLicence]);
}

bool DeployAdRuntime(const CString& systemFolder, int adRuntimeState, const PayloadArray& payload,
                     WriteFailure* failure) {
    if (AdRuntimeIsDeployed(adRuntimeState)) {
        // All five complete before the first is put in place: a runtime is
        // never left half old and half new for want of disk space.
        if (!WriteNewRuntimeFiles(systemFolder, payload, failure)) return false;
        PutNewRuntimeFilesInPlace(systemFolder, AdRuntimeIsReplaced(adRuntimeState), failure);
    }
    StartSetupProgram(systemFolder);
    return true;
}
