// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's own look, kept in its own section of the settings file.
#include "app/form1.h"

void TForm1::WireUserPreset() {}
void TForm1::mm_PresetClick() {}
void TForm1::mm_Preset_SaveClick() {}
void TForm1::mm_Preset_LoadClick() {}
void TForm1::SavePreset() {}
void TForm1::LoadPreset() {}
