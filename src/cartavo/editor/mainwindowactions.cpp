// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: one action per command, made from one table, and the menus,
// ribbon and tool bar that show them.
#include "mainwindow.h"

#include "context/editorcontext.h"
#include "elementaccordion.h"

#include "context/icons.h"
#include "document/mapdocument.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// createActions only tells Nothing from the other values: a row with any other value goes into
// mProjectActions.
enum class Needs { Nothing, Project, EditMode };

// One command of the window, turned into one QAction by createActions; the order of the rows is
// the order in which the actions are made.
struct ActionRow
{
    ActionId id;
    const char *caption;
    const char *icon;
    // A platform key binding: createActions asks QKeySequence::keyBindings for it, which may give
    // several sequences or none on a platform.
    QKeySequence::StandardKey standardKey;
    // Portable shortcut text added to the standard bindings unless already among them. For Save
    // As, "Ctrl+Shift+S" is appended only when the platform's SaveAs bindings do not already
    // contain it, so no sequence appears twice.
    const char *shortcut;
    Needs needs;
};

// Marks rows without a standard key, so keyBindings is not asked for them.
constexpr auto NoKey = QKeySequence::UnknownKey;

// Every command of the window; menus, ribbon and tool bar refer to them by name.
const ActionRow kActions[] = {
    {ActionId::FileNew, "New...", "new", QKeySequence::New, nullptr, Needs::Nothing},
    {ActionId::FileNewFromGeometry, "New Map from Your Own Geometry...", nullptr, NoKey, nullptr,
     Needs::Nothing},
    {ActionId::FileOpen, "Open...", "open", QKeySequence::Open, nullptr, Needs::Nothing},
    {ActionId::FileOpenRecent, "Open Recent...", nullptr, NoKey, nullptr, Needs::Nothing},
    {ActionId::FileSave, "Save", "save", QKeySequence::Save, nullptr, Needs::Project},
    {ActionId::FileSaveAs, "Save As...", "save", QKeySequence::SaveAs, "Ctrl+Shift+S",
     Needs::Project},
    {ActionId::FileClose, "Close", "close", QKeySequence::Close, "Ctrl+W", Needs::Project},
    {ActionId::FilePublish, "Publish...", "publish", NoKey, nullptr, Needs::Project},
    {ActionId::FileExportMapToImage, "Export Map To Image...", "export", NoKey, nullptr,
     Needs::Project},
    {ActionId::FileSharing, "Share Interactive Map Instantly...", "share", NoKey, nullptr,
     Needs::Project},
    {ActionId::FileShowWizard, "Show Wizard...", "wizard", NoKey, nullptr, Needs::Nothing},
    {ActionId::FileUpdateMap, "Update Map in Project", nullptr, NoKey, nullptr, Needs::Project},
    {ActionId::FileInstallMapPackage, "Install Map Package...", nullptr, NoKey, nullptr,
     Needs::Nothing},
    {ActionId::FileExit, "Exit", nullptr, QKeySequence::Quit, "Ctrl+Q", Needs::Nothing},
    {ActionId::EditUndo, "Undo", "undo", QKeySequence::Undo, nullptr, Needs::Project},
    {ActionId::EditRedo, "Redo", "redo", QKeySequence::Redo, "Ctrl+Y", Needs::Project},
    {ActionId::ViewRefresh, "Refresh", "refresh", QKeySequence::Refresh, "F5", Needs::Project},
    {ActionId::ViewPreviewInBrowser, "Preview in browser", "preview", NoKey, nullptr,
     Needs::Project},
    {ActionId::ViewFitToWindow, "Fit to Window", "fitwindow", NoKey, "Ctrl+0", Needs::Nothing},
    {ActionId::ViewActualSize, "100 %", "actualsize", NoKey, "Ctrl+1", Needs::Nothing},
    {ActionId::EditMapProperties, "Map Properties", "settings", NoKey, nullptr, Needs::Project},
    {ActionId::EditPublishSize, "Publish Size...", "mapsize", NoKey, nullptr, Needs::Project},
    {ActionId::EditMapBackgroundStyle, "Background Color and Style...", nullptr, NoKey, nullptr,
     Needs::Project},
    {ActionId::EditMapInfoboxStyle, "Infobox Style...", nullptr, NoKey, nullptr, Needs::Project},
    {ActionId::EditPanAndZoom, "Pan and Zoom Settings...", "panzoom", NoKey, nullptr,
     Needs::Project},
    {ActionId::EditZoomSetDefault, "Set Current View As Default", nullptr, NoKey, nullptr,
     Needs::Project},
    {ActionId::EditZoomRestoreDefault, "Restore To Map Default View", nullptr, NoKey, nullptr,
     Needs::Project},
    {ActionId::EditZoomSetMax, "Set Current View As Max Zoom", nullptr, NoKey, nullptr,
     Needs::Project},
    {ActionId::EditZoomRestoreMax, "Restore To Default Max Zoom", nullptr, NoKey, nullptr,
     Needs::Project},
    {ActionId::EditZoomSetMin, "Set Current View As Min Zoom", nullptr, NoKey, nullptr,
     Needs::Project},
    {ActionId::EditZoomRestoreMin, "Restore To Default Min Zoom", nullptr, NoKey, nullptr,
     Needs::Project},
    {ActionId::EditHeatMap, "Edit Heat Map Setting...", "heatmap", NoKey, nullptr, Needs::Project},
    {ActionId::EditBubbleMap, "Edit Bubble Chart Setting...", "bubble", NoKey, nullptr,
     Needs::Project},
    {ActionId::EditPieChart, "Edit Pie Chart Setting...", "pie", NoKey, nullptr, Needs::Project},
    {ActionId::EditCategoryLegend, "Edit Category Legend Setting...", "category", NoKey, nullptr,
     Needs::Project},
    {ActionId::EditAddCategory, "Add Category...", nullptr, NoKey, nullptr, Needs::Project},
    {ActionId::EditCategoryLegendBackgroundStyle, "Edit Background Color and Style...", nullptr,
     NoKey, nullptr, Needs::Project},
    {ActionId::EditColorTheme, "Map Color Theme", "theme", NoKey, nullptr, Needs::Project},
    {ActionId::EditClearSampleValues, "Clear Sample Values", nullptr, NoKey, nullptr,
     Needs::Project},
    {ActionId::ImportWizard, "Import", "import", NoKey, nullptr, Needs::Project},
    {ActionId::ImportRegion, "Import Region Settings...", nullptr, NoKey, nullptr, Needs::Project},
    {ActionId::EditRegionPropertiesInDataGrid, "Edit Region Properties in Data Grid", nullptr,
     NoKey, nullptr, Needs::Project},
    {ActionId::ImportMarker, "Import Markers...", nullptr, NoKey, nullptr, Needs::Project},
    {ActionId::ImportPieChart, "Import Pie Chart Data...", nullptr, NoKey, nullptr, Needs::Project},
    {ActionId::ImportRegionsByKey, "Import by Name or Code...", nullptr, NoKey, nullptr,
     Needs::Project},
    {ActionId::EditPieChartDataInDataGrid, "Edit Pie Chart Data in Data Grid", nullptr, NoKey,
     nullptr, Needs::Project},
    {ActionId::OptionsPreferences, "Preferences...", "settings", NoKey, nullptr, Needs::Nothing},
    {ActionId::OptionsFtpSettings, "Ftp Settings...", nullptr, NoKey, nullptr, Needs::Nothing},
    {ActionId::HelpAbout, "About...", "about", NoKey, nullptr, Needs::Nothing},
    {ActionId::HelpGuide, "Userguide", "help", QKeySequence::HelpContents, "F1", Needs::Nothing},
    {ActionId::HelpUserguide, "Online Userguide...", nullptr, NoKey, nullptr, Needs::Nothing},
    {ActionId::HelpContactSupport, "Contact Support...", nullptr, NoKey, nullptr, Needs::Nothing},
    {ActionId::HelpMoreMaps, "More Interactive Maps", nullptr, NoKey, nullptr, Needs::Nothing},
};

