// SPDX-License-Identifier: GPL-3.0-or-later
// The four built-in trainings as shipped: counts, encoding, line ends and the shape of every entry.
#include "training/cp1251.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// Reads a shipped file whole; an empty result fails the calling test.
QByteArray readShipped(const QString &name)
{
    QFile f(QStringLiteral(SOURCE_DIR "/data/trainings/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The entries in plain order: the file's CR LF lines, each turned back.
QStringList plainEntries(const QByteArray &bytes)
{
    const QString text = FromCp1251(bytes);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &l : lines)
        std::reverse(l.begin(), l.end());
    return lines;
}

// Collects faults so that one run names several bad lines, not just the first.
class Faults {
public:
    void add(int line, const QString &entry, const char *why)
    {
        ++count_;
        if (shown_.size() < 10)
            shown_ << QStringLiteral("line %1: %2 [%3]").arg(line).arg(entry, QLatin1String(why));
    }
    bool none() const { return count_ == 0; }
    QByteArray report() const
    {
        return QStringLiteral("%1 bad lines:\n").arg(count_).toUtf8() + shown_.join(u'\n').toUtf8();
    }

private:
    int count_ = 0;
    QStringList shown_;
};

} // namespace

class TestShippedTrainings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void files_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::newRow("1000") << QStringLiteral("1000.o0o") << 1000;
        QTest::newRow("4135") << QStringLiteral("4135.o0o") << 4135;
        QTest::newRow("1660") << QStringLiteral("1660.o0o") << 1660;
        QTest::newRow("1125") << QStringLiteral("1125.o0o") << 1125;
    }

    // The captions promise these numbers; every line break is CR LF and the last line has one.
    void holdsExactlyItsCountInCrLfLines_data() { files_data(); }
    void holdsExactlyItsCountInCrLfLines()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        const QByteArray bytes = readShipped(name);
        QVERIFY2(!bytes.isEmpty(), qPrintable(name + " is missing or empty"));
        QVERIFY2(bytes.endsWith("\r\n"), "the last line has no CR LF");
        QCOMPARE(bytes.count("\r\n"), count);
        QCOMPARE(bytes.count('\r'), count);
        QCOMPARE(bytes.count('\n'), count);
        QVERIFY2(!bytes.contains("\r\n\r\n"), "an empty line");
    }

    // Every byte must be a Windows-1251 character: no NUL (reading stops there),
    // no other control byte, and not 0x98, the one position the code page leaves empty.
    void isWindows1251_data() { files_data(); }
    void isWindows1251()
    {
        QFETCH(QString, name);
        const QByteArray bytes = readShipped(name);
        QVERIFY(!bytes.isEmpty());
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            const bool control = b < 0x20 && b != '\r' && b != '\n';
            if (control || b == 0x7F || b == 0x98)
                QFAIL(qPrintable(QStringLiteral("byte 0x%1 at offset %2").arg(b, 2, 16, QLatin1Char('0')).arg(i)));
        }
        QVERIFY(!FromCp1251(bytes).contains(QChar::ReplacementCharacter));
    }

    // Once turned back, each line is English text, one "=", Russian text.
    void everyEntryIsEnglishEqualsRussian_data() { files_data(); }
    void everyEntryIsEnglishEqualsRussian()
    {
        QFETCH(QString, name);
        const QStringList entries = plainEntries(readShipped(name));
        QVERIFY(!entries.isEmpty());
        static const QRegularExpression cyrillic(QStringLiteral("[\u0400-\u04FF]"));
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        static const QRegularExpression markup(QStringLiteral("[<>{}\\[\\]]|_\\S"));
        Faults faults;
        for (int i = 0; i < entries.size(); ++i) {
            const QString &e = entries[i];
            const int line = i + 1;
            if (e.count(u'=') != 1) {
                faults.add(line, e, "not exactly one '='");
                continue;
            }
            const QString en = e.section(u'=', 0, 0);
            const QString ru = e.section(u'=', 1, 1);
            if (en.trimmed().isEmpty() || ru.trimmed().isEmpty())
                faults.add(line, e, "empty side");
            if (en.size() > 80 || ru.size() > 80)
                faults.add(line, e, "side longer than 80 characters");
            if (en.contains(markup) || ru.contains(markup))
                faults.add(line, e, "markup");
            if (en.contains(cyrillic))
                faults.add(line, e, "Cyrillic on the English side");
            // Catches a file stored in plain order: the Russian would then come first.
            if (!en.contains(latin) || !ru.contains(cyrillic))
                faults.add(line, e, "English and Russian sides swapped or missing");
            if (en != en.trimmed() || ru != ru.trimmed())
                faults.add(line, e, "blank at a side's edge");
        }
        QVERIFY2(faults.none(), faults.report().constData());
    }

    // A duplicate English side would show the learner the same phrase twice as often.
    void englishSidesAreUnique_data() { files_data(); }
    void englishSidesAreUnique()
    {
        QFETCH(QString, name);
        const QStringList entries = plainEntries(readShipped(name));
        QVERIFY(!entries.isEmpty());
        QHash<QString, int> firstLine;
        Faults faults;
        for (int i = 0; i < entries.size(); ++i) {
            const QString key = entries[i].section(u'=', 0, 0).toLower();
            const auto it = firstLine.constFind(key);
            if (it != firstLine.constEnd())
                faults.add(i + 1, entries[i], "English side repeats an earlier line");
            else
                firstLine.insert(key, i + 1);
        }
        QVERIFY2(faults.none(), faults.report().constData());
    }
};

QTEST_GUILESS_MAIN(TestShippedTrainings)
#include "test_shipped_trainings.moc"
