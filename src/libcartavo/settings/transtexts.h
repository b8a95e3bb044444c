// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace TransTexts {
// Indexed by item number; entry 0 is unused.
extern const char *const kFilters[21];
extern const char *const kMessages[101];
extern const char *const kStrings[151];
} // namespace TransTexts
