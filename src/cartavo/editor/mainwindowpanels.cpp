// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's property pages and the colour pickers above the map. Each panel is made
// here once and registered with the settings area; the panels themselves live in panels/.
#include "mainwindow.h"

#include "elementaccordion.h"
#include "elementcontroller.h"
#include "publishftp.h"

#include "context/editorcontext.h"
#include "document/commands/elementcommands.h"
#include "ftp/ftpcommands.h"
#include "import/importcommands.h"
#include "panels/mapcolorpickers.h"
#include "panels/maplabelpage.h"
#include "panels/maplegendpage.h"
#include "panels/mappropertiesblock.h"
#include "panels/markerpage.h"
#include "panels/panzoompanel.h"
#include "panels/propertypages.h"
#include "panels/regionpage.h"
#include "panels/regionsblock.h"
#include "panels/shapepages.h"
#include "publish/publishcommands.h"
#include "publish/publishing.h"
#include "share/sharecommands.h"
#include "styles/styledialogs.h"
#include "visualisation/grouphighlighthelp.h"
#include "visualisation/visualisationcommands.h"
#include "widgets/colorchooser.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

void TfrmMain::createPanels()
{
    // Every colour dialog of the window offers the user's sixteen custom colours.
    setCustomColorStore(&mContext.settings.CustomColor);
    // actionOf lets the panels resolve an ActionId to the window's own action, so their buttons
    // can drive the window's commands without holding the window itself.
    const ActionLookup actionOf = [this](ActionId id) {
        return action(id);
    };
    // Pages ask their questions through the window's ask, always passing false as its second
    // argument.
    const auto asker = [this](const QString &question) {
        return ask(question, false);
    };
    // trigger looks up the action once, when the connection is made, and returns a slot that fires
    // it. The action must therefore already exist when trigger is called.
    auto trigger = [this](ActionId id) {
        return [command = action(id)] {
            command->trigger();
        };
    };

    auto *regionPage = new RegionPage(mContext);
    regionPage->setQuestionAsker(asker);
    mSettingPages->addPage(regionPage);
    // A request from the region page runs exactly what the matching menu command runs, because it
    // triggers the same action.
    connect(regionPage, &RegionPage::heatMapRequested, this, trigger(ActionId::EditHeatMap));
    connect(regionPage, &RegionPage::bubbleMapRequested, this, trigger(ActionId::EditBubbleMap));

    mColorPickers = new MapColorPickers(this);
    mColorPickers->setQuestionAsker(asker);
    mMapTopBar->insertWidget(mMapTopBar->count() - 1, mColorPickers); // before the map size
    // A region given its first settings looks like the rest of the map.
    connect(mColorPickers, &MapColorPickers::regionColorsChanged, regionPage,
            &RegionPage::setNewRegionColors);

    // The regions block's "more options" control runs the command that opens the region properties
    // in the data grid.
    mAccordion->regionsBlock()->setMoreOptionsAction(
        action(ActionId::EditRegionPropertiesInDataGrid));
    mMapProperties = new MapPropertiesBlock(actionOf);
    // The layout is parented to the accordion's map properties block and has no margins, so the
    // properties block fills it edge to edge.
    auto *block = new QVBoxLayout(mAccordion->mapPropertiesBlock());
    block->setContentsMargins(0, 0, 0, 0);
    block->addWidget(mMapProperties);

    mPanZoom = new PanZoomPanel(actionOf);
    // The ribbon's pnlRView widget must exist and have a box layout; the cast result is used
    // without a check.
    auto *viewRow = qobject_cast<QBoxLayout *>(
        mRibbonPages->findChild<QWidget *>(QStringLiteral("pnlRView"))->layout());
    viewRow->insertWidget(viewRow->count() - 1, mPanZoom); // before the stretch
    // The main toolbar's Pan and Zoom button gets a drop-down menu. With MenuButtonPopup, a click
    // on the button still triggers the action, and the arrow opens the menu.
    auto *panZoomButton =
        qobject_cast<QToolButton *>(findChild<QToolBar *>(QStringLiteral("tbrMain"))
                                        ->widgetForAction(action(ActionId::EditPanAndZoom)));
    panZoomButton->setObjectName(QStringLiteral("tbZoomSetting"));
    panZoomButton->setMenu(PanZoomPanel::makeMenu(actionOf, panZoomButton));
    panZoomButton->setPopupMode(QToolButton::MenuButtonPopup);

    auto *markerPage = new MarkerPage(mContext);
    mSettingPages->addPage(markerPage);
    auto *mapLabelPage = new MapLabelPage(mContext);
    mSettingPages->addPage(mapLabelPage);
    // Paths and curves share the line page, and polygons and rectangles share the area page; each
    // instance is built for its own ElementKind.
    mSettingPages->addPage(new LineShapePage(mContext, ElementKind::MapPath));
    mSettingPages->addPage(new AreaShapePage(mContext, ElementKind::MapPoly));
    mSettingPages->addPage(new AreaShapePage(mContext, ElementKind::MapRect));
    mSettingPages->addPage(new LineShapePage(mContext, ElementKind::MapCurve));
    auto *mapLegendPage = new MapLegendPage(mContext);
    mSettingPages->addPage(mapLegendPage);
    // The controller gets two callbacks: questions answered through ask, and messages shown
    // through showMessage.
    mElements = new ElementController(
        this, mContext, mAccordion, [this](const QString &text) { return ask(text, false); },
        [this](const QString &text) { showMessage(text); });
    // The features' commands, each connected to its actions and owned by the window.
    new VisualisationCommands(*this, mContext);
    // The import commands and the legend page are kept in locals so the legend requests below can
    // be wired to them.
    auto *imports = new ImportCommands(*this, mContext);
    imports->setLegendPage(mapLegendPage);
    mPublish = new PublishCommands(*this, mContext);
    // Each time the publishing dialog is shown, its FTP buttons are joined to the FTP commands,
    // which this file can reach and the publishing code cannot.
    connect(mPublish, &PublishCommands::publishingShown, this,
            [this](TfrmPublishing *dialog) { connectFtpButtons(dialog, mContext); });
    new ShareCommands(*this, mContext);
    new FtpCommands(*this, mContext);
    // A legend import asked for by the page or by the element controller ends in the same
    // generateLegend.
    connect(mapLegendPage, &MapLegendPage::legendImportRequested, imports,
            [imports] { imports->generateLegend(); });
    connect(mElements, &ElementController::legendImportRequested, imports,
            &ImportCommands::generateLegend);

    // This must run last, because it connects to mMapProperties, which is created above.
    connectStyleButtons(regionPage, markerPage, mapLabelPage, mapLegendPage);
}