// The edit tools: pointer, the element kinds, legends and markers by cities. One is down.
struct ToolRow
{
    // The checkable tool action made for this row; it joins the exclusive tool group.
    ActionId id;
    const char *caption;
    const char *icon;
    // Stored as the action's data and passed to chooseTool when the tool is triggered; two rows
    // share "marker", so both marker tools put the same tool name down.
    const char *toolName;
};

// The order here is the order of the buttons in the edit tool bar, top to bottom.
const ToolRow kTools[] = {
    {ActionId::ToolPointer, "Select/Drag an object", "pointer", "edit"},
    {ActionId::ToolMarker, "Add Markers", "marker", "marker"},
    {ActionId::ToolMarkerByCities, "Add Markers by Cities", "cities", "marker"},
    {ActionId::ToolMapLabel, "Add Map Labels", "label", "maplabel"},
    {ActionId::ToolMapPath, "Add Map Paths", "path", "mappath"},
    {ActionId::ToolMapCurve, "Add Map Curves", "curve", "mapcurve"},
    {ActionId::ToolMapPoly, "Add Polygons", "polygon", "mappoly"},
    {ActionId::ToolMapRect, "Add Rectangles", "rectangle", "maprect"},
    {ActionId::ToolMapLegend, "Add Map Legend", "legend", "maplegend"},
};

