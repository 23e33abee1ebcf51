// The common controls of the version the manifest asks for.
#pragma once

// Loads them and registers their window classes, the first time only. They are loaded at run
// time, not imported: loading comctl32 connects the process to the display, which takes a
// while (some 150 ms under Wine), and as an import it would happen before main, where no
// other work of the start can run beside it.
void loadCommonControls();
