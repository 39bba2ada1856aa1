// SPDX-License-Identifier: GPL-3.0-or-later
// Times one full save of the settings against the same number of plain atomic writes.
//
//   bench_save_settings FOLDER [ROUNDS]
//
// Builds the settings window (offscreen unless a platform is chosen) with its program
// folder in FOLDER and prints, as the median and the worst of ROUNDS rounds (default 20):
//   save <ns> <worst ns> <keys>   one TForm1::SaveSettings (keys: how many the file holds)
//   profile <ns> <worst ns>       the same keys and values through ProfileFile::WriteString,
//                                 one call each, without the window's controls
//   plain <ns> <worst ns>         as many QSaveFile writes of the finished file's bytes
#include "app/form1.h"
#include "components/profile_file.h"
#include "run/form3.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Key {
    QString section, name, value;
};

// Every key of an INI file with its value, in the file's order.
QList<Key> KeysOf(const QByteArray &bytes)
{
    QList<Key> keys;
    QString section;
    for (const QString &line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.startsWith(QLatin1Char('['))) {
            section = text.mid(1, text.indexOf(QLatin1Char(']')) - 1);
            continue;
        }
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals > 0)
            keys.append({section, text.left(equals), text.mid(equals + 1)});
    }
    return keys;
}

// Median and worst of rounds runs of work, in nanoseconds.
std::pair<long long, long long> Measure(int rounds, const std::function<void()> &work)
{
    std::vector<long long> times;
    for (int i = 0; i < rounds; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        work();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(end - begin).count());
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [ROUNDS]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 20;

    TForm1 form1(folder);
    TForm3 form3(&form1);
    form1.Form3 = &form3;

    // The first save creates the file; the rounds then replace it, as every later close does.
    form1.SaveSettings();
    QFile written(form1.SettingsPath());
    if (!written.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no settings file after the save\n");
        return 1;
    }
    const QByteArray bytes = written.readAll();
    written.close();
    const QList<Key> keys = KeysOf(bytes);

    const auto save = Measure(rounds, [&] { form1.SaveSettings(); });

    const auto profile = Measure(rounds, [&] {
        ProfileFile ini(form1.SettingsPath());
        for (const Key &key : keys)
            ini.WriteString(key.section, key.name, key.value);
    });

    const QString plainPath = folder + QStringLiteral("plain.ini");
    const auto plain = Measure(rounds, [&] {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QSaveFile file(plainPath);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                std::fprintf(stderr, "plain write failed\n");
        }
    });
    QFile::remove(plainPath);

    std::printf("save %lld %lld %lld\n", save.first, save.second, static_cast<long long>(keys.size()));
    std::printf("profile %lld %lld\n", profile.first, profile.second);
    std::printf("plain %lld %lld\n", plain.first, plain.second);
    return 0;
}
