// Everything of our class library in one include, for the program's own files.
#pragma once

#include "framework/afx_functions.h"
#include "framework/cstring.h"
#include "framework/file.h"
#include "framework/win_app.h"
#include "framework/wnd.h"
