// SPDX-License-Identifier: GPL-3.0-or-later
// What kind of notification area the tray icon lives in.
#pragma once

// True when the desktop's notification area is a StatusNotifierItem host (KDE Plasma,
// GNOME with the AppIndicator extension): such a host reports a left click on the icon
// as one activation and never as a double click. Asked right before the tray icon is
// made, which is when Qt chooses between that protocol and the older tray as well.
bool TrayReportsSingleClicksOnly();
