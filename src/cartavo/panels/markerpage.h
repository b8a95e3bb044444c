// SPDX-License-Identifier: GPL-3.0-or-later
// "Marker Properties": name, place, category, icon and its size, label, link and infobox of
// the selected marker.
#pragma once

#include "elementpage.h"

class IconPreview;
class QComboBox;
class QLineEdit;
class QToolButton;

class MarkerPage : public TypedElementPage<TcvMarkerItem>
{
    Q_OBJECT

public:
    explicit MarkerPage(EditorContext &context, QWidget *parent = nullptr);

    // Opens the icon chooser for the shown marker (a click on the preview).
    void chooseIcon();
signals:
    // "Change Label Settings": the marker label style dialog for the shown marker.
    void labelStyleRequested();

protected:
    void fillElement(const TcvMarkerItem &marker) override;

private:
    void sizeEdited(QComboBox *edited);
    void showIcon(const TcvMarkerItem &marker);

    QLabel *mLatLng;
    IconPreview *mIcon;
    QComboBox *mIconWidth;
    QComboBox *mIconHeight;
    QLineEdit *mLabel;
    QComboBox *mLabelPosition;
};

// "lat ,lng" as the marker and map label pages show a place.
QString latLngText(double lat, double lng);
