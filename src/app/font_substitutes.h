// SPDX-License-Identifier: GPL-3.0-or-later
// Faces that stand in for the Windows font families the program offers, where those are not installed.
#pragma once

/// Tells Qt, for each family the program offers (the three of the font group and the usual
/// names typed into the user font field), which installed faces of the same kind stand in
/// for it: monospace for monospace, a narrow face for Tahoma. A family that is installed is
/// used as it is; the stand-ins only serve where it is missing.
void InstallFontSubstitutes();
