// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of where a balloon goes beside its point: the four sides and the fit rule.
#include "components/balloon_placement.h"

#include <QRegularExpression>
#include <QTest>

class TestBalloonPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void place_data();
    void place();
    void cornerNextToPoint_data();
    void cornerNextToPoint();
    void frameAroundText();
};

namespace {
const QRect kScreen(0, 0, 1920, 1080);
const QSize kBalloon(200, 50);
} // namespace

void TestBalloonPlacement::place_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<int>("used");

    // Room on every side: each side as asked, its corner pixel 2 away from the point.
    QTest::newRow("above left") << kScreen << kBalloon << QPoint(1000, 500) << 0 << QPoint(799, 449) << 0;
    QTest::newRow("above right") << kScreen << kBalloon << QPoint(1000, 500) << 1 << QPoint(1002, 449) << 1;
    QTest::newRow("below left") << kScreen << kBalloon << QPoint(1000, 500) << 2 << QPoint(799, 502) << 2;
    QTest::newRow("below right") << kScreen << kBalloon << QPoint(1000, 500) << 3 << QPoint(1002, 502) << 3;

    // The places the program uses on a 1920x1080 screen.
    QTest::newRow("top right place") << kScreen << kBalloon << QPoint(1900, 25) << 2 << QPoint(1699, 27) << 2;
    QTest::newRow("bottom right place") << kScreen << kBalloon << QPoint(1900, 1020) << 0 << QPoint(1699, 969) << 0;
    QTest::newRow("bottom right, Russian 26 lower") << kScreen << kBalloon << QPoint(1900, 1046) << 0 << QPoint(1699, 995) << 0;
    QTest::newRow("top left place") << kScreen << kBalloon << QPoint(20, 25) << 3 << QPoint(22, 27) << 3;
    QTest::newRow("bottom left place") << kScreen << kBalloon << QPoint(20, 1020) << 1 << QPoint(22, 969) << 1;

    // The fit rule walks on from the asked side, wrapping after below right.
    QTest::newRow("below right at the right edge wraps round to below left")
        << kScreen << kBalloon << QPoint(1900, 25) << 3 << QPoint(1699, 27) << 2;
    QTest::newRow("above left in the top-left corner ends at below right")
        << kScreen << kBalloon << QPoint(20, 25) << 0 << QPoint(22, 27) << 3;
    QTest::newRow("above right at the bottom right takes the next that fits")
        << kScreen << kBalloon << QPoint(1900, 1050) << 1 << QPoint(1699, 999) << 0;

    // Edges: touching the last pixel row or column fits, one pixel further does not.
    QTest::newRow("touches right and bottom edges") << kScreen << kBalloon << QPoint(1718, 1028) << 3 << QPoint(1720, 1030) << 3;
    QTest::newRow("one pixel past the right edge") << kScreen << kBalloon << QPoint(1719, 1028) << 3 << QPoint(1518, 977) << 0;
    QTest::newRow("touches left and top edges") << kScreen << kBalloon << QPoint(201, 51) << 0 << QPoint(0, 0) << 0;
    QTest::newRow("one pixel past the top edge") << kScreen << kBalloon << QPoint(201, 50) << 0 << QPoint(0, 52) << 2;

    // Nothing fits: the last side tried, off the screen as it may be.
    QTest::newRow("wider than the screen") << kScreen << QSize(2000, 50) << QPoint(1000, 500) << 1 << QPoint(-1001, 449) << 0;
    QTest::newRow("point far below the screen") << kScreen << kBalloon << QPoint(1900, 1200) << 0 << QPoint(1902, 1202) << 3;

    // A screen that does not start at the origin.
    QTest::newRow("screen right of another") << QRect(1920, 0, 1280, 1024) << kBalloon << QPoint(1950, 500) << 0
                                             << QPoint(1952, 449) << 1;
}

void TestBalloonPlacement::place()
{
    QFETCH(QRect, screen);
    QFETCH(QSize, size);
    QFETCH(QPoint, point);
    QFETCH(int, position);
    QFETCH(QPoint, topLeft);
    QFETCH(int, used);

    const BalloonPlace place = PlaceBalloon(size, point, static_cast<HintPosition>(position), screen, 2);
    QCOMPARE(place.topLeft, topLeft);
    QCOMPARE(int(place.position), used);
}

void TestBalloonPlacement::cornerNextToPoint_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("gap");
    QTest::newRow("above left, no gap") << 0 << 0;
    QTest::newRow("above right, no gap") << 1 << 0;
    QTest::newRow("below left, no gap") << 2 << 0;
    QTest::newRow("below right, no gap") << 3 << 0;
    QTest::newRow("above left, gap 3") << 0 << 3;
    QTest::newRow("below right, gap 3") << 3 << 3;
}

// The named corner pixel lies exactly `gap` from the point on the side the position names.
void TestBalloonPlacement::cornerNextToPoint()
{
    QFETCH(int, position);
    QFETCH(int, gap);
    const QPoint point(640, 360);
    const QRect balloon(BalloonTopLeftAt(kBalloon, point, static_cast<HintPosition>(position), gap), kBalloon);
    const QPoint corners[] = {balloon.bottomRight(), balloon.bottomLeft(), balloon.topRight(), balloon.topLeft()};
    const QPoint away[] = {QPoint(-gap, -gap), QPoint(gap, -gap), QPoint(-gap, gap), QPoint(gap, gap)};
    QCOMPARE(corners[position], point + away[position]);
}

void TestBalloonPlacement::frameAroundText()
{
    const QSize bare = BalloonWindowSize(QSize(100, 16), 0);
    QCOMPARE(BalloonWindowSize(QSize(100, 16), 6), bare + QSize(6, 6));
    QVERIFY(bare.width() > 100 && bare.height() > 16);
    // A line as wide as the wrap width still makes a balloon no wider than the screen.
    QCOMPARE(BalloonWindowSize(QSize(BalloonWrapWidth(1920, 6), 16), 6).width(), 1920);
    QCOMPARE(BalloonShownText(QString()), QStringLiteral(" "));
    QCOMPARE(BalloonShownText(QStringLiteral("A&B")), QStringLiteral("A&B"));
}

QTEST_GUILESS_MAIN(TestBalloonPlacement)
#include "test_balloon_placement.moc"
