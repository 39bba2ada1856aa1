// SPDX-License-Identifier: GPL-3.0-or-later
// Giving a fixed-size window an outer size that includes the window manager's frame.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Keeps `window` at the given outer size: until the frame is known the client
// area takes the whole size; once the window manager has framed the window the
// client area shrinks by the frame, and the window is centred on the primary
// screen again if `centre` is set.
class OuterSizeKeeper : public QObject {
public:
    OuterSizeKeeper(QWidget *window, QSize outer, bool centre);

    void CentreNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QSize m_outer;
    bool m_centre;
    bool m_fitted = false;
};
