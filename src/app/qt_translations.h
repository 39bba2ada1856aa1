// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts (standard buttons, the open dialog) in Russian, like the rest of the program.
#pragma once

class QCoreApplication;

/// Installs Qt's Russian catalogue, built into the program, on app. Returns false when the
/// build carries no catalogue; Qt's texts then stay in English.
bool InstallQtTranslations(QCoreApplication &app);
