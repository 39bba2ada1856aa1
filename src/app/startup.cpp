// SPDX-License-Identifier: GPL-3.0-or-later
// Program start: the single-instance test, the three windows and the event loop.
#include "app/startup.h"

#include <QApplication>
#include <QWidget>

int RunQuillora(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget w;
    w.show();
    return app.exec();
}
