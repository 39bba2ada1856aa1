// SPDX-License-Identifier: GPL-3.0-or-later
// Checks every built-in look and the default look against tables typed in the program's table layout.
#include "appearance/style_presets.h"
#include "settings/value_kinds.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace {

// Swatch colours per look, as the look table lists them (a named colour keeps its name beside it).
const char *const ColourTable = R"(
| 1 | 0x000202D7 | 0x00F0F0F0 | 0x00F0F0F0 | 0x00696969 | 0x00333333 | 0x00F0F0F0 | 0x00F0F0F0 | 0x00696969 |
| 2 | 0x00000000 clBlack | 0x0060A4F4 | 0x0060A4F4 | 0x004C4C4C | 0x00000000 clBlack | 0x00D0C299 | 0x00D0C299 | 0x004C4C4C |
| 3 | 0x00F1F1F1 | 0x004C4C4C | 0x00000000 clBlack | 0x00A6A6A6 | 0x00F1F1F1 | 0x004C4C4C | 0x00000000 clBlack | 0x00A6A6A6 |
| 4 | 0x00FFFFFF clWhite | 0x00000080 clMaroon | 0x00000000 clBlack | 0x00F3F3F3 | 0x00FFFFFF clWhite | 0x00644D36 | 0x00000000 clBlack | 0x00F3F3F3 |
| 5 | 0x00FFFFFF clWhite | 0x00008080 clOlive | 0x00008080 clOlive | 0x00FFFFFF clWhite | 0x00008080 clOlive | 0x00FFFFFF clWhite | 0x00FFFFFF clWhite | 0x00008080 clOlive |
| 6 | 0x00FBD0FB | 0x00804000 | 0x00000000 clBlack | 0x00804000 | 0x00D1FCA7 | 0x00804000 | 0x00000000 clBlack | 0x00804000 |
| 7 | 0x0064640F | 0x00CCFFCC | 0x00CCFFCC | 0x00808000 clTeal | 0x00CCFFCC | 0x00808000 clTeal | 0x00808000 clTeal | 0x00CCFFCC |
| 8 | 0x00F0F0F0 | 0x002D2D2D | 0x002D2D2D | 0x002D2D2D | 0x00F0F0F0 | 0x002D2D2D | 0x002D2D2D | 0x002D2D2D |
| 9 | 0x00E1FFFF | 0x00544E43 | 0x00000000 clBlack | 0x00E1FFFF | 0x00E1FFFF | 0x00544E43 | 0x00000000 clBlack | 0x00E1FFFF |
| 10 | 0x00000055 | 0x00ADDEFF | 0x00ADDEFF | 0x00ADDEFF | 0x00000055 | 0x00ADDEFF | 0x00ADDEFF | 0x00ADDEFF |
| 11 | 0x00000000 clBlack | 0x00F3F3F3 | 0x00DADADA | 0x00000000 clBlack | 0x00000000 clBlack | 0x00F3F3F3 | 0x00DADADA | 0x00000000 clBlack |
| 12 | 0x00D8FAFA | 0x00000000 clBlack | 0x004E4E4E | 0x00BBBBBB | 0x00000000 clBlack | 0x00ADDEFF | 0x00BBBBBB | 0x00000000 clBlack |
| 13 | 0x00000000 clBlack | 0x00E0D7B6 | 0x00C6B582 | 0x00C6B582 | 0x00000000 clBlack | 0x00E0D7B6 | 0x00C6B582 | 0x00C6B582 |
| 14 | 0x00000080 clMaroon | 0x00E1FFFF | 0x00F9F1E8 | 0x00A3763F | 0x00663300 | 0x00E1FFFF | 0x00FFFFFF clWhite | 0x00A3763F |
| 15 | 0x00F0F0F0 | 0x005C5C5C | 0x00000000 clBlack | 0x00D6D6D6 | 0x00F0F0F0 | 0x009F4A74 | 0x00000000 clBlack | 0x00E4E4E4 |
| 16 | 0x0091BCE6 | 0x00242479 | 0x00242479 | 0x00242479 | 0x0091BCE6 | 0x00242479 | 0x00242479 | 0x00242479 |
| 17 | 0x001741C1 | 0x00F0F0F0 | 0x00F0F0F0 | 0x00FFFFFF clWhite | 0x00646439 | 0x00F0F0F0 | 0x00F0F0F0 | 0x00FFFFFF clWhite |
| 18 | 0x00800000 clNavy | 0x00F9F1E9 | 0x0099CCFF | 0x00800000 clNavy | 0x00800000 clNavy | 0x00FFFFFF clWhite | 0x0099CCFF | 0x00800000 clNavy |
| 19 | 0x000202D7 | 0x00FFFFFF clWhite | 0x00FFFFFF clWhite | 0x00FFFFFF clWhite | 0x00800000 clNavy | 0x00FFFFFF clWhite | 0x00FFFFFF clWhite | 0x00FFFFFF clWhite |
| 20 | 0x00ADDEFF | 0x00000000 clBlack | 0x00000000 clBlack | 0x00ADDEFF | 0x00000000 clBlack | 0x00ADDEFF | 0x00C9C9C9 | 0x00000000 clBlack |
)";

