// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow.h"
#include "undokeys.h"

#include "canvassizedialog.h"
#include "context/editorcontext.h"
#include "context/icons.h"
#include "elementaccordion.h"
#include "elementcontroller.h"
#include "mapfit.h"
#include "panels/mapcolorpickers.h"
#include "panels/propertypages.h"

#include "base/files.h"
#include "bridge/pagebridge.h"
#include "bridge/statements.h"
#include "bridge/webpagehost.h"
#include "choosers/colorthemedialog.h"
#include "context/windowtranslator.h"
#include "document/commands/usermapcommands.h"
#include "document/mapdocument.h"
#include "project/lifecycle.h"
#include "publish/publishcommands.h"
#include "settings/trans.h"
#include "styles/styledialogs.h"
#include "templates/geometrywizard.h"
#include "templates/installtemplate.h"
#include "templates/selecttemplate.h"
#include "templates/wizard.h"
#include "visualisation/colortheme.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QtConcurrent>

namespace {

// Shown when opening fails for any reason other than a missing file; a missing file gets message 3
// instead.
const QString kNotAProject = QStringLiteral("This is not a valid project file or corrupted!");

QString productCaption()
{
    // The version part comes from the CARTAVO_VERSION macro, so it is fixed when the program is
    // built.
    return QStringLiteral("%1 - %2 ( %3 v%4 )")
        .arg(QStringLiteral("Cartavo"), QStringLiteral("Interactive HTML5 Map Designer"),
             QStringLiteral("HTML5 Edition"), QStringLiteral(CARTAVO_VERSION));
}

// Filters item 9 (save) and 10 (open), translated with the rest of the tables.
QString projectFilter(int item)
{
    return qtFileFilter(Trans::Filter(item));
}

// A map title as a file name: no folder separators or characters the file systems refuse.
QString safeFileName(const QString &title)
{
    // simplified() trims both ends and collapses each run of whitespace to one space. For example,
    // "  My   map: a/b " becomes "My map: a/b" here, and then "My map_ a_b" after the replace.
    QString name = title.simplified();
    static const QRegularExpression refused(QStringLiteral(R"([\\/:*?"<>|\x00-\x1F])"));
    name.replace(refused, QStringLiteral("_"));
    // Leading dots are stripped so the name is not hidden on systems that hide dot files;
    // "..atlas" becomes "atlas". A title of only dots or spaces ends up empty, and
    // chooseSaveFileName then suggests the folder alone.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // The name is capped at 120 characters so the folder plus the ".cv5" suffix stays a workable
    // path.
    return name.left(120);
}

QString existingFolderOr(const QString &folder)
{
    // An empty setting, or a folder that has since been removed or is a file, falls back to the
    // user's home folder. This means the file dialogs always start in a folder that exists.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

TfrmMain::TfrmMain(EditorContext &context, PageHost *pageHost, QWidget *parent)
    : QMainWindow(parent)
    , mContext(context)
{
    // The object names given here and below are the ones that action(QString) and saved window
    // state look up. Renaming them breaks those lookups.
    setObjectName(QStringLiteral("frmMain"));
    Trans::InitTexts();

    // Actions must exist before the menus, toolbars and connections below that fetch them through
    // action(id).
    createActions();
    createMenus();
    createToolBar();
    new UndoKeysFilter(this);

    // When a host is handed in, no browser view is built and the window counts as settled. The
    // start wizard then does not wait for a first page.
    if (pageHost) {
        mHost = pageHost;
        mBrowserSettled = true;
    } else {
        // The browser view is made before createMapArea runs, because that method places mCrm in
        // the layout and hands it to MapFit.
        mCrm = new BrowserView(this);
        mCrm->setObjectName(QStringLiteral("crm"));
        mHost = new WebPageHost(mCrm, this);
        // A blank page at once, so that the browser's drawing surface is there early.
        connect(mCrm, &QWebEngineView::loadFinished, this, [this] { mBrowserSettled = true; });
        mHost->loadPage(QString());
    }
    // The bridge and mode controller both talk to the page through mHost, so they can only be
    // built once a host exists.
    mBridge = new PageBridge(mHost, &mContext.elementTemplates, this);
    mModes = new ModeController(mHost, mBridge, this);

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The ribbon sits above a horizontal splitter: the map area on the left, the element accordion
    // on the right.
    column->addWidget(createRibbon());
    auto *splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("splitMain"));
    splitter->addWidget(createMapArea());
    mAccordion = new ElementAccordion(splitter);
    mAccordion->setMinimumWidth(240);
    splitter->addWidget(mAccordion);
    // Only the map area takes extra width when the window grows; 900 and 280 are the starting
    // pixel widths of the two sides.
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({900, 280});
    column->addWidget(splitter, 1);
    setCentralWidget(central);
    createStatusBar();
    createPanels();

    // The page's console output is collected here but the widget stays hidden. After 2000 blocks
    // the oldest lines are dropped.
    mConsoleLog = new QPlainTextEdit(this);
    mConsoleLog->setObjectName(QStringLiteral("TntMemo1"));
    mConsoleLog->setReadOnly(true);
    mConsoleLog->setMaximumBlockCount(2000);
    mConsoleLog->hide();

    connect(mBridge, &PageBridge::consoleLogged, mConsoleLog, &QPlainTextEdit::appendPlainText);
    // A selection made on the page opens the matching block in the accordion.
    connect(mBridge, &PageBridge::selectionShown, mAccordion, &ElementAccordion::showBlockOf);
    connect(mBridge, &PageBridge::refusal, this, &TfrmMain::showMessage);
    // Links from the page open in the system's default browser, not inside the editor.
    connect(mBridge, &PageBridge::linkOpenRequested, this,
            [](const QUrl &url) { QDesktopServices::openUrl(url); });
    // Each marker icon the page reports is added to the recently used icons in the settings.
    connect(mBridge, &PageBridge::markerIconUsed, this,
            [this](const QString &icon) { mContext.settings.RecentlyUsedIcon.Add(icon); });
    // Switching between edit and preview mode, or changing the tool, re-enables the commands
    // through UpdateCommandStates.
    connect(mModes, &ModeController::modeChanged, this, &TfrmMain::UpdateCommandStates);

    // Connects an action's triggered signal to a no-argument member of this window.
    auto connectAction = [this](ActionId id, void (TfrmMain::*handler)()) {
        connect(action(id), &QAction::triggered, this, handler);
    };
    connectAction(ActionId::FileNew, &TfrmMain::acFileNewExecute);
    connectAction(ActionId::FileNewFromGeometry, &TfrmMain::acFileNewFromGeometryExecute);
    connectAction(ActionId::FileOpen, &TfrmMain::acFileOpenExecute);
    connectAction(ActionId::FileSave, &TfrmMain::acFileSaveExecute);
    connectAction(ActionId::FileSaveAs, &TfrmMain::acFileSaveAsExecute);
    connectAction(ActionId::FileClose, &TfrmMain::acFileCloseExecute);
    connectAction(ActionId::FileExit, &TfrmMain::acFileExitExecute);
    connectAction(ActionId::FileUpdateMap, &TfrmMain::acFileUpdateMapExecute);
    connectAction(ActionId::FileShowWizard, &TfrmMain::ShowStartWizard);
    connectAction(ActionId::FileInstallMapPackage, &TfrmMain::acFileInstallMapPackageExecute);
    // Refresh goes straight to the mode controller, with no check for an open document here.
    connect(action(ActionId::ViewRefresh), &QAction::triggered, mModes,
            &ModeController::reloadWorkingPage);
    connectAction(ActionId::ViewPreviewInBrowser, &TfrmMain::acViewPreviewInBrowserExecute);
    connectAction(ActionId::EditColorTheme, &TfrmMain::acEditColorThemeExecute);
    connectAction(ActionId::EditClearSampleValues, &TfrmMain::acEditClearSampleValuesExecute);
    connectAction(ActionId::EditPublishSize, &TfrmMain::acEditPublishSizeExecute);
    connectAction(ActionId::HelpAbout, &TfrmMain::acHelpAboutExecute);
    connectAction(ActionId::OptionsPreferences, &TfrmMain::acOptionsPreferencesExecute);
    // Each style action runs its dialog on the open document. Without a document the trigger does
    // nothing.
    const std::pair<ActionId, void (*)(QWidget *, EditorContext &, MapDocument &)> styleDialogs[] =
        {{ActionId::EditMapBackgroundStyle, &changeMapBackgroundStyle},
         {ActionId::EditMapInfoboxStyle, &changeMapInfoboxStyle},
         {ActionId::EditCategoryLegendBackgroundStyle, &changeCategoryLegendStyle}};
    for (const auto &[id, change] : styleDialogs) {
        connect(action(id), &QAction::triggered, this, [this, change] {
            if (mDocument)
                change(this, mContext, *mDocument);
        });
    }
    connect(action(ActionId::EditMapProperties), &QAction::triggered, this,
            [this] { mAccordion->openBlock(ElementAccordion::MapProperties); });
    // The page answers these queries with a console message (see PageBridge).
    const std::pair<ActionId, QString (*)(int)> queries[] = {
        {ActionId::EditZoomSetDefault, &PageStatements::getLatLng},
        {ActionId::EditZoomSetMax, &PageStatements::getMaxZoom},
        {ActionId::EditZoomSetMin, &PageStatements::getMinZoom}};
    // Each query is built with the current user map's id and sent to the page. The answer comes
    // back as a console message handled by PageBridge.
    for (const auto &[id, statement] : queries) {
        connect(action(id), &QAction::triggered, this, [this, statement] {
            if (mDocument)
                mBridge->send(statement(mDocument->userMapId()));
        });
    }

    // Command states are updated last, since UpdateCommandStates reaches the edit toolbar,
    // accordion, mode buttons and status label built above.
    resize(1280, 820);
    createViewComforts();
    updateCaption();
    UpdateCommandStates();
    // Fills the five recent-project slots in the menu, drop-down and ribbon from the saved list.
    RebuildRecentMenus();
}

TfrmMain::~TfrmMain()
{
    // The document's undo stack reports its last state while it goes; the window is gone.
    if (mDocument)
        mDocument->undoStack()->disconnect(this);
    // The document was created with this window as parent, and it is deleted here explicitly while
    // the window still exists.
    delete mDocument;
}

QWidget *TfrmMain::createMapArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("pnlPreview"));

    // Every mode and layout button shares this setup: checkable and auto-raised, with the text
    // doubling as the tool tip.
    auto modeButton = [area](const QString &name, const QString &text, const QString &icon) {
        auto *button = new QToolButton(area);
        button->setObjectName(name);
        button->setText(text);
        button->setToolTip(text);
        button->setIcon(Icons::named(icon));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return button;
    };
    mEditModeButton = modeButton(QStringLiteral("sbEditMode"), QStringLiteral("Edit Mode"),
                                 QStringLiteral("editmode"));
    mPreviewModeButton = modeButton(QStringLiteral("sbPreviewMode"), QStringLiteral("Preview Mode"),
                                    QStringLiteral("previewmode"));
    // The group makes the two mode buttons exclusive. Clicking one asks the controller to switch,
    // and UpdateCommandStates later checks the matching button again.
    auto *modeGroup = new QButtonGroup(area);
    modeGroup->addButton(mEditModeButton);
    modeGroup->addButton(mPreviewModeButton);
    mEditModeButton->setChecked(true);
    connect(mEditModeButton, &QToolButton::clicked, this, [this] { mModes->setEditMode(true); });
    connect(mPreviewModeButton, &QToolButton::clicked, this,
            [this] { mModes->setEditMode(false); });

    // The row order must follow the values of ModeController::Layout. UpdateCommandStates checks
    // button i when static_cast<int>(layout) equals i.
    const struct
    {
        const char *name;
        const char *hint;
        const char *icon;
        ModeController::Layout layout;
    } layouts[] = {
        {"sbPreviewModeFull", "Normal", "layoutnormal", ModeController::Layout::Normal},
        {"sbPreviewModeLeft", "Left", "layoutleft", ModeController::Layout::Left},
        {"sbPreviewModeCenter", "Center", "layoutcenter", ModeController::Layout::Center},
        {"sbPreviewModeRight", "Right", "layoutright", ModeController::Layout::Right},
    };
    auto *layoutGroup = new QButtonGroup(area);
    for (const auto &row : layouts) {
        QToolButton *button =
            modeButton(QLatin1String(row.name), QLatin1String(row.hint), QLatin1String(row.icon));
        // Layout buttons show only their icon; the hint is left as the tool tip.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        layoutGroup->addButton(button);
        mLayoutButtons.append(button);
        connect(button, &QToolButton::clicked, this,
                [this, layout = row.layout] { mModes->setLayout(layout); });
    }

    mMapCaption = new QLabel(area);
    mMapCaption->setObjectName(QStringLiteral("lbMapCaption"));
    mMapCaption->setStyleSheet(QStringLiteral("font-weight: 600;"));
    mMapSize = new QLabel(area);
    mMapSize->setObjectName(QStringLiteral("lbMapSize"));

    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(mEditModeButton);
    top->addWidget(mPreviewModeButton);
    top->addSpacing(8);
    for (QToolButton *button : std::as_const(mLayoutButtons))
        top->addWidget(button);
    top->addSpacing(12);
    top->addWidget(mMapCaption);
    top->addStretch();
    // The bar is kept so that the colour pickers can be inserted later. They go after the stretch,
    // but before the size label added next.
    mMapTopBar = top; // the colour pickers join it before the size
    top->addWidget(mMapSize);

    // Without a browser view (a host was handed in), an empty placeholder takes its place so the
    // layout and MapFit still have a widget.
    QWidget *browser = mCrm;
    if (!browser) {
        browser = new QWidget(area);
        browser->setObjectName(QStringLiteral("crm"));
    }
    browser->setMinimumSize(320, 240);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(createEditToolBar());
    middle->addWidget(browser, 1);

    // The property pages scroll inside their area; setWidgetResizable lets them take the full
    // width.
    mSettingPages = new PropertyPages(area);
    auto *settingArea = new QScrollArea(area);
    settingArea->setObjectName(QStringLiteral("sboxSettingArea"));
    settingArea->setWidget(mSettingPages);
    settingArea->setWidgetResizable(true);
    settingArea->setFrameShape(QFrame::NoFrame);
    settingArea->setMinimumHeight(120);

    // The user shares the height between the map and the property pages.
    auto *mapRow = new QWidget(area);
    mapRow->setLayout(middle);
    auto *split = new QSplitter(Qt::Vertical, area);
    split->setObjectName(QStringLiteral("splitMapSettings"));
    // Neither the map row nor the property pages can be dragged down to nothing.
    split->setChildrenCollapsible(false);
    split->addWidget(mapRow);
    split->addWidget(settingArea);
    split->setStretchFactor(0, 1);
    mSettingsSplit = split;
    mSettingArea = settingArea;
    // MapFit works on the browser widget and the host together; it gets the document later through
    // setDocument.
    mMapFit = new MapFit(mHost, browser, this);

    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(split, 1);
    return area;
}

