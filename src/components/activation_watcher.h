// SPDX-License-Identifier: GPL-3.0-or-later
// Closes every open balloon when the program as a whole is activated or deactivated.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class QWindow;

// Install one for the whole program. The application state signal stays silent while the
// program lives only in the tray, so activation is read from our own windows taking and
// losing the focus, plus the places the program reports itself.
class ActivationWatcher : public QObject {
    Q_OBJECT
public:
    explicit ActivationWatcher(QObject *parent = nullptr);

    // Called where the program comes forward without a focus change of ours: the tray menu
    // opening, the settings window shown or activated.
    void ProgramActivationChanged();

private:
    void FocusWindowChanged(QWindow *window);

    QPointer<QWindow> m_lastFocused;
    bool m_active = false;
};
