#include "install/ad_runtime_block.h"

#include <windows.h>

#include "core/ad_runtime_setup.h"
#include "core/constants.h"
#include "install/ad_choice_rule.h"
#include "install/ad_licence_prompt.h"
#include "install/ad_runtime_files.h"
#include "install/ad_runtime_state.h"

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
    // By full path, as the uninstaller starts it: a bare name is looked for
    // beside the installer first, where a planted program would run with the
    // installer's rights.
    StartAdRuntimeSetup(AD_RUNTIME_INSTALL_PARAMETERS);
    return true;
}
