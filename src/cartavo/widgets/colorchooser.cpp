// SPDX-License-Identifier: GPL-3.0-or-later
#include "colorchooser.h"

#include "settings/appsetting.h"

#include <QColorDialog>

namespace {
// The store that setCustomColorStore() hands over. While it is null, chooseColor() leaves the
// dialog's own custom colours alone.
TcvCustomColorSection *customColors = nullptr;
}

// Reads red from the low byte, green from the next and blue from the third. For example, 0x0000FF
// gives red 255, green 0 and blue 0. Any byte above the third is ignored.
QColor toQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor toTColor(const QColor &color)
{
    return rgbColor(color.red(), color.green(), color.blue());
}

void setCustomColorStore(TcvCustomColorSection *store)
{
    customColors = store;
}

std::optional<QColor> chooseColor(QWidget *parent, const QColor &current, const QString &title)
{
    if (customColors) {
        // Each of the kCount slots is loaded from the store before the dialog opens. A slot for
        // which Color() returns false is shown as white.
        for (int i = 0; i < TcvCustomColorSection::kCount; ++i) {
            TColor color = 0;
            QColorDialog::setCustomColor(i, customColors->Color(i, color) ? toQColor(color)
                                                                          : QColor(Qt::white));
        }
    }
    QColorDialog dialog(current, parent);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // A cancelled dialog returns before the write-back, so custom colours edited in it are not
    // saved.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    if (customColors) {
        for (int i = 0; i < TcvCustomColorSection::kCount; ++i) {
            const QColor color = QColorDialog::customColor(i);
            // White is the dialog's empty slot; keep it empty in the settings too.
            if (color == QColor(Qt::white))
                customColors->ClearColor(i);
            else
                customColors->SetColor(i, toTColor(color));
        }
    }
    return dialog.selectedColor();
}
