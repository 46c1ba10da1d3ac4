#include "install/ad_runtime_block.h"

#include <windows.h>
#include <shellapi.h>

#include "core/constants.h"
#include "core/text_join.h"
#include "install/ad_choice_rule.h"
#include "install/ad_licence_prompt.h"
#include "install/ad_runtime_files.h"
#include "install/ad_runtime_state.h"

namespace {
// By full path: a bare name is looked for beside the installer first, where
// a planted program would run with the installer's rights. Not waited for.
void StartSetupProgram(const char* systemFolder) {
    ShellExecuteA(nullptr, nullptr, JoinTexts(systemFolder, AD_RUNTIME_SETUP), AD_RUNTIME_INSTALL_PARAMETERS, nullptr,
                  SW_SHOWNORMAL);
}
}  // namespace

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
    StartSetupProgram(systemFolder);
    return AdBlockOutcome::Accepted;
}
