// SPDX-License-Identifier: GPL-3.0-or-later
// The two windows of a program started in a folder, and the state of their setting controls as short texts for test tables.
#pragma once

#include "app/errors.h"
#include "app/form1.h"
#include "components/color_panel.h"
#include "components/global_hot_key.h"
#include "components/hot_key_edit.h"
#include "components/radio_button.h"
#include "components/spin_edit.h"
#include "run/form3.h"

#include <QCheckBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

// The main window and the manual-mode window, made in the program's order.
struct Program {
    explicit Program(const QString &folder) : Program(PortableLocations(folder)) {}
    explicit Program(const ProgramLocations &locations)
        : form1(std::make_unique<TForm1>(locations)), form3(std::make_unique<TForm3>(form1.get()))
    {
        form1->Form3 = form3.get();
    }
    ~Program()
    {
        form1->Form3 = nullptr;
        form3.reset();
    }
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm3> form3;
};

// Every setting control by its name, read and set through the controls'
// own interfaces: "1"/"0" for a check or enabled state, the text, the whole
// number, a colour as eight hex digits ("00644D36"), a key combination as
// its decimal value.
class Probe {
public:
    explicit Probe(Program &p)
    {
        TForm1 &f = *p.form1;
        const std::pair<const char *, QAbstractButton *> buttons[] = {
            {"rb_font_USER", f.rb_font_USER}, {"rb_font_Lucida", f.rb_font_Lucida},
            {"rb_font_Verdana", f.rb_font_Verdana}, {"rb_font_Tahoma", f.rb_font_Tahoma},
            {"rb_font_Bold", f.rb_font_Bold}, {"rb_font_Normal", f.rb_font_Normal},
            {"cb_font_Italic", f.cb_font_Italic}, {"rb_font_10", f.rb_font_10}, {"rb_font_12", f.rb_font_12},
            {"rb_font_14", f.rb_font_14}, {"cb_shadow", f.cb_shadow}, {"rb_pos_C", f.rb_pos_C},
            {"rb_pos_LT", f.rb_pos_LT}, {"rb_pos_RT", f.rb_pos_RT}, {"rb_pos_LB", f.rb_pos_LB},
            {"rb_pos_RB", f.rb_pos_RB}, {"rb_1000", f.rb_1000}, {"rb_4135", f.rb_4135}, {"rb_1660", f.rb_1660},
            {"rb_1125", f.rb_1125}, {"rb_USER", f.rb_USER}, {"rb_show_both", p.form3->rb_show_both},
            {"rb_show_eng", p.form3->rb_show_eng},
        };
        for (const auto &[name, button] : buttons)
            Add(name, [button] { return Flag(button->isChecked()); },
                [button](const QString &v) {
                    if (auto *radio = qobject_cast<RadioButton *>(button))
                        radio->SetChecked(v == "1");
                    else
                        button->setChecked(v == "1");
                });
        Add("edit_font_USER.enabled", [&f] { return Flag(f.edit_font_USER->isEnabled()); }, {});
        Add("rb_USER.enabled", [&f] { return Flag(f.rb_USER->isEnabled()); },
            [&f](const QString &v) { f.rb_USER->setEnabled(v == "1"); });
        Add("edit_font_USER", [&f] { return f.edit_font_USER->text(); },
            [&f](const QString &v) { f.edit_font_USER->setText(v); });
        Add("Label_TR", [&f] { return f.Label_TR->text(); }, [&f](const QString &v) { f.Label_TR->setText(v); });
        Add("PathUserTraining", [&f] { return f.PathUserTraining; }, [&f](const QString &v) { f.PathUserTraining = v; });
        Add("PresetSaved", [&f] { return Flag(f.PresetSaved); }, {});
        for (SpinEdit *spin : {f.edit_pan_zazor, f.edit_timer_Start, f.edit_timer_Stop}) {
            const char *name = spin == f.edit_pan_zazor   ? "edit_pan_zazor"
                               : spin == f.edit_timer_Start ? "edit_timer_Start"
                                                            : "edit_timer_Stop";
            Add(name, [spin] { return QString::number(double(spin->Value())); },
                [spin](const QString &v) { spin->setValue(v.toDouble()); });
        }
        ColorPanel *panels[] = {f.Panel1, f.Panel2, f.Panel3, f.Panel4, f.Panel5, f.Panel6, f.Panel7, f.Panel8};
        for (int i = 0; i < 8; ++i) {
            ColorPanel *panel = panels[i];
            Add(QStringLiteral("Panel%1").arg(i + 1),
                [panel] { return QStringLiteral("%1").arg(panel->Color(), 8, 16, QLatin1Char('0')).toUpper(); },
                [panel](const QString &v) { panel->SetColor(v.toUInt(nullptr, 16)); });
        }
        Add("HotKey1", [&p] { return QString::number(p.form3->HotKey1->HotKey()); }, {});
        Add("GlobalKey", [&f] { return QString::number(f.GlobalKey->HotKey()); }, {});
    }

    // "name: got X, want Y" for each "name=value" that does not hold.
    QStringList Mismatches(const QStringList &expected) const
    {
        QStringList out;
        for (const QString &item : expected) {
            const auto [name, value] = Split(item);
            if (!m_get.contains(name)) {
                out << "no such control: " + name;
                continue;
            }
            const QString got = m_get.value(name)();
            if (got != value)
                out << QStringLiteral("%1: got \"%2\", want \"%3\"").arg(name, got, value);
        }
        return out;
    }

    // Sets each "name=value" in turn, as the learner would.
    void Set(const QStringList &assignments) const
    {
        for (const QString &item : assignments) {
            const auto [name, value] = Split(item);
            QVERIFY2(m_set.value(name), qPrintable("cannot set " + name));
            m_set.value(name)(value);
        }
    }

private:
    static QString Flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
    static std::pair<QString, QString> Split(const QString &item)
    {
        const qsizetype equals = item.indexOf('=');
        return {item.left(equals), item.mid(equals + 1)};
    }
    void Add(const QString &name, std::function<QString()> get, std::function<void(const QString &)> set)
    {
        m_get.insert(name, std::move(get));
        if (set)
            m_set.insert(name, std::move(set));
    }

    QHash<QString, std::function<QString()>> m_get;
    QHash<QString, std::function<void(const QString &)>> m_set;
};

inline void WriteText(const QString &path, const QString &text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

inline QString ReadText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Like QTEST_MAIN, with the program's own application object, which shows an
// error that escapes an event handler instead of letting it end the test.
#define QUILLORA_WINDOW_TEST_MAIN(TestObject)                                                                          \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QuilloraApplication app(argc, argv);                                                                           \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
