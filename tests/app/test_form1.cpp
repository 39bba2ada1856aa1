// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window: its controls, their form defaults, groups, menus and the font handlers.
#include "app/form1.h"
#include "app/window_pictures.h"
#include "components/color_panel.h"
#include "components/radio_button.h"
#include "components/spin_edit.h"

#include <QAccessible>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "../support/offscreen_warnings.h"

class TestForm1 : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    std::unique_ptr<TForm1> NewForm() { return std::make_unique<TForm1>(m_dir.path() + '/'); }

private Q_SLOTS:
    void init() { FailOnUnexpectedWarnings(); }

    void formDefaults()
    {
        auto form = NewForm();
        QVERIFY(form->rb_1000->isChecked());
        for (RadioButton *b : {form->rb_4135, form->rb_1660, form->rb_1125, form->rb_USER})
            QVERIFY(!b->isChecked());
        QVERIFY(!form->rb_USER->isEnabled());
        QCOMPARE(form->Label_TR->text(), QString(".training file is not loaded."));
        QVERIFY(form->rb_font_Verdana->isChecked());
        QCOMPARE(form->edit_font_USER->text(), QString("Consolas"));
        QVERIFY(!form->edit_font_USER->isEnabled());
        QVERIFY(form->rb_font_Normal->isChecked() && !form->rb_font_Bold->isChecked());
        QVERIFY(!form->cb_font_Italic->isChecked());
        QVERIFY(form->rb_font_10->isChecked());
        const quint32 colours[8] = {0xFFFFFF, 0x000080, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x644D36, 0x000000, 0xFFFFFF};
        const ColorPanel *panels[8] = {form->Panel1, form->Panel2, form->Panel3, form->Panel4,
                                       form->Panel5, form->Panel6, form->Panel7, form->Panel8};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(panels[i]->Color(), colours[i]);
        QVERIFY(!form->cb_shadow->isChecked());
        QVERIFY(form->rb_pos_C->isChecked());
        QCOMPARE(form->edit_pan_zazor->Value(), 26.0L);
        QCOMPARE(form->edit_timer_Start->Value(), 12.0L);
        QCOMPARE(form->edit_timer_Stop->Value(), 8.0L);
        QCOMPARE(form->PresetIndex, 0);
        QCOMPARE(form->LoadedTraining, 0);
        QVERIFY(form->StrList.isEmpty());
    }

    void windowAndGroups()
    {
        auto form = NewForm();
        QCOMPARE(form->windowTitle(), QString("Quillora"));
        QCOMPARE(form->size(), QSize(579, 415)); // offscreen windows have no frame
        QCOMPARE(form->palette().color(QPalette::Window), QColor(153, 180, 209));
        struct Place { CaptionGroupBox *box; QRect rect; bool windowColour; };
        const Place places[] = {
            {form->GroupBox2, {8, 8, 153, 113}, false},   {form->GroupBox1, {159, 8, 406, 113}, false},
            {form->GroupBox3, {8, 120, 153, 53}, false},  {form->GroupBox4, {8, 172, 153, 53}, false},
            {form->GroupBox5, {8, 224, 153, 137}, false}, {form->GroupBox7, {159, 120, 255, 241}, true},
            {form->GroupBox8, {412, 120, 153, 77}, false}, {form->GroupBox9, {412, 196, 153, 97}, false},
            {form->GroupBox6, {412, 292, 153, 30}, false}, {form->GroupBox10, {412, 321, 153, 40}, false},
        };
        for (const Place &p : places) {
            QCOMPARE(p.box->geometry(), p.rect);
            QCOMPARE(p.box->palette().color(QPalette::Window),
                     p.windowColour ? QColor(153, 180, 209) : QColor(191, 205, 219));
            // Every control lies wholly inside its group.
            for (QWidget *child : p.box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QVERIFY2(p.box->rect().contains(child->geometry()), qPrintable(child->accessibleName() + child->metaObject()->className()));
        }
    }

    void captionsAndMenu()
    {
        auto form = NewForm();
        QCOMPARE(form->rb_1000->text(), QString(" Английские выражения | Уровень 1 | +1000"));
        QCOMPARE(form->rb_4135->text(), QString(" Английские выражения | Уровень 2 | +4135"));
        QCOMPARE(form->rb_1660->text(), QString(" Английские термины | Словарь | +1660"));
        QCOMPARE(form->rb_1125->text(), QString(" The American Slang Dictionary | +1125"));
        QCOMPARE(form->rb_USER->text(), QString(" Свой трениг"));
        QCOMPARE(form->bt_PUSK->text(), QString("НАЧАТЬ ТРЕНИНГ"));
        QCOMPARE(form->bt_TEST->text(), QString("T E S T"));
        QCOMPARE(form->mm_Help->text(), QString(" Справка"));
        QCOMPARE(form->mm_About->text(), QString("О программе"));
        QCOMPARE(form->mm_NO_TIMER->text(), QString("      НАЧАТЬ ТРЕНИНГ БЕЗ ТАЙМЕРА      "));
        QVERIFY(!form->N1->isEnabled() && !form->N2->isEnabled());
        QCOMPARE(form->mm_Preset->title(), QString("Свой пресет"));
        QCOMPARE(form->mm_Preset_Save->text(), QString("Сохранить"));
        QCOMPARE(form->mm_Preset_Load->text(), QString("Загрузить"));
        QCOMPARE(form->mm_Download->title(), QString(" Скачать"));
        QCOMPARE(form->mm_Download_Trainings->text(), QString("Дополнительные тренинги"));
        QCOMPARE(form->mm_Download_Soft->text(), QString("Другие прграммы"));
    }

    void everyOperableControlHasAName()
    {
        auto form = NewForm();
        form->show();
        for (QWidget *w : form->centralWidget()->findChildren<QWidget *>()) {
            // A spin box's inner line edit is reached through the spin box itself.
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(form.get())
                || qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
                continue;
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
            QVERIFY(face);
            QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(), w->metaObject()->className());
        }
    }

    void fontFamilyButtonsEnableTheEdit()
    {
        auto form = NewForm();
        form->rb_font_USER->SetChecked(true);
        QVERIFY(form->edit_font_USER->isEnabled());
        QVERIFY(!form->rb_font_Verdana->isChecked());
        for (RadioButton *other : {form->rb_font_Lucida, form->rb_font_Tahoma, form->rb_font_Verdana}) {
            form->rb_font_USER->SetChecked(true);
            other->SetChecked(true);
            QVERIFY(!form->edit_font_USER->isEnabled());
        }
        form->show();
        QTest::mouseClick(form->rb_font_USER, Qt::LeftButton);
        QVERIFY(form->rb_font_USER->isChecked());
        QVERIFY(form->edit_font_USER->isEnabled());
    }

    void radioGroupsMayBeEmptyAndCheckingRunsTheHandler()
    {
        auto form = NewForm();
        QSignalSpy clicks(form->rb_pos_LT, &RadioButton::Click);
        form->rb_pos_LT->SetChecked(true);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!form->rb_pos_C->isChecked());
        form->rb_pos_LT->SetChecked(true); // already checked: nothing runs
        QCOMPARE(clicks.count(), 1);
        form->rb_pos_LT->SetChecked(false);
        QCOMPARE(clicks.count(), 1);
        for (RadioButton *b : {form->rb_pos_LT, form->rb_pos_RT, form->rb_pos_C, form->rb_pos_LB, form->rb_pos_RB})
            QVERIFY(!b->isChecked());
        // A click on a checked button leaves it checked.
        form->show();
        form->rb_pos_RB->SetChecked(true);
        QTest::mouseClick(form->rb_pos_RB, Qt::LeftButton);
        QVERIFY(form->rb_pos_RB->isChecked());
        // Groups are separate: the training choice is untouched.
        QVERIFY(form->rb_1000->isChecked());
    }

    void arrowKeysMoveTheChoice()
    {
        auto form = NewForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->rb_font_10->setFocus();
        QTest::keyClick(form->rb_font_10, Qt::Key_Right);
        QVERIFY(form->rb_font_12->isChecked());
        QVERIFY(!form->rb_font_10->isChecked());
    }
};

QTEST_MAIN(TestForm1)
#include "test_form1.moc"
