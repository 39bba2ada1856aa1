// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the settings into the controls at start and writing them back at close.
#include "app/form1.h"
#include "run/form3.h"

void TForm1::LoadSettings() {}
void TForm1::SaveSettings() {}
void TForm3::ReadSettings() {}
