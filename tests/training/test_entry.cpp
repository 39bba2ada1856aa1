// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a stored line back, splitting it at its first "=", and drawing a line at random.
#include "training/entry.h"

#include <QTest>

#include <vector>

class TestEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression("^(?!This plugin does not support propagateSizeHints)")); }

    void reverses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reversed");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one") << "a" << "a";
        QTest::newRow("stored line") << "акшок=tac" << "cat=кошка";
        QTest::newRow("outside the basic plane") << QString::fromUtf8("a\U0001F600b") << QString::fromUtf8("b\U0001F600a");
        // Found by fuzzing: U+FEFF looks like a byte-order mark to UTF-32
        // conversions, which drop it.
        QTest::newRow("zero-width no-break space") << QStringLiteral("\uFEFFa\uFEFFb") << QStringLiteral("b\uFEFFa\uFEFF");
    }
    void reverses()
    {
        QFETCH(QString, text);
        QFETCH(QString, reversed);
        QCOMPARE(ReverseText(text), reversed);
        QCOMPARE(ReverseText(reversed), text);
    }

    void splits_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");
        QTest::newRow("plain") << "cat=кошка" << " cat" << " кошка";
        QTest::newRow("two signs") << "a=b=c" << " a" << " b=c";
        QTest::newRow("no sign") << "hello" << " " << " hello";
        QTest::newRow("sign first") << "=кошка" << " " << " кошка";
        QTest::newRow("sign last") << "cat=" << " cat" << " ";
        QTest::newRow("empty line") << "" << " " << " ";
        QTest::newRow("spaces kept") << " a = b " << "  a " << "  b ";
    }
    void splits()
    {
        QFETCH(QString, line);
        QFETCH(QString, english);
        QFETCH(QString, russian);
        const EntryTexts texts = SplitEntryText(line);
        QCOMPARE(texts.english, english);
        QCOMPARE(texts.russian, russian);
    }

    void drawsEveryLineAboutEqually()
    {
        std::mt19937 random(12345);
        constexpr int lines = 10;
        constexpr int draws = 100000;
        std::vector<int> counts(lines);
        for (int i = 0; i < draws; ++i) {
            const int index = DrawEntryIndex(random, lines);
            QVERIFY(index >= 0 && index < lines);
            ++counts[index];
        }
        for (int count : counts)
            QVERIFY2(std::abs(count - draws / lines) < draws / lines / 10, qPrintable(QString::number(count)));
    }

    void drawsFromTinyLists()
    {
        std::mt19937 random(1);
        QCOMPARE(DrawEntryIndex(random, 0), -1);
        QCOMPARE(DrawEntryIndex(random, -3), -1);
        for (int i = 0; i < 100; ++i)
            QCOMPARE(DrawEntryIndex(random, 1), 0);
    }
};

QTEST_GUILESS_MAIN(TestEntry)
#include "test_entry.moc"