void TfrmMain::createStatusBar()
{
    // The label is permanent, so temporary status messages do not hide the mode text.
    mStatusMode = new QLabel(this);
    mStatusMode->setObjectName(QStringLiteral("lbStatusMode"));
    statusBar()->addPermanentWidget(mStatusMode);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Languages load on the first show only; later shows after a minimise or hide skip it.
    if (!mLanguagesLoaded) {
        mLanguagesLoaded = true;
        loadLanguages();
    }
    // The flag also blocks the wizard when openOnStart has already set it, so a project handed in
    // at start-up opens without the wizard.
    if (mStartWizardShown)
        return;
    mStartWizardShown = true;
    // After the window is on screen and this handler has returned.
    QTimer::singleShot(0, this, [this] { showStartWizardOnceSettled(0); });
}

// The browser makes the window's native window anew when it first draws a page; a wizard
// shown before that would stay tied to the window that went, behind the new one. So the
// wizard waits for the first (blank) page, a few seconds at most.
void TfrmMain::showStartWizardOnceSettled(int waited)
{
    constexpr int kStep = 100;
    constexpr int kLongest = 5000;
    // The check runs every 100 ms. If the browser never reports a finished page, the 50th retry
    // (waited = 5000) shows the wizard anyway.
    if (mBrowserSettled || waited >= kLongest) {
        ShowStartWizard();
        return;
    }
    QTimer::singleShot(kStep, this, [this, waited] { showStartWizardOnceSettled(waited + kStep); });
}

