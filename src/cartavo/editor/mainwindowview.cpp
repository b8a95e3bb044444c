// SPDX-License-Identifier: GPL-3.0-or-later
// What makes the window comfortable to work in: the map's scale, the property area that
// opens only for a selection, the window's size and place kept between runs, and help.
#include "mainwindow.h"

#include "mapfit.h"

#include "context/editorcontext.h"
#include "context/helppages.h"
#include "panels/propertypages.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QKeyEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QUrl>

#include <algorithm>

namespace {
// The property area is never shown smaller than this height.
constexpr int kSmallestPropertyArea = 120;
// When the property area opens, the map row above it keeps at least this height, unless the total
// is too small to allow both minimums.
constexpr int kSmallestMapRow = 240;
} // namespace

void TfrmMain::createViewComforts()
{
    // The settings are loaded first, because the fit mode, the property height and the help
    // addresses below are all read from mWindowSettings.
    mWindowSettings.LoadFromFile(mContext.settingsFile());
    TcvMainWindowSection &section = mWindowSettings.MainWindow;
    mMapFit->setFitToWindow(section.FitToWindow);
    // The two view actions start in opposite checked states, matching the saved mode.
    action(ActionId::ViewFitToWindow)->setChecked(section.FitToWindow);
    action(ActionId::ViewActualSize)->setChecked(!section.FitToWindow);
    for (const auto &[id, fit] :
         {std::pair{ActionId::ViewFitToWindow, true}, std::pair{ActionId::ViewActualSize, false}}) {
        // Each action's trigger stores its mode in the settings and applies it to the view at
        // once.
        connect(action(id), &QAction::triggered, this, [this, fit] {
            mWindowSettings.MainWindow.FitToWindow = fit;
            mMapFit->setFitToWindow(fit);
        });
    }

    // The property area is shown whenever the stacked pages show anything other than the blank
    // page.
    connect(mSettingPages, &QStackedWidget::currentChanged, this, [this] {
        showPropertyArea(mSettingPages->currentWidget() != mSettingPages->blankPage());
    });
    connect(mSettingsSplit, &QSplitter::splitterMoved, this, [this] {
        // A dragged height is kept only while the area is visible; value(1) is the lower pane, or
        // 0 if there is none.
        if (!mSettingArea->isHidden())
            mWindowSettings.MainWindow.SettingsHeight = mSettingsSplit->sizes().value(1);
    });
    mSettingArea->setMinimumHeight(kSmallestPropertyArea);
    // The area is hidden first so that showPropertyArea does not take its early return and sizes
    // the area properly when a page is already current.
    mSettingArea->hide();
    showPropertyArea(mSettingPages->currentWidget() != mSettingPages->blankPage());

    connect(action(ActionId::HelpGuide), &QAction::triggered, this,
            [this] { openUserGuide(objectName()); });
    // Member pointers let each slot read the address when it is triggered, so a Help section
    // replaced later, as rememberWindow does, is the one that gets opened.
    const std::pair<ActionId, QString TcvHelpSection::*> addresses[] = {
        {ActionId::HelpUserguide, &TcvHelpSection::OnlineUserguide},
        {ActionId::HelpContactSupport, &TcvHelpSection::ContactSupport},
        {ActionId::HelpMoreMaps, &TcvHelpSection::MoreMaps}};
    for (const auto &[id, address] : addresses) {
        connect(action(id), &QAction::triggered, this, [this, address] {
            const QUrl url(mWindowSettings.Help.*address, QUrl::StrictMode);
            // StrictMode rejects malformed text. Relative addresses, such as an empty string or a
            // bare file name, are not opened; only absolute URLs reach the desktop service.
            if (url.isValid() && !url.isRelative())
                QDesktopServices::openUrl(url);
        });
    }
    updateHelpCommands();
    // F1 in a dialog opens the guide at that dialog's page.
    qApp->installEventFilter(this);
}

