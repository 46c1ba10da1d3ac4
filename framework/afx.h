// Everything of our class library in one include, for the program's own files.
#pragma once

#include "framework/afx_functions.h"
#include "framework/controls.h"
#include "framework/cstring.h"
#include "framework/dialog.h"
#include "framework/frame_wnd.h"
#include "framework/gdi.h"
#include "framework/object.h"
#include "framework/property_sheet.h"
#include "framework/system_library.h"
#include "framework/win_app.h"
#include "framework/wnd.h"
