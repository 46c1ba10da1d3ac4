// Reading this executable's own file into payload elements.
#include "payload/payload_loader.h"
#include "app/setup_app.h"

bool CSetupApp::LoadPayload() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    return LoadPayloadFile(path, &m_payload);
}
