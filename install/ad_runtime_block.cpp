#include "install/ad_runtime_block.h"

// The runtime's licence dialog and deployment are not part of this build
// yet: choosing the runtime installs the product alone, touching nothing else.
bool RunAdRuntimeBlock(const CString& /*systemFolder*/, int /*adRuntimeState*/, const PayloadArray& /*payload*/) {
    return true;
}
