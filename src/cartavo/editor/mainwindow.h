// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: menus, ribbon, tool bar, the live map with its mode and tool buttons, the
// accordion of lists and the property pages. It translates user actions into document
// commands and project operations; it builds no page statements itself.
#pragma once

#include "modecontroller.h"

#include "context/editorshell.h"
#include "document/mapdocument.h"
#include "settings/windowsettings.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class BrowserView;
class EditorContext;
class ElementAccordion;
class ElementController;
class MapColorPickers;
class MapFit;
class MapLabelPage;
class MapLegendPage;
class MapPropertiesBlock;
class MarkerPage;
class PageBridge;
class PageHost;
class PanZoomPanel;
class Progress;
class PropertyPages;
class PublishCommands;
class RegionPage;
class TcvProject;
class QAction;
class QActionGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QToolButton;

class TfrmMain : public QMainWindow, public EditorShell
{
    Q_OBJECT

public:
    // Without a page host the window makes its own browser; tests pass a recording one.
    explicit TfrmMain(EditorContext &context, PageHost *pageHost = nullptr,
                      QWidget *parent = nullptr);
    ~TfrmMain() override;

    // EditorShell: what the features may use.
    QWidget *shellWindow() override { return this; }
    MapDocument *document() const override { return mDocument; }
    PageBridge *bridge() const override { return mBridge; }
    QAction *action(ActionId id) const override;
    void refreshCommandStates() override { UpdateCommandStates(); }
    void showMessage(const QString &text) override;
    void runWithProgress(const std::function<void(const Progress &)> &work) override;
    void reloadWorkingPage() override;
    void showElementList(ElementKind kind) override;
    int ask(const QString &text, bool withCancel) override;
    bool confirmSampleValues(const QString &goOn) override;

    ModeController *modes() const { return mModes; }
    PageHost *pageHost() const { return mHost; }
    // By object name ("acFileSave", "sbMarker", "subOpenRecent1"), for tests and scripts; null
    // for an unknown name. The window's own code uses ActionId.
    QAction *action(const QString &name) const { return mActions.value(name); }
    PropertyPages *propertyPages() const { return mSettingPages; }
    ElementAccordion *accordion() const { return mAccordion; }

    // The project operations; each one reports failures to the user itself.
    bool NewProjectFromTemplate(int templateId, int theme);
    bool OpenProject(const QString &path);
    // Saves to the chosen name (".cv5" made from it); false when it failed.
    bool SaveProject(const QString &chosenName);
    // Asks whether to save a modified project; false when the user cancelled.
    bool maybeSave();
    void closeProject();
    // The map area's size in the published page (an undoable edit).
    void setPublishSize(int width, int height);

    // A project named on the command line opens instead of the start wizard.
    void openOnStart(const QString &projectFile);
    // A second start handed this file over (empty: just come to the front).
    void openHandedFile(const QString &projectFile);

    // Scripts and tests open projects themselves: no start wizard at first show.
    void setStartWizardShown(bool shown) { mStartWizardShown = shown; }

    // Languages (mainwindowlanguage.cpp): the menu and box filled from the language folder at
    // first show; choosing one translates every window from then on.
    void loadLanguages();
    void chooseLanguage(int index);
    QComboBox *languageBox() const { return mLanguageBox; }

    // The window as the user left it last time; maximised at the first start
    // (mainwindowview.cpp, with the map's scale, the property area and help).
    void showAsRemembered();
    MapFit *mapFit() const { return mMapFit; }
    // Opens the user guide at the page of a window (its object name); the start page when
    // the guide has none for it.
    void openUserGuide(const QString &windowName = QString());

    void UpdateCommandStates();
    void ShowStartWizard();
    void RebuildRecentMenus();

