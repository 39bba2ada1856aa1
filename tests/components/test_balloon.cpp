// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the balloon hint: its window, size, look, close events and closing by itself.
#include "components/balloon.h"
#include "../support/offscreen_warnings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

// Drives real Balloon objects and checks their windows, place, size, painting and the
// CloseHintWindow signal that reports a closing. A typical test shows one or more balloons, closes
// them through Hide, CloseAll, a click, the wheel or the window itself, and compares the signals
// with the expected order or count. The balloons share one order of showing, so a click on one can
// close another. Each Show brings a new window and closing makes Window() null, so a window must
// be fetched after Show and read before the balloon closes.
class TestBalloon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { FailOnUnexpectedWarnings(); }

    void windowNeverTakesTheFocus();
    void titleIsTheText_data();
    void titleIsTheText();
    void placedBesideThePoint_data();
    void placedBesideThePoint();
    void closeEventsPerBalloon_data();
    void closeEventsPerBalloon();
    void handlerSeesTheBalloonClosed();
    void closedWindowGoesAway();
    void windowsDoNotPileUp();
    void pairClosesTogether();
    void showingPairAgainLeavesOnlyNewRussian();
    void clickReachesShownLast_data();
    void clickReachesShownLast();
    void closeAllInReverseShowOrder();
    void sizeFollowsText();
    void longTextWrapsAtScreenWidth();
    void drawnShape();
};

namespace {

// Records the close events of named balloons in the order they come.
struct CloseLog {
    QStringList events;
    // The balloon is the context object, so the connection ends with it. Slots run in the order
    // they were connected, so a test that also links balloons must call Watch first to get the
    // events in their true order.
    void Watch(Balloon &balloon, const QString &name)
    {
        QObject::connect(&balloon, &Balloon::CloseHintWindow, &balloon, [this, name] { events.append(name); });
    }
};

// The whole screen, including any strip the desktop keeps for panels.
QRect ScreenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// The size is read before Hide(), because a closed balloon has no window. Hiding it again leaves
// nothing open for the next measurement.
QSize ShownSize(Balloon &balloon, const QString &text)
{
    balloon.Show(text, 100, 100);
    const QSize size = balloon.Window()->size();
    balloon.Hide();
    return size;
}

// Sends one notch of the wheel (120 units) straight to the window. sendEvent() returns after the
// event is handled, so callers can check the result at once without running the event loop.
void Wheel(QWidget *window)
{
    const QPointF at(5, 5);
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
}

} // namespace

void TestBalloon::windowNeverTakesTheFocus()
{
    // Another window must hold the focus first, or there would be nothing for the balloon to take
    // away.
    QWidget learner;
    learner.show();
    learner.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&learner));

    Balloon balloon;
    balloon.Show(QStringLiteral(" phrase"), 200, 200);
    QWidget *window = balloon.Window();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    const Qt::WindowFlags flags = window->windowFlags();
    // The window type is a value of several bits that shares bits with other types, so it is
    // masked out and compared whole; testing single flags would not tell a tool tip from its
    // relatives.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::ToolTip);
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
    // The focus is compared only after the balloon is really on the screen; checked earlier, the
    // test could pass before the window system had reacted.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(QGuiApplication::focusWindow(), learner.windowHandle());
    QCOMPARE(QApplication::activeWindow(), &learner);
}

void TestBalloon::titleIsTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("English with leading space") << QStringLiteral(" It is a test of original appearance.");
    QTest::newRow("Russian") << QStringLiteral(" Это тест внешнего вида.");
    // A title that treated "&" as a shortcut mark would lose or change it.
    QTest::newRow("ampersand") << QStringLiteral(" Tom & Jerry");
    // Even an empty text must open a window, and its title must stay empty, although
    // BalloonShownText turns an empty string into a space.
    QTest::newRow("empty") << QString();
}

void TestBalloon::titleIsTheText()
{
    QFETCH(QString, text);
    Balloon balloon;
    balloon.Show(text, 200, 200);
    QCOMPARE(balloon.Window()->windowTitle(), text);
    QCOMPARE(balloon.Window()->accessibleName(), text);
}

