// SPDX-License-Identifier: GPL-3.0-or-later
// "Pan and Zoom Setting": whether the home button and the zoom control show, whether the map
// can be dragged and zoomed with the wheel, and the colours of those controls, on a copy of the
// map's zoom settings.
#pragma once

#include "model/boxstyle.h"

#include <QDialog>

#include <optional>

class ColorButton;
class QCheckBox;

class TfrmPanAndZoom : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPanAndZoom(const TcvZoomSetting &setting, QWidget *parent = nullptr);

    // The copy with the dialog's choices, after OK.
    const TcvZoomSetting &zoomSetting() const { return mSetting; }

    static constexpr int kThemeCount = 6;
    // The control colours of theme 1 to 6; nothing for other numbers.
    static std::optional<TcvZoomSettingStyle> theme(int number);
    // Puts a theme's colours on the three swatches.
    void chooseTheme(int number);

    void accept() override;

private:
    TcvZoomSetting mSetting;
    QCheckBox *mHomeControl;
    QCheckBox *mZoomControl;
    QCheckBox *mDraggable;
    QCheckBox *mMouseWheel;
    ColorButton *mBackground;
    ColorButton *mBorder;
    ColorButton *mSymbol;
};
