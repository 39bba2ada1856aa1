// SPDX-License-Identifier: GPL-3.0-or-later
// The known entries: their file (written, read back, foreign and damaged files) and the picking that leaves them out.
#include "training/entry.h"
#include "training/known_entries.h"

#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <map>

class TestKnownEntries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void fileKeepsTheTextsAsTheyAre()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("known-1000.txt");
        // Russian, a character outside the basic plane, blanks at the ends, a second "=".
        const QSet<QString> known = {QString::fromUtf8("cat=кошка"), QString::fromUtf8(" to run = бежать "),
                                     QString::fromUtf8("a=b=в \xF0\x9F\x98\x80")};
        QVERIFY(WriteKnownEntries(path, known));
        QCOMPARE(ReadKnownEntries(path), known);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(QByteArray(KnownEntriesHeader) + '\n'));
        QVERIFY(bytes.contains(QString::fromUtf8("cat=кошка\n").toUtf8()));
    }

    void emptySetRemovesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("known-1000.txt");
        QVERIFY(WriteKnownEntries(path, {"a=b"}));
        QVERIFY(WriteKnownEntries(path, {}));
        QVERIFY(!QFile::exists(path));
        QVERIFY(WriteKnownEntries(path, {})); // nothing to remove is no failure
        QVERIFY(ReadKnownEntries(path).isEmpty());
    }

    void foreignOrDamagedBytesReadAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        const QByteArray header = QByteArray(KnownEntriesHeader) + '\n';
        QTest::newRow("ours") << header + "a=b\nc=d\n" << 2;
        QTest::newRow("ours, CR LF and blank lines") << QByteArray(KnownEntriesHeader) + "\r\na=b\r\n\r\nc=d" << 2;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("a settings file") << QByteArray("[MAIN]\r\nrb_1000=1\r\n") << 0;
        QTest::newRow("a training file") << QByteArray("b=a\r\nd=c\r\n") << 0;
        QTest::newRow("header of a later format") << QByteArray("; Quillora known entries 2\na=b\n") << 0;
        QTest::newRow("not UTF-8") << header + "\xEA\xEE\xF8\xEA\xE0=cat\n" << 0;
        QTest::newRow("cut in a character") << header + QByteArray("a=\xD0") << 0;
        QTest::newRow("binary") << QByteArray("\x00\x01\xFF\xFE", 4) << 0;
    }
    void foreignOrDamagedBytesReadAsEmpty()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QCOMPARE(ParseKnownEntries(bytes).size(), count);
    }

    void fileNamesPerTraining()
    {
        QCOMPARE(KnownEntriesFileName(1, "/x/my.o0o"), QString("known-1000.txt"));
        QCOMPARE(KnownEntriesFileName(2, {}), QString("known-4135.txt"));
        QCOMPARE(KnownEntriesFileName(3, {}), QString("known-1660.txt"));
        QCOMPARE(KnownEntriesFileName(4, {}), QString("known-1125.txt"));
        const QString a = KnownEntriesFileName(5, "/home/a/words.o0o");
        QVERIFY(a.startsWith("known-user-") && a.endsWith(".txt"));
        QCOMPARE(KnownEntriesFileName(5, "/home/a/words.o0o"), a);
        QVERIFY(KnownEntriesFileName(5, "/home/a/other.o0o") != a);
    }

    void countsOnlyLinesOfTheTraining()
    {
        const QStringList lines = {"a=1", "b=2", "c=3", "a=1"};
        QCOMPARE(CountKnownEntries(lines, {}), 0);
        QCOMPARE(CountKnownEntries(lines, {"b=2", "gone=0"}), 1);
        QCOMPARE(CountKnownEntries(lines, {"a=1"}), 2);
    }

    // With nothing known, the draws are the very ones of the plain pick, so a learner who
    // never marks an entry sees the program pick as it always did.
    void nothingKnownDrawsAsBefore()
    {
        const QStringList lines = {"a", "b", "c", "d", "e", "f", "g"};
        std::mt19937 plain(1234), known(1234);
        for (int i = 0; i < 500; ++i)
            QCOMPARE(DrawUnknownEntryIndex(known, lines, {}), DrawEntryIndex(plain, int(lines.size())));
        std::mt19937 empty(1);
        QCOMPARE(DrawUnknownEntryIndex(empty, {}, {"a"}), -1);
    }

    void knownAreLeftOutAndTheRestStayUniform()
    {
        QStringList lines;
        for (int i = 0; i < 10; ++i)
            lines << QString("line %1").arg(i);
        const QSet<QString> known = {"line 0", "line 3", "line 4", "line 9", "not in the training"};
        std::mt19937 random(20260316);
        std::map<int, int> counts;
        const int draws = 60000;
        for (int i = 0; i < draws; ++i)
            ++counts[DrawUnknownEntryIndex(random, lines, known)];
        QCOMPARE(counts.size(), size_t(6));
        for (const auto &[index, count] : counts) {
            QVERIFY2(!known.contains(lines.at(index)), qPrintable(lines.at(index)));
            // 10000 expected each; with a fixed seed this is a fixed figure, well inside.
            QVERIFY2(qAbs(count - draws / 6) < draws / 60, qPrintable(QString::number(count)));
        }
    }

    void allKnownFallsBackToTheWholeTraining()
    {
        const QStringList lines = {"a", "b", "c"};
        std::mt19937 plain(99), known(99);
        for (int i = 0; i < 300; ++i)
            QCOMPARE(DrawUnknownEntryIndex(known, lines, {"a", "b", "c"}), DrawEntryIndex(plain, 3));
    }

    void oneUnknownLeftIsAlwaysPicked()
    {
        const QStringList lines = {"a", "b", "c", "b"};
        std::mt19937 random(5);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(DrawUnknownEntryIndex(random, lines, {"a", "b"}), 2);
    }
};

QTEST_GUILESS_MAIN(TestKnownEntries)
#include "test_known_entries.moc"
