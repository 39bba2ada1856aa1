// SPDX-License-Identifier: GPL-3.0-or-later
// The offered font families, where they are not installed, come out as different faces of their own kind.
#include "app/font_substitutes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

class TestFontSubstitutes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { InstallFontSubstitutes(); }

    void eachFamilyKeepsItsKind_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("monospace");
        QTest::newRow("Verdana") << "Verdana" << false;
        QTest::newRow("Tahoma") << "Tahoma" << false;
        QTest::newRow("Lucida Console") << "Lucida Console" << true;
        QTest::newRow("Consolas") << "Consolas" << true;
        QTest::newRow("Courier New") << "Courier New" << true;
        QTest::newRow("Arial") << "Arial" << false;
        QTest::newRow("Times New Roman") << "Times New Roman" << false;
    }

    void eachFamilyKeepsItsKind()
    {
        QFETCH(QString, family);
        QFETCH(bool, monospace);
        const QFontInfo info(QFont(family, 12));
        QCOMPARE(info.fixedPitch(), monospace);
    }

    // The three families of the font group look different, and Tahoma is the narrow one.
    void theThreeFamiliesDiffer()
    {
        const QString text = QStringLiteral("The quick brown fox: съешь же ещё этих мягких булок");
        const int verdana = QFontMetrics(QFont("Verdana", 12)).horizontalAdvance(text);
        const int tahoma = QFontMetrics(QFont("Tahoma", 12)).horizontalAdvance(text);
        const int lucida = QFontMetrics(QFont("Lucida Console", 12)).horizontalAdvance(text);
        QVERIFY2(tahoma < verdana, qPrintable(QStringLiteral("Tahoma %1, Verdana %2").arg(tahoma).arg(verdana)));
        QVERIFY(lucida != verdana);
        QVERIFY(lucida != tahoma);
        const QString verdanaFace = QFontInfo(QFont("Verdana", 12)).family();
        const QString tahomaFace = QFontInfo(QFont("Tahoma", 12)).family();
        const QString lucidaFace = QFontInfo(QFont("Lucida Console", 12)).family();
        QVERIFY(verdanaFace != tahomaFace && tahomaFace != lucidaFace && verdanaFace != lucidaFace);
    }
};

QTEST_MAIN(TestFontSubstitutes)
#include "test_font_substitutes.moc"
