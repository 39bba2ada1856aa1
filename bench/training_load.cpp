// SPDX-License-Identifier: GPL-3.0-or-later
// Times reading one training file and cutting it into lines, the way a user training is loaded.
//
//   bench_training_load FILE   prints "lines <n> ns <time of ReadTrainingFile>"
//
// Peak memory is read from outside (/usr/bin/time -v), so the process does nothing else.
#include "training/training_file.h"

#include <chrono>
#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    try {
        const auto begin = std::chrono::steady_clock::now();
        const QStringList lines = ReadTrainingFile(path);
        const auto end = std::chrono::steady_clock::now();
        std::printf("lines %lld ns %lld\n", static_cast<long long>(lines.size()),
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(end - begin).count()));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