// The "Add Overlay" menu items and the tool each puts down.
const std::pair<const char *, ActionId> kOverlayItems[] = {
    {"Marker", ActionId::ToolMarker},      {"Marker by Cities", ActionId::ToolMarkerByCities},
    {"Map Label", ActionId::ToolMapLabel}, {"Map Path", ActionId::ToolMapPath},
    {"Map Curve", ActionId::ToolMapCurve}, {"Polygon", ActionId::ToolMapPoly},
    {"Rectangle", ActionId::ToolMapRect},  {"Map Legend", ActionId::ToolMapLegend},
};

} // namespace

// The action is owned by the window and registered under its object name, which is what
// action(QString) looks up; a second call with the same name replaces the earlier hash entry. An
// empty icon or shortcut leaves the action without one.
QAction *TfrmMain::addAction(const QString &name, const QString &caption, const QString &icon,
                             const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    if (!icon.isEmpty())
        action->setIcon(Icons::named(icon));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    mActions.insert(name, action);
    return action;
}

// Also files the action in mActionById so action(ActionId) finds it without hashing; no shortcut
// is set here, createActions sets the shortcuts afterwards.
QAction *TfrmMain::addAction(ActionId id, const QString &caption, const QString &icon)
{
    QAction *made = addAction(actionName(id), caption, icon);
    mActionById[int(id)] = made;
    return made;
}

// A plain array lookup by the enum's value. The assertion only works in debug builds; in a release
// build a missing row would give null here, which the qFatal check in createActions rules out once
// the window is built.
QAction *TfrmMain::action(ActionId id) const
{
    QAction *found = mActionById[int(id)];
    Q_ASSERT_X(found, "TfrmMain::action", "an action id without its row in the command table");
    return found;
}