namespace {

// Opens a style dialog on a copy of the selected element; OK is one undoable change.
template<class Item, class Edit>
void editSelectedElement(MapDocument *document, ElementKind kind, Edit edit)
{
    // Nothing happens without a document, or when the selection is not an element of the given
    // kind.
    if (!document || !document->selection().isElement(kind))
        return;
    // Only the first selected id is edited, even when several elements are selected.
    const Item *item =
        elementList<Item>(document->userMap(), kind).Find(document->selection().ids.first());
    if (!item)
        return;
    // The dialog edits a copy, so Cancel leaves the document untouched. OK pushes the copy as one
    // ChangeElementCommand, which makes the change undoable.
    Item copy = *item;
    if (edit(copy))
        document->undoStack()->push(new ChangeElementCommand<Item>(document, kind, copy));
}

} // namespace

// The style buttons inside the pages open the style dialogs; the group id hint its help.
void TfrmMain::connectStyleButtons(RegionPage *regionPage, MarkerPage *markerPage,
                                   MapLabelPage *mapLabelPage, MapLegendPage *mapLegendPage)
{
    connect(regionPage, &RegionPage::groupHintRequested, this,
            [this] { showGroupHighlightHelp(this); });
    // Without an open document, a style request does nothing.
    connect(mMapProperties, &MapPropertiesBlock::mapTitleStyleRequested, this, [this] {
        if (mDocument)
            changeMapTitleStyle(this, mContext, *mDocument);
    });
    connect(mMapProperties, &MapPropertiesBlock::abbreviationStyleRequested, this, [this] {
        if (mDocument)
            changeGeometryAbbrStyle(this, mContext, *mDocument);
    });
    connect(markerPage, &MarkerPage::labelStyleRequested, this, [this] {
        // Only the marker's label part is handed to the dialog; the rest of the copy goes back
        // unchanged.
        editSelectedElement<TcvMarkerItem>(mDocument, ElementKind::Marker, [this](auto &marker) {
            return editMarkerLabelStyle(this, mContext, marker.label);
        });
    });
    connect(mapLabelPage, &MapLabelPage::labelStyleRequested, this, [this] {
        // For a map label, only the style of its label is edited.
        editSelectedElement<TcvMapLabelItem>(mDocument, ElementKind::MapLabel, [this](auto &label) {
            return editMapLabelStyle(this, mContext, label.label.style);
        });
    });
    connect(mapLegendPage, &MapLegendPage::legendStyleRequested, this, [this] {
        // The legend dialog receives the whole copied legend item.
        editSelectedElement<TcvMapLegendItem>(
            mDocument, ElementKind::MapLegend,
            [this](auto &legend) { return editMapLegendStyle(this, mContext, legend); });
    });
}

// The three panels must already exist, which createPanels ensures, because they are used here
// without checks.
void TfrmMain::setPanelsDocument(MapDocument *document)
{
    mMapProperties->setDocument(document);
    mColorPickers->setDocument(document);
    mPanZoom->setDocument(document);
}
