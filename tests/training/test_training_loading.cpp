// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the chosen training, the user's own file, the "?" explanation and picking an entry.
#include "app/form1.h"
#include "app/messages.h"
#include "components/radio_button.h"
#include "training/cp1251.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "../support/offscreen_warnings.h"

namespace {

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray Cp1251(const QString &text)
{
    return ToCp1251(text);
}

} // namespace

class TestTrainingLoading : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_form;
    QStringList m_messages;

    QString Folder() const { return m_dir->path() + '/'; }

private Q_SLOTS:
    void init()
    {
        FailOnUnexpectedWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        m_messages.clear();
        SetMessageSink([this](const QString &text, MessageKind) { m_messages << text; });
        WriteFile(Folder() + "1000.o0o", Cp1251("акшок=tac\r\nакабос=god\r\n"));
        WriteFile(Folder() + "4135.o0o", Cp1251("мод=esuoh\r\n"));
        m_form = std::make_unique<TForm1>(Folder());
        m_form->show();
    }
    void cleanup()
    {
        m_form.reset();
        SetMessageSink({});
    }

    void builtInTrainingIsReadOnceWhileChosen()
    {
        m_form->LoadSelectedTraining();
        QCOMPARE(m_form->LoadedTraining, 1);
        QCOMPARE(m_form->StrList, (QStringList{"акшок=tac", "акабос=god"}));
        QVERIFY(!m_form->isVisible());
        // A change on disk is not seen while the same training stays chosen.
        WriteFile(Folder() + "1000.o0o", Cp1251("ьшым=esuom\r\n"));
        m_form->show();
        m_form->LoadSelectedTraining();
        QCOMPARE(m_form->StrList.size(), 2);
        // Another training in between makes the next choice of "1000" read it again.
        m_form->show();
        m_form->rb_4135->SetChecked(true);
        m_form->LoadSelectedTraining();
        QCOMPARE(m_form->LoadedTraining, 2);
        QCOMPARE(m_form->StrList, QStringList{"мод=esuoh"});
        m_form->show();
        m_form->rb_1000->SetChecked(true);
        m_form->LoadSelectedTraining();
        QCOMPARE(m_form->StrList, QStringList{"ьшым=esuom"});
        QVERIFY(m_messages.isEmpty());
    }

    void missingBuiltInFileKeepsEverything_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("message");
        QTest::newRow("1660") << 3 << "Файл тренинга не найден  |  1660.o0o";
        QTest::newRow("1125") << 4 << "Файл тренинга не найден  |  1125.o0o";
    }
    void missingBuiltInFileKeepsEverything()
    {
        QFETCH(int, choice);
        QFETCH(QString, message);
        m_form->LoadSelectedTraining();
        m_form->show();
        (choice == 3 ? m_form->rb_1660 : m_form->rb_1125)->SetChecked(true);
        m_form->LoadSelectedTraining();
        QCOMPARE(m_messages, QStringList{message});
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_form->LoadedTraining, 1);
        QCOMPARE(m_form->StrList.size(), 2);
    }

    void emptyFileGivesEmptyListAndHides()
    {
        WriteFile(Folder() + "4135.o0o", QByteArray());
        m_form->rb_4135->SetChecked(true);
        m_form->LoadSelectedTraining();
        QCOMPARE(m_form->LoadedTraining, 2);
        QVERIFY(m_form->StrList.isEmpty());
        QVERIFY(!m_form->isVisible());
    }

    void noChoiceHidesWithoutReading()
    {
        m_form->rb_1000->SetChecked(false);
        m_form->LoadSelectedTraining();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_form->LoadedTraining, 0);
        QVERIFY(m_messages.isEmpty());
    }

    void loadButtonReadsTheChosenFile()
    {
        const QString path = Folder() + "words.training";
        WriteFile(path, "cat=кошка\ndog=собака\nhouse=дом\n");
        m_form->RunOpenDialog = [&] { return path; };
        m_form->bt_TR_LOADClick();
        QCOMPARE(m_form->PathUserTraining, path);
        QCOMPARE(m_form->LoadedTraining, 5);
        QCOMPARE(m_form->Label_TR->text(), QString("words.training | +3"));
        QVERIFY(m_form->rb_USER->isEnabled() && m_form->rb_USER->isChecked());
        QVERIFY(!m_form->rb_1000->isChecked());
        QVERIFY(m_form->isVisible());
        // The user's lines are split without turning them back.
        m_form->PickRandomEntry();
        m_form->SplitEntry();
        QVERIFY(QStringList({" cat", " dog", " house"}).contains(m_form->EnglishText));
        QVERIFY(!m_form->RussianText.contains('='));
    }

    void loadButtonCancelledOrUnreadable()
    {
        m_form->RunOpenDialog = [] { return QString(); };
        m_form->bt_TR_LOADClick();
        QVERIFY(m_form->PathUserTraining.isEmpty());
        QVERIFY(!m_form->rb_USER->isEnabled());

        const QString missing = Folder() + "gone.training";
        m_form->RunOpenDialog = [&] { return missing; };
        m_form->bt_TR_LOADClick();
        QCOMPARE(m_form->PathUserTraining, missing);
        QCOMPARE(m_form->LoadedTraining, 0);
        QVERIFY(!m_form->rb_USER->isEnabled());
        QCOMPARE(m_form->Label_TR->text(), QString(".training file is not loaded."));
        QVERIFY(m_messages.isEmpty());
    }

    void deletedUserFileFallsBackToFirstTraining()
    {
        const QString path = Folder() + "words.training";
        WriteFile(path, "cat=кошка\n");
        m_form->RunOpenDialog = [&] { return path; };
        m_form->bt_TR_LOADClick();
        m_form->rb_1000->SetChecked(true);
        m_form->LoadSelectedTraining();
        m_form->show();
        QFile::remove(path);
        m_form->rb_USER->SetChecked(true);
        m_form->LoadSelectedTraining();
        QCOMPARE(m_messages, QStringList{"Файл тренинга не найден.\r\n" + path});
        QVERIFY(m_form->PathUserTraining.isEmpty());
        QVERIFY(m_form->rb_1000->isChecked() && !m_form->rb_USER->isChecked());
        QVERIFY(!m_form->rb_USER->isEnabled());
        QCOMPARE(m_form->Label_TR->text(), QString(".training file is not loaded."));
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_form->LoadedTraining, 1);
        QCOMPARE(m_form->StrList.size(), 2);
    }

    void questionButtonExplainsOrNamesTheFile()
    {
        m_form->bt_TR_VOPROSClick();
        QCOMPARE(m_messages.size(), 1);
        const QStringList lines = m_messages.first().split("\r\n");
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[0], QString("Вы имеете возможность составить свой собственный тренинг (например, для вашего ребёнка)."));
        QCOMPARE(lines[4], QString());
        QCOMPARE(lines[5], QString("О том создать как это сделать подробно описано в справке. "));

        const QString path = Folder() + "words.training";
        WriteFile(path, "a=b\n");
        m_form->RunOpenDialog = [&] { return path; };
        m_form->bt_TR_LOADClick();
        m_form->bt_TR_VOPROSClick();
        QCOMPARE(m_messages.last(), "Выбран файл тренинга:\r\n" + path);
    }

    void builtInLinesAreTurnedBackBeforeSplitting()
    {
        WriteFile(Folder() + "4135.o0o", Cp1251("акшок=tac\r\n"));
        m_form->rb_4135->SetChecked(true);
        m_form->LoadSelectedTraining();
        m_form->PickRandomEntry();
        m_form->SplitEntry();
        QCOMPARE(m_form->EntryIndex, 0);
        QCOMPARE(m_form->CurrentLine, QString("cat=кошка"));
        QCOMPARE(m_form->EnglishText, QString(" cat"));
        QCOMPARE(m_form->RussianText, QString(" кошка"));
    }

    void userListPickedWithUserOffIsReversed()
    {
        const QString path = Folder() + "words.training";
        WriteFile(path, "cat=кошка\n");
        m_form->RunOpenDialog = [&] { return path; };
        m_form->bt_TR_LOADClick();
        m_form->rb_1000->SetChecked(true);
        m_form->PickRandomEntry();
        m_form->SplitEntry();
        QCOMPARE(m_form->EnglishText, QString(" акшок"));
        QCOMPARE(m_form->RussianText, QString(" tac"));
    }

    void pickingFromAnEmptyListReadsNothing()
    {
        m_form->CurrentLine = "x=y";
        m_form->PickRandomEntry();
        QCOMPARE(m_form->CurrentLine, QString("x=y"));
    }
};

QTEST_MAIN(TestTrainingLoading)
#include "test_training_loading.moc"