void TfrmMain::updateHelpCommands()
{
    const TcvHelpSection &help = mWindowSettings.Help;
    const std::pair<ActionId, QString> addresses[] = {
        {ActionId::HelpUserguide, help.OnlineUserguide},
        {ActionId::HelpContactSupport, help.ContactSupport},
        {ActionId::HelpMoreMaps, help.MoreMaps}};
    for (const auto &[id, address] : addresses) {
        const QUrl url(address, QUrl::StrictMode);
        // This uses the same test as the trigger slots, so a visible command has an address its
        // slot will open.
        action(id)->setVisible(url.isValid() && !url.isRelative());
    }
}

void TfrmMain::openUserGuide(const QString &windowName)
{
    // The guide page is chosen by the window's object name; when HelpPages::open returns false,
    // the user is told instead.
    if (!HelpPages::open(mContext.programFolder(), windowName))
        showMessage(QStringLiteral("The user guide is not installed."));
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only F1 with no modifier counts; Shift+F1 and other combinations pass through.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        auto *widget = qobject_cast<QWidget *>(watched);
        QWidget *front = widget ? widget->window() : nullptr;
        // Only a dialog other than the main window takes F1 here. Returning true consumes the key;
        // F1 in the main window goes on to the base class.
        if (front && front != this && qobject_cast<QDialog *>(front)) {
            openUserGuide(front->objectName());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::showPropertyArea(bool shown)
{
    // Asking for the state the area is already in does nothing.
    if (shown == !mSettingArea->isHidden())
        return;
    // The height is saved only while the window is visible and the lower pane has a size, so an
    // unlaid-out splitter does not overwrite it with 0.
    if (!shown) {
        // The map takes the room; the size the user gave the area stays for next time.
        if (mSettingsSplit->sizes().value(1) > 0 && isVisible())
            mWindowSettings.MainWindow.SettingsHeight = mSettingsSplit->sizes().value(1);
        mSettingArea->hide();
        return;
    }
    mSettingArea->show();
    const QList<int> sizes = mSettingsSplit->sizes();
    int total = sizes.value(0) + sizes.value(1);
    // Before the splitter has been laid out, both sizes are 0; the splitter's height is then used
    // instead, but never less than 600.
    if (total <= 0)
        total = std::max(mSettingsSplit->height(), 600);
    // For example, with a total of 700, largest is 460. A saved 500 is clamped to 460, giving
    // sizes {240, 460}, and a saved 50 becomes {580, 120}. With a total of 300, largest stays at
    // 120.
    const int largest = std::max(kSmallestPropertyArea, total - kSmallestMapRow);
    const int height =
        std::clamp(mWindowSettings.MainWindow.SettingsHeight, kSmallestPropertyArea, largest);
    mSettingsSplit->setSizes({total - height, height});
}

void TfrmMain::showAsRemembered()
{
    // The geometry is stored as Base64 in Latin-1 text. An empty value, or one that
    // restoreGeometry rejects, opens the window maximized instead.
    const QByteArray geometry =
        QByteArray::fromBase64(mWindowSettings.MainWindow.Geometry.toLatin1());
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        showMaximized();
        return;
    }
    show();
}

void TfrmMain::rememberWindow()
{
    // The help addresses are the user's to set in the file; read them again so that an edit
    // made while the editor ran is not overwritten.
    TcvWindowSettings onDisk;
    // The whole file is read again, but only its Help section is taken; everything else is written
    // from memory.
    onDisk.LoadFromFile(mContext.settingsFile());
    mWindowSettings.Help = onDisk.Help;
    mWindowSettings.MainWindow.Geometry = QString::fromLatin1(saveGeometry().toBase64());
    // A hidden area, or one of zero height, keeps the height saved earlier.
    if (!mSettingArea->isHidden() && mSettingsSplit->sizes().value(1) > 0)
        mWindowSettings.MainWindow.SettingsHeight = mSettingsSplit->sizes().value(1);
    mWindowSettings.SaveToFile(mContext.settingsFile());
}