// Family, user font name, weight, size, italic, distance, shadow per look.
const char *const FontTable = R"(
| 1 | Verdana | not changed | Bold | 14 | off | 33 | off |
| 2 | Verdana | not changed | Bold | 10 | off | 26 | on |
| 3 | Verdana | not changed | Normal | 10 | off | 26 | on |
| 4 | User | "Consolas" | Normal | 14 | on | 30 | off |
| 5 | Tahoma | not changed | Bold | 14 | off | 33 | off |
| 6 | Lucida Console | not changed | Normal | 12 | off | 24 | off |
| 7 | Verdana | not changed | Bold | 10 | off | 23 | off |
| 8 | User | "Consolas" | Normal | 14 | on | 26 | off |
| 9 | Verdana | not changed | Bold | 12 | on | 26 | on |
| 10 | Verdana | not changed | Bold | 14 | off | 28 | off |
| 11 | Verdana | not changed | Bold | 10 | on | 27 | on |
| 12 | Tahoma | not changed | Normal | 12 | on | 27 | off |
| 13 | Verdana | not changed | Normal | 12 | off | 31 | off |
| 14 | User | "Courier New" | Bold | 14 | off | 35 | on |
| 15 | User | "Courier New" | Bold | 12 | on | 32 | on |
| 16 | Verdana | not changed | Bold | 14 | off | 28 | off |
| 17 | Tahoma | not changed | Bold | 14 | off | 38 | on |
| 18 | Tahoma | not changed | Normal | 12 | off | 31 | on |
| 19 | Tahoma | not changed | Bold | 14 | on | 28 | off |
| 20 | Verdana | not changed | Bold | 14 | on | 33 | on |
)";

// The cells of row `look` (1-based) of a pipe table, without the leading look number.
QStringList TableRow(const char *table, int look)
{
    // The raw string begins and ends with a line break, so splitting leaves an empty line at each
    // end; SkipEmptyParts drops both.
    const QStringList lines = QString::fromUtf8(table).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        QStringList cells = line.split(u'|');
        // Too few bars means no cells between the outer ones, and first() below needs a list that
        // is not empty.
        if (cells.size() < 3)
            continue;
        // The outer bars leave an empty string at both ends. "| 1 | a | b |" splits into five
        // parts, and mid(1, 3) keeps "1", "a" and "b".
        cells = cells.mid(1, cells.size() - 2);
        for (QString &cell : cells)
            cell = cell.trimmed();
        // toInt() gives 0 for text that is no number, so with looks counted from 1 such a row
        // cannot match by accident.
        if (cells.first().toInt() == look)
            return cells.mid(1);
    }
    // A look without a row gives an empty list. The caller checks the number of cells before it
    // indexes them, so this ends as a failed comparison and not as a read past the end.
    return {};
}

