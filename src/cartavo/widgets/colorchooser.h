// SPDX-License-Identifier: GPL-3.0-or-later
// The one colour dialog of the editor. Every swatch opens it through chooseColor(), so the
// sixteen custom colours the user keeps in the settings are offered everywhere and kept after
// every confirmed choice.
#pragma once

#include "base/color.h"

#include <QColor>

#include <optional>

class QWidget;
class TcvCustomColorSection;

QColor toQColor(TColor color);
TColor toTColor(const QColor &color);

// The custom colours that chooseColor() offers and updates; set once by the main window
// (none: the dialog's own custom colours for this run).
void setCustomColorStore(TcvCustomColorSection *store);

// Opens the colour dialog on a colour; nothing when the user cancelled.
std::optional<QColor> chooseColor(QWidget *parent, const QColor &current,
                                  const QString &title = QString());
