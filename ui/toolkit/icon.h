// Icons: a handle to an icon loaded from the program's resources (CWinApp::LoadIcon).
//
// Loaded icons are shared and live until the program ends; nobody frees a handle. A null
// handle stands for no icon and is accepted wherever a handle is.
#pragma once

struct IconImage;  // the toolkit's picture behind a handle
using HICON = const IconImage*;

inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;

// The platform's standard sizes (SM_CXICON and friends); 0 for an index it does not know.
int GetSystemMetrics(int index);
