// SPDX-License-Identifier: GPL-3.0-or-later
// What a feature may ask of the main window. The features (import/, publish/, share/, ...)
// sit above the panels but below the window: they reach it only through this interface, so
// that none of them includes editor/ and the window stays free to change its layout.
#pragma once

#include "actionid.h"

#include "model/elements.h"

#include <functional>

class MapDocument;
class PageBridge;
class Progress;
class QAction;
class QString;
class QWidget;

class EditorShell
{
public:
    virtual ~EditorShell() = default;

    // The window, as the parent of a feature's dialogs.
    virtual QWidget *shellWindow() = 0;
    // The open document; null while no project is open.
    virtual MapDocument *document() const = 0;
    virtual PageBridge *bridge() const = 0;
    // Every id has its action; a missing one is a programming error (asserted).
    virtual QAction *action(ActionId id) const = 0;

    // After a change the command states cannot see (a publish, a share).
    virtual void refreshCommandStates() = 0;
    // A message box over the window.
    virtual void showMessage(const QString &text) = 0;
    // A question over the window: QMessageBox::Yes or No (or Cancel when withCancel).
    virtual int ask(const QString &text, bool withCancel) = 0;
    // Before the map leaves the editor (Publish, Share, Export): when a visualisation that is
    // switched on still shows the template's sample values on some regions, asks once per
    // project whether to go on (goOn, "Publish anyway"), clear them first or cancel. False
    // when cancelled.
    virtual bool confirmSampleValues(const QString &goOn) = 0;
    // Runs work on a worker thread with a progress dialog; returns when it is done.
    virtual void runWithProgress(const std::function<void(const Progress &)> &work) = 0;
    // Writes the user map file again and reloads the working page.
    virtual void reloadWorkingPage() = 0;
    // Opens the list of an element kind in the accordion.
    virtual void showElementList(ElementKind kind) = 0;
};
