// SPDX-License-Identifier: GPL-3.0-or-later
// The program's error type and the one place that reports errors no handler catches.
#pragma once

#include <QApplication>
#include <QString>

#include <stdexcept>

// An error whose text is shown to the learner as it stands, followed by a full stop.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

// The text shown for an uncaught error: its message and a full stop.
QString UncaughtErrorText(const std::exception &error);

// The application object: an error that escapes an event handler ends that
// event's handling and is shown in a message box; the program goes on.
class QuilloraApplication : public QApplication {
public:
    QuilloraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows the error box for an error caught at the top of an event.
void ReportUncaughtError(const std::exception &error);
