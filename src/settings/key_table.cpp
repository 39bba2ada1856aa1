// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of Windows virtual-key codes: their written names, Qt keys and X keysyms.
#include "settings/key_table.h"

#include <QChar>
#include <Qt>

#include <array>

namespace {

// Virtual-key codes that the table names; kept as plain numbers because the
// shortcut value stored in the settings file is made of them.
enum : int {
    vkBack = 0x08, vkTab = 0x09, vkClear = 0x0C, vkReturn = 0x0D, vkPause = 0x13,
    vkCapital = 0x14, vkEscape = 0x1B, vkSpace = 0x20, vkPrior = 0x21, vkNext = 0x22,
    vkEnd = 0x23, vkHome = 0x24, vkLeft = 0x25, vkUp = 0x26, vkRight = 0x27, vkDown = 0x28,
    vkSnapshot = 0x2C, vkInsert = 0x2D, vkDelete = 0x2E, vkHelp = 0x2F, vkApps = 0x5D,
    vkNumpad0 = 0x60, vkMultiply = 0x6A, vkAdd = 0x6B, vkSubtract = 0x6D, vkDecimal = 0x6E,
    vkDivide = 0x6F, vkF1 = 0x70, vkNumLock = 0x90, vkScroll = 0x91,
    vkBrowserBack = 0xA6, vkBrowserForward = 0xA7, vkBrowserRefresh = 0xA8,
    vkBrowserStop = 0xA9, vkBrowserSearch = 0xAA, vkBrowserFavorites = 0xAB,
    vkBrowserHome = 0xAC, vkVolumeMute = 0xAD, vkVolumeDown = 0xAE, vkVolumeUp = 0xAF,
    vkMediaNext = 0xB0, vkMediaPrev = 0xB1, vkMediaStop = 0xB2, vkMediaPlayPause = 0xB3,
    vkLaunchMail = 0xB4, vkLaunchMedia = 0xB5, vkLaunchApp1 = 0xB6, vkLaunchApp2 = 0xB7,
    vkOem1 = 0xBA, vkOemPlus = 0xBB, vkOemComma = 0xBC, vkOemMinus = 0xBD,
    vkOemPeriod = 0xBE, vkOem2 = 0xBF, vkOem3 = 0xC0, vkOem4 = 0xDB, vkOem5 = 0xDC,
    vkOem6 = 0xDD, vkOem7 = 0xDE,
};

struct KeyEntry {
    QString name;
    int qtKey = 0;
    quint32 keysym = 0;
    bool keypad = false; // the key lies on the numeric keypad
};

struct FixedKey {
    int vk;
    const char *name;
    int qtKey;
    quint32 keysym;
    bool keypad;
};

// Keys other than letters, digits and function keys. Backspace to Delete
// carry the short names settings files have always held; the rest get plain
// readable names that stay the same from one version to the next, since a
// hot key is stored by its name.
constexpr FixedKey kFixedKeys[] = {
    {vkBack, "BkSp", Qt::Key_Backspace, 0xff08, false},
    {vkTab, "Tab", Qt::Key_Tab, 0xff09, false},
    {vkClear, "Clear", Qt::Key_Clear, 0xff9d, false},
    {vkReturn, "Enter", Qt::Key_Return, 0xff0d, false},
    {vkPause, "Pause", Qt::Key_Pause, 0xff13, false},
    {vkCapital, "Caps Lock", Qt::Key_CapsLock, 0xffe5, false},
    {vkEscape, "Esc", Qt::Key_Escape, 0xff1b, false},
    {vkSpace, "Space", Qt::Key_Space, 0x0020, false},
    {vkPrior, "PgUp", Qt::Key_PageUp, 0xff55, false},
    {vkNext, "PgDn", Qt::Key_PageDown, 0xff56, false},
    {vkEnd, "End", Qt::Key_End, 0xff57, false},
    {vkHome, "Home", Qt::Key_Home, 0xff50, false},
    {vkLeft, "Left", Qt::Key_Left, 0xff51, false},
    {vkUp, "Up", Qt::Key_Up, 0xff52, false},
    {vkRight, "Right", Qt::Key_Right, 0xff53, false},
    {vkDown, "Down", Qt::Key_Down, 0xff54, false},
    {vkSnapshot, "Print Screen", Qt::Key_Print, 0xff61, false},
    {vkInsert, "Ins", Qt::Key_Insert, 0xff63, false},
    {vkDelete, "Del", Qt::Key_Delete, 0xffff, false},
    {vkHelp, "Help", Qt::Key_Help, 0xff6a, false},
    {vkApps, "Menu", Qt::Key_Menu, 0xff67, false},
    {vkMultiply, "Num *", Qt::Key_Asterisk, 0xffaa, true},
    {vkAdd, "Num +", Qt::Key_Plus, 0xffab, true},
    {vkSubtract, "Num -", Qt::Key_Minus, 0xffad, true},
    {vkDecimal, "Num .", Qt::Key_Period, 0xffae, true},
    {vkDivide, "Num /", Qt::Key_Slash, 0xffaf, true},
    {vkNumLock, "Num Lock", Qt::Key_NumLock, 0xff7f, false},
    {vkScroll, "Scroll Lock", Qt::Key_ScrollLock, 0xff14, false},
    {vkBrowserBack, "Browser Back", Qt::Key_Back, 0x1008ff26, false},
    {vkBrowserForward, "Browser Forward", Qt::Key_Forward, 0x1008ff27, false},
    {vkBrowserRefresh, "Browser Refresh", Qt::Key_Refresh, 0x1008ff29, false},
    {vkBrowserStop, "Browser Stop", Qt::Key_Stop, 0x1008ff28, false},
    {vkBrowserSearch, "Browser Search", Qt::Key_Search, 0x1008ff1b, false},
    {vkBrowserFavorites, "Browser Favorites", Qt::Key_Favorites, 0x1008ff30, false},
    {vkBrowserHome, "Browser Home", Qt::Key_HomePage, 0x1008ff18, false},
    {vkVolumeMute, "Volume Mute", Qt::Key_VolumeMute, 0x1008ff12, false},
    {vkVolumeDown, "Volume Down", Qt::Key_VolumeDown, 0x1008ff11, false},
    {vkVolumeUp, "Volume Up", Qt::Key_VolumeUp, 0x1008ff13, false},
    {vkMediaNext, "Next Track", Qt::Key_MediaNext, 0x1008ff17, false},
    {vkMediaPrev, "Previous Track", Qt::Key_MediaPrevious, 0x1008ff16, false},
    {vkMediaStop, "Stop Media", Qt::Key_MediaStop, 0x1008ff15, false},
    {vkMediaPlayPause, "Play/Pause Media", Qt::Key_MediaPlay, 0x1008ff14, false},
    {vkLaunchMail, "Mail", Qt::Key_LaunchMail, 0x1008ff19, false},
    {vkLaunchMedia, "Media", Qt::Key_LaunchMedia, 0x1008ff32, false},
    {vkLaunchApp1, "My Computer", Qt::Key_Launch0, 0x1008ff33, false},
    {vkLaunchApp2, "Calculator", Qt::Key_Calculator, 0x1008ff1d, false},
    {vkOem1, ";", Qt::Key_Semicolon, 0x003b, false},
    {vkOemPlus, "=", Qt::Key_Equal, 0x003d, false},
    {vkOemComma, ",", Qt::Key_Comma, 0x002c, false},
    {vkOemMinus, "-", Qt::Key_Minus, 0x002d, false},
    {vkOemPeriod, ".", Qt::Key_Period, 0x002e, false},
    {vkOem2, "/", Qt::Key_Slash, 0x002f, false},
    {vkOem3, "`", Qt::Key_QuoteLeft, 0x0060, false},
    {vkOem4, "[", Qt::Key_BracketLeft, 0x005b, false},
    {vkOem5, "\\", Qt::Key_Backslash, 0x005c, false},
    {vkOem6, "]", Qt::Key_BracketRight, 0x005d, false},
    {vkOem7, "'", Qt::Key_Apostrophe, 0x0027, false},
};

// Qt keys that stand for a key of the table without being its own Qt key:
// the shifted symbols of the US layout, the letters of the Russian layout
// (which sit on the same keys as the Latin ones), and a few second names Qt
// gives some keys. Used only for turning a pressed key into a code.
struct QtAlias {
    int qtKey;
    int vk;
};

constexpr QtAlias kQtAliases[] = {
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
    {Qt::Key_Underscore, vkOemMinus}, {Qt::Key_Plus, vkOemPlus}, {Qt::Key_BraceLeft, vkOem4},
    {Qt::Key_BraceRight, vkOem6}, {Qt::Key_Bar, vkOem5}, {Qt::Key_Colon, vkOem1},
    {Qt::Key_QuoteDbl, vkOem7}, {Qt::Key_Less, vkOemComma}, {Qt::Key_Greater, vkOemPeriod},
    {Qt::Key_Question, vkOem2}, {Qt::Key_AsciiTilde, vkOem3},
    {Qt::Key_Backtab, vkTab}, {Qt::Key_Enter, vkReturn}, {Qt::Key_SysReq, vkSnapshot},
    {Qt::Key_MediaTogglePlayPause, vkMediaPlayPause}, {Qt::Key_Launch1, vkLaunchApp2},
    // Russian layout: Й Ц У К Е Н Г Ш Щ З Х Ъ / Ф Ы В А П Р О Л Д Ж Э / Я Ч С М И Т Ь Б Ю, Ё
    {0x0419, 'Q'}, {0x0426, 'W'}, {0x0423, 'E'}, {0x041A, 'R'}, {0x0415, 'T'}, {0x041D, 'Y'},
    {0x0413, 'U'}, {0x0428, 'I'}, {0x0429, 'O'}, {0x0417, 'P'}, {0x0425, vkOem4},
    {0x042A, vkOem6}, {0x0424, 'A'}, {0x042B, 'S'}, {0x0412, 'D'}, {0x0410, 'F'},
    {0x041F, 'G'}, {0x0420, 'H'}, {0x041E, 'J'}, {0x041B, 'K'}, {0x0414, 'L'},
    {0x0416, vkOem1}, {0x042D, vkOem7}, {0x042F, 'Z'}, {0x0427, 'X'}, {0x0421, 'C'},
    {0x041C, 'V'}, {0x0418, 'B'}, {0x0422, 'N'}, {0x042C, 'M'}, {0x0411, vkOemComma},
    {0x042E, vkOemPeriod}, {0x0401, vkOem3},
};

using KeyTable = std::array<KeyEntry, 256>;

KeyTable BuildTable()
{
    KeyTable table;
    for (int i = 0; i < 26; ++i) {
        const char letter = char('A' + i);
        table[size_t('A' + i)] = {QString(QChar(letter)), Qt::Key_A + i, quint32('a' + i), false};
    }
    for (int i = 0; i < 10; ++i) {
        const QString digit(QChar(char('0' + i)));
        table[size_t('0' + i)] = {digit, Qt::Key_0 + i, quint32('0' + i), false};
        // A keypad digit is written as the plain digit, so it reads back as
        // the digit of the main keyboard.
        table[size_t(vkNumpad0 + i)] = {digit, Qt::Key_0 + i, 0xffb0u + quint32(i), true};
    }
    for (int i = 0; i < 24; ++i)
        table[size_t(vkF1 + i)] = {QStringLiteral("F%1").arg(i + 1), Qt::Key_F1 + i, 0xffbeu + quint32(i), false};
    for (const FixedKey &key : kFixedKeys)
        table[size_t(key.vk)] = {QString::fromLatin1(key.name), key.qtKey, key.keysym, key.keypad};
    return table;
}

const KeyTable &Table()
{
    static const KeyTable table = BuildTable();
    return table;
}

const KeyEntry *Entry(int vk)
{
    if (vk < 0 || vk > 255)
        return nullptr;
    return &Table()[size_t(vk)];
}

} // namespace

