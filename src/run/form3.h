// SPDX-License-Identifier: GPL-3.0-or-later
// The manual-mode window: the hot key, its guard and the show mode, and the start of a manual run.
#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class HotKeyEdit;
class OuterSizeKeeper;
class RadioButton;
class TForm1;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(TForm1 *form1);

    QPushButton *bt_PUSK_NO_TIMER;
    HotKeyEdit *HotKey1;
    QCheckBox *cb_fix;
    RadioButton *rb_show_both, *rb_show_eng;

    void FormCreate();
    // Reads the hot key and the show mode from the settings file.
    void ReadSettings();
    void FormShow();
    void FormClose();
    void cb_fixClick();
    void bt_PUSK_NO_TIMERClick();

    TForm1 *Form1() const { return m_form1; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    TForm1 *m_form1;
    OuterSizeKeeper *m_outerSize = nullptr;
};
