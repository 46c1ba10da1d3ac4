#include "install/ad_runtime_block.h"

#include <windows.h>

#include "core/ad_runtime_setup.h"
#include "core/constants.h"
#include "install/ad_choice_rule.h"
#include "install/ad_licence_prompt.h"
#include "install/ad_runtime_files.h"
#include "install/ad_runtime_state.h"

AdBlockOutcome RunAdRuntimeBlock(const char* systemFolder, int adRuntimeState, const PayloadArray& payload,
                                 WriteFailure* failure) {
    // The options page offers the choice only when the payload can serve it;
    // for any other caller the block then does what "without" would.
    if (!AdChoiceAvailable(payload.GetSize(), adRuntimeState)) return AdBlockOutcome::Accepted;
    if (!AcceptAdRuntimeLicence(payload[kElementAdLicence])) return AdBlockOutcome::Declined;
    if (AdRuntimeIsDeployed(adRuntimeState)) {
        // All five complete before the first is put in place: a runtime is
        // never left half old and half new for want of disk space.
        if (!WriteNewRuntimeFiles(systemFolder, payload, failure)) return AdBlockOutcome::Failed;
        PutNewRuntimeFilesInPlace(systemFolder, AdRuntimeIsReplaced(adRuntimeState));
    }
    StartAdRuntimeSetup(AD_RUNTIME_INSTALL_PARAMETERS);
    return AdBlockOutcome::Accepted;
}
