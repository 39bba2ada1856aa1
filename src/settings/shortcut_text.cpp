// SPDX-License-Identifier: GPL-3.0-or-later
// The text form of a key combination as the settings file stores it ("Shift+Alt+Q").
#include "settings/shortcut_text.h"

#include "settings/key_table.h"

#include <QStringView>

QString ShortCutToText(quint16 shortcut)
{
    const QString name = VirtualKeyName(shortcut & 0xFF);
    if (name.isEmpty())
        return {};
    QString text;
    if (shortcut & scShift)
        text += QLatin1String("Shift+");
    if (shortcut & scCtrl)
        text += QLatin1String("Ctrl+");
    if (shortcut & scAlt)
        text += QLatin1String("Alt+");
    return text + name;
}

quint16 TextToShortCut(const QString &text)
{
    struct Prefix {
        QLatin1String text;
        quint16 flag;
    };
    static const Prefix prefixes[] = {
        {QLatin1String("Shift+"), scShift},
        {QLatin1String("^"), scCtrl},
        {QLatin1String("Ctrl+"), scCtrl},
        {QLatin1String("Alt+"), scAlt},
    };

    QStringView rest(text);
    quint16 modifiers = 0;
    for (bool found = true; found;) {
        found = false;
        for (const Prefix &prefix : prefixes) {
            if (rest.startsWith(prefix.text, Qt::CaseInsensitive)) {
                modifiers |= prefix.flag;
                rest = rest.mid(prefix.text.size());
                found = true;
                break;
            }
        }
    }
    if (rest.isEmpty())
        return 0;
    const int vk = VirtualKeyFromName(rest.toString());
    return vk ? quint16(vk | modifiers) : quint16(0);
}
