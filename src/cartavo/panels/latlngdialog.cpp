// SPDX-License-Identifier: GPL-3.0-or-later
#include "latlngdialog.h"

#include "model/json.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <cmath>

// Builds the dialog that edits a place as two decimal-degree fields, and turns what was typed back
// into a coordinate the map can use. The constructor fills both fields from the given values
// through numberText and lays out a prompt, the two labelled fields with an example beside each,
// and OK/Cancel in one grid; OK and Cancel close the dialog through accept and reject. latitude()
// and longitude() are meant to be read after OK: each reads its field with readDegrees, then
// latitude is clamped and longitude wrapped.
TfrmLatLng::TfrmLatLng(double lat, double lng, QWidget *parent)
    : QDialog(parent)
    , mLat(new QLineEdit(numberText(lat), this))
    , mLng(new QLineEdit(numberText(lng), this))
{
    setObjectName(QStringLiteral("frmLatLng"));
    setWindowTitle(QStringLiteral("Latitude and Longitude"));
    mLat->setObjectName(QStringLiteral("edLat"));
    mLng->setObjectName(QStringLiteral("edLng"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(
        new QLabel(QStringLiteral("Type the latitude and longitude as decimal values:"), this), 0,
        0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Latitude ( south is negative )"), this), 1, 0);
    grid->addWidget(mLat, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("( e.g. 56.25 )"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Longitude ( west is negative )"), this), 2, 0);
    grid->addWidget(mLng, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("( e.g. 112.35 )"), this), 2, 2);
    // Row 3 holds no widget; its minimum height only leaves a small gap between the fields and the
    // buttons in row 4.
    grid->setRowMinimumHeight(3, 6);
    grid->addWidget(buttons, 4, 0, 1, 3);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

double TfrmLatLng::latitude() const
{
    return limitLatitude(readDegrees(mLat->text()));
}

double TfrmLatLng::longitude() const
{
    return wrapLongitude(readDegrees(mLng->text()));
}

double TfrmLatLng::readDegrees(const QString &text)
{
    bool ok = false;
    // The C locale makes parsing independent of the user's language settings; trimming lets
    // surrounding spaces pass, and a text that fails to parse or gives an infinity or NaN reads as
    // 0.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

double TfrmLatLng::limitLatitude(double lat)
{
    // A typed 95 becomes 89.5 and -100 becomes -89.5.
    return std::clamp(lat, -89.5, 89.5);
}

double TfrmLatLng::wrapLongitude(double lng)
{
    if (lng > 180)
        return lng - 360 * (std::trunc((lng - 180) / 360) + 1);
    if (lng < -180)
        return lng + 360 * (1 - std::trunc((lng + 180) / 360));
    return lng;
}
