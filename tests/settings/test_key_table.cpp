// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the virtual-key table: written names, Qt keys and X keysyms.
#include "settings/key_table.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestKeyTable : public QObject
{
    Q_OBJECT

private:
    static bool IsKeypadDigit(int vk) { return vk >= 0x60 && vk <= 0x69; }

private Q_SLOTS:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void names_data()
    {
        QTest::addColumn<int>("vk");
        QTest::addColumn<QString>("name");
        QTest::newRow("backspace") << 0x08 << "BkSp";
        QTest::newRow("tab") << 0x09 << "Tab";
        QTest::newRow("enter") << 0x0D << "Enter";
        QTest::newRow("escape") << 0x1B << "Esc";
        QTest::newRow("space") << 0x20 << "Space";
        QTest::newRow("page up") << 0x21 << "PgUp";
        QTest::newRow("page down") << 0x22 << "PgDn";
        QTest::newRow("end") << 0x23 << "End";
        QTest::newRow("home") << 0x24 << "Home";
        QTest::newRow("left") << 0x25 << "Left";
        QTest::newRow("up") << 0x26 << "Up";
        QTest::newRow("right") << 0x27 << "Right";
        QTest::newRow("down") << 0x28 << "Down";
        QTest::newRow("insert") << 0x2D << "Ins";
        QTest::newRow("delete") << 0x2E << "Del";
        QTest::newRow("digit 0") << 0x30 << "0";
        QTest::newRow("digit 9") << 0x39 << "9";
        QTest::newRow("letter A") << 0x41 << "A";
        QTest::newRow("letter Q") << 0x51 << "Q";
        QTest::newRow("letter Z") << 0x5A << "Z";
        QTest::newRow("keypad 0") << 0x60 << "0";
        QTest::newRow("keypad 9") << 0x69 << "9";
        QTest::newRow("F1") << 0x70 << "F1";
        QTest::newRow("F12") << 0x7B << "F12";
        QTest::newRow("F24") << 0x87 << "F24";
        QTest::newRow("shift has none") << 0x10 << "";
        QTest::newRow("left windows has none") << 0x5B << "";
        QTest::newRow("below 8") << 0x01 << "";
        QTest::newRow("out of range") << 0x100 << "";
        QTest::newRow("negative") << -1 << "";
    }

    void names()
    {
        QFETCH(int, vk);
        QFETCH(QString, name);
        QCOMPARE(VirtualKeyName(vk), name);
    }

    // A hot key is stored by name, so every name must lead back to its own
    // key; only a keypad digit becomes the main keyboard's digit.
    void everyNameReadsBack()
    {
        QSet<QString> seen;
        int named = 0;
        for (int vk = 8; vk <= 255; ++vk) {
            const QString name = VirtualKeyName(vk);
            if (name.isEmpty())
                continue;
            ++named;
            const int expected = IsKeypadDigit(vk) ? vk - 0x60 + 0x30 : vk;
            QCOMPARE(VirtualKeyFromName(name), expected);
            QCOMPARE(VirtualKeyFromName(name.toLower()), expected);
            QCOMPARE(VirtualKeyFromName(name.toUpper()), expected);
            QVERIFY2(!name.contains(QLatin1Char('+')) || name.startsWith(QLatin1String("Num ")),
                     qPrintable(name)); // a "+" would be taken for a modifier's
            QVERIFY2(name.trimmed() == name, qPrintable(name));
            if (!IsKeypadDigit(vk)) {
                QVERIFY2(!seen.contains(name.toLower()), qPrintable(name));
                seen.insert(name.toLower());
            }
        }
        QVERIFY(named >= 26 + 10 + 10 + 24 + 16 + 11); // letters, digits, F-keys, named keys, punctuation
    }

    void unknownNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "Nonsense";
        QTest::newRow("leading blank") << " Q";
        QTest::newRow("F25") << "F25";
        QTest::newRow("modifier") << "Shift";
    }

    void unknownNames()
    {
        QFETCH(QString, name);
        QCOMPARE(VirtualKeyFromName(name), 0);
    }

    // Every key with a name can be pressed in the hot-key edit and grabbed.
    void everyNamedKeyHasQtKeyAndKeysym()
    {
        for (int vk = 0; vk <= 255; ++vk) {
            const bool named = !VirtualKeyName(vk).isEmpty();
            QCOMPARE(QtKeyFromVirtualKey(vk) != 0, named);
            QCOMPARE(KeysymFromVirtualKey(vk) != 0, named);
        }
    }

    void everyQtKeyLeadsBack()
    {
        for (int vk = 8; vk <= 255; ++vk) {
            const int qtKey = QtKeyFromVirtualKey(vk);
            if (!qtKey)
                continue;
            // A keypad key is told from its main-keyboard twin by the keypad flag.
            const int plain = VirtualKeyFromQtKey(qtKey);
            if (plain != vk)
                QCOMPARE(VirtualKeyFromQtKey(qtKey | Qt::KeypadModifier), vk);
        }
    }

    void qtKeys_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("vk");
        QTest::newRow("Q") << int(Qt::Key_Q) << 0x51;
        QTest::newRow("Q with Alt held") << (Qt::Key_Q | Qt::AltModifier).toCombined() << 0x51;
        QTest::newRow("F5") << int(Qt::Key_F5) << 0x74;
        QTest::newRow("Return") << int(Qt::Key_Return) << 0x0D;
        QTest::newRow("keypad Enter") << (Qt::Key_Enter | Qt::KeypadModifier).toCombined() << 0x0D;
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << 0x09;
        QTest::newRow("main 5") << int(Qt::Key_5) << 0x35;
        QTest::newRow("keypad 5") << (Qt::Key_5 | Qt::KeypadModifier).toCombined() << 0x65;
        QTest::newRow("keypad Home without NumLock") << (Qt::Key_Home | Qt::KeypadModifier).toCombined() << 0x24;
        QTest::newRow("main minus") << int(Qt::Key_Minus) << 0xBD;
        QTest::newRow("keypad minus") << (Qt::Key_Minus | Qt::KeypadModifier).toCombined() << 0x6D;
        QTest::newRow("keypad plus") << (Qt::Key_Plus | Qt::KeypadModifier).toCombined() << 0x6B;
        QTest::newRow("shifted equals") << int(Qt::Key_Plus) << 0xBB;
        QTest::newRow("keypad star") << (Qt::Key_Asterisk | Qt::KeypadModifier).toCombined() << 0x6A;
        QTest::newRow("shifted 8") << int(Qt::Key_Asterisk) << 0x38;
        QTest::newRow("shifted 1") << int(Qt::Key_Exclam) << 0x31;
        QTest::newRow("keypad decimal comma") << (Qt::Key_Comma | Qt::KeypadModifier).toCombined() << 0x6E;
        QTest::newRow("Russian Й on Q") << 0x0419 << 0x51;
        QTest::newRow("Russian Ж on semicolon") << 0x0416 << 0xBA;
        QTest::newRow("Russian Ё on backquote") << 0x0401 << 0xC0;
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << 0;
        QTest::newRow("Control alone") << int(Qt::Key_Control) << 0;
        QTest::newRow("unknown") << int(Qt::Key_unknown) << 0;
        QTest::newRow("none") << 0 << 0;
    }

    void qtKeys()
    {
        QFETCH(int, qtKey);
        QFETCH(int, vk);
        QCOMPARE(VirtualKeyFromQtKey(qtKey), vk);
    }

    void keysyms_data()
    {
        QTest::addColumn<int>("vk");
        QTest::addColumn<quint32>("keysym");
        QTest::newRow("Q") << 0x51 << 0x71u;
        QTest::newRow("A") << 0x41 << 0x61u;
        QTest::newRow("7") << 0x37 << 0x37u;
        QTest::newRow("keypad 0") << 0x60 << 0xffb0u;
        QTest::newRow("keypad 9") << 0x69 << 0xffb9u;
        QTest::newRow("F1") << 0x70 << 0xffbeu;
        QTest::newRow("F24") << 0x87 << 0xffd5u;
        QTest::newRow("BackSpace") << 0x08 << 0xff08u;
        QTest::newRow("Return") << 0x0D << 0xff0du;
        QTest::newRow("Escape") << 0x1B << 0xff1bu;
        QTest::newRow("space") << 0x20 << 0x20u;
        QTest::newRow("Prior") << 0x21 << 0xff55u;
        QTest::newRow("Next") << 0x22 << 0xff56u;
        QTest::newRow("Delete") << 0x2E << 0xffffu;
        QTest::newRow("Insert") << 0x2D << 0xff63u;
        QTest::newRow("KP_Add") << 0x6B << 0xffabu;
        QTest::newRow("semicolon") << 0xBA << 0x3bu;
        QTest::newRow("apostrophe") << 0xDE << 0x27u;
        QTest::newRow("none for Shift") << 0x10 << 0u;
    }

    void keysyms()
    {
        QFETCH(int, vk);
        QFETCH(quint32, keysym);
        QCOMPARE(KeysymFromVirtualKey(vk), keysym);
    }
};

QTEST_GUILESS_MAIN(TestKeyTable)
#include "test_key_table.moc"
