#include "install/ad_runtime_block.h"

#include <windows.h>
#include <shellapi.h>

#include "core/constants.h"
#include "framework/afx.h"
#include "install/ad_choice_rule.h"
#include "install/ad_licence_prompt.h"
#include "install/ad_runtime_state.h"

namespace {
// In the order they are moved aside and written: file i is payload element
// kElementAdImage + i.
const char* const kAdRuntimeFiles[kAdRuntimeFileCount] = {
    AD_RUNTIME_FILE_IMAGE, AD_RUNTIME_FILE_IPC_CLIENT, AD_RUNTIME_SETUP, AD_RUNTIME_FILE_TFDE, AD_RUNTIME_FILE_HTMDENG,
};

// An installed runtime may be in use by other programs, so its files are
// renamed rather than overwritten, and the system deletes the renamed ones
// at the next restart. A rename that fails (a ".del" left from an earlier
// replacement) leaves the file for the write to overwrite in place.
void MoveInstalledFilesAside(const CString& systemFolder) {
    for (const char* name : kAdRuntimeFiles) {
        const CString installed = systemFolder + name;
        const CString aside = installed + AD_RUNTIME_ASIDE_EXTENSION;
        MoveFileExA(installed, aside, 0);
        MoveFileExA(aside, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
}

// A file that cannot be written is skipped: the runtime is an extra, and the
// product installs without it.
void WriteRuntimeFiles(const CString& systemFolder, const PayloadArray& payload) {
    for (int i = 0; i < kAdRuntimeFileCount; ++i) {
        CFile file;
        if (!file.Open(systemFolder + kAdRuntimeFiles[i], CFile::modeCreate | CFile::modeWrite)) continue;
        const PayloadSegment& element = payload[kElementAdImage + i];
        file.Write(element.data, element.size);
        file.Close();
    }
}

// By full path: a bare name is looked for beside the installer first, where
// a planted program would run with the installer's rights. Not waited for.
void StartSetupProgram(const CString& systemFolder) {
    ShellExecuteA(nullptr, nullptr, systemFolder + AD_RUNTIME_SETUP, AD_RUNTIME_INSTALL_PARAMETERS, nullptr,
                  SW_SHOWNORMAL);
}
}  // namespace

bool RunAdRuntimeBlock(const CString& systemFolder, int adRuntimeState, const PayloadArray& payload) {
    // The options page offers the choice only when the payload can serve it;
    // for any other caller the block then does what "without" would.
    if (!AdChoiceAvailable(payload.GetSize(), adRuntimeState)) return true;
    if (!AcceptAdRuntimeLicence(payload[kElementAdLicence])) return false;
    if (AdRuntimeIsDeployed(adRuntimeState)) {
        if (AdRuntimeIsReplaced(adRuntimeState)) MoveInstalledFilesAside(systemFolder);
        WriteRuntimeFiles(systemFolder, payload);
    }
    StartSetupProgram(systemFolder);
    return true;
}
