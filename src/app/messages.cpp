// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes with the program's title, and a way for tests to catch them.
#include "app/messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
std::function<void(const QString &, MessageKind)> &Sink()
{
    static std::function<void(const QString &, MessageKind)> sink;
    return sink;
}
} // namespace

void ShowMessage(const QString &text, MessageKind kind)
{
    if (Sink()) {
        Sink()(text, kind);
        return;
    }
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QString::fromLatin1(ProgramTitle), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void SetMessageSink(std::function<void(const QString &, MessageKind)> sink)
{
    Sink() = std::move(sink);
}