// The Edit menu and the tool tips name what Undo and Redo will do ("Undo Change Title").
void TfrmMain::updateUndoTexts()
{
    // With no document both actions read just "Undo" and "Redo".
    QUndoStack *stack = mDocument ? mDocument->undoStack() : nullptr;
    const auto name = [](const QString &verb, const QString &what) {
        // An empty description leaves the bare verb; "Undo" with "Change Title" becomes "Undo
        // Change Title".
        return what.isEmpty() ? verb : verb + QLatin1Char(' ') + what;
    };
    for (const auto &[id, verb, what] :
         {std::tuple{ActionId::EditUndo, tr("Undo"), stack ? stack->undoText() : QString()},
          std::tuple{ActionId::EditRedo, tr("Redo"), stack ? stack->redoText() : QString()}}) {
        QAction *a = action(id);
        a->setText(name(verb, what));
        a->setToolTip(name(verb, what));
    }
}

void TfrmMain::UpdateCommandStates()
{
    // Project actions need any open document. Edit actions also need edit mode, so in preview mode
    // they are disabled even with a project open.
    const bool project = mDocument != nullptr;
    const bool edit = project && mModes->isEditMode();
    for (QAction *a : std::as_const(mProjectActions))
        a->setEnabled(project);
    for (QAction *a : std::as_const(mEditActions))
        a->setEnabled(edit);
    QUndoStack *stack = mDocument ? mDocument->undoStack() : nullptr;
    action(ActionId::EditUndo)->setEnabled(stack && stack->canUndo());
    action(ActionId::EditRedo)->setEnabled(stack && stack->canRedo());
    updateUndoTexts();
    mEditToolBar->setEnabled(edit);
    mAccordion->setEnabled(project);
    mEditModeButton->setEnabled(project);
    mPreviewModeButton->setEnabled(project);
    // With no project the Edit button stays checked, so the pair never shows both unchecked.
    mEditModeButton->setChecked(!project || mModes->isEditMode());
    mPreviewModeButton->setChecked(project && !mModes->isEditMode());
    const bool preview = project && !mModes->isEditMode();
    // Layout buttons are shown and enabled only in preview mode. The one at the index equal to the
    // controller's layout is checked.
    for (int i = 0; i < mLayoutButtons.size(); ++i) {
        mLayoutButtons[i]->setVisible(preview);
        mLayoutButtons[i]->setEnabled(preview);
        mLayoutButtons[i]->setChecked(static_cast<int>(mModes->layout()) == i);
    }
    // Edit mode shows the tool name, for example "Edit mode: pointer" for whatever toolName
    // returns.
    if (!project)
        mStatusMode->setText(QStringLiteral("No project"));
    else if (edit)
        mStatusMode->setText(QStringLiteral("Edit mode: %1").arg(mModes->toolName()));
    else
        mStatusMode->setText(QStringLiteral("Preview mode"));
}

