// SPDX-License-Identifier: GPL-3.0-or-later
// Carrying the look controls over to the balloons, their places, and the test button.
#include "app/form1.h"
#include "components/balloon.h"
#include "components/color_panel.h"
#include "components/precise_timer.h"
#include "components/radio_button.h"
#include "components/spin_edit.h"
#include "presentation/anchor_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../support/offscreen_warnings.h"

class TestApplyAppearance : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<TForm1> m_form;

    QSize Screen() const { return QGuiApplication::primaryScreen()->size(); }

private Q_SLOTS:
    void init()
    {
        FailOnUnexpectedWarnings();
        m_form = std::make_unique<TForm1>(m_dir.path() + '/');
    }
    void cleanup() { m_form.reset(); }

    void formDefaults()
    {
        m_form->ApplyAppearance();
        const TForm2 anchor(Screen());
        QCOMPARE(m_form->HintLeft, anchor.Left());
        QCOMPARE(m_form->HintTop, anchor.Top());
        QCOMPARE(m_form->HintGap, 26);
        QCOMPARE(m_form->Hint_En->Position(), hpBelowRight);
        QCOMPARE(m_form->Hint_Ru->Position(), hpBelowRight);
        QCOMPARE(m_form->Timer_Start->Interval(), 12000);
        QCOMPARE(m_form->Timer_Stop->Interval(), 8000);
        QVERIFY(!m_form->Timer_Start->Enabled() && !m_form->Timer_Stop->Enabled());
        const QFont font = m_form->Hint_En->Font();
        QCOMPARE(font.family(), QString("Verdana"));
        QCOMPARE(font.pointSize(), 10);
        QVERIFY(!font.bold() && !font.italic());
        QCOMPARE(m_form->Hint_En->Color(), QColor(128, 0, 0));
        QCOMPARE(m_form->Hint_Ru->Color(), QColor(54, 77, 100));
        QCOMPARE(m_form->Hint_En->ShadowDepth(), 0);
    }

    void places_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("fromCorner"); // point as an offset from the screen's corners
        QTest::newRow("top left") << "rb_pos_LT" << int(hpBelowRight) << QPoint(20, 25);
        QTest::newRow("top right") << "rb_pos_RT" << int(hpBelowLeft) << QPoint(-20, 25);
        QTest::newRow("bottom left") << "rb_pos_LB" << int(hpAboveRight) << QPoint(20, -60);
        QTest::newRow("bottom right") << "rb_pos_RB" << int(hpAboveLeft) << QPoint(-20, -60);
    }
    void places()
    {
        QFETCH(QString, button);
        QFETCH(int, position);
        QFETCH(QPoint, fromCorner);
        RadioButton *radio = m_form->findChild<RadioButton *>(button);
        QVERIFY(radio);
        radio->SetChecked(true);
        m_form->ApplyAppearance();
        QCOMPARE(int(m_form->Hint_En->Position()), position);
        QCOMPARE(int(m_form->Hint_Ru->Position()), position);
        QCOMPARE(m_form->HintLeft, fromCorner.x() < 0 ? Screen().width() + fromCorner.x() : fromCorner.x());
        QCOMPARE(m_form->HintTop, fromCorner.y() < 0 ? Screen().height() + fromCorner.y() : fromCorner.y());
    }

    void noPlaceCheckedKeepsThePrevious()
    {
        m_form->ApplyAppearance();
        QCOMPARE(m_form->HintLeft, TForm2(Screen()).Left()); // centre first
        m_form->rb_pos_LT->SetChecked(true);
        m_form->ApplyAppearance();
        m_form->rb_pos_LT->SetChecked(false);
        m_form->ApplyAppearance();
        QCOMPARE(QPoint(m_form->HintLeft, m_form->HintTop), QPoint(20, 25));
        QCOMPARE(m_form->Hint_En->Position(), hpBelowRight);
    }

    void fontControls()
    {
        m_form->rb_font_USER->SetChecked(true);
        m_form->edit_font_USER->setText(QString(40, 'x'));
        m_form->rb_font_14->SetChecked(true);
        m_form->rb_font_Bold->SetChecked(true);
        m_form->cb_font_Italic->setChecked(true);
        m_form->ApplyAppearance();
        QFont font = m_form->Hint_Ru->Font();
        QCOMPARE(font.family(), QString(31, 'x'));
        QCOMPARE(font.pointSize(), 14);
        QVERIFY(font.bold() && font.italic());

        // An empty user font name and no size checked leave face and size alone;
        // neither weight checked clears bold.
        m_form->edit_font_USER->clear();
        m_form->rb_font_14->SetChecked(false);
        m_form->rb_font_Bold->SetChecked(false);
        m_form->cb_font_Italic->setChecked(false);
        m_form->ApplyAppearance();
        font = m_form->Hint_En->Font();
        QCOMPARE(font.family(), QString(31, 'x'));
        QCOMPARE(font.pointSize(), 14);
        QVERIFY(!font.bold() && !font.italic());

        m_form->rb_font_Tahoma->SetChecked(true);
        m_form->ApplyAppearance();
        QCOMPARE(m_form->Hint_En->Font().family(), QString("Tahoma"));
    }

    void coloursShadowAndTimings()
    {
        ColorPanel *panels[8] = {m_form->Panel1, m_form->Panel2, m_form->Panel3, m_form->Panel4,
                                 m_form->Panel5, m_form->Panel6, m_form->Panel7, m_form->Panel8};
        for (int i = 0; i < 8; ++i)
            panels[i]->SetColor(0x000010 * (i + 1) + 0x010000); // distinct, low byte red
        m_form->cb_shadow->setChecked(true);
        m_form->edit_pan_zazor->setValue(999);
        m_form->edit_timer_Start->setValue(9999);
        m_form->edit_timer_Stop->setValue(1);
        m_form->ApplyAppearance();
        auto rgb = [](int i) { return QColor(0x10 * (i + 1), 0, 1); };
        QCOMPARE(m_form->Hint_En->FontColor(), rgb(0));
        QCOMPARE(m_form->Hint_En->Color(), rgb(1));
        QCOMPARE(m_form->Hint_En->LightColor(), rgb(2));
        QCOMPARE(m_form->Hint_En->BorderColor(), rgb(3));
        QCOMPARE(m_form->Hint_Ru->FontColor(), rgb(4));
        QCOMPARE(m_form->Hint_Ru->Color(), rgb(5));
        QCOMPARE(m_form->Hint_Ru->LightColor(), rgb(6));
        QCOMPARE(m_form->Hint_Ru->BorderColor(), rgb(7));
        QCOMPARE(m_form->Hint_En->ShadowDepth(), 6);
        QCOMPARE(m_form->Hint_Ru->ShadowDepth(), 6);
        QCOMPARE(m_form->HintGap, 999);
        QCOMPARE(m_form->Timer_Start->Interval(), 9999 * 1000);
        QCOMPARE(m_form->Timer_Stop->Interval(), 1000);
    }

    void testButtonShowsThePairUntilAClick()
    {
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        m_form->edit_pan_zazor->setFocus();
        QTest::mouseClick(m_form->bt_TEST, Qt::LeftButton);
        QVERIFY(m_form->Hint_En->IsOpen() && m_form->Hint_Ru->IsOpen());
        QCOMPARE(m_form->Hint_En->Window()->windowTitle(), QString(" It is a test of original appearance."));
        QCOMPARE(m_form->Hint_Ru->Window()->windowTitle(), QString(" Это тест внешнего вида."));
        const QRect en = m_form->Hint_En->Window()->geometry();
        const QRect ru = m_form->Hint_Ru->Window()->geometry();
        QCOMPARE(ru.left(), en.left());
        QCOMPARE(ru.top() - en.top(), 26);
        QVERIFY(!m_form->Timer_Start->Enabled() && !m_form->Timer_Stop->Enabled());
        // A click on the English balloon reaches the Russian one; the pair goes and
        // the focus goes to the start button.
        QTest::mouseClick(m_form->Hint_En->Window(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!m_form->Hint_En->IsOpen() && !m_form->Hint_Ru->IsOpen());
        QCOMPARE(m_form->focusWidget(), m_form->bt_PUSK);
    }

    void showingThePairAgainLeavesOnlyTheNewRussian()
    {
        m_form->bt_TESTClick();
        m_form->ShowBothHints();
        QVERIFY(m_form->Hint_Ru->IsOpen());
        QVERIFY(!m_form->Hint_En->IsOpen());
    }
};

QTEST_MAIN(TestApplyAppearance)
#include "test_apply_appearance.moc"
