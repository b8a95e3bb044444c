// SPDX-License-Identifier: GPL-3.0-or-later
// "Generate Legend Items": entries for a map legend made from what the map already has: the
// markers' icons, the discrete heat map ranges, the region colours, the colours of paths and
// curves, the pie chart's slices, or the colours of polygons and rectangles.
#pragma once

#include "model/legend.h"
#include "model/usermap.h"

#include <QDialog>

class QRadioButton;

enum class LegendSource {
    None,
    Markers,
    DiscreteHeatMap,
    RegionColors,
    PathColors,
    PieChart,
    AreaColors,
};

struct GeneratedLegend
{
    QList<TcvMapLegendKeyItem> entries; // ids from the first free one on
    QString message;                    // empty: nothing to say
};

// The entries a source gives for a legend whose largest entry id is lastId.
GeneratedLegend generateLegendEntries(const TcvMap &map, LegendSource source, int lastId);

class TfrmMapLegendImport : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmMapLegendImport(QWidget *parent = nullptr);

    // After Generate: the option chosen.
    LegendSource source() const;
    void setSource(LegendSource source);

private:
    QList<QRadioButton *> mOptions;
};