void TfrmMain::updateCaption()
{
    QString caption = productCaption();
    if (mDocument) {
        // An unsaved project shows "Untitled"; a saved one shows its path with the platform's
        // separators. An asterisk is added while there are unsaved changes.
        const QString file = mDocument->fileName().isEmpty()
                                 ? QStringLiteral("Untitled")
                                 : QDir::toNativeSeparators(mDocument->fileName());
        caption += QStringLiteral(" - [ %1 ]").arg(file);
        if (mDocument->isModified())
            caption += QStringLiteral(" *");
    }
    setWindowTitle(caption);
    // The display name is cleared so that it does not appear alongside the caption built here.
    QApplication::setApplicationDisplayName(QString());
}

void TfrmMain::updateMapCaption()
{
    if (!mDocument) {
        mMapCaption->clear();
        mMapSize->clear();
        return;
    }
    const TcvUserMap &map = mDocument->userMap();
    // Shows the map's title and id, such as "World #12", with the publish size beside it, such as
    // "800 x 600 pixels".
    mMapCaption->setText(map.title + QStringLiteral(" #") + QString::number(map.map.id));
    mMapSize->setText(
        QStringLiteral("%1 x %2 pixels").arg(map.div.style.width).arg(map.div.style.height));
}

void TfrmMain::RebuildRecentMenus()
{
    const TcvRecentProjectSection &recent = mContext.settings.RecentProject;
    // There are always five slots. With two recent projects, slots 3 to 5 get an empty path: their
    // menu items are hidden, while their ribbon buttons stay visible but disabled and blank.
    for (int i = 0; i < 5; ++i) {
        const QString path = i < recent.Count() ? recent.Item(i) : QString();
        QAction *menuItem = action(QStringLiteral("subOpenRecent%1").arg(i + 1));
        QAction *dropItem = action(QStringLiteral("pmiOpenRecent%1").arg(i + 1));
        QAction *button = action(QStringLiteral("sbRecentProject%1").arg(i + 1));
        for (QAction *item : {menuItem, dropItem}) {
            item->setText(QDir::toNativeSeparators(path));
            item->setToolTip(QDir::toNativeSeparators(path));
            item->setVisible(!path.isEmpty());
        }
        // Ribbon buttons show only the file name; the full path is in the tool tip.
        button->setText(QFileInfo(path).fileName());
        button->setToolTip(QDir::toNativeSeparators(path));
        button->setEnabled(!path.isEmpty());
        button->setVisible(true);
    }
}

