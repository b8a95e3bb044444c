// SPDX-License-Identifier: GPL-3.0-or-later
// "Map Label Properties": name, text, place and category of the selected map label.
#pragma once

#include "elementpage.h"

class QLineEdit;

class MapLabelPage : public TypedElementPage<TcvMapLabelItem>
{
    Q_OBJECT

public:
    explicit MapLabelPage(EditorContext &context, QWidget *parent = nullptr);

signals:
    // The map label style dialog for the shown label.
    void labelStyleRequested();

protected:
    void fillElement(const TcvMapLabelItem &label) override;

private:
    QLineEdit *mText;
    QLabel *mLatLng;
};
