// SPDX-License-Identifier: GPL-3.0-or-later
// A whole-number spin edit that clamps into its range, steps by one and beeps at characters it refuses.
#pragma once

#include <QAbstractSpinBox>

// The text is the only store of the number. While the learner types, any
// run of a sign and digits is let through, even one outside the range; the
// text is clamped into the range when the focus leaves (or Return is
// pressed), when the value is set from code and when it steps. A text that is
// not a whole number (empty, or a lone sign) reads as the minimum.
//
// Value() always answers a whole number inside the range: an out-of-range
// text that is still being typed reads as the nearer end of the range, so a
// reader never sees a number the edit would not keep.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    // For assistive technology, which asks a spin box for these properties.
    Q_PROPERTY(double value READ valueForAccessibility WRITE setValueForAccessibility NOTIFY valueChanged)
    Q_PROPERTY(int minimum READ minValue)
    Q_PROPERTY(int maximum READ maxValue)
    Q_PROPERTY(int stepSize READ stepSize CONSTANT)

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    long double Value() const;
    // Clamps into the range and rounds to a whole number, a half going to the
    // even neighbour; a NaN gives the minimum.
    void setValue(long double value);

    // Also clamps the current value into the new range.
    void setRange(int minimum, int maximum);
    int minValue() const { return m_minimum; }
    int maxValue() const { return m_maximum; }

    // Puts text into the edit as typing would leave it: not clamped until the
    // focus leaves.
    void setText(const QString &text);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The value read from the text changed, whatever changed the text.
    void valueChanged();
    // A typed or pasted character was refused (the edit has beeped).
    void inputRefused();

protected:
    StepEnabled stepEnabled() const override;

private:
    long double ValueOf(const QString &text) const;
    QString TextOf(long double wholeNumber) const;
    void Normalise();
    void TextChanged();
    void Refuse();
    double valueForAccessibility() const { return static_cast<double>(Value()); }
    void setValueForAccessibility(double value) { setValue(value); }
    int stepSize() const { return 1; }

    int m_minimum = 0;
    int m_maximum = 99;
    long double m_lastValue = 0;
};
