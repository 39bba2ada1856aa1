// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in Russian, from the catalogue built into the program.
#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>

static void LinkTranslations()
{
    // Built into a static library: registered by name, or nothing would link it in.
    Q_INIT_RESOURCE(translations);
}

bool InstallQtTranslations(QCoreApplication &app)
{
    static const bool linked = (LinkTranslations(), true);
    Q_UNUSED(linked);
    const QString catalogue = QStringLiteral(":/translations/qtbase_ru.qm");
    if (!QFile::exists(catalogue))
        return false;
    auto *translator = new QTranslator(&app);
    if (!translator->load(catalogue)) {
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}
