// SPDX-License-Identifier: GPL-3.0-or-later
#include "mapcolorpickers.h"

#include "document/commands/usermapcommands.h"
#include "document/mapdocument.h"
#include "settings/trans.h"
#include "visualisation/colortheme.h"
#include "widgets/colorbutton.h"
#include "widgets/colorchooser.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMessageBox>

namespace {

// Starting colours of the two region pickers and of mNormalShown and mHighlightShown; they stay in
// place until fill finds a document with at least one region.
const QColor kStartNormal(0x6C, 0x98, 0xCE);
const QColor kStartHighlight(0x1D, 0x50, 0x8D);

} // namespace

MapColorPickers::MapColorPickers(QWidget *parent)
    : MapSettingsWidget(parent)
    , mBackground(new ColorButton(this))
    , mNormal(new ColorButton(this))
    , mHighlight(new ColorButton(this))
    , mBorder(new ColorButton(this))
    , mNormalShown(kStartNormal)
    , mHighlightShown(kStartHighlight)
{
    setObjectName(QStringLiteral("pnlColorPickers"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // One row per picker with its object name, visible caption and hint; the loop below gives all
    // four the same setup, so they differ only in these values.
    const struct
    {
        ColorButton *picker;
        const char *name;
        QString caption;
        QString hint;
    } pickers[] = {
        {mBackground, "colorpickBackground", tr("Background"), tr("Map Background Color")},
        {mNormal, "colorpickRegionNormal", tr("Regions"), tr("Normal Color of All Regions")},
        {mHighlight, "colorpickRegionHighlight", tr("Highlight"),
         tr("Highlight Color of All Regions")},
        {mBorder, "colorpickMapBorder", tr("Border"), tr("Border Color of All Regions")},
    };
    for (const auto &entry : pickers) {
        entry.picker->setObjectName(QLatin1String(entry.name));
        entry.picker->setPaletteEnabled(true);
        entry.picker->setDialogTitle(entry.hint);
        auto *label = new QLabel(entry.caption, this);
        label->setBuddy(entry.picker);
        label->setToolTip(entry.hint);
        row->addSpacing(6);
        row->addWidget(label);
        row->addWidget(entry.picker);
    }
    row->addSpacing(8);
    // The region pickers get their starting colours after the loop, matching mNormalShown and
    // mHighlightShown, so a declined question before the first fill restores these same colours.
    mNormal->setColor(kStartNormal);
    mHighlight->setColor(kStartHighlight);
    // The tool tip names the colour; the hint says what the picker does.
    for (const auto &entry : pickers)
        entry.picker->setAccessibleName(entry.hint);

    // Background and border each write one map value; the two region pickers recolour every
    // region, so they share applyToAllRegions and differ only in which colour it changes.
    connect(mBackground, &ColorButton::colorChosen, this, &MapColorPickers::setBackground);
    connect(mBorder, &ColorButton::colorChosen, this, &MapColorPickers::setBorder);
    connect(mNormal, &ColorButton::colorChosen, this,
            [this](const QColor &color) { applyToAllRegions(RegionColor::Normal, color); });
    connect(mHighlight, &ColorButton::colorChosen, this,
            [this](const QColor &color) { applyToAllRegions(RegionColor::Highlight, color); });

    // By default the Yes/No question is a message box titled with the window's title; its
    // StandardButton result goes back as an int and is compared with QMessageBox::Yes in
    // applyToAllRegions.
    mAsk = [this](const QString &question) {
        return int(QMessageBox::question(this, window()->windowTitle(), question,
                                         QMessageBox::Yes | QMessageBox::No));
    };
    // Filling at the end shows the document's colours, or disables the row when there is no
    // document yet.
    fill();
}

void MapColorPickers::fill()
{
    // Without a document the whole row is disabled and every picker keeps what it showed.
    setEnabled(document() != nullptr);
    if (!document())
        return;
    const TcvUserMap &map = document()->userMap();
    mBackground->setColor(toQColor(map.div.style.backgroundColor));
    mBorder->setColor(toQColor(map.map.geometry_default.stroke));
    // The region pickers show the colours most regions have, whichever road changed them
    // (an opened project, a theme, an undo).
    const TcvGeometryList &regions = map.map.geometry;
    // With no regions the region pickers keep their last colours and no signal goes out.
    if (regions.Count() == 0)
        return;
    QHash<TColor, int> normal;
    QHash<TColor, int> highlight;
    // Both leaders start at the first region, and a colour takes the lead only with a strictly
    // higher count, so a tie keeps the colour that reached that count first; fills A, B, B, A end
    // with B shown.
    TColor mostNormal = regions.Items(0)->fill;
    TColor mostHighlight = regions.Items(0)->fill_mouseover;
    for (const auto &region : regions) {
        if (++normal[region->fill] > normal.value(mostNormal))
            mostNormal = region->fill;
        if (++highlight[region->fill_mouseover] > highlight.value(mostHighlight))
            mostHighlight = region->fill_mouseover;
    }
    const QColor normalShown = toQColor(mostNormal);
    const QColor highlightShown = toQColor(mostHighlight);
    mNormal->setColor(normalShown);
    mHighlight->setColor(highlightShown);
    // The signal follows only a real change of the shown colours, so refills that find the same
    // majority emit nothing.
    if (normalShown != mNormalShown || highlightShown != mHighlightShown) {
        mNormalShown = normalShown;
        mHighlightShown = highlightShown;
        emit regionColorsChanged(mNormalShown, mHighlightShown);
    }
}

void MapColorPickers::showTheme(int)
{
    // The theme is in the document by now.
    fill();
}

void MapColorPickers::setBackground(const QColor &color)
{
    // Choosing the colour already stored pushes nothing, so no empty undo step appears.
    if (!document() || document()->userMap().div.style.backgroundColor == toTColor(color))
        return;
    // The command gets an accessor that returns the field to change and the new value, so one undo
    // step sets it and undoing puts the old value back.
    document()->undoStack()->push(new ChangeUserMapValue<TColor>(
        document(), tr("Map Background Color"), SettingChange::PageOnly,
        [](TcvUserMap &m) -> TColor & { return m.div.style.backgroundColor; }, toTColor(color)));
}

void MapColorPickers::setBorder(const QColor &color)
{
    if (!document() || document()->userMap().map.geometry_default.stroke == toTColor(color))
        return;
    document()->undoStack()->push(new ChangeUserMapValue<TColor>(
        document(), tr("Region Border Color"), SettingChange::PageOnly,
        [](TcvUserMap &m) -> TColor & { return m.map.geometry_default.stroke; }, toTColor(color)));
}

void MapColorPickers::applyToAllRegions(RegionColor which, const QColor &color)
{
    const bool normal = which == RegionColor::Normal;
    ColorButton *picker = normal ? mNormal : mHighlight;
    QColor &shown = normal ? mNormalShown : mHighlightShown;
    // Without a document the picker springs back to the colour it showed before the choice.
    if (!document()) {
        picker->setColor(shown);
        return;
    }
    auto colorOf = [normal](const TcvGeometryItem &region) {
        return normal ? region.fill : region.fill_mouseover;
    };
    const TcvGeometryList &regions = document()->userMap().map.geometry;
    // Every region is compared with the first; an empty list counts as all equal and asks nothing.
    bool allEqual = true;
    for (const auto &region : regions) {
        if (colorOf(*region) != colorOf(**regions.begin())) {
            allEqual = false;
            break;
        }
    }
    if (!allEqual) {
        // Regions that differ in this colour would all lose their own colour, so the user is asked
        // first (message 7 for the normal colour, 8 for the highlight); declining restores the
        // picker.
        const QString question = Trans::Format(Trans::Message(normal ? 7 : 8),
                                               {Trans::lineBreak() + Trans::lineBreak()});
        if (mAsk(question) != QMessageBox::Yes) {
            picker->setColor(shown);
            return;
        }
    }
    // The shown colour and the signal change before the push, and stay changed even when the list
    // turns out empty and nothing is pushed.
    shown = color;
    emit regionColorsChanged(mNormalShown, mHighlightShown);
    const TColor value = toTColor(color);
    QList<TcvGeometryItem> changed;
    changed.reserve(regions.Count());
    // Each region is copied with only the chosen colour replaced, and all copies go into one
    // ChangeRegionsCommand, so recolouring every region undoes as a single step.
    for (const auto &region : regions) {
        TcvGeometryItem recoloured = *region;
        (normal ? recoloured.fill : recoloured.fill_mouseover) = value;
        changed.append(recoloured);
    }
    if (changed.isEmpty())
        return;
    document()->undoStack()->push(new ChangeRegionsCommand(
        document(), normal ? tr("Color of All Regions") : tr("Highlight Color of All Regions"),
        changed));
}
