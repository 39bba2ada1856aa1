// SPDX-License-Identifier: GPL-3.0-or-later
// With two monitors whose main one is not the top-left one, the balloons still come on
// the main screen, at the same places on it as with one monitor.
#include "app/form1.h"
#include "components/balloon.h"
#include "components/radio_button.h"
#include "presentation/anchor_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "../support/offscreen_warnings.h"

namespace {
// The main screen (listed first) stands right of and lower than the other one.
const QRect MainScreen(1280, 100, 1920, 1080);
}

class TestPlacesOnMainScreen : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        FailOnUnexpectedWarnings();
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), MainScreen);
    }

    void places_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QPoint>("onScreen"); // the point in the main screen's own coordinates
        const TForm2 centre(MainScreen.size());
        QTest::newRow("centre") << "rb_pos_C" << QPoint(centre.Left(), centre.Top());
        QTest::newRow("top left") << "rb_pos_LT" << QPoint(20, 25);
        QTest::newRow("top right") << "rb_pos_RT" << QPoint(1920 - 20, 25);
        QTest::newRow("bottom left") << "rb_pos_LB" << QPoint(20, 1080 - 60);
        QTest::newRow("bottom right") << "rb_pos_RB" << QPoint(1920 - 20, 1080 - 60);
    }
    void places()
    {
        QFETCH(QString, button);
        QFETCH(QPoint, onScreen);
        TForm1 form(m_dir.path() + '/');
        auto *radio = form.findChild<RadioButton *>(button);
        QVERIFY(radio);
        radio->SetChecked(true);
        form.ApplyAppearance();
        QCOMPARE(QPoint(form.HintLeft, form.HintTop), MainScreen.topLeft() + onScreen);

        form.EnglishText = QStringLiteral(" cat");
        form.RussianText = QStringLiteral(" кот");
        form.ShowBothHints();
        QVERIFY(form.Hint_En->IsOpen() && form.Hint_Ru->IsOpen());
        QVERIFY2(MainScreen.contains(form.Hint_En->Window()->geometry()),
                 qPrintable(QStringLiteral("English balloon at %1,%2").arg(form.Hint_En->Window()->x()).arg(form.Hint_En->Window()->y())));
        QVERIFY(MainScreen.contains(form.Hint_Ru->Window()->geometry()));
        form.Hint_Ru->Hide();
    }
};

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    const QString path = config.filePath(QStringLiteral("screens.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({ "screens": [
        {"name": "main", "x": 1280, "y": 100, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "other", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1} ] })");
    file.close();
    // The platform's arguments are separated by colons, which a Windows path holds: the
    // file is named from its own folder.
    QDir::setCurrent(config.path());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=screens.json");
    QApplication app(argc, argv);
    TestPlacesOnMainScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_places_on_main_screen.moc"
