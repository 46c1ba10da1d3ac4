// Resource identifiers shared by the resource script and the code.
#pragma once

#define IDR_MAINFRAME 128       // the frame's menu, icon and title string
#define ID_MENU_PLACEHOLDER 65535
