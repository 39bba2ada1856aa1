// SPDX-License-Identifier: GPL-3.0-or-later
// Stand-in faces for the Windows font families, from the fonts Debian ships (DejaVu, Liberation).
#include "app/font_substitutes.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutes()
{
    struct Substitute {
        const char *family;
        QStringList faces;  // best first
    };
    // Each offered family gets a face of its own kind, so that choosing another family
    // changes what the balloons show. Liberation's faces have the metrics of the
    // families they stand for; DejaVu Sans is as wide and open as Verdana.
    const Substitute table[] = {
        {"Verdana", {QStringLiteral("DejaVu Sans")}},
        {"Tahoma", {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("DejaVu Sans Condensed")}},
        {"Lucida Console", {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}},
        {"Consolas", {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}},
        {"Courier New", {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}},
        {"MS Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"Arial", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {"Times New Roman", {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}},
    };
    for (const Substitute &s : table)
        QFont::insertSubstitutions(QString::fromLatin1(s.family), s.faces);
}
