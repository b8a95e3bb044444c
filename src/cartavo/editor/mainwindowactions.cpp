// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: one action per command, made from one table, and the menus,
// ribbon and tool bar that show them.
#include "mainwindow.h"

#include "context/editorcontext.h"
#include "elementaccordion.h"

#include "document/mapdocument.h"
#include "context/icons.h"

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

enum class Needs { Nothing, Project, EditMode };

struct ActionRow
{
    const char *name;
    const char *caption;
    const char *icon;
    QKeySequence::StandardKey standardKey;
    const char *shortcut;
    Needs needs;
};

constexpr auto NoKey = QKeySequence::UnknownKey;

// Every command of the window; menus, ribbon and tool bar refer to them by name.
const ActionRow kActions[] = {
    {"acFileNew", "New...", "new", QKeySequence::New, nullptr, Needs::Nothing},
    {"acFileOpen", "Open...", "open", QKeySequence::Open, nullptr, Needs::Nothing},
    {"acFileOpenRecent", "Open Recent...", nullptr, NoKey, nullptr, Needs::Nothing},
    {"acFileSave", "Save", "save", QKeySequence::Save, nullptr, Needs::Project},
    {"acFileSaveAs", "Save As...", "save", QKeySequence::SaveAs, "Ctrl+Shift+S", Needs::Project},
    {"acFileClose", "Close", "close", QKeySequence::Close, "Ctrl+W", Needs::Project},
    {"acFilePublish", "Publish...", "publish", NoKey, nullptr, Needs::Project},
    {"acFileExportMapToImage", "Export Map To Image...", "export", NoKey, nullptr, Needs::Project},
    {"acFileSharing", "Share Interactive Map Instantly...", "share", NoKey, nullptr,
     Needs::Project},
    {"acFileShowWizard", "Show Wizard...", "wizard", NoKey, nullptr, Needs::Nothing},
    {"acFileUpdateMap", "Update Map in Project", nullptr, NoKey, nullptr, Needs::Project},
    {"acFileInstallMapPackage", "Install Map Package...", nullptr, NoKey, nullptr, Needs::Nothing},
    {"acFileExit", "Exit", nullptr, QKeySequence::Quit, "Ctrl+Q", Needs::Nothing},
    {"acEditUndo", "Undo", "undo", QKeySequence::Undo, nullptr, Needs::Project},
    {"acEditRedo", "Redo", "redo", QKeySequence::Redo, "Ctrl+Y", Needs::Project},
    {"acViewRefresh", "Refresh", "refresh", QKeySequence::Refresh, "F5", Needs::Project},
    {"acViewPreviewInBrowser", "Preview in browser", "preview", NoKey, nullptr, Needs::Project},
    {"acEditMapProperties", "Map Properties", "settings", NoKey, nullptr, Needs::Project},
    {"acEditPublishSize", "Publish Size...", "mapsize", NoKey, nullptr, Needs::Project},
    {"acEditMapBackgroundStyle", "Background Color and Style...", nullptr, NoKey, nullptr,
     Needs::Project},
    {"acEditMapInfoboxStyle", "Infobox Style...", nullptr, NoKey, nullptr, Needs::Project},
    {"acEditPanAndZoom", "Pan and Zoom Settings...", "panzoom", NoKey, nullptr, Needs::Project},
    {"acEditZoomSetDefault", "Set Current View As Default", nullptr, NoKey, nullptr,
     Needs::Project},
    {"acEditZoomRestoreDefault", "Restore To Map Default View", nullptr, NoKey, nullptr,
     Needs::Project},
    {"acEditZoomSetMax", "Set Current View As Max Zoom", nullptr, NoKey, nullptr, Needs::Project},
    {"acEditZoomRestoreMax", "Restore To Default Max Zoom", nullptr, NoKey, nullptr,
     Needs::Project},
    {"acEditZoomSetMin", "Set Current View As Min Zoom", nullptr, NoKey, nullptr, Needs::Project},
    {"acEditZoomRestoreMin", "Restore To Default Min Zoom", nullptr, NoKey, nullptr,
     Needs::Project},
    {"acEditHeatMap", "Edit Heat Map Setting...", "heatmap", NoKey, nullptr, Needs::Project},
    {"acEditBubbleMap", "Edit Bubble Chart Setting...", "bubble", NoKey, nullptr, Needs::Project},
    {"acEditPieChart", "Edit Pie Chart Setting...", "pie", NoKey, nullptr, Needs::Project},
    {"acEditCategoryLegend", "Edit Category Legend Setting...", "category", NoKey, nullptr,
     Needs::Project},
    {"acEditAddCategory", "Add Category...", nullptr, NoKey, nullptr, Needs::Project},
    {"acEditCategoryLegendBackgroundStyle", "Edit Background Color and Style...", nullptr, NoKey,
     nullptr, Needs::Project},
    {"acEditColorTheme", "Map Color Theme", "theme", NoKey, nullptr, Needs::Project},
    {"acImportWizard", "Import", "import", NoKey, nullptr, Needs::Project},
    {"acImportRegion", "Import Region Settings...", nullptr, NoKey, nullptr, Needs::Project},
    {"acEditRegionPropertiesInDataGrid", "Edit Region Properties in Data Grid", nullptr, NoKey,
     nullptr, Needs::Project},
    {"acImportMarker", "Import Markers...", nullptr, NoKey, nullptr, Needs::Project},
    {"acImportPieChart", "Import Pie Chart Data...", nullptr, NoKey, nullptr, Needs::Project},
    {"acImportRegionsByKey", "Import by Name or Code...", nullptr, NoKey, nullptr, Needs::Project},
    {"acEditPieChartDataInDataGrid", "Edit Pie Chart Data in Data Grid", nullptr, NoKey, nullptr,
     Needs::Project},
    {"acOptionsPreferences", "Preferences...", "settings", NoKey, nullptr, Needs::Nothing},
    {"acOptionsFtpSettings", "Ftp Settings...", nullptr, NoKey, nullptr, Needs::Nothing},
    {"acHelpAbout", "About...", "about", NoKey, nullptr, Needs::Nothing},
    {"acHelpUserguide", "Online Userguide...", nullptr, QKeySequence::HelpContents, nullptr,
     Needs::Nothing},
    {"acHelpContactSupport", "Contact Support...", nullptr, NoKey, nullptr, Needs::Nothing},
    {"acHelpMoreMaps", "More Interactive Maps", nullptr, NoKey, nullptr, Needs::Nothing},
};

