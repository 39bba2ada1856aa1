// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in Russian: the catalogue is built in and the standard buttons and the open dialog use it.
#include "app/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

class TestQtTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void qtTextsComeInRussian_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("open dialog's folder field") << "QFileDialog" << "Look in:";
        QTest::newRow("open dialog's file name field") << "QFileDialog" << "File &name:";
        QTest::newRow("open dialog's size column") << "QFileSystemModel" << "Size";
        QTest::newRow("Cancel") << "QPlatformTheme" << "Cancel";
    }

    void qtTextsComeInRussian()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        QVERIFY(InstallQtTranslations(*qApp));
        const QString translated = QCoreApplication::translate(qPrintable(context), qPrintable(english));
        QVERIFY2(translated.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))), qPrintable(translated));
    }

    void standardButtonsSayItInRussian()
    {
        QVERIFY(InstallQtTranslations(*qApp));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qt_translations.moc"
