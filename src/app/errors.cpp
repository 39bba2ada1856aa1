// SPDX-License-Identifier: GPL-3.0-or-later
// The program's error type and the one place that reports errors no handler catches.
#include "app/errors.h"

#include "app/messages.h"

QString UncaughtErrorText(const std::exception &error)
{
    QString text = QString::fromUtf8(error.what());
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

QuilloraApplication::QuilloraApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool QuilloraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ReportUncaughtError(error);
    }
    return false;
}

void ReportUncaughtError(const std::exception &error)
{
    ShowMessage(UncaughtErrorText(error), MessageKind::Error);
}