// The edit tools: pointer, the element kinds, legends and markers by cities. One is down.
struct ToolRow
{
    const char *name;
    const char *caption;
    const char *icon;
    const char *toolName;
};

const ToolRow kTools[] = {
    {"sbPointer", "Select/Drag an object", "pointer", "edit"},
    {"sbMarker", "Add Markers", "marker", "marker"},
    {"sbMarkerByCities", "Add Markers by Cities", "cities", "marker"},
    {"sbMapLabel", "Add Map Labels", "label", "maplabel"},
    {"sbMapPath", "Add Map Paths", "path", "mappath"},
    {"sbMapCurve", "Add Map Curves", "curve", "mapcurve"},
    {"sbMapPoly", "Add Polygons", "polygon", "mappoly"},
    {"sbMapRect", "Add Rectangles", "rectangle", "maprect"},
    {"sbMapLegend", "Add Map Legend", "legend", "maplegend"},
};

// The "Add Overlay" menu items and the tool each puts down.
const std::pair<const char *, const char *> kOverlayItems[] = {
    {"Marker", "sbMarker"},      {"Marker by Cities", "sbMarkerByCities"},
    {"Map Label", "sbMapLabel"}, {"Map Path", "sbMapPath"},
    {"Map Curve", "sbMapCurve"}, {"Polygon", "sbMapPoly"},
    {"Rectangle", "sbMapRect"},  {"Map Legend", "sbMapLegend"},
};

} // namespace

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

void TfrmMain::createActions()
{
    for (const ActionRow &row : kActions) {
        QAction *action = addAction(QLatin1String(row.name), QLatin1String(row.caption),
                                    row.icon ? QLatin1String(row.icon) : QString());
        QList<QKeySequence> keys;
        if (row.standardKey != NoKey)
            keys = QKeySequence::keyBindings(row.standardKey);
        if (row.shortcut && !keys.contains(QKeySequence(QLatin1String(row.shortcut))))
            keys.append(QKeySequence(QLatin1String(row.shortcut)));
        action->setShortcuts(keys);
        if (row.needs != Needs::Nothing)
            mProjectActions.append(action);
    }

    mToolGroup = new QActionGroup(this);
    mToolGroup->setExclusive(true);
    for (const ToolRow &row : kTools) {
        QAction *tool =
            addAction(QLatin1String(row.name), QLatin1String(row.caption), QLatin1String(row.icon));
        tool->setCheckable(true);
        tool->setToolTip(QLatin1String(row.caption));
        tool->setData(QLatin1String(row.toolName));
        mToolGroup->addAction(tool);
        mEditActions.append(tool);
    }
    mActions.value(QStringLiteral("sbPointer"))->setChecked(true);

    for (int i = 1; i <= 5; ++i) {
        for (const char *prefix : {"subOpenRecent", "pmiOpenRecent", "sbRecentProject"}) {
            QAction *recent = addAction(QLatin1String(prefix) + QString::number(i), QString());
            recent->setVisible(false);
            connect(recent, &QAction::triggered, this, [this, i] { openRecent(i - 1); });
            mRecentActions.append(recent);
        }
    }
}

