#include "install/ad_choice_rule.h"

#include "codec/payload_format.h"
#include "install/ad_runtime_state.h"

bool AdChoiceAvailable(size_t payloadElementCount, int adRuntimeState) {
    size_t needed = AdRuntimeIsDeployed(adRuntimeState) ? kFullElementCount : kElementAdLicence + 1;
    return payloadElementCount >= needed;
}
