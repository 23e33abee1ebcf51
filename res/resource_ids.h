// Identifiers of the program's resources and controls. The numbers are fixed: the dialog
// templates, the string table and the code all refer to them.
#pragma once

// Dialog templates
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_MAIN_DIALOG = 102;

// Strings
inline constexpr int IDS_ABOUTBOX = 101;

// Icon
inline constexpr int IDR_MAINFRAME = 128;

// Window-menu command that opens the About box
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Window-menu commands of the Thesaurus submenu: "Other file..." and one per thesaurus
// listed, IDM_THESAURUS_FIRST + 0x10 * i. Outside the About box's 0x10-0x1F and below the
// system's own commands (0xF000), with the low four bits zero, which Windows keeps for itself.
inline constexpr unsigned IDM_OTHER_THESAURUS = 0x00F0;
inline constexpr unsigned IDM_THESAURUS_FIRST = 0x0100;
inline constexpr unsigned IDM_THESAURUS_STEP = 0x0010;
inline constexpr int THESAURUS_MENU_MAX = 200;  // entries listed at most; the last 0x0D70

// Controls of the main dialog
inline constexpr int IDC_WORD = 1000;
inline constexpr int IDC_ROOT_LIST = 1001;
inline constexpr int IDC_FIND_ROOTS = 1002;
inline constexpr int IDC_ABOUT = 1003;
inline constexpr int IDC_SYNONYM_LIST = 1004;
inline constexpr int IDC_HELP_BUTTON = 1005;
inline constexpr int IDC_COPY_SYNONYM = 1006;
inline constexpr int IDC_SYNONYMS_LABEL = 1008;
inline constexpr int IDC_SHOW_ALL = 1009;
inline constexpr int IDC_ROOTS_LABEL = 1010;
inline constexpr int IDC_FIND_BY_SYNONYM = 1011;

// Controls of the About box
inline constexpr int IDC_WORD_DATA = 1012;  // "Word data: ", the open thesaurus