void TfrmMain::createMenus()
{
    auto add = [this](QMenu *menu, const char *name) {
        menu->addAction(action(QLatin1String(name)));
    };
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("miFile"));
    add(file, "acFileNew");
    add(file, "acFileOpen");
    QMenu *recent = file->addMenu(QStringLiteral("Open Recent..."));
    recent->setObjectName(QStringLiteral("miFileOpenRecent"));
    for (int i = 1; i <= 5; ++i)
        recent->addAction(action(QStringLiteral("subOpenRecent%1").arg(i)));
    file->addSeparator();
    for (const char *name : {"acFileSave", "acFileSaveAs", "acFileClose"})
        add(file, name);
    file->addSeparator();
    for (const char *name : {"acFilePublish", "acFileExportMapToImage", "acFileSharing"})
        add(file, name);
    file->addSeparator();
    for (const char *name : {"acFileShowWizard", "acFileUpdateMap", "acFileInstallMapPackage"})
        add(file, name);
    file->addSeparator();
    add(file, "acFileExit");

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("miEdit"));
    add(edit, "acEditUndo");
    add(edit, "acEditRedo");
    edit->addSeparator();
    for (const char *name : {"acEditMapProperties", "acEditPublishSize", "acEditMapBackgroundStyle",
                             "acEditMapInfoboxStyle"})
        add(edit, name);
    QMenu *overlay = edit->addMenu(QStringLiteral("Add Overlay"));
    overlay->setObjectName(QStringLiteral("miEditAddOverlay"));
    for (const auto &[caption, tool] : kOverlayItems) {
        QAction *item = overlay->addAction(QLatin1String(caption));
        QString itemName = QLatin1String(tool);
        item->setObjectName(itemName.replace(0, 2, QStringLiteral("miEdit")));
        mEditActions.append(item);
        connect(item, &QAction::triggered, action(QLatin1String(tool)), &QAction::trigger);
    }
    add(edit, "acEditRegionPropertiesInDataGrid");
    QMenu *panZoom = edit->addMenu(QStringLiteral("Edit Pan and Zoom"));
    panZoom->setObjectName(QStringLiteral("miEditPanAndZoom"));
    add(panZoom, "acEditPanAndZoom");
    panZoom->addSeparator();
    for (const char *name : {"acEditZoomSetDefault", "acEditZoomRestoreDefault", "acEditZoomSetMax",
                             "acEditZoomRestoreMax", "acEditZoomSetMin", "acEditZoomRestoreMin"})
        add(panZoom, name);
    edit->addSeparator();
    for (const char *name : {"acEditHeatMap", "acEditBubbleMap", "acEditPieChart"})
        add(edit, name);
    QMenu *category = edit->addMenu(QStringLiteral("Edit Category Legend"));
    category->setObjectName(QStringLiteral("miEditCategoryLegend"));
    for (const char *name :
         {"acEditCategoryLegend", "acEditAddCategory", "acEditCategoryLegendBackgroundStyle"})
        add(category, name);
    add(edit, "acEditColorTheme");
    for (QMenu *menu : {overlay, panZoom, category})
        mProjectActions.append(menu->menuAction());

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("miView"));
    add(view, "acViewRefresh");
    add(view, "acViewPreviewInBrowser");

    QMenu *import = bar->addMenu(QStringLiteral("&Import"));
    import->setObjectName(QStringLiteral("miImport"));
    for (const char *name :
         {"acImportRegion", "acImportRegionsByKey", "acImportMarker", "acImportPieChart"})
        add(import, name);

    QMenu *options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("miOptions"));
    add(options, "acOptionsPreferences");
    add(options, "acOptionsFtpSettings");
    QMenu *language = options->addMenu(QStringLiteral("Language"));
    language->setObjectName(QStringLiteral("miLanguage"));

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("miHelp"));
    for (const char *name : {"acHelpUserguide", "acHelpContactSupport", "acHelpMoreMaps"})
        add(help, name);
    help->addSeparator();
    add(help, "acHelpAbout");
}

namespace {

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
    for (const char *name :
         {"acFileNew", "acFileOpen", "acFileSave", "acFileSaveAs", "acFileClose", "acFilePublish",
          "acFileUpdateMap", "acFileInstallMapPackage", "acHelpAbout", "acFileExit"})
        appMenu->addAction(action(QLatin1String(name)));
    appMenu->addSection(QStringLiteral("Recent Projects"));
    for (int i = 1; i <= 5; ++i)
        appMenu->addAction(action(QStringLiteral("sbRecentProject%1").arg(i)));
    appButton->setMenu(appMenu);