void TfrmMain::reloadWorkingPage()
{
    mModes->reloadWorkingPage();
}

void TfrmMain::showElementList(ElementKind kind)
{
    mAccordion->openBlock(ElementAccordion::blockOf(kind));
}

void TfrmMain::setFolderProvider(std::function<QString()> provider)
{
    // mPublish must exist before this is called.
    mPublish->setFolderProvider(std::move(provider));
}

void TfrmMain::showMessage(const QString &text)
{
    // When a question-answer provider is set, it replaces every message box. Here its return value
    // is ignored.
    if (mQuestionAnswerProvider) {
        mQuestionAnswerProvider(text);
        return;
    }
    QMessageBox::information(this, windowTitle(), text);
}

int TfrmMain::choose(const QString &text, const QStringList &buttons)
{
    if (mQuestionAnswerProvider)
        return mQuestionAnswerProvider(text);
    // The returned index is the position of the clicked button in the list. The last button takes
    // the reject role and is also the Escape button; the first is the default.
    QMessageBox box(QMessageBox::Question, windowTitle(), text, QMessageBox::NoButton, this);
    QList<QAbstractButton *> shown;
    for (int i = 0; i < buttons.size(); ++i)
        shown.append(box.addButton(buttons[i], i + 1 == buttons.size() ? QMessageBox::RejectRole
                                                                       : QMessageBox::AcceptRole));
    box.setDefaultButton(qobject_cast<QPushButton *>(shown.value(0)));
    box.setEscapeButton(shown.value(shown.size() - 1));
    box.exec();
    const qsizetype index = shown.indexOf(box.clickedButton());
    // Closing the box without clicking counts as the last button. With buttons {"Save", "Discard",
    // "Cancel"}, closing the box returns 2.
    return index < 0 ? int(buttons.size()) - 1 : int(index);
}

int TfrmMain::ask(const QString &text, bool withCancel)
{
    // A provider's answer is used as is. Callers compare it with QMessageBox::Yes, No and Cancel,
    // so the provider must return those values.
    if (mQuestionAnswerProvider)
        return mQuestionAnswerProvider(text);
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    // Returns the StandardButton value as an int.
    return QMessageBox::question(this, windowTitle(), text, buttons);
}

void TfrmMain::setSaveFileNameProvider(std::function<QString()> provider)
{
    mSaveFileNameProvider = std::move(provider);
}

void TfrmMain::setQuestionAnswerProvider(std::function<int(const QString &)> provider)
{
    mQuestionAnswerProvider = std::move(provider);
}

QString TfrmMain::chooseSaveFileName()
{
    // A provider's name is returned unchecked; an empty string means the save was cancelled, as
    // with the dialog.
    if (mSaveFileNameProvider)
        return mSaveFileNameProvider();
    // Where the project is (or the last save went), under the map's title.
    QString folder = mContext.settings.Preference.SavePath;
    QString suggested;
    if (mDocument) {
        if (!mDocument->fileName().isEmpty())
            folder = QFileInfo(mDocument->fileName()).absolutePath();
        // An empty or fully refused title leaves no suggestion, and the dialog opens on the folder
        // alone.
        suggested = safeFileName(mDocument->userMap().title);
    }
    folder = existingFolderOr(folder);
    // For example, a title "Coast" in folder /maps suggests /maps/Coast.cv5.
    const QString start =
        suggested.isEmpty() ? folder : QDir(folder).filePath(suggested + QStringLiteral(".cv5"));
    return QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), start, projectFilter(9));
}

