// SPDX-License-Identifier: GPL-3.0-or-later
// A StatusNotifierItem host announces itself through the watcher on the session bus;
// Qt gives the icon to that protocol exactly when the watcher says a host is there.
#include "platform/tray_host.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QVariant>

bool TrayReportsSingleClicksOnly()
{
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusInterface sni(watcher, QStringLiteral("/StatusNotifierWatcher"), watcher, bus);
    sni.setTimeout(2000);
    return sni.isValid() && sni.property("IsStatusNotifierHostRegistered").toBool();
}
