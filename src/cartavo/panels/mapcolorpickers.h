// SPDX-License-Identifier: GPL-3.0-or-later
// The four colour pickers above the map: the map's background, the normal and highlight colour
// of all regions at once, and the border of all regions. Each choice is one undo step.
#pragma once

#include "mapsettingswidget.h"

#include <functional>

class ColorButton;

class MapColorPickers : public MapSettingsWidget
{
    Q_OBJECT

public:
    explicit MapColorPickers(QWidget *parent = nullptr);

    // How the pickers ask their Yes/No question (the main window's, so tests can answer).
    void setQuestionAsker(std::function<int(const QString &)> ask) { mAsk = std::move(ask); }

    // A colour theme was applied: the pickers show the document's colours again.
    void showTheme(int theme);

signals:
    // The colours last given to all regions changed.
    void regionColorsChanged(const QColor &normal, const QColor &highlight);

private:
    enum class RegionColor { Normal, Highlight };

    // Every picker follows the document; the region pickers show the colour most regions have.
    void fill() override;
    void setBackground(const QColor &color);
    void setBorder(const QColor &color);
    void applyToAllRegions(RegionColor which, const QColor &color);

    std::function<int(const QString &)> mAsk;
    ColorButton *mBackground;
    ColorButton *mNormal;
    ColorButton *mHighlight;
    ColorButton *mBorder;
    // What the region pickers showed before the last choice, for a declined question.
    QColor mNormalShown;
    QColor mHighlightShown;
};
