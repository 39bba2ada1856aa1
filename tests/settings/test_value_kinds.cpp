// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the boolean, number and colour text forms of the settings file.
#include "settings/value_kinds.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

class TestValueKinds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void booleans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // 0 false, 1 true, -1 the caller's default
        QTest::newRow("one") << "1" << 1;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("two") << "2" << 1;
        QTest::newRow("negative") << "-1" << 1;
        QTest::newRow("0x10") << "0x10" << 1;
        QTest::newRow("0X upper") << "0X1f" << 1;
        QTest::newRow("$10") << "$10" << 1;
        QTest::newRow("$0") << "$0" << 0;
        QTest::newRow("0x0") << "0x0" << 0;
        QTest::newRow("all bits") << "$FFFFFFFF" << 1;
        QTest::newRow("yes") << "yes" << -1;
        QTest::newRow("true") << "true" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("prefix only") << "0x" << -1;
        QTest::newRow("fraction") << "1.5" << -1;
        QTest::newRow("trailing letters") << "1a" << -1;
        QTest::newRow("too big") << "99999999999" << -1;
        QTest::newRow("nine hex digits") << "$100000000" << -1;
    }

    void booleans()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(TextToBool(text, false), expected == -1 ? false : expected == 1);
        QCOMPARE(TextToBool(text, true), expected == -1 ? true : expected == 1);
    }

    void booleansWritten()
    {
        QCOMPARE(BoolToText(true), QStringLiteral("1"));
        QCOMPARE(BoolToText(false), QStringLiteral("0"));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "26" << 26.0;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("fraction") << "12.5" << 12.5;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("exponent") << "1e2" << 100.0;
        QTest::newRow("large") << "5000" << 5000.0;
        QTest::newRow("overflowing exponent") << "1e999" << std::numeric_limits<double>::infinity();
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(TextToNumber(text), value);
    }

    void badNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("letters") << "abc";
        QTest::newRow("empty") << "";
        QTest::newRow("trailing letters") << "12abc";
        QTest::newRow("hex") << "$10";
        QTest::newRow("0x hex") << "0x10";
        QTest::newRow("infinity") << "inf";
        QTest::newRow("not a number") << "nan";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("sign only") << "-";
    }

    void badNumbers()
    {
        QFETCH(QString, text);
        try {
            TextToNumber(text);
            QFAIL("no error");
        } catch (const ConvertError &error) {
            const QString expected = QStringLiteral("'%1' is not a valid floating point value.").arg(text);
            QCOMPARE(error.message(), expected);
            QCOMPARE(QString::fromUtf8(error.what()), expected);
        }
    }

    void numbersWritten()
    {
        QCOMPARE(NumberToText(26), QStringLiteral("26"));
        QCOMPARE(NumberToText(-4), QStringLiteral("-4"));
    }

    void spinValues_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("expected");
        QTest::newRow("inside") << 26.0 << 0 << 999 << 26;
        QTest::newRow("above") << 5000.0 << 0 << 999 << 999;
        QTest::newRow("below") << 0.0 << 1 << 999 << 1;
        QTest::newRow("half to even down") << 2.5 << 0 << 999 << 2;
        QTest::newRow("half to even up") << 3.5 << 0 << 999 << 4;
        QTest::newRow("negative half") << -0.5 << -10 << 10 << 0;
        QTest::newRow("nearest") << 7.6 << 0 << 999 << 8;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1 << 60 << 60;
    }

    void spinValues()
    {
        QFETCH(double, value);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, expected);
        QCOMPARE(SpinValueFromNumber(value, minimum, maximum), expected);
    }

    void colorsRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<WinColor>("color");
        QTest::newRow("name") << "clWhite" << clWhite;
        QTest::newRow("name in lower case") << "clwhite" << clWhite;
        QTest::newRow("name in upper case") << "CLMAROON" << clMaroon;
        QTest::newRow("decimal red") << "255" << clRed;
        QTest::newRow("hex red") << "$000000FF" << clRed;
        QTest::newRow("lower-case hex") << "$00644d36" << WinColor(6573366);
        QTest::newRow("system colour") << "clBtnFace" << WinColor(0xFF00000F);
        QTest::newRow("system colour as negative decimal") << "-16777201" << WinColor(0xFF00000F);
        QTest::newRow("special") << "clNone" << clNone;
    }

    void colorsRead()
    {
        QFETCH(QString, text);
        QFETCH(WinColor, color);
        QCOMPARE(TextToColor(text), color);
    }

    void badColors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain word") << "white";
        QTest::newRow("empty") << "";
        QTest::newRow("0x is not a colour prefix") << "0xFF";
        QTest::newRow("dollar only") << "$";
        QTest::newRow("nine hex digits") << "$100000000";
        QTest::newRow("too big") << "4294967296";
        QTest::newRow("trailing letters") << "12a";
        QTest::newRow("name with blank") << "cl Red";
    }

    void badColors()
    {
        QFETCH(QString, text);
        try {
            TextToColor(text);
            QFAIL("no error");
        } catch (const ConvertError &error) {
            QCOMPARE(error.message(), QStringLiteral("'%1' is not a valid integer value.").arg(text));
        }
    }

    void colorsWritten_data()
    {
        QTest::addColumn<WinColor>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("red") << clRed << "clRed";
        QTest::newRow("Russian background default") << WinColor(6573366) << "$00644D36";
        QTest::newRow("small value keeps eight digits") << WinColor(0x00010203) << "$00010203";
        QTest::newRow("system colour") << WinColor(0xFF00000F) << "clBtnFace";
        QTest::newRow("unused system index") << WinColor(0xFF000019) << "$FF000019";
        QTest::newRow("default") << clDefault << "clDefault";
    }

    void colorsWritten()
    {
        QFETCH(WinColor, color);
        QFETCH(QString, text);
        QCOMPARE(ColorToText(color), text);
    }

    // The values the names stand for, as the settings file has always held them.
    void colorTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<WinColor>("color");
        const struct {
            const char *name;
            WinColor color;
        } rows[] = {
            {"clBlack", 0x00000000}, {"clMaroon", 0x00000080}, {"clGreen", 0x00008000},
            {"clOlive", 0x00008080}, {"clNavy", 0x00800000}, {"clPurple", 0x00800080},
            {"clTeal", 0x00808000}, {"clGray", 0x00808080}, {"clSilver", 0x00C0C0C0},
            {"clRed", 0x000000FF}, {"clLime", 0x0000FF00}, {"clYellow", 0x0000FFFF},
            {"clBlue", 0x00FF0000}, {"clFuchsia", 0x00FF00FF}, {"clAqua", 0x00FFFF00},
            {"clWhite", 0x00FFFFFF}, {"clMoneyGreen", 0x00C0DCC0}, {"clSkyBlue", 0x00F0CAA6},
            {"clCream", 0x00F0FBFF}, {"clMedGray", 0x00A4A0A0}, {"clDefault", 0x20000000},
            {"clNone", 0x1FFFFFFF}, {"clScrollBar", 0xFF000000}, {"clBackground", 0xFF000001},
            {"clActiveCaption", 0xFF000002}, {"clInactiveCaption", 0xFF000003},
            {"clMenu", 0xFF000004}, {"clWindow", 0xFF000005}, {"clWindowFrame", 0xFF000006},
            {"clMenuText", 0xFF000007}, {"clWindowText", 0xFF000008},
            {"clCaptionText", 0xFF000009}, {"clActiveBorder", 0xFF00000A},
            {"clInactiveBorder", 0xFF00000B}, {"clAppWorkSpace", 0xFF00000C},
            {"clHighlight", 0xFF00000D}, {"clHighlightText", 0xFF00000E},
            {"clBtnFace", 0xFF00000F}, {"clBtnShadow", 0xFF000010}, {"clGrayText", 0xFF000011},
            {"clBtnText", 0xFF000012}, {"clInactiveCaptionText", 0xFF000013},
            {"clBtnHighlight", 0xFF000014}, {"cl3DDkShadow", 0xFF000015},
            {"cl3DLight", 0xFF000016}, {"clInfoText", 0xFF000017}, {"clInfoBk", 0xFF000018},
            {"clHotLight", 0xFF00001A}, {"clGradientActiveCaption", 0xFF00001B},
            {"clGradientInactiveCaption", 0xFF00001C}, {"clMenuHighlight", 0xFF00001D},
            {"clMenuBar", 0xFF00001E},
        };
        QCOMPARE(std::size(rows), size_t(52));
        for (const auto &row : rows)
            QTest::newRow(row.name) << QString::fromLatin1(row.name) << row.color;
    }

    void colorTable()
    {
        QFETCH(QString, name);
        QFETCH(WinColor, color);
        QCOMPARE(TextToColor(name), color);
        QCOMPARE(TextToColor(name.toUpper()), color);
        QCOMPARE(ColorToText(color), name);
    }

    void qtColors_data()
    {
        QTest::addColumn<WinColor>("color");
        QTest::addColumn<QColor>("qcolor");
        QTest::newRow("red") << clRed << QColor(255, 0, 0);
        QTest::newRow("blue") << clBlue << QColor(0, 0, 255);
        QTest::newRow("byte order") << WinColor(0x00644D36) << QColor(0x36, 0x4D, 0x64);
        QTest::newRow("none is transparent") << clNone << QColor(Qt::transparent);
        QTest::newRow("default is left open") << clDefault << QColor();
    }

    void qtColors()
    {
        QFETCH(WinColor, color);
        QFETCH(QColor, qcolor);
        QCOMPARE(QColorFromWinColor(color), qcolor);
        QCOMPARE(WinColorFromQColor(qcolor), color);
    }

    void systemColorsArePainted()
    {
        QCOMPARE(QColorFromWinColor(clSystemColor | 5), QColor(Qt::white)); // clWindow
        QCOMPARE(QColorFromWinColor(clSystemColor | 8), QColor(Qt::black)); // clWindowText
        QVERIFY(QColorFromWinColor(clSystemColor | 200).isValid());
    }
};

QTEST_GUILESS_MAIN(TestValueKinds)
#include "test_value_kinds.moc"