    // Without questions, for tests and scripts: the dialogs' answers.
    void setSaveFileNameProvider(std::function<QString()> provider);
    void setQuestionAnswerProvider(std::function<int(const QString &)> provider);
    // For tests and scripts: the folder chooser's answer when publishing; no publishing
    // dialog follows then.
    void setFolderProvider(std::function<QString()> provider);

signals:
    // A language was chosen: pages that fill lists from the translated tables refill them.
    void languageChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout (mainwindow.cpp)
    void createActions();
    void createMenus();
    QWidget *createRibbon();
    void createToolBar();
    QWidget *createMapArea();
    QWidget *createEditToolBar();
    // The property pages and the colour pickers above the map (mainwindowpanels.cpp).
    void createPanels();
    void connectStyleButtons(RegionPage *regionPage, MarkerPage *markerPage,
                             MapLabelPage *mapLabelPage, MapLegendPage *mapLegendPage);
    void setPanelsDocument(MapDocument *document);
    void createStatusBar();
    void createViewComforts();
    void showStartWizardOnceSettled(int waited);
    void showPropertyArea(bool shown);
    void rememberWindow();
    void updateHelpCommands();
    QAction *addAction(const QString &name, const QString &caption, const QString &icon = {},
                       const QKeySequence &shortcut = {});
    QAction *addAction(ActionId id, const QString &caption, const QString &icon);

    // Handlers
    void acFileNewExecute();
    void acFileNewFromGeometryExecute();
    void acFileOpenExecute();
    void acFileSaveExecute();
    void acFileSaveAsExecute();
    void acFileCloseExecute();
    void acFileExitExecute();
    void acFileUpdateMapExecute();
    void acViewPreviewInBrowserExecute();
    void acEditColorThemeExecute();
    void acEditClearSampleValuesExecute();
    void acEditPublishSizeExecute();
    void acHelpAboutExecute();
    void acOptionsPreferencesExecute();
    void applyTableTexts();
    void acFileInstallMapPackageExecute();
    void openRecent(int index);
    void chooseTool(const QString &toolName);

    // Shown state
    void setDocument(std::unique_ptr<TcvProject> project);
    void fillFromDocument();
    void updateCaption();
    void updateMapCaption();
    void updateUndoTexts();
    // A question with buttons of its own: the index of the one chosen (the last one when the
    // box is closed). The answer provider gives the index for tests.
    int choose(const QString &text, const QStringList &buttons);
    QString chooseSaveFileName();

    EditorContext &mContext;
    PageHost *mHost = nullptr;
    BrowserView *mCrm = nullptr;
    PageBridge *mBridge = nullptr;
    ModeController *mModes = nullptr;
    QPointer<MapDocument> mDocument;

    QHash<QString, QAction *> mActions;
    QAction *mActionById[kActionCount] = {};
    QList<QAction *> mProjectActions; // enabled when a project is open
    QList<QAction *> mEditActions;    // ... and in edit mode
    QActionGroup *mToolGroup = nullptr;
    QList<QAction *> mRecentActions; // subOpenRecent1..5, pmiOpenRecent1..5, sbRecentProject1..5

    QTabBar *mRibbonTabs = nullptr;
    QStackedWidget *mRibbonPages = nullptr;
    ElementAccordion *mAccordion = nullptr;
    ElementController *mElements = nullptr;
    PublishCommands *mPublish = nullptr;
    PropertyPages *mSettingPages = nullptr;
    QHBoxLayout *mMapTopBar = nullptr;
    MapColorPickers *mColorPickers = nullptr;
    MapPropertiesBlock *mMapProperties = nullptr;
    PanZoomPanel *mPanZoom = nullptr;
    QWidget *mEditToolBar = nullptr;
    QList<QToolButton *> mLayoutButtons;
    QToolButton *mEditModeButton = nullptr;
    QToolButton *mPreviewModeButton = nullptr;
    QLabel *mMapCaption = nullptr;
    QLabel *mMapSize = nullptr;
    QLabel *mStatusMode = nullptr;
    QPlainTextEdit *mConsoleLog = nullptr;
    QSplitter *mSettingsSplit = nullptr;
    QScrollArea *mSettingArea = nullptr;
    MapFit *mMapFit = nullptr;
    TcvWindowSettings mWindowSettings;

    std::function<QString()> mSaveFileNameProvider;
    // The sample value question was answered for the open project.
    bool mSampleValuesConfirmed = false;
    std::function<int(const QString &)> mQuestionAnswerProvider;
    bool mStartWizardShown = false;
    bool mBrowserSettled = false;
    bool mLanguagesLoaded = false;
    QComboBox *mLanguageBox = nullptr;
    QActionGroup *mLanguageGroup = nullptr;
};
