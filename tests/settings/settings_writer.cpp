// SPDX-License-Identifier: GPL-3.0-or-later
// The process the crash-safety test kills: saves every key of a settings file once, in order.
//
//   settings_writer <file> <generation>
//
// Prints "ready" before the first save so the test knows saving has begun.
#include "components/profile_file.h"
#include "settings_writer.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: settings_writer <file> <generation>\n");
        return 2;
    }
    ProfileFile profile(QString::fromLocal8Bit(argv[1]));
    const int generation = std::atoi(argv[2]);
    std::printf("ready\n");
    std::fflush(stdout);
    try {
        for (int key = 0; key < kWriterKeys; ++key)
            profile.WriteString(WriterSection(key), WriterKey(key), WriterValue(generation, key));
    } catch (const ProfileWriteError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
