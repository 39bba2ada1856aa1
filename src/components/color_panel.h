// SPDX-License-Identifier: GPL-3.0-or-later
// A colour swatch: a small bordered panel whose colour is a setting, clickable.
#pragma once

#include <QFrame>

class ColorPanel : public QFrame {
    Q_OBJECT
public:
    explicit ColorPanel(QWidget *parent);

    // The colour as a Windows colour value, 0x00BBGGRR.
    quint32 Color() const { return m_color; }
    void SetColor(quint32 value);

Q_SIGNALS:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    quint32 m_color = 0;
};