// Runs slow file work (unpacking, copying, packing) off the GUI thread while the window is
// disabled and "Working In Progress" shows how far it got.
void TfrmMain::runWithProgress(const std::function<void(const Progress &)> &work)
{
    // There is no cancel button, and the dialog appears only if the work runs longer than 300 ms.
    QProgressDialog dialog(QStringLiteral("Working In Progress"), QString(), 0, 100, this);
    dialog.setObjectName(QStringLiteral("frmProgressBar"));
    dialog.setWindowTitle(QStringLiteral("Working In Progress"));
    dialog.setMinimumDuration(300);
    dialog.setAutoClose(false);
    dialog.setValue(0);
    // The window is disabled so the user cannot start other commands while the work runs.
    setEnabled(false);

    QFutureWatcher<void> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    // The work reports from its own thread; the bar moves on this one.
    Progress progress;
    // The QPointer drops queued updates that arrive after the dialog is gone. The call is queued
    // onto qApp, so setValue runs on the GUI thread whatever thread reports.
    progress.onProgress = [shown = QPointer<QProgressDialog>(&dialog)](int percent) {
        QMetaObject::invokeMethod(
            qApp,
            [shown, percent] {
                if (shown)
                    shown->setValue(percent);
            },
            Qt::QueuedConnection);
    };
    // work is captured by reference, which holds because this method does not return until the
    // future has finished.
    watcher.setFuture(QtConcurrent::run([&work, progress] { work(progress); }));
    // The nested loop only runs while the work is still going; the watcher's finished signal quits
    // it. User input is kept out meanwhile, but painting and the queued progress updates still
    // run.
    if (!watcher.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The window is re-enabled and brought forward whether or not the work succeeded. Callers read
    // the outcome that their lambda stored.
    setEnabled(true);
    activateWindow();
}

void TfrmMain::setDocument(std::unique_ptr<TcvProject> project)
{
    MapDocument *old = mDocument;
    // The old stack stops reaching this window first, so its signals do not update commands while
    // it is being replaced.
    if (old)
        old->undoStack()->disconnect(this);
    // A null project leaves no document; every component below is told null and shows nothing.
    mDocument =
        project ? new MapDocument(std::move(project), mContext.pageFolder(), this) : nullptr;
    // Confirmation of sample values applies to one document only.
    mSampleValuesConfirmed = false;
    mBridge->setDocument(mDocument);
    mModes->setDocument(mDocument);
    mAccordion->setDocument(mDocument);
    mSettingPages->setDocument(mDocument);
    mMapFit->setDocument(mDocument);
    setPanelsDocument(mDocument);
    if (mDocument) {
        QUndoStack *stack = mDocument->undoStack();
        connect(stack, &QUndoStack::canUndoChanged, this, &TfrmMain::UpdateCommandStates);
        connect(stack, &QUndoStack::canRedoChanged, this, &TfrmMain::UpdateCommandStates);
        // Undo and Redo are wired to each new stack. Links to an old stack end when that stack is
        // destroyed with its document.
        connect(action(ActionId::EditUndo), &QAction::triggered, stack, &QUndoStack::undo);
        connect(action(ActionId::EditRedo), &QAction::triggered, stack, &QUndoStack::redo);
        connect(stack, &QUndoStack::undoTextChanged, this, &TfrmMain::updateUndoTexts);
        connect(stack, &QUndoStack::redoTextChanged, this, &TfrmMain::updateUndoTexts);
        connect(mDocument, &MapDocument::modifiedChanged, this, &TfrmMain::updateCaption);
        connect(mDocument, &MapDocument::fileNameChanged, this, &TfrmMain::updateCaption);
        connect(mDocument, &MapDocument::userMapReplaced, this, &TfrmMain::updateMapCaption);
        connect(mDocument, &MapDocument::settingChanged, this, &TfrmMain::updateMapCaption);
    }
    // The old document is deleted only after every component has been handed the new one, so none
    // holds the old one when it goes.
    delete old;
    updateCaption();
    updateMapCaption();
    UpdateCommandStates();
}

// Shows the project just made or opened: edit mode with the pointer, the Regions list filled,
// the working page loading.
void TfrmMain::fillFromDocument()
{
    // Opens the map properties block and blanks the property pages. The tool resets to the pointer
    // with its action checked, and the ribbon goes to its first tab.
    mAccordion->openBlock(ElementAccordion::MapProperties);
    mSettingPages->showBlank();
    mModes->resetToPointer();
    action(ActionId::ToolPointer)->setChecked(true);
    mModes->reloadWorkingPage();
    mRibbonTabs->setCurrentIndex(0);
    UpdateCommandStates();
}

bool TfrmMain::NewProjectFromTemplate(int templateId, int theme)
{
    // The browser is sent to a blank page before the project files are made.
    mHost->loadPage(QString());
    ProjectOutcome outcome;
    const bool compact = mContext.settings.Misc.CompressDataFile;
    // The template is copied and unpacked in the background; outcome is filled on the worker
    // thread and read only after runWithProgress returns.
    runWithProgress([&](const Progress &progress) {
        outcome = ::NewProjectFromTemplate(mContext.folders, templateId, theme, compact, progress);
    });
    if (!outcome) {
        // A failure closes whatever project was open before, not only the one being made.
        setDocument(nullptr);
        showMessage(outcome.text());
        return false;
    }
    setDocument(std::move(outcome.project));
    mColorPickers->showTheme(theme);
    // The template id is stored as text in the recently used maps.
    mContext.settings.RecentlyUsedMap.Add(QString::number(templateId));
    fillFromDocument();
    return true;
}

bool TfrmMain::OpenProject(const QString &path)
{
    // A missing file leaves the open project as it was.
    if (!QFileInfo(path).isFile()) {
        // Only this early check keeps the current project; every failure after it closes that
        // project.
        showMessage(Trans::Message(3)); // "Project does not exist!"
        return false;
    }
    mHost->loadPage(QString());
    ProjectOutcome outcome;
    const bool compact = mContext.settings.Misc.CompressDataFile;
    runWithProgress([&](const Progress &progress) {
        outcome = ::OpenProject(mContext.folders, path, compact, progress);
    });
    if (!outcome) {
        setDocument(nullptr);
        // Only ProjectMissing gets the "does not exist" text; any other error is reported as an
        // invalid or corrupted project.
        showMessage(outcome.error == ProjectError::ProjectMissing ? Trans::Message(3)
                                                                  : kNotAProject);
        return false;
    }
    setDocument(std::move(outcome.project));
    fillFromDocument();
    return true;
}

bool TfrmMain::SaveProject(const QString &chosenName)
{
    if (!mDocument)
        return false;
    TcvProject &project = mDocument->project();
    // Saving has two steps: the user map file is written first on this thread. Only then is the
    // project file packed in the background.
    if (!WriteUserMapFile(project, mContext.folders)) {
        showMessage(Trans::Message(5)); // "Unable to save project!"
        return false;
    }
    const SaveJob job = saveJob(project, mContext.folders, chosenName);
    ProjectOutcome outcome;
    runWithProgress([&](const Progress &progress) {
        outcome = writeProjectFile(mContext.folders, job, progress);
    });
    if (!outcome) {
        showMessage(Trans::Message(5));
        return false;
    }
    // The document takes the name the writer reports, not necessarily chosenName. It is marked
    // saved, and the name becomes the newest recent project and the next save folder.
    mDocument->setFileName(outcome.fileName);
    mDocument->markSaved();
    mContext.settings.RecentProject.Add(outcome.fileName);
    mContext.settings.Preference.SavePath = QFileInfo(outcome.fileName).absolutePath();
    RebuildRecentMenus();
    UpdateCommandStates();
    updateCaption();
    return true;
}

bool TfrmMain::maybeSave()
{
    // Returns true when the caller may go on. A missing or unmodified document needs no question.
    if (!mDocument || !mDocument->isModified())
        return true;
    const int answer = ask(Trans::Message(1), true); // "Do you want to save current project?"
    // Cancel stops the caller's action; No goes on and drops the changes.
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::No)
        return true;
    const QString name = chooseSaveFileName();
    // A cancelled save dialog keeps the project open rather than losing the changes.
    return !name.isEmpty() && SaveProject(name);
}