// Must run before createMenus, createRibbon, createToolBar and createEditToolBar, since those all
// fetch actions made here. The check for missing ids runs after both tables, so tool ids count as
// covered too.
void TfrmMain::createActions()
{
    for (const ActionRow &row : kActions) {
        // A null icon name becomes an empty string, so addAction sets no icon for that row.
        QAction *action = addAction(row.id, QLatin1String(row.caption),
                                    row.icon ? QLatin1String(row.icon) : QString());
        // Bindings are gathered into one list and set at once with setShortcuts, so the standard
        // ones and the extra one all trigger the action.
        QList<QKeySequence> keys;
        if (row.standardKey != NoKey)
            keys = QKeySequence::keyBindings(row.standardKey);
        if (row.shortcut && !keys.contains(QKeySequence(QLatin1String(row.shortcut))))
            keys.append(QKeySequence(QLatin1String(row.shortcut)));
        action->setShortcuts(keys);
        // These actions are enabled only while a project is open; both Project and EditMode rows
        // land here.
        if (row.needs != Needs::Nothing)
            mProjectActions.append(action);
    }

    // Exclusive: checking one tool unchecks the one that was down, so exactly one tool stays
    // checked.
    mToolGroup = new QActionGroup(this);
    mToolGroup->setExclusive(true);
    for (const ToolRow &row : kTools) {
        QAction *tool = addAction(row.id, QLatin1String(row.caption), QLatin1String(row.icon));
        tool->setCheckable(true);
        tool->setToolTip(QLatin1String(row.caption));
        tool->setData(QLatin1String(row.toolName));
        mToolGroup->addAction(tool);
        // Tools also go into mEditActions, the list for edit mode.
        mEditActions.append(tool);
    }
    // The pointer tool is the one down at start.
    action(ActionId::ToolPointer)->setChecked(true);
    // A second group, exclusive by QActionGroup's default, so Fit to Window and 100 % act as a
    // pair of radio items; Fit to Window starts checked.
    auto *scales = new QActionGroup(this);
    for (ActionId id : {ActionId::ViewFitToWindow, ActionId::ViewActualSize}) {
        action(id)->setCheckable(true);
        scales->addAction(action(id));
    }
    action(ActionId::ViewFitToWindow)->setChecked(true);
    // Every id has its row: a forgotten one stops the program at its first window.
    for (int id = 0; id < kActionCount; ++id) {
        if (!mActionById[id])
            qFatal("no action for %s", qPrintable(actionName(ActionId(id))));
    }

    // Five slots for each of three places gives 15 hidden, captionless actions, appended in the
    // order subOpenRecent1, pmiOpenRecent1, sbRecentProject1, subOpenRecent2 and so on. They are
    // made after the id check because they have no ActionId and are found by name only.
    for (int i = 1; i <= 5; ++i) {
        for (const char *prefix : {"subOpenRecent", "pmiOpenRecent", "sbRecentProject"}) {
            QAction *recent = addAction(QLatin1String(prefix) + QString::number(i), QString());
            recent->setVisible(false);
            // i is captured by value and made zero-based, so slot 3 of every prefix opens recent
            // entry 2.
            connect(recent, &QAction::triggered, this, [this, i] { openRecent(i - 1); });
            mRecentActions.append(recent);
        }
    }
}