// The values use the tables' byte order, with red in the low byte: clMaroon is 0x00000080 and
// clNavy, a blue, is 0x00800000.
quint32 NamedColour(const QString &name)
{
    static const QHash<QString, quint32> names{
        {QStringLiteral("clBlack"), 0x00000000}, {QStringLiteral("clMaroon"), 0x00000080},
        {QStringLiteral("clOlive"), 0x00008080}, {QStringLiteral("clNavy"), 0x00800000},
        {QStringLiteral("clTeal"), 0x00808000},  {QStringLiteral("clWhite"), 0x00FFFFFF},
    };
    // The colour table keeps the top byte at zero, so this result for an unknown name equals no
    // typed value, and a misspelt name fails the test.
    return names.value(name, 0xFFFFFFFF);
}

} // namespace

// Qt Test finds the private slots by name and runs a test once for each row that its partner
// ending in _data adds.
class TestStylePresets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row. The pattern matches every message, so any
    // Qt warning fails the test; Qt Test forgets the setting after each run, which is why it is
    // made here and not once at the start.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void everyLookMatchesTheTables_data();
    void everyLookMatchesTheTables();
    void onlyFourLooksWriteTheUserFont();
    void defaultLook();
    void presetColorReadsLowByteAsRed_data();
    void presetColorReadsLowByteAsRed();
};

// One row per look, so a mismatch in one look is reported under its own name and the other looks
// are still checked.
void TestStylePresets::everyLookMatchesTheTables_data()
{
    QTest::addColumn<int>("look");
    for (int look = 1; look <= 20; ++look)
        QTest::addRow("look %d", look) << look;
}

void TestStylePresets::everyLookMatchesTheTables()
{
    QFETCH(int, look);
    // Looks count from 1 and the presets from 0, so look 20 is index 19.
    const StylePreset &preset = StylePresets().at(look - 1);

    const QStringList colours = TableRow(ColourTable, look);
    // Guards the indexing below: a row with a cell missing stops here.
    QCOMPARE(colours.size(), 8);
    for (int panel = 0; panel < 8; ++panel) {
        // "0x00000080 clMaroon" gives a value and a name, while a colour without a name gives the
        // value alone.
        const QStringList parts = colours[panel].split(u' ', Qt::SkipEmptyParts);
        bool ok = false;
        // Base 16 accepts the 0x prefix. A cell that cannot be read would give 0, which is also
        // black, so only the ok flag tells the two apart.
        const quint32 expected = parts.first().toUInt(&ok, 16);
        QVERIFY2(ok, qPrintable(colours[panel]));
        if (parts.size() > 1) // the typed name must agree with the typed value
            QCOMPARE(NamedColour(parts[1]), expected);
        // The message counts panels from 1 and prints both values as eight hex digits, so index 0
        // holding clMaroon reads "Panel1: 00000080".
        QVERIFY2(preset.panels[panel] == expected,
                 qPrintable(QStringLiteral("Panel%1: %2 instead of %3")
                                .arg(panel + 1)
                                .arg(preset.panels[panel], 8, 16, QChar(u'0'))
                                .arg(expected, 8, 16, QChar(u'0'))));
    }

    const QStringList font = TableRow(FontTable, look);
    QCOMPARE(font.size(), 7);
    const QHash<QString, StylePreset::Family> families{
        {QStringLiteral("Verdana"), StylePreset::Family::Verdana},
        {QStringLiteral("Tahoma"), StylePreset::Family::Tahoma},
        {QStringLiteral("Lucida Console"), StylePreset::Family::Lucida},
        {QStringLiteral("User"), StylePreset::Family::User},
    };
    // Must come before value(), which returns a default Family for an unknown key, and that could
    // pass for a real one.
    QVERIFY(families.contains(font[0]));
    QCOMPARE(preset.family, families.value(font[0]));
    // "not changed" stands for a look that brings no user font name. Any other cell is a name in
    // quotes, which mid() strips: "Consolas" is ten characters with its quotes and eight without.
    if (font[1] == QLatin1String("not changed")) {
        QVERIFY(!preset.ChangesUserFont());
    } else {
        QVERIFY(preset.ChangesUserFont());
        // The length is passed along with the pointer, so the comparison does not depend on a
        // closing zero byte.
        QCOMPARE(QString::fromUtf8(preset.userFont.data(), qsizetype(preset.userFont.size())),
                 font[1].mid(1, font[1].size() - 2));
    }
    // Any cell but "Bold" counts as Normal here, and any cell but "on" counts as off for italic
    // and shadow below.
    QCOMPARE(preset.weight,
             font[2] == QLatin1String("Bold") ? StylePreset::Weight::Bold : StylePreset::Weight::Normal);
    QCOMPARE(preset.size, font[3].toInt());
    QCOMPARE(preset.italic, font[4] == QLatin1String("on"));
    QCOMPARE(preset.distance, font[5].toInt());
    QCOMPARE(preset.shadow, font[6] == QLatin1String("on"));
}