void TfrmMain::closeProject()
{
    // Blank page first, then no document, then the working page folder is emptied.
    mHost->loadPage(QString());
    setDocument(nullptr);
    ClearFolder(mContext.pageFolder());
}

void TfrmMain::acFileNewExecute()
{
    if (!maybeSave())
        return;
    // A starting template id of 0 leaves the chooser with no template picked in advance.
    TfrmSelectTemplate chooser(mContext, 0, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    NewProjectFromTemplate(chooser.templateId(), chooser.themeIndex());
}

// A template of the user's own, then on as New goes, with it chosen in the template chooser.
void TfrmMain::acFileNewFromGeometryExecute()
{
    if (!maybeSave())
        return;
    TfrmNewMapFromGeometry wizard(mContext.folders.templateFolder(),
                                  mContext.folders.systemFolder(), this);
    // A wizard accepted with template id 0 made no template, so nothing follows.
    if (wizard.exec() != QDialog::Accepted || wizard.templateId() == 0)
        return;
    // The catalogue is reloaded so the chooser lists the template the wizard just installed.
    mContext.loadCatalogue();
    TfrmSelectTemplate chooser(mContext, wizard.templateId(), this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    NewProjectFromTemplate(chooser.templateId(), chooser.themeIndex());
}

void TfrmMain::acFileOpenExecute()
{
    if (!maybeSave())
        return;
    // The open folder is the last open folder, or the current project's folder when the project
    // has been saved.
    QString folder = mContext.settings.Preference.OpenPath;
    if (mDocument && !mDocument->fileName().isEmpty())
        folder = QFileInfo(mDocument->fileName()).absolutePath();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open"),
                                                      existingFolderOr(folder), projectFilter(10));
    if (path.isEmpty())
        return;
    // The folder is remembered even if opening the file then fails.
    mContext.settings.Preference.OpenPath = QFileInfo(path).absolutePath();
    OpenProject(path);
}

void TfrmMain::openRecent(int index)
{
    // An empty slot returns before the save question is asked.
    const QString path = mContext.settings.RecentProject.Item(index);
    if (path.isEmpty() || !maybeSave())
        return;
    OpenProject(path);
}

void TfrmMain::acFileSaveExecute()
{
    if (!mDocument)
        return;
    QString name = mDocument->fileName();
    // A project never saved asks for a name; a cancelled dialog saves nothing.
    if (name.isEmpty())
        name = chooseSaveFileName();
    if (!name.isEmpty())
        SaveProject(name);
}

void TfrmMain::acFileSaveAsExecute()
{
    if (!mDocument)
        return;
    const QString name = chooseSaveFileName();
    if (name.isEmpty())
        return;
    // Save As gives the project a new user map id before writing, so the copy does not share its
    // id with the file it came from. If renewing fails, nothing is saved.
    if (!renewUserMapId(mDocument->project(), mContext.folders)) {
        showMessage(Trans::Message(5));
        return;
    }
    // The document takes the new id; by its note, the page reloads under it.
    mDocument->setUserMapId(mDocument->project().UserMapId); // the page reloads under it
    SaveProject(name);
}

void TfrmMain::acFileCloseExecute()
{
    if (!maybeSave())
        return;
    closeProject();
}

void TfrmMain::acFileExitExecute()
{
    close();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // Refusing to save, or cancelling the save dialog, keeps the window open.
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    if (mDocument)
        closeProject();
    // Settings are written after closeProject, so changes made while closing are stored too.
    mContext.saveSettings();
    rememberWindow();
    event->accept();
}

void TfrmMain::acFileUpdateMapExecute()
{
    if (!mDocument)
        return;
    // Updating the map from its template is reported with message 10 or 11. Either way the project
    // is marked modified outside the undo history and the working page reloads.
    const bool updated = updateMapInProject(mDocument->project(), mContext.folders);
    showMessage(Trans::Message(updated ? 10 : 11));
    mDocument->markModifiedWithoutUndo();
    UpdateCommandStates();
    mModes->reloadWorkingPage();
}

void TfrmMain::acFileInstallMapPackageExecute()
{
    // Packages install only while no project is open.
    if (mDocument) {
        showMessage(QStringLiteral("Please close any opened project before install map "
                                   "package!"));
        return;
    }
    runInstallTemplate(mContext, this);
}

void TfrmMain::acViewPreviewInBrowserExecute()
{
    if (!mDocument)
        return;
    // The working page reloads, then ctv5.html opens from the document's page folder in the system
    // browser.
    mModes->reloadWorkingPage();
    bool &showReminder = mContext.settings.PreviewReminder.ShowReminder;
    // The reminder never shows while a question-answer provider is set. Ticking its box writes
    // false back into the settings through the reference.
    if (showReminder && !mQuestionAnswerProvider) {
        TfrmPreviewReminder reminder(this);
        reminder.exec();
        showReminder = !reminder.doNotShowAgain();
    }
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(mDocument->pageFolder() + QStringLiteral("ctv5.html")));
}

