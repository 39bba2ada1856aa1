// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: the program's name, version, maker, description and addresses.
#pragma once

#include <QDialog>

class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent);

    QPushButton *OkButton;
    QPushButton *CustomButton; // "Сайт"

Q_SIGNALS:
    void CustomClick();
};

// The maker's web site, one build setting; the trainings page lies under it.
QString MakerSite();
QString TrainingsPage();