void TestBalloon::placedBesideThePoint_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("corner"); // the corner of the window next to the point, as a position
    const QRect screen = ScreenRect();
    const QPoint middle = screen.center();
    QTest::newRow("above left") << 0 << middle << 0;
    QTest::newRow("above right") << 1 << middle << 1;
    QTest::newRow("below left") << 2 << middle << 2;
    QTest::newRow("below right") << 3 << middle << 3;
    // Ten pixels are too few for a balloon to the right of the point, so below right (3) does not
    // fit. The search wraps round to above left (0), which has room at half height.
    QTest::newRow("below right at the right edge turns above left")
        << 3 << QPoint(screen.right() - 10, middle.y()) << 0;
}

void TestBalloon::placedBesideThePoint()
{
    QFETCH(int, position);
    QFETCH(QPoint, point);
    QFETCH(int, corner);
    Balloon balloon;
    balloon.SetPosition(static_cast<HintPosition>(position));
    balloon.Show(QStringLiteral(" a phrase"), point.x(), point.y());
    const QRect at = balloon.Window()->geometry();
    // Indexed by position: a balloon above left of the point touches it with its bottom right
    // corner, one below right with its top left.
    const QPoint corners[] = {at.bottomRight(), at.bottomLeft(), at.topRight(), at.topLeft()};
    const int g = kBalloonPointGap;
    // The gap is counted in pixels on both axes. With a gap of 2 and the point (1000, 500), a
    // balloon above left has its bottom right pixel at (998, 498).
    const QPoint away[] = {QPoint(-g, -g), QPoint(g, -g), QPoint(-g, g), QPoint(g, g)};
    QCOMPARE(corners[corner], point + away[corner]);
    // Position() keeps the side that was asked for. In the edge row the balloon lands at 0 but
    // still reports 3, so the next Show starts from the wish and not from the last fallback.
    QCOMPARE(int(balloon.Position()), position);
}

void TestBalloon::closeEventsPerBalloon_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("counts"); // events so far, after each step

    QTest::newRow("hide with nothing open") << QStringList{"hide"} << QList<int>{0};
    // The second Show closes the first balloon, which fires once, and leaves the new one open.
    QTest::newRow("show twice") << QStringList{"show", "show"} << QList<int>{0, 1};
    QTest::newRow("hide twice") << QStringList{"show", "hide", "hide"} << QList<int>{0, 1, 1};
    QTest::newRow("click, then hide") << QStringList{"show", "click", "hide"} << QList<int>{0, 1, 1};
    QTest::newRow("wheel, then hide") << QStringList{"show", "wheel", "hide"} << QList<int>{0, 1, 1};
    QTest::newRow("closed from outside, then hide") << QStringList{"show", "close", "hide"} << QList<int>{0, 1, 1};
    // The click fires the first event, showing again adds none because nothing is open, and the
    // last Hide fires the second.
    QTest::newRow("click, then show") << QStringList{"show", "click", "show", "hide"} << QList<int>{0, 1, 1, 2};
}

// Each closed balloon fires exactly once, inside the call that closes it.
void TestBalloon::closeEventsPerBalloon()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, counts);
    Balloon balloon;
    QSignalSpy spy(&balloon, &Balloon::CloseHintWindow);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString &step = steps[i];
        if (step == QLatin1String("show"))
            balloon.Show(QStringLiteral(" text %1").arg(i), 300, 300);
        else if (step == QLatin1String("hide"))
            balloon.Hide();
        else if (step == QLatin1String("click"))
            QTest::mouseClick(balloon.Window(), Qt::LeftButton, {}, QPoint(5, 5));
        else if (step == QLatin1String("wheel"))
            Wheel(balloon.Window());
        else if (step == QLatin1String("close"))
            balloon.Window()->close();
        // Compared straight after the step, with no event loop between, so an event that came late
        // would fail here.
        QCOMPARE(spy.count(), counts[i]);
        // Show is the one step that leaves a balloon open, even when it has just replaced another.
        QCOMPARE(balloon.IsOpen(), step == QLatin1String("show"));
    }
}

