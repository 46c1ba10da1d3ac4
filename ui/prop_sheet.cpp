#include "ui/prop_sheet.h"

IMPLEMENT_DYNAMIC(CPropSheet)
