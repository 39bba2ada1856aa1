// SPDX-License-Identifier: GPL-3.0-or-later
// A whole-number spin edit that clamps into its range, steps by one and beeps at characters it refuses.
#include "components/spin_edit.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionSpinBox>

#include <cmath>

namespace {

// What may stand in the edit while the learner types: a sign, then digits.
const QRegularExpression &TypableText()
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]*$"));
    return pattern;
}

const QRegularExpression &WholeNumberText()
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    return pattern;
}

} // namespace

SpinEdit::SpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    // The text changes only by typing or by this class, never by the base
    // class, which keeps no value of its own for a custom spin box.
    setKeyboardTracking(false);
    lineEdit()->setText(TextOf(m_minimum));
    m_lastValue = m_minimum;

    connect(lineEdit(), &QLineEdit::textChanged, this, &SpinEdit::TextChanged);
    connect(lineEdit(), &QLineEdit::inputRejected, this, &SpinEdit::Refuse);
    // Connected first, so anyone else hears of the finished edit only after
    // the text has been clamped.
    connect(this, &QAbstractSpinBox::editingFinished, this, &SpinEdit::Normalise);
}

long double SpinEdit::Value() const
{
    return ValueOf(text());
}

void SpinEdit::setValue(long double value)
{
    long double whole;
    if (std::isnan(value) || value <= m_minimum)
        whole = m_minimum;
    else if (value >= m_maximum)
        whole = m_maximum;
    else
        whole = std::nearbyint(value); // the default rounding mode sends a half to the even neighbour
    const QString wanted = TextOf(whole);
    if (lineEdit()->text() != wanted)
        lineEdit()->setText(wanted);
}

void SpinEdit::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = qMax(minimum, maximum);
    updateGeometry();
    setValue(Value());
    TextChanged(); // the same text may read differently in the new range
}

void SpinEdit::setText(const QString &text)
{
    lineEdit()->setText(text);
}

void SpinEdit::stepBy(int steps)
{
    setValue(Value() + steps);
    if (style()->styleHint(QStyle::SH_SpinBox_SelectOnStep, nullptr, this))
        selectAll();
}

QValidator::State SpinEdit::validate(QString &input, int & /*position*/) const
{
    if (!TypableText().match(input).hasMatch())
        return QValidator::Invalid;
    if (!WholeNumberText().match(input).hasMatch())
        return QValidator::Intermediate;
    const long double value = ValueOf(input);
    return TextOf(value) == input ? QValidator::Acceptable : QValidator::Intermediate;
}

void SpinEdit::fixup(QString &input) const
{
    input = TextOf(ValueOf(input));
}

QSize SpinEdit::sizeHint() const
{
    ensurePolished();
    const QFontMetrics metrics(fontMetrics());
    const int width = qMax(metrics.horizontalAdvance(TextOf(m_minimum) + QLatin1Char(' ')),
                           metrics.horizontalAdvance(TextOf(m_maximum) + QLatin1Char(' ')))
        + 2; // room for the cursor
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                     QSize(width, lineEdit()->sizeHint().height()), this);
}

QSize SpinEdit::minimumSizeHint() const
{
    return sizeHint();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    const long double value = Value();
    StepEnabled enabled = StepNone;
    if (value < m_maximum)
        enabled |= StepUpEnabled;
    if (value > m_minimum)
        enabled |= StepDownEnabled;
    return enabled;
}

long double SpinEdit::ValueOf(const QString &text) const
{
    if (!WholeNumberText().match(text).hasMatch())
        return m_minimum;
    const bool negative = text.startsWith(QLatin1Char('-'));
    // Any number beyond the range clamps to its end, so the digits are
    // summed only until they pass every int; a long run cannot overflow.
    long double magnitude = 0;
    for (const QChar c : text) {
        if (c.isDigit() && magnitude < 1e10L)
            magnitude = magnitude * 10 + c.digitValue();
        else if (c.isDigit())
            magnitude = 1e10L;
    }
    const long double value = negative ? -magnitude : magnitude;
    return qBound(static_cast<long double>(m_minimum), value, static_cast<long double>(m_maximum));
}

QString SpinEdit::TextOf(long double wholeNumber) const
{
    return QString::number(static_cast<qint64>(wholeNumber));
}

void SpinEdit::Normalise()
{
    const QString wanted = TextOf(Value());
    if (lineEdit()->text() != wanted)
        lineEdit()->setText(wanted);
}

void SpinEdit::TextChanged()
{
    update(); // the arrows show whether a step is possible
    const long double value = Value();
    if (value == m_lastValue)
        return;
    m_lastValue = value;
    Q_EMIT valueChanged();
}

void SpinEdit::Refuse()
{
    QApplication::beep();
    Q_EMIT inputRefused();
}
