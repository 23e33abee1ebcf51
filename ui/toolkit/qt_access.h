// The Qt widget behind a toolkit window, for the toolkit itself and for tests that drive
// the real widgets. Program code never includes this.
#pragma once

#include <QWidget>

#include "wnd.h"

// nullptr while no window stands behind wnd.
QWidget* widgetOf(const CWnd& wnd);