// Fetches every action through action(), so createActions must have run first; the recent items
// come by name and would be null if their names did not match the ones made there.
void TfrmMain::createMenus()
{
    auto add = [this](QMenu *menu, ActionId id) {
        menu->addAction(action(id));
    };
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("miFile"));
    add(file, ActionId::FileNew);
    add(file, ActionId::FileNewFromGeometry);
    add(file, ActionId::FileOpen);
    QMenu *recent = file->addMenu(QStringLiteral("Open Recent..."));
    recent->setObjectName(QStringLiteral("miFileOpenRecent"));
    recent->setToolTipsVisible(true);
    // Only the subOpenRecent slots go here; the other two prefixes are placed by the ribbon's
    // application menu and elsewhere.
    for (int i = 1; i <= 5; ++i)
        recent->addAction(action(QStringLiteral("subOpenRecent%1").arg(i)));
    file->addSeparator();
    for (ActionId name : {ActionId::FileSave, ActionId::FileSaveAs, ActionId::FileClose})
        add(file, name);
    file->addSeparator();
    for (ActionId name :
         {ActionId::FilePublish, ActionId::FileExportMapToImage, ActionId::FileSharing})
        add(file, name);
    file->addSeparator();
    for (ActionId name :
         {ActionId::FileShowWizard, ActionId::FileUpdateMap, ActionId::FileInstallMapPackage})
        add(file, name);
    file->addSeparator();
    add(file, ActionId::FileExit);

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("miEdit"));
    add(edit, ActionId::EditUndo);
    add(edit, ActionId::EditRedo);
    edit->addSeparator();
    for (ActionId name : {ActionId::EditMapProperties, ActionId::EditPublishSize,
                          ActionId::EditMapBackgroundStyle, ActionId::EditMapInfoboxStyle})
        add(edit, name);
    QMenu *overlay = edit->addMenu(QStringLiteral("Add Overlay"));
    overlay->setObjectName(QStringLiteral("miEditAddOverlay"));
    // Each overlay item is a separate QAction forwarding its triggered signal to the tool action,
    // so picking it checks that tool in the exclusive group and runs the tool's own handlers,
    // including chooseTool. These items are made with QMenu::addAction and so are not in mActions.
    for (const auto &[caption, tool] : kOverlayItems) {
        QAction *item = overlay->addAction(QLatin1String(caption));
        QString itemName = actionName(tool);
        // replace changes itemName in place and returns it: the first two characters of the tool's
        // name become "miEdit", so a name like "sbMarker" gives "miEditMarker".
        item->setObjectName(itemName.replace(0, 2, QStringLiteral("miEdit")));
        // The forwarders follow the edit-mode state together with the tools they trigger.
        mEditActions.append(item);
        connect(item, &QAction::triggered, action(tool), &QAction::trigger);
    }
    add(edit, ActionId::EditRegionPropertiesInDataGrid);
    add(edit, ActionId::EditClearSampleValues);
    QMenu *panZoom = edit->addMenu(QStringLiteral("Edit Pan and Zoom"));
    panZoom->setObjectName(QStringLiteral("miEditPanAndZoom"));
    add(panZoom, ActionId::EditPanAndZoom);
    panZoom->addSeparator();
    for (ActionId name :
         {ActionId::EditZoomSetDefault, ActionId::EditZoomRestoreDefault, ActionId::EditZoomSetMax,
          ActionId::EditZoomRestoreMax, ActionId::EditZoomSetMin, ActionId::EditZoomRestoreMin})
        add(panZoom, name);
    edit->addSeparator();
    for (ActionId name : {ActionId::EditHeatMap, ActionId::EditBubbleMap, ActionId::EditPieChart})
        add(edit, name);
    QMenu *category = edit->addMenu(QStringLiteral("Edit Category Legend"));
    category->setObjectName(QStringLiteral("miEditCategoryLegend"));
    for (ActionId name : {ActionId::EditCategoryLegend, ActionId::EditAddCategory,
                          ActionId::EditCategoryLegendBackgroundStyle})
        add(category, name);
    add(edit, ActionId::EditColorTheme);
    // The submenus' own menu actions join the project list so the whole submenu is disabled
    // without a project, not just its items.
    for (QMenu *menu : {overlay, panZoom, category})
        mProjectActions.append(menu->menuAction());

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("miView"));
    add(view, ActionId::ViewRefresh);
    add(view, ActionId::ViewPreviewInBrowser);
    view->addSeparator();
    add(view, ActionId::ViewFitToWindow);
    add(view, ActionId::ViewActualSize);

    QMenu *import = bar->addMenu(QStringLiteral("&Import"));
    import->setObjectName(QStringLiteral("miImport"));
    for (ActionId name : {ActionId::ImportRegion, ActionId::ImportRegionsByKey,
                          ActionId::ImportMarker, ActionId::ImportPieChart})
        add(import, name);

    QMenu *options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("miOptions"));
    add(options, ActionId::OptionsPreferences);
    add(options, ActionId::OptionsFtpSettings);
    // Created with no items here.
    QMenu *language = options->addMenu(QStringLiteral("Language"));
    language->setObjectName(QStringLiteral("miLanguage"));

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("miHelp"));
    for (ActionId name : {ActionId::HelpGuide, ActionId::HelpUserguide,
                          ActionId::HelpContactSupport, ActionId::HelpMoreMaps})
        add(help, name);
    help->addSeparator();
    add(help, ActionId::HelpAbout);
}

namespace {

// With setDefaultAction the button takes the action's text, icon and tool tip, follows its enabled
// and checked state and triggers it when clicked, so the ribbon needs no handlers of its own.
QToolButton *ribbonButton(QWidget *parent, const QString &name, QAction *action)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setMinimumWidth(64);
    return button;
}

} // namespace

