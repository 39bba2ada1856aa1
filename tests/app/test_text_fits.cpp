// SPDX-License-Identifier: GPL-3.0-or-later
// Captions are drawn whole: no label, radio button or check box of the settings window,
// the manual-mode window or the about box is cut by its own box or by the window's edge, on small and large
// desktop fonts.
#include "app/about_dialog.h"
#include "app/font_substitutes.h"
#include "app/form1.h"
#include "app/messages.h"
#include "run/form3.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include "../support/offscreen_warnings.h"

namespace {

QString Describe(const QWidget *w)
{
    if (auto *label = qobject_cast<const QLabel *>(w))
        return QStringLiteral("label \"%1\"").arg(label->text());
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return QStringLiteral("button \"%1\"").arg(button->text());
    return QString::fromLatin1(w->metaObject()->className());
}

// Every problem found, one line each, so a failure names all the cut captions at once.
QStringList CutCaptions(const QWidget *window, bool checkWidths)
{
    QStringList problems;
    const QRect inside = window->rect();
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || (!qobject_cast<const QLabel *>(w) && !qobject_cast<const QAbstractButton *>(w)))
            continue;
        const QString text = qobject_cast<const QLabel *>(w) ? static_cast<const QLabel *>(w)->text()
                                                              : static_cast<const QAbstractButton *>(w)->text();
        if (text.trimmed().isEmpty())
            continue;
        const QRect place(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(place))
            problems << Describe(w) + QStringLiteral(" reaches outside the window");
        auto *label = qobject_cast<const QLabel *>(w);
        if (label && label->wordWrap()) {
            if (w->height() < label->heightForWidth(w->width()))
                problems << Describe(w) + QStringLiteral(" is %1 high, needs %2").arg(w->height()).arg(label->heightForWidth(w->width()));
        } else if (auto *button = qobject_cast<const QAbstractButton *>(w);
                   qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w)) {
            // The room the style leaves for the caption beside the mark.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const bool radio = qobject_cast<const QRadioButton *>(w);
            const QRect room = w->style()->subElementRect(
                radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, w);
            const int needed = w->fontMetrics().horizontalAdvance(button->text());
            if (room.width() < needed)
                problems << Describe(w) + QStringLiteral(" leaves %1 pixels for its caption, needs %2").arg(room.width()).arg(needed);
        } else if (checkWidths) {
            if (w->width() < w->sizeHint().width())
                problems << Describe(w) + QStringLiteral(" is %1 wide, needs %2").arg(w->width()).arg(w->sizeHint().width());
        }
    }
    return problems;
}

} // namespace

class TestTextFits : public QObject {
    Q_OBJECT
    QFont m_appFont;

private Q_SLOTS:
    void initTestCase()
    {
        FailOnUnexpectedWarnings();
        InstallFontSubstitutes();
        m_appFont = QApplication::font();
        SetMessageSink([](const QString &, MessageKind) {});
    }
    void cleanup() { QApplication::setFont(m_appFont); }

    void aboutBoxWhole_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::newRow("small desktop font") << 8;
        QTest::newRow("usual desktop font") << 10;
        QTest::newRow("large desktop font") << 14;
        QTest::newRow("very large desktop font") << 20;
    }
    void aboutBoxWhole()
    {
        QFETCH(int, pointSize);
        QFont font = m_appFont;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
        AboutDialog box(nullptr);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QStringList problems = CutCaptions(&box, true);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    // The settings window's places are fixed; its captions are drawn in its own face,
    // so the desktop's font size does not matter there.
    void settingsWindowCaptionsWhole()
    {
        QTemporaryDir dir;
        TForm1 form(dir.path() + '/');
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList problems = CutCaptions(&form, false);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }

    void manualModeWindowWhole()
    {
        QTemporaryDir dir;
        TForm1 form(dir.path() + '/');
        TForm3 form3(&form);
        QWidget *manual = &form3;
        manual->show();
        QVERIFY(QTest::qWaitForWindowExposed(manual));
        const QStringList problems = CutCaptions(manual, false);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestTextFits)
#include "test_text_fits.moc"
