// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own icons, kept as SVG in the resources so they stay sharp at any scale.
#pragma once

#include <QIcon>

namespace Icons {
QIcon named(const QString &name); // ":/icons/<name>.svg"
QIcon application();
} // namespace Icons
