// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point: everything else lives in the library.
#include "app/startup.h"

int main(int argc, char *argv[])
{
    return RunQuillora(argc, argv);
}