void TestBalloon::handlerSeesTheBalloonClosed()
{
    Balloon balloon;
    // Both variables start with the opposite of what is expected, so the test also fails if the
    // handler never runs. The pointer made from 1 is just a mark that is not null; nothing reads
    // through it.
    bool openInHandler = true;
    QWidget *windowInHandler = reinterpret_cast<QWidget *>(1);
    connect(&balloon, &Balloon::CloseHintWindow, this, [&] {
        openInHandler = balloon.IsOpen();
        windowInHandler = balloon.Window();
    });
    balloon.Show(QStringLiteral(" one"), 300, 300);
    balloon.Hide();
    QVERIFY(!openInHandler);
    QCOMPARE(windowInHandler, nullptr);
}

void TestBalloon::closedWindowGoesAway()
{
    Balloon balloon;
    balloon.Show(QStringLiteral(" one"), 300, 300);
    // QPointer turns null when its widget is deleted, which lets the test watch the window go
    // without keeping it alive.
    QPointer<QWidget> first = balloon.Window();
    balloon.Show(QStringLiteral(" two"), 300, 300);
    QPointer<QWidget> second = balloon.Window();
    QVERIFY(first != second);
    // The old window may be deleted already or still wait for deletion, but it must not be
    // visible.
    QVERIFY(!first || !first->isVisible());
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
    // The balloon lets go of its window at once, while the deletion may need the event loop; that
    // is why the next two checks retry instead of testing once.
    QVERIFY(!balloon.Window());
    QTRY_VERIFY(first.isNull());
    QTRY_VERIFY(second.isNull());
}

