// Resource identifiers shared by the resource script and the code.
#pragma once

#define IDR_MAINFRAME 128       // the frame's menu, icon and title string
#define ID_MENU_PLACEHOLDER 65535

// The welcome page and its terms box.
#define IDD_PROP_STARTUP 107
#define IDC_STARTUP_TERMS 1000

// The options page: the folder field, Browse and the advertising choice.
#define IDD_PROP_INSTALL 108
#define IDC_INSTALL_FOLDER 1005
#define IDC_BROWSE 1007
#define IDC_AD_SUPPORTED 1022
#define IDC_AD_FREE 1023

// The finish dialog's four boxes.
#define IDD_FINISH 143
#define IDC_FINISH_START_MENU 1004
#define IDC_FINISH_DESKTOP 1005
#define IDC_FINISH_RUN 1018
#define IDC_FINISH_CHECK_UPDATES 1021

// The advertising runtime's licence dialog and its text control.
#define IDD_AD_EULA 146
#define IDC_AD_EULA_TEXT 1000
