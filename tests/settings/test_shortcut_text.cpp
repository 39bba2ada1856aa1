// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the text form of key combinations kept in the settings file.
#include "settings/key_table.h"
#include "settings/shortcut_text.h"

#include <QRegularExpression>
#include <QTest>

namespace {
constexpr quint16 vkQ = 0x51;
constexpr quint16 vkF5 = 0x74;
}

class TestShortcutText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void toText_data()
    {
        QTest::addColumn<int>("shortcut");
        QTest::addColumn<QString>("text");
        QTest::newRow("no key") << 0 << "";
        QTest::newRow("Alt+Q is 32849") << 32849 << "Alt+Q";
        QTest::newRow("plain letter") << int(vkQ) << "Q";
        QTest::newRow("modifier order") << int(scAlt | scCtrl | scShift | vkQ) << "Shift+Ctrl+Alt+Q";
        QTest::newRow("Shift and Alt") << int(scShift | scAlt | vkQ) << "Shift+Alt+Q";
        QTest::newRow("Ctrl+Alt+F5") << int(scCtrl | scAlt | vkF5) << "Ctrl+Alt+F5";
        QTest::newRow("keypad digit as plain digit") << int(scCtrl | 0x65) << "Ctrl+5";
        QTest::newRow("keypad operator") << int(scCtrl | 0x6B) << "Ctrl+Num +";
        QTest::newRow("backspace") << int(scShift | 0x08) << "Shift+BkSp";
        QTest::newRow("page down") << int(scAlt | 0x22) << "Alt+PgDn";
        QTest::newRow("nameless key drops modifiers") << int(scAlt | 0x10) << "";
        QTest::newRow("modifiers alone") << int(scCtrl | scAlt) << "";
    }

    void toText()
    {
        QFETCH(int, shortcut);
        QFETCH(QString, text);
        QCOMPARE(ShortCutToText(quint16(shortcut)), text);
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shortcut");
        QTest::newRow("default hot key") << "Alt+Q" << 32849;
        QTest::newRow("letter case ignored") << "ctrl+alt+f5" << int(scCtrl | scAlt | vkF5);
        QTest::newRow("any modifier order") << "Alt+Shift+Q" << int(scShift | scAlt | vkQ);
        QTest::newRow("caret for Ctrl") << "^Q" << int(scCtrl | vkQ);
        QTest::newRow("repeated modifier") << "Alt+Alt+Q" << int(scAlt | vkQ);
        QTest::newRow("no modifier") << "q" << int(vkQ);
        QTest::newRow("digit is the main keyboard's") << "Alt+5" << int(scAlt | 0x35);
        QTest::newRow("name with a blank and a plus") << "Ctrl+num +" << int(scCtrl | 0x6B);
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("modifiers without key") << "Ctrl+Alt+" << 0;
        QTest::newRow("unknown key") << "Alt+Nonsense" << 0;
        QTest::newRow("plus key is unknown") << "Ctrl++" << 0;
        QTest::newRow("blank after plus") << "Alt+ Q" << 0;
        QTest::newRow("missing plus") << "AltQ" << 0;
        QTest::newRow("modifier name alone") << "Alt" << 0;
        QTest::newRow("modifier after the key") << "Q+Alt" << 0;
    }

    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(int, shortcut);
        QCOMPARE(int(TextToShortCut(text)), shortcut);
    }

    void writtenBack_data()
    {
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("written");
        QTest::newRow("Alt+Shift+Q") << "Alt+Shift+Q" << "Shift+Alt+Q";
        QTest::newRow("ctrl+alt+f5") << "ctrl+alt+f5" << "Ctrl+Alt+F5";
        QTest::newRow("caret") << "^alt+del" << "Ctrl+Alt+Del";
        QTest::newRow("unreadable") << "Alt+Nonsense" << "";
    }

    void writtenBack()
    {
        QFETCH(QString, read);
        QFETCH(QString, written);
        QCOMPARE(ShortCutToText(TextToShortCut(read)), written);
    }

    // Every named key with every set of modifiers survives a save and a
    // restart; a keypad digit comes back as the main keyboard's digit.
    void everyKeyRoundTrips()
    {
        const quint16 modifierSets[] = {0, scShift, scCtrl, scAlt, scShift | scCtrl,
                                        scShift | scAlt, scCtrl | scAlt, scShift | scCtrl | scAlt};
        for (int vk = 8; vk <= 255; ++vk) {
            if (VirtualKeyName(vk).isEmpty())
                continue;
            const int expectedKey = (vk >= 0x60 && vk <= 0x69) ? vk - 0x60 + 0x30 : vk;
            for (quint16 modifiers : modifierSets) {
                const QString text = ShortCutToText(quint16(vk | modifiers));
                QVERIFY2(!text.isEmpty(), qPrintable(QString::number(vk)));
                QCOMPARE(int(TextToShortCut(text)), expectedKey | modifiers);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestShortcutText)
#include "test_shortcut_text.moc"
