// SPDX-License-Identifier: GPL-3.0-or-later
// "Latitude and Longitude": the place of a marker or map label typed as decimal degrees.
#pragma once

#include <QDialog>

class QLineEdit;

class TfrmLatLng : public QDialog
{
    Q_OBJECT

public:
    TfrmLatLng(double lat, double lng, QWidget *parent = nullptr);

    // The typed place after OK, within the limits below.
    double latitude() const;
    double longitude() const;

    // A decimal text with "." as separator; anything else (also infinities) reads as 0.
    static double readDegrees(const QString &text);
    // The map cannot show the poles: latitudes stay within -89.5 to 89.5.
    static double limitLatitude(double lat);
    // Longitudes outside -180 to 180 come back by whole turns (190 is -170).
    static double wrapLongitude(double lng);

private:
    QLineEdit *mLat;
    QLineEdit *mLng;
};