    const QList<std::pair<QString, QList<std::pair<const char *, const char *>>>> pages = {
        {QStringLiteral("Edit"),
         {{"bbRMapProperties", "acEditMapProperties"},
          {"bbRMapSize", "acEditPublishSize"},
          {"bbRThemes", "acEditColorTheme"},
          {"bbRPanAndZoom", "acEditPanAndZoom"},
          {"bbRHeatMap", "acEditHeatMap"},
          {"bbRBubbleMap", "acEditBubbleMap"},
          {"bbRPieChart", "acEditPieChart"},
          {"bbRCategoryLegend", "acEditCategoryLegend"},
          {"bbRImport", "acImportWizard"}}},
        {QStringLiteral("View"),
         {{"bbRRefresh", "acViewRefresh"},
          {"bbRPreview", "acViewPreviewInBrowser"},
          {"bbRPublish", "acFilePublish"},
          {"bbRExport", "acFileExportMapToImage"},
          {"bbRShare", "acFileSharing"}}},
        {QStringLiteral("Options"),
         {{"bbRPreferences", "acOptionsPreferences"},
          {"bbRFtpSettings", "acOptionsFtpSettings"},
          {"bbRWizard", "acFileShowWizard"},
          {"bbRAbout", "acHelpAbout"}}},
    };
    const char *pageNames[] = {"pnlREdit", "pnlRView", "pnlROptions"};
    for (int i = 0; i < pages.size(); ++i) {
        mRibbonTabs->addTab(pages[i].first);
        auto *page = new QWidget(mRibbonPages);
        page->setObjectName(QLatin1String(pageNames[i]));
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(2);
        for (const auto &[buttonName, actionName] : pages[i].second)
            row->addWidget(
                ribbonButton(page, QLatin1String(buttonName), action(QLatin1String(actionName))));
        if (i == 2) { // Options: the language box beside the buttons
            auto *label = new QLabel(QStringLiteral("Language"), page);
            label->setObjectName(QStringLiteral("lbLanguage"));
            mLanguageBox = new QComboBox(page);
            mLanguageBox->setObjectName(QStringLiteral("cboLanguage"));
            mLanguageBox->setMinimumWidth(140);
            mLanguageBox->setEnabled(false);
            row->addSpacing(12);
            row->addWidget(label);
            row->addWidget(mLanguageBox);
        }
        row->addStretch();
        mRibbonPages->addWidget(page);
    }
    connect(mRibbonTabs, &QTabBar::currentChanged, mRibbonPages, &QStackedWidget::setCurrentIndex);

    auto *quickRefresh = new QToolButton(ribbon);
    quickRefresh->setObjectName(QStringLiteral("sbQARefresh"));
    quickRefresh->setDefaultAction(action(QStringLiteral("acViewRefresh")));
    quickRefresh->setAutoRaise(true);
    auto *quickSave = new QToolButton(ribbon);
    quickSave->setObjectName(QStringLiteral("sbQASave"));
    quickSave->setDefaultAction(action(QStringLiteral("acFileSave")));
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

void TfrmMain::createToolBar()
{
    QToolBar *bar = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("tbrMain"));
    bar->setMovable(false);
    bar->setIconSize(QSize(20, 20));
    auto add = [&](const char *name) {
        bar->addAction(action(QLatin1String(name)));
    };
    add("acFileNew");
    add("acFileOpen");
    add("acFileSave");
    add("acFileClose");
    bar->addSeparator();
    add("acEditUndo");
    add("acEditRedo");
    bar->addSeparator();
    add("acViewRefresh");
    add("acViewPreviewInBrowser");
    add("acFilePublish");
    bar->addSeparator();
    for (const char *name : {"acEditColorTheme", "acEditPanAndZoom", "acEditHeatMap",
                             "acEditBubbleMap", "acEditPieChart", "acEditCategoryLegend"})
        add(name);
    bar->addSeparator();
    add("acImportWizard");
    add("acFileExportMapToImage");
    add("acFileSharing");
    bar->addSeparator();
    add("acHelpAbout");
}

QWidget *TfrmMain::createEditToolBar()
{
    mEditToolBar = new QWidget(this);
    mEditToolBar->setObjectName(QStringLiteral("pnlCrmEdit"));
    auto *column = new QVBoxLayout(mEditToolBar);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    for (const ToolRow &row : kTools) {
        auto *button = new QToolButton(mEditToolBar);
        button->setObjectName(QLatin1String(row.name) + QStringLiteral("Button"));
        button->setDefaultAction(action(QLatin1String(row.name)));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        column->addWidget(button);
        connect(action(QLatin1String(row.name)), &QAction::triggered, this,
                [this, tool = QLatin1String(row.toolName)] { chooseTool(tool); });
    }
    column->addStretch();
    return mEditToolBar;
}
