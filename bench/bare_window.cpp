// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt Widgets window, the floor for the program's start-up, memory, idle load and timing.
//
//   bare_window                      a window titled "bare_window" of the settings
//                                    window's size; does nothing more
//   bare_window --text               the same window with one line of text in it, so the
//                                    font set-up every window with text pays is counted
//   bare_window --schedule PAUSE ON  the same window with a "start" button filling it:
//                                    its click hides the window, then a small frameless
//                                    window titled " bare" shows after PAUSE ms for ON ms,
//                                    again and again, with two precise timers chained the
//                                    way the program chains its pause and on-screen timers.
//                                    Each show is written to stdout as "shown <ns>" on the
//                                    monotonic clock, so a watcher can measure its own delay.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

long long MonotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("bare_window"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("bare_window"));
    window.resize(579, 415);

    const QStringList args = QApplication::arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--schedule"));
    if (at < 0 || at + 2 >= args.size()) {
        if (args.contains(QStringLiteral("--text")))
            (new QLabel(QStringLiteral("A bare window with one line of text."), &window))->move(20, 20);
        window.show();
        return app.exec();
    }
    const int pauseMs = args.at(at + 1).toInt();
    const int onMs = args.at(at + 2).toInt();

    auto *layout = new QVBoxLayout(&window);
    auto *start = new QPushButton(QStringLiteral("start"), &window);
    start->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(start);

    QLabel flash(QStringLiteral(" bare"));
    flash.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                         | Qt::WindowDoesNotAcceptFocus);
    flash.setAttribute(Qt::WA_ShowWithoutActivating);
    flash.setWindowTitle(QStringLiteral(" bare"));
    flash.setGeometry(860, 500, 200, 24);

    QTimer pause, onScreen;
    pause.setTimerType(Qt::PreciseTimer);
    onScreen.setTimerType(Qt::PreciseTimer);
    pause.setInterval(pauseMs);
    onScreen.setInterval(onMs);
    QObject::connect(&pause, &QTimer::timeout, [&] {
        std::printf("shown %lld\n", MonotonicNs());
        std::fflush(stdout);
        flash.show();
        onScreen.start();
        pause.stop();
    });
    QObject::connect(&onScreen, &QTimer::timeout, [&] {
        flash.hide();
        pause.start();
        onScreen.stop();
    });
    QObject::connect(start, &QPushButton::clicked, [&] {
        window.hide();
        pause.start();
    });
    window.show();
    return app.exec();
}