// Each showing takes a window made beforehand and the closed ones are thrown away, so a long
// run holds no more windows than at its start.
void TestBalloon::windowsDoNotPileUp()
{
    // topLevelWidgets() also lists hidden windows, so spares and closed windows not yet deleted
    // are counted. Each match adds 1.
    const auto balloonWindows = [] {
        qsizetype count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<BalloonWindow *>(widget) != nullptr;
        return count;
    };
    // The test compares against this count, not against zero, so windows that exist already do not
    // disturb it.
    const qsizetype before = balloonWindows();
    {
        Balloon english;
        Balloon russian;
        for (int i = 0; i < 50; ++i) {
            english.Show(QStringLiteral(" line %1").arg(i), 300, 300);
            russian.Show(QStringLiteral(" строка %1").arg(i), 300, 326);
            QCoreApplication::processEvents();
            // A window made beforehand must carry the text of this showing.
            QCOMPARE(english.Window()->windowTitle(), QStringLiteral(" line %1").arg(i));
            russian.Hide();
            english.Hide();
            // processEvents() leaves deferred deletions waiting here, so they are sent by name.
            // Without this line the closed windows of all fifty rounds would still be counted
            // below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The two on screen last are gone; what is left is one spare window each.
        QCOMPARE(balloonWindows() - before, 2);
    }
    // No events are processed after the block ends, so the balloons must delete their spare
    // windows directly when they are destroyed.
    QCOMPARE(balloonWindows(), before);
}

// The Russian balloon's close handler hides the English one, so a pair always goes together.
void TestBalloon::pairClosesTogether()
{
    Balloon en, ru;
    CloseLog log;
    log.Watch(en, "en");
    log.Watch(ru, "ru");
    // Connected after the log, so "ru" is recorded before hiding the English balloon adds "en";
    // connected earlier, the order would be reversed.
    connect(&ru, &Balloon::CloseHintWindow, &en, &Balloon::Hide);

    en.Show(QStringLiteral(" It is a test of original appearance."), 300, 200);
    ru.Show(QStringLiteral(" Это тест внешнего вида."), 300, 226);
    ru.Hide();
    QCOMPARE(log.events, (QStringList{"ru", "en"}));
    QVERIFY(!en.IsOpen());
    QVERIFY(!ru.IsOpen());
}

// Showing the pair while the old Russian balloon is still up: replacing it fires its close
// event, which hides the English balloon that was just shown.
void TestBalloon::showingPairAgainLeavesOnlyNewRussian()
{
    Balloon en, ru;
    CloseLog log;
    log.Watch(en, "en");
    log.Watch(ru, "ru");
    connect(&ru, &Balloon::CloseHintWindow, &en, &Balloon::Hide);

    en.Show(QStringLiteral(" first"), 300, 200);
    ru.Show(QStringLiteral(" первый"), 300, 226);
    en.Show(QStringLiteral(" second"), 300, 200);
    ru.Show(QStringLiteral(" второй"), 300, 226);
    // The second en.Show closes the first English balloon ("en"). The second ru.Show closes the
    // old Russian one ("ru"), whose handler then hides the new English one ("en").
    QCOMPARE(log.events, (QStringList{"en", "ru", "en"}));
    QVERIFY(!en.IsOpen());
    QVERIFY(ru.IsOpen());
    QCOMPARE(ru.Window()->windowTitle(), QStringLiteral(" второй"));
}

void TestBalloon::clickReachesShownLast_data()
{
    QTest::addColumn<bool>("onFirst");
    QTest::addColumn<bool>("wheel");
    QTest::newRow("click on the first shown") << true << false;
    QTest::newRow("click on the last shown") << false << false;
    // The wheel must follow the same rule as a click, so it is tried on the balloon that is not
    // last.
    QTest::newRow("wheel on the first shown") << true << true;
}

// Whichever balloon the learner clicks, the one shown last closes.
void TestBalloon::clickReachesShownLast()
{
    QFETCH(bool, onFirst);
    QFETCH(bool, wheel);
    Balloon en, ru;
    CloseLog log;
    log.Watch(en, "en");
    log.Watch(ru, "ru");
    en.Show(QStringLiteral(" English"), 300, 200);
    ru.Show(QStringLiteral(" Русский"), 300, 226);

    QWidget *target = onFirst ? en.Window() : ru.Window();
    if (wheel)
        Wheel(target);
    else
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, 5));
    // In the rows that aim at the first balloon, the English one received the input and still
    // stays open.
    QCOMPARE(log.events, QStringList{"ru"});
    QVERIFY(en.IsOpen());

    // Now the English balloon is the last one open, and the next click reaches it.
    QTest::mouseClick(en.Window(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(log.events, (QStringList{"ru", "en"}));
}

void TestBalloon::closeAllInReverseShowOrder()
{
    Balloon a, b, c;
    CloseLog log;
    log.Watch(a, "a");
    log.Watch(b, "b");
    log.Watch(c, "c");
    b.Show(QStringLiteral(" b"), 100, 100);
    a.Show(QStringLiteral(" a"), 200, 100);
    c.Show(QStringLiteral(" c"), 300, 100);
    b.Show(QStringLiteral(" b again"), 100, 100); // now shown last
    // Showing b again closed its first window and logged an event, which is dropped so that only
    // CloseAll is measured.
    log.events.clear();

    Balloon::CloseAll();
    // Showing b again moved it to the end, so the show order is a, c, b and closing runs b, c, a.
    // Keeping b in its first place would give c, a, b.
    QCOMPARE(log.events, (QStringList{"b", "c", "a"}));
    QVERIFY(!a.IsOpen() && !b.IsOpen() && !c.IsOpen());

    Balloon::CloseAll();
    // With nothing open, CloseAll fires no event.
    QCOMPARE(log.events.size(), 3);
}

void TestBalloon::sizeFollowsText()
{
    Balloon balloon;
    const QSize empty = ShownSize(balloon, QString());
    // Strictly wider than the two margins, so an empty text still takes up some width.
    QVERIFY(empty.width() > 2 * kBalloonMarginX);
    // Half a line height is a loose bound that holds without knowing the exact metrics of the
    // font.
    QVERIFY(empty.height() > 2 * kBalloonMarginY + QFontMetrics(balloon.Font()).height() / 2);

    // "&" is a character of its own, not the mark of an underlined letter.
    QVERIFY(ShownSize(balloon, QStringLiteral("A&B")).width() > ShownSize(balloon, QStringLiteral("AB")).width());
    // Tabs are expanded.
    QVERIFY(ShownSize(balloon, QStringLiteral("A\tB")).width() > ShownSize(balloon, QStringLiteral("A B")).width());

    const QSize flat = ShownSize(balloon, QStringLiteral(" a phrase"));
    balloon.SetShadowDepth(6);
    // The shadow adds its depth once to each dimension, at the right and at the bottom. The exact
    // sum also shows that a new balloon starts without a shadow.
    QCOMPARE(ShownSize(balloon, QStringLiteral(" a phrase")), flat + QSize(6, 6));

    QFont bigger = balloon.Font();
    bigger.setPixelSize(26);
    balloon.SetFont(bigger);
    const QSize big = ShownSize(balloon, QStringLiteral(" a phrase"));
    // The shadow of 6 is still on, so it is added to the old size; what remains must come from the
    // bigger font.
    QVERIFY(big.width() > flat.width() + 6 && big.height() > flat.height() + 6);
}

void TestBalloon::longTextWrapsAtScreenWidth()
{
    Balloon balloon;
    const QSize oneLine = ShownSize(balloon, QStringLiteral(" a few words on one line"));
    // Four hundred words are far too long for one line, so the text has to wrap.
    QStringList words;
    for (int i = 0; i < 400; ++i)
        words.append(QStringLiteral("word"));
    const QSize wrapped = ShownSize(balloon, QLatin1Char(' ') + words.join(QLatin1Char(' ')));
    QVERIFY(wrapped.width() <= ScreenRect().width());
    // The lower bound makes sure lines fill most of the screen and do not break at some narrower
    // width.
    QVERIFY(wrapped.width() > ScreenRect().width() * 3 / 4);
    QVERIFY(wrapped.height() >= oneLine.height() * 2);
}

void TestBalloon::drawnShape()
{
    // Four different colours, so the colour of a pixel tells which part of the balloon was drawn
    // there.
    const QColor fill(128, 0, 0), border(0, 0, 255), text(255, 255, 255), shade(0, 255, 0);
    Balloon balloon;
    balloon.SetColor(fill);
    balloon.SetBorderColor(border);
    balloon.SetFontColor(text);
    balloon.SetLightColor(shade);
    balloon.SetShadowDepth(6);
    QFont font = balloon.Font();
    font.setPixelSize(30);
    balloon.SetFont(font);
    // Large, wide letters have strokes thick enough to hold pixels of the pure text colour;
    // smoothed edges are blends and would not match exactly.
    balloon.Show(QStringLiteral("MMMM"), 300, 300);
    QWidget *window = balloon.Window();
    const QImage image = window->grab().toImage();
    // With a shadow depth of 6 the body ends six pixels before the window does, so its last column
    // is w - 7 and its last row h - 7.
    const int w = window->width(), h = window->height(), mid = h / 2;

    QCOMPARE(image.pixelColor(0, mid), border);
    QCOMPARE(image.pixelColor(w - 7, mid), border); // the body's right edge
    QCOMPARE(image.pixelColor(2, mid), fill);
    // Three pixels from the edge lies in the middle of the shadow strip, which covers the last six
    // columns.
    QCOMPARE(image.pixelColor(w - 3, mid), Balloon::kShadowColor);
    // Here mid serves as an x coordinate, far enough from the left to be past the corner where the
    // shadow begins.
    QCOMPARE(image.pixelColor(mid, h - 3), Balloon::kShadowColor);

    // Both the text and its shade show.
    bool sawText = false, sawShade = false;
    // The search stays inside the margins and stops before the border, so it looks only at the
    // area where the text is drawn.
    for (int y = kBalloonMarginY; y < h - 7; ++y) {
        for (int x = kBalloonMarginX; x < w - 7; ++x) {
            sawText = sawText || image.pixelColor(x, y) == text;
            sawShade = sawShade || image.pixelColor(x, y) == shade;
        }
    }
    QVERIFY(sawText);
    QVERIFY(sawShade);

    // The rounded corners and the corners beside the shadow are cut out of the window.
    const QRegion mask = window->mask();
    QVERIFY(!mask.contains(QPoint(0, 0)));
    QVERIFY(!mask.contains(QPoint(w - 1, 0)));
    QVERIFY(!mask.contains(QPoint(0, h - 1)));
    QVERIFY(!mask.contains(QPoint(w - 1, h - 1)));
    // The middles of the left, right and bottom edges must stay in the mask. The last two lie in
    // the shadow, so the mask has to cover the shadow as well as the body.
    QVERIFY(mask.contains(QPoint(0, mid)));
    QVERIFY(mask.contains(QPoint(w - 1, mid)));
    QVERIFY(mask.contains(QPoint(w / 2, h - 1)));
}

// Real widgets need a full QApplication, so the variant without a window system would not do here.
QTEST_MAIN(TestBalloon)
#include "test_balloon.moc"