QString VirtualKeyName(int vk)
{
    const KeyEntry *entry = Entry(vk);
    return entry ? entry->name : QString();
}

int VirtualKeyFromName(const QString &name)
{
    if (name.isEmpty())
        return 0;
    for (int vk = 8; vk <= 255; ++vk) {
        const QString &candidate = Table()[size_t(vk)].name;
        if (!candidate.isEmpty() && candidate.compare(name, Qt::CaseInsensitive) == 0)
            return vk;
    }
    return 0;
}

int VirtualKeyFromQtKey(int qtKey)
{
    // Key events tell keypad keys by a modifier flag; the key code alone is
    // the same as that of the main keyboard's key.
    const bool keypad = (qtKey & Qt::KeypadModifier) != 0;
    const int key = qtKey & ~int(Qt::KeyboardModifierMask);
    if (key == 0)
        return 0;
    const KeyTable &table = Table();
    if (keypad) {
        for (int vk = 8; vk <= 255; ++vk)
            if (table[size_t(vk)].keypad && table[size_t(vk)].qtKey == key)
                return vk;
        if (key == Qt::Key_Comma) // the keypad's decimal key under layouts with a decimal comma
            return vkDecimal;
    }
    for (int vk = 8; vk <= 255; ++vk)
        if (!table[size_t(vk)].keypad && table[size_t(vk)].qtKey == key)
            return vk;
    for (const QtAlias &alias : kQtAliases)
        if (alias.qtKey == key)
            return alias.vk;
    return 0;
}

int QtKeyFromVirtualKey(int vk)
{
    const KeyEntry *entry = Entry(vk);
    return entry ? entry->qtKey : 0;
}

quint32 KeysymFromVirtualKey(int vk)
{
    const KeyEntry *entry = Entry(vk);
    return entry ? entry->keysym : 0;
}