void TestStylePresets::onlyFourLooksWriteTheUserFont()
{
    // A look that selects the user font must also bring its name, and no other look may
    // overwrite the learner's own name.
    QList<int> writers;
    for (int i = 0; i < 20; ++i) {
        const StylePreset &preset = StylePresets()[i];
        // Comparing the two truth values checks both directions at once: a User look without a
        // name fails, and so does a name on a look of another family.
        QCOMPARE(preset.ChangesUserFont(), preset.family == StylePreset::Family::User);
        if (preset.ChangesUserFont())
            writers << i + 1;
    }
    // The list holds look numbers, not indexes. The brackets around it keep the macro from
    // splitting it at its commas.
    QCOMPARE(writers, (QList<int>{4, 8, 14, 15}));
}

void TestStylePresets::defaultLook()
{
    const DefaultLookRow &look = DefaultLook();
    QCOMPARE(QString::fromUtf8(look.testCaption.data(), qsizetype(look.testCaption.size())),
             QStringLiteral("T E S T"));
    // The same colours as look 4 in the table above, except the fourth and eighth, which are pure
    // white here instead of 0x00F3F3F3.
    const std::array<quint32, 8> panels{0x00FFFFFF, 0x00000080, 0x00000000, 0x00FFFFFF,
                                        0x00FFFFFF, 0x00644D36, 0x00000000, 0x00FFFFFF};
    QCOMPARE(look.panels, panels);
    QCOMPARE(look.family, StylePreset::Family::Verdana);
    QCOMPARE(look.weight, StylePreset::Weight::Normal);
    QCOMPARE(look.size, 10);
    QCOMPARE(look.distance, 26);
    QCOMPARE(look.italic, false);
    QCOMPARE(look.shadow, false);
    QCOMPARE(look.pauseSeconds, 12);
    QCOMPARE(look.onScreenSeconds, 8);
    QCOMPARE(look.position, DefaultLookRow::Position::C);
}

void TestStylePresets::presetColorReadsLowByteAsRed_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("colour");
    // The low byte D7 becomes red, and the two bytes 02 above it become green and blue.
    QTest::newRow("red in the low byte") << quint32(0x000202D7) << QColor(0xD7, 0x02, 0x02);
    // All three bytes differ, so swapping any two channels shows: 36 is red, 4D green and 64 blue.
    QTest::newRow("blue in the third byte") << quint32(0x00644D36) << QColor(0x36, 0x4D, 0x64);
    QTest::newRow("maroon") << quint32(0x00000080) << QColor(0x80, 0, 0);
    // White reads the same in either byte order. QColor also compares alpha, so the zero top byte
    // must not turn into a transparent colour.
    QTest::newRow("white") << quint32(0x00FFFFFF) << QColor(Qt::white);
}

void TestStylePresets::presetColorReadsLowByteAsRed()
{
    QFETCH(quint32, value);
    QFETCH(QColor, colour);
    QCOMPARE(QColorFromWinColor(value), colour);
}

// The tests only compare data and QColor values, so a core application without a window system is
// enough.
QTEST_GUILESS_MAIN(TestStylePresets)
#include "test_style_presets.moc"
