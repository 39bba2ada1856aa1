// SPDX-License-Identifier: GPL-3.0-or-later
// The presets button, the default look and the colour swatches of the settings window.
#include "app/form1.h"

void TForm1::WireAppearance() {}
void TForm1::bt_PRESETSClick() {}
void TForm1::bt_DEFAULTClick() {}
void TForm1::Panel1Click(ColorPanel *) {}
void TForm1::ColorPickerChange() {}
void TForm1::ColorPickerDropChanged() {}
