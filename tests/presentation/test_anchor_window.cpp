// SPDX-License-Identifier: GPL-3.0-or-later
// The centre place: where a 314 x 96 window centred on the screen lies.
#include "presentation/anchor_window.h"

#include <QTest>

class TestAnchorWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void centred_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("point");
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QPoint(803, 492);
        QTest::newRow("odd sizes round down") << QSize(1365, 767) << QPoint(525, 335);
        QTest::newRow("screen smaller than the window") << QSize(200, 50) << QPoint(0, 0);
        QTest::newRow("no screen") << QSize() << QPoint(0, 0);
    }
    void centred()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, point);
        const TForm2 anchor(screen);
        QCOMPARE(QPoint(anchor.Left(), anchor.Top()), point);
    }
};

QTEST_GUILESS_MAIN(TestAnchorWindow)
#include "test_anchor_window.moc"
