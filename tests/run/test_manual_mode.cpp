// SPDX-License-Identifier: GPL-3.0-or-later
// The manual run: its window, its start, and each press of the hot key in both show modes.
#include "app/form1.h"
#include "app/messages.h"
#include "components/balloon.h"
#include "components/global_hot_key.h"
#include "components/hot_key_edit.h"
#include "components/radio_button.h"
#include "run/form3.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "../support/offscreen_warnings.h"

namespace {
QString Title(const Balloon *hint)
{
    return hint->IsOpen() ? hint->Window()->windowTitle() : QString();
}
} // namespace

class TestManualMode : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<TForm3> m_form3;
    QStringList m_messages;

    // Picks follow the file's order so each press's line is known.
    void Start(bool englishFirst)
    {
        m_form3->rb_show_eng->SetChecked(englishFirst);
        m_form3->rb_show_both->SetChecked(!englishFirst);
        m_form->mm_NO_TIMER->trigger();
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_form3->isVisible());
        QTest::mouseClick(m_form3->bt_PUSK_NO_TIMER, Qt::LeftButton);
    }

private Q_SLOTS:
    void init()
    {
        FailOnUnexpectedWarnings();
        m_dir = std::make_unique<QTemporaryDir>();
        QFile file(m_dir->filePath("1000.o0o"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One line only, so every pick is known: "one=один".
        file.write(QStringLiteral("нидо=eno\r\n").toUtf8());
        file.close();
        m_messages.clear();
        SetMessageSink([this](const QString &text, MessageKind) { m_messages << text; });
        m_form = std::make_unique<TForm1>(m_dir->path() + '/');
        m_form3 = std::make_unique<TForm3>(m_form.get());
        m_form->Form3 = m_form3.get();
        m_form->show();
    }
    void cleanup()
    {
        m_form3.reset();
        m_form.reset();
        SetMessageSink({});
    }

    void windowDefaults()
    {
        QCOMPARE(m_form3->windowTitle(), QString("БЕЗ ТАЙМЕРА "));
        QCOMPARE(m_form3->size(), QSize(299, 161));
        QCOMPARE(m_form3->HotKey1->HotKey(), quint16(32849));
        QCOMPARE(m_form3->HotKey1->text(), QString("Alt+Q"));
        QVERIFY(m_form3->rb_show_eng->isChecked() && !m_form3->rb_show_both->isChecked());
        m_form3->show();
        QVERIFY(m_form3->cb_fix->isChecked());
        QVERIFY(!m_form3->HotKey1->isEnabled());
        m_form3->cb_fix->setChecked(false);
        QVERIFY(m_form3->HotKey1->isEnabled());
        m_form3->hide();
        m_form3->show(); // each showing checks " Не менять" again
        QVERIFY(m_form3->cb_fix->isChecked() && !m_form3->HotKey1->isEnabled());
        QCOMPARE(m_form3->focusWidget(), m_form3->bt_PUSK_NO_TIMER);
    }

    void englishFirstSteps()
    {
        Start(true);
        QVERIFY(!m_form3->isVisible());
        QVERIFY(m_form->GlobalKey->Active());
        QCOMPARE(Title(m_form->Hint_En), QString(" one"));
        QVERIFY(!m_form->Hint_Ru->IsOpen());
        m_form->GlobalKeyKeyDown();
        QCOMPARE(Title(m_form->Hint_En), QString(" one"));
        QCOMPARE(Title(m_form->Hint_Ru), QString(" один"));
        m_form->GlobalKeyKeyDown(); // a new line's English; the pair is gone
        QCOMPARE(Title(m_form->Hint_En), QString(" one"));
        QVERIFY(!m_form->Hint_Ru->IsOpen());
        QVERIFY(!m_form->NextIsEnglish);
        m_form->GlobalKeyKeyDown();
        QVERIFY(m_form->Hint_Ru->IsOpen());
    }

    void bothModeReplacesThePair()
    {
        Start(false);
        QVERIFY(m_form->Hint_En->IsOpen() && m_form->Hint_Ru->IsOpen());
        for (int press = 0; press < 3; ++press) {
            m_form->GlobalKeyKeyDown();
            QVERIFY(m_form->Hint_En->IsOpen() && m_form->Hint_Ru->IsOpen());
        }
    }

    void closingTheEnglishBalloonSkipsItsRussian()
    {
        Start(true);
        QTest::mouseClick(m_form->Hint_En->Window(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!m_form->Hint_En->IsOpen());
        QVERIFY(m_form->NextIsEnglish);
        m_form->GlobalKeyKeyDown();
        QVERIFY(m_form->Hint_En->IsOpen());
        QVERIFY(!m_form->Hint_Ru->IsOpen());
    }

    void showingTheMainWindowEndsTheRun()
    {
        Start(true);
        m_form->GlobalKeyKeyDown();
        m_form->show();
        QVERIFY(!m_form->GlobalKey->Active());
        QVERIFY(!m_form->Hint_Ru->IsOpen() && !m_form->Hint_En->IsOpen());
    }

    void typedCombinationUsedOnlyWhenUnguarded()
    {
        m_form->mm_NO_TIMER->trigger();
        m_form3->cb_fix->setChecked(false);
        m_form3->HotKey1->setHotKey(0x4000 | 'K');
        m_form3->cb_fix->setChecked(true);
        QTest::mouseClick(m_form3->bt_PUSK_NO_TIMER, Qt::LeftButton);
        QCOMPARE(m_form->GlobalKey->HotKey(), quint16(32849));
        QCOMPARE(m_form3->HotKey1->HotKey(), quint16(0x4000 | 'K'));

        m_form->show();
        m_form->mm_NO_TIMER->trigger();
        m_form3->cb_fix->setChecked(false);
        QTest::mouseClick(m_form3->bt_PUSK_NO_TIMER, Qt::LeftButton);
        QCOMPARE(m_form->GlobalKey->HotKey(), quint16(0x4000 | 'K'));
    }

    void emptyListStaysInTheWindow()
    {
        QFile::remove(m_dir->filePath("1000.o0o"));
        m_form->mm_NO_TIMER->trigger();
        QTest::mouseClick(m_form3->bt_PUSK_NO_TIMER, Qt::LeftButton);
        QCOMPARE(m_messages, QStringList{"Файл тренинга не найден  |  1000.o0o"});
        QVERIFY(m_form3->isVisible());
        QVERIFY(!m_form->GlobalKey->Active());
        QVERIFY(!m_form->Hint_En->IsOpen());
    }

    void closingTheWindowReturnsToTheMainWindow()
    {
        m_form->mm_NO_TIMER->trigger();
        m_form3->close();
        QVERIFY(m_form->isVisible());
    }
};

QTEST_MAIN(TestManualMode)
#include "test_manual_mode.moc"