// Builds a header row (application menu button, quick save and refresh, tab bar) over a stack of
// button pages; tab i shows page i, so tabs and pages must be added in the same order.
QWidget *TfrmMain::createRibbon()
{
    auto *ribbon = new QWidget(this);
    ribbon->setObjectName(QStringLiteral("pnlRibbon"));
    mRibbonTabs = new QTabBar(ribbon);
    mRibbonTabs->setObjectName(QStringLiteral("tcRHeader"));
    mRibbonTabs->setDrawBase(false);
    mRibbonPages = new QStackedWidget(ribbon);

    auto *appButton = new QToolButton(ribbon);
    appButton->setObjectName(QStringLiteral("spAppButton"));
    appButton->setText(QStringLiteral("File"));
    appButton->setPopupMode(QToolButton::InstantPopup);
    auto *appMenu = new QMenu(appButton);
    appMenu->setObjectName(QStringLiteral("pnlAppMenu"));
    appMenu->setToolTipsVisible(true); // the recent projects' full paths
    for (ActionId name :
         {ActionId::FileNew, ActionId::FileNewFromGeometry, ActionId::FileOpen,
          ActionId::FileSave, ActionId::FileSaveAs, ActionId::FileClose, ActionId::FilePublish,
          ActionId::FileUpdateMap, ActionId::FileInstallMapPackage, ActionId::HelpAbout,
          ActionId::FileExit})
        appMenu->addAction(action(name));
    // The application menu's recent slots are the sbRecentProject actions made in createActions.
    appMenu->addSection(QStringLiteral("Recent Projects"));
    for (int i = 1; i <= 5; ++i)
        appMenu->addAction(action(QStringLiteral("sbRecentProject%1").arg(i)));
    appButton->setMenu(appMenu);

    // Each entry is a tab caption with its buttons as object name and action pairs; the entry's
    // position selects its object name from pageNames, so both lists must stay in the same order
    // and length.
    const QList<std::pair<QString, QList<std::pair<const char *, ActionId>>>> pages = {
        {QStringLiteral("Edit"),
         {{"bbRMapProperties", ActionId::EditMapProperties},
          {"bbRMapSize", ActionId::EditPublishSize},
          {"bbRThemes", ActionId::EditColorTheme},
          {"bbRPanAndZoom", ActionId::EditPanAndZoom},
          {"bbRHeatMap", ActionId::EditHeatMap},
          {"bbRBubbleMap", ActionId::EditBubbleMap},
          {"bbRPieChart", ActionId::EditPieChart},
          {"bbRCategoryLegend", ActionId::EditCategoryLegend},
          {"bbRImport", ActionId::ImportWizard}}},
        {QStringLiteral("View"),
         {{"bbRRefresh", ActionId::ViewRefresh},
          {"bbRPreview", ActionId::ViewPreviewInBrowser},
          {"bbRFitToWindow", ActionId::ViewFitToWindow},
          {"bbRActualSize", ActionId::ViewActualSize},
          {"bbRPublish", ActionId::FilePublish},
          {"bbRExport", ActionId::FileExportMapToImage},
          {"bbRShare", ActionId::FileSharing}}},
        {QStringLiteral("Options"),
         {{"bbRPreferences", ActionId::OptionsPreferences},
          {"bbRFtpSettings", ActionId::OptionsFtpSettings},
          {"bbRWizard", ActionId::FileShowWizard},
          {"bbRAbout", ActionId::HelpAbout}}},
    };
    const char *pageNames[] = {"pnlREdit", "pnlRView", "pnlROptions"};
    for (int i = 0; i < pages.size(); ++i) {
        mRibbonTabs->addTab(pages[i].first);
        auto *page = new QWidget(mRibbonPages);
        page->setObjectName(QLatin1String(pageNames[i]));
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(2);
        for (const auto &[buttonName, actionId] : pages[i].second)
            row->addWidget(ribbonButton(page, QLatin1String(buttonName), action(actionId)));
        // Position 2 is the Options tab; moving that entry would put the language box on another
        // page.
        if (i == 2) { // Options: the language box beside the buttons
            auto *label = new QLabel(QStringLiteral("Language"), page);
            label->setObjectName(QStringLiteral("lbLanguage"));
            mLanguageBox = new QComboBox(page);
            mLanguageBox->setObjectName(QStringLiteral("cboLanguage"));
            mLanguageBox->setMinimumWidth(140);
            // The box starts disabled.
            mLanguageBox->setEnabled(false);
            row->addSpacing(12);
            row->addWidget(label);
            row->addWidget(mLanguageBox);
        }
        row->addStretch();
        mRibbonPages->addWidget(page);
    }
    // Works only because addTab and addWidget were called in the same loop, keeping tab and page
    // indexes equal.
    connect(mRibbonTabs, &QTabBar::currentChanged, mRibbonPages, &QStackedWidget::setCurrentIndex);

    // The quick-access buttons share the refresh and save actions, so their enabled state follows
    // the same command updates.
    auto *quickRefresh = new QToolButton(ribbon);
    quickRefresh->setObjectName(QStringLiteral("sbQARefresh"));
    quickRefresh->setDefaultAction(action(ActionId::ViewRefresh));
    quickRefresh->setAutoRaise(true);
    auto *quickSave = new QToolButton(ribbon);
    quickSave->setObjectName(QStringLiteral("sbQASave"));
    quickSave->setDefaultAction(action(ActionId::FileSave));
    quickSave->setAutoRaise(true);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(appButton);
    header->addWidget(quickSave);
    header->addWidget(quickRefresh);
    header->addSpacing(12);
    header->addWidget(mRibbonTabs);
    header->addStretch();
    auto *layout = new QVBoxLayout(ribbon);
    layout->setContentsMargins(4, 2, 4, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(mRibbonPages);
    return ribbon;
}

// The window's fixed tool bar; it holds the same action objects as the menus, so shortcuts and
// enabled states are not duplicated.
void TfrmMain::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("tbrMain"));
    bar->setMovable(false);
    bar->setIconSize(QSize(20, 20));
    auto add = [&](ActionId id) {
        bar->addAction(action(id));
    };
    add(ActionId::FileNew);
    add(ActionId::FileOpen);
    add(ActionId::FileSave);
    add(ActionId::FileClose);
    bar->addSeparator();
    add(ActionId::EditUndo);
    add(ActionId::EditRedo);
    bar->addSeparator();
    add(ActionId::ViewRefresh);
    add(ActionId::ViewPreviewInBrowser);
    add(ActionId::FilePublish);
    bar->addSeparator();
    for (ActionId name :
         {ActionId::EditColorTheme, ActionId::EditPanAndZoom, ActionId::EditHeatMap,
          ActionId::EditBubbleMap, ActionId::EditPieChart, ActionId::EditCategoryLegend})
        add(name);
    bar->addSeparator();
    add(ActionId::ImportWizard);
    add(ActionId::FileExportMapToImage);
    add(ActionId::FileSharing);
    bar->addSeparator();
    add(ActionId::HelpAbout);
}

// One vertical button per tool, in the kTools order. Each tool's triggered signal also calls
// chooseTool with the row's tool name; the overlay menu items reach chooseTool through this
// connection as well.
QWidget *TfrmMain::createEditToolBar()
{
    mEditToolBar = new QWidget(this);
    mEditToolBar->setObjectName(QStringLiteral("pnlCrmEdit"));
    auto *column = new QVBoxLayout(mEditToolBar);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    for (const ToolRow &row : kTools) {
        auto *button = new QToolButton(mEditToolBar);
        // The button's name is the action's name with "Button" appended.
        button->setObjectName(actionName(row.id) + QStringLiteral("Button"));
        button->setDefaultAction(action(row.id));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        column->addWidget(button);
        // The tool name refers to a string literal in kTools, so the captured QLatin1String stays
        // valid as long as the program runs.
        connect(action(row.id), &QAction::triggered, this,
                [this, tool = QLatin1String(row.toolName)] { chooseTool(tool); });
    }
    column->addStretch();
    return mEditToolBar;
}