void TfrmMain::acEditColorThemeExecute()
{
    if (!mDocument)
        return;
    TfrmMapColorTheme dialog(this);
    // A cancelled dialog, or a theme index below 1, changes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.themeIndex() < 1)
        return;
    const QString question = Trans::Format(Trans::Message(9), {Trans::lineBreak()});
    // Only a Yes answer goes on; No and Cancel both stop here.
    if (ask(question, true) != QMessageBox::Yes)
        return;
    if (dialog.setAsDefault())
        mContext.settings.MapColorTheme.ThemeIndex = dialog.themeIndex();
    // The theme is applied to a copy, and the whole copy replaces the user map as one undo step
    // named "Map Color Theme".
    TcvUserMap themed = mDocument->userMap();
    ApplyColorTheme(themed, dialog.themeIndex());
    mDocument->undoStack()->push(
        new ReplaceUserMapCommand(mDocument, QStringLiteral("Map Color Theme"), themed));
    mColorPickers->showTheme(dialog.themeIndex());
}

void TfrmMain::acEditPublishSizeExecute()
{
    if (!mDocument)
        return;
    const TcvDivStyle &style = mDocument->userMap().div.style;
    // The dialog starts from the current publish width and height.
    TfrmCanvasSize dialog(style.width, style.height, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setPublishSize(dialog.newWidth(), dialog.newHeight());
}

void TfrmMain::setPublishSize(int width, int height)
{
    // Callers must have an open document, since mDocument is used without a check. The new size is
    // pushed as one undoable change marked PageOnly.
    TcvDivStyle resized = mDocument->userMap().div.style;
    resized.width = width;
    resized.height = height;
    mDocument->undoStack()->push(new ChangeUserMapValue<TcvDivStyle>(
        mDocument, QStringLiteral("Publish Size"), SettingChange::PageOnly,
        [](TcvUserMap &map) -> TcvDivStyle & { return map.div.style; }, resized));
}

void TfrmMain::acHelpAboutExecute()
{
    QMessageBox::about(this, QStringLiteral("About"),
                       QStringLiteral("<h3>Cartavo HTML5</h3><p>Interactive HTML5 Map Designer"
                                      "<br>Version %1</p><p>%2 map templates installed.</p>")
                           .arg(QStringLiteral(CARTAVO_VERSION))
                           .arg(mContext.templates.Count()));
}

void TfrmMain::chooseTool(const QString &toolName)
{
    if (!mDocument)
        return;
    // A word that names no element kind leaves the accordion as it is, but still becomes the tool
    // name.
    const auto kind = elementKindFromWord(toolName);
    if (kind)
        mAccordion->openBlock(ElementAccordion::blockOf(*kind));
    // The editor makes legends itself, before the reload that shows them.
    if (kind == ElementKind::MapLegend)
        mElements->addMapLegend();
    mModes->setToolName(toolName);
}

void TfrmMain::ShowStartWizard()
{
    TfrmWizard wizard(mContext, this);
    // The save question comes only after the wizard is accepted, so closing the wizard leaves
    // everything untouched.
    if (wizard.exec() != QDialog::Accepted)
        return;
    if (!maybeSave())
        return;
    // Any wizard mode other than NewMap or OpenProject does nothing further.
    if (wizard.mode() == TfrmWizard::NewMap)
        NewProjectFromTemplate(wizard.templateId(), wizard.themeIndex());
    else if (wizard.mode() == TfrmWizard::OpenProject)
        OpenProject(wizard.projectFile());
}

void TfrmMain::openOnStart(const QString &projectFile)
{
    // Setting the flag keeps showEvent from opening the start wizard. The open is queued so it
    // runs once the event loop is going.
    mStartWizardShown = true;
    QTimer::singleShot(0, this, [this, projectFile] { OpenProject(projectFile); });
}

void TfrmMain::openHandedFile(const QString &projectFile)
{
    // The window is un-minimised, raised and activated first. An empty path only brings it
    // forward, and a refused save question keeps the current project.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
    if (!projectFile.isEmpty() && maybeSave())
        OpenProject(projectFile);
}
