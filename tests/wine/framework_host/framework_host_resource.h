// Resource ids of the framework test program's own templates.
#pragma once

#define IDR_HOST_FRAME 128
#define IDD_EXCHANGE 201
#define IDD_WIZARD_FIRST 202
#define IDD_WIZARD_SECOND 203

#define IDC_TEXT 1001
#define IDC_CHECK 1002
#define IDC_RADIO_FIRST 1003
#define IDC_RADIO_SECOND 1004
#define IDC_RADIO_THIRD 1005
#define IDC_AFTER_GROUP 1006
#define IDC_PAGE_TEXT 1010
