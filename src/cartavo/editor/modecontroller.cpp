// SPDX-License-Identifier: GPL-3.0-or-later
#include "modecontroller.h"

#include "bridge/pagebridge.h"
#include "bridge/pagehost.h"
#include "bridge/statements.h"
#include "document/mapdocument.h"

#include <QUrl>

namespace {
// These are all four layouts; isVariantUrl uses them to recognise any preview page as well as the
// plain page.
constexpr ModeController::Layout kLayouts[] = {
    ModeController::Layout::Normal, ModeController::Layout::Left, ModeController::Layout::Center,
    ModeController::Layout::Right};
}

ModeController::ModeController(PageHost *host, PageBridge *bridge, QObject *parent)
    : QObject(parent)
    , mHost(host)
    , mBridge(bridge)
{
    // The mode can only be sent once a page has loaded, and the page can ask, through the bridge,
    // for the working page to be reloaded.
    connect(host, &PageHost::loadFinished, this, &ModeController::onLoadFinished);
    connect(bridge, &PageBridge::reloadRequested, this, &ModeController::reloadWorkingPage);
    // This sets the page-selection state for the initial edit mode and pointer tool.
    updateBridge();
}

void ModeController::setDocument(MapDocument *document)
{
    // The document is only stored here; nothing is reloaded until a mode change or a reload
    // request.
    mDocument = document;
}

void ModeController::setEditMode(bool editMode)
{
    mEditMode = editMode;
    updateBridge();
    emit modeChanged();
    reloadWorkingPage();
}

void ModeController::setLayout(Layout layout)
{
    mLayout = layout;
    mEditMode = false;
    updateBridge();
    emit modeChanged();
    reloadWorkingPage();
}

void ModeController::setToolName(const QString &toolName)
{
    mToolName = toolName;
    updateBridge();
    emit modeChanged();
    reloadWorkingPage();
}

// Unlike the other setters, this does not reload; the caller loads the new document's page itself.
void ModeController::resetToPointer()
{
    mEditMode = true;
    mToolName = QStringLiteral("edit");
    updateBridge();
    emit modeChanged();
}

QString ModeController::variantFileName(bool editMode, Layout layout)
{
    // Edit mode always uses ctv5.html, whatever the layout; a Normal preview uses the same file.
    if (editMode)
        return QStringLiteral("ctv5.html");
    switch (layout) {
    case Layout::Normal:
        break;
    case Layout::Left:
        return QStringLiteral("ctv5_left.html");
    case Layout::Center:
        return QStringLiteral("ctv5_center.html");
    case Layout::Right:
        return QStringLiteral("ctv5_right.html");
    }
    return QStringLiteral("ctv5.html");
}

QString ModeController::currentPageFile() const
{
    // Without a document, the file name is empty.
    return mDocument ? mDocument->pageFolder() + variantFileName(mEditMode, mLayout) : QString();
}

void ModeController::reloadWorkingPage()
{
    if (!mDocument)
        return;
    // The page learns the whole document from this file at load; a failed write leaves the
    // page as it was.
    if (!mDocument->project().SaveUserMap(mDocument->userMapFilePath()))
        return;
    mHost->loadPage(currentPageFile());
}

bool ModeController::isVariantUrl(const QUrl &url) const
{
    if (!mDocument)
        return false;
    // Only preview files are compared; because Normal's file is ctv5.html, the edit page matches
    // too.
    for (Layout layout : kLayouts) {
        const QString file = mDocument->pageFolder() + variantFileName(false, layout);
        if (url == PageHost::pageUrl(file))
            return true;
    }
    return false;
}

void ModeController::onLoadFinished(const QUrl &url)
{
    if (!isVariantUrl(url))
        return;
    // In preview, the engine gets "normal" instead of the stored tool name.
    const QString tool = mEditMode ? mToolName : QStringLiteral("normal");
    mBridge->send(PageStatements::setMode(mDocument->userMapId(), tool));
}

void ModeController::updateBridge()
{
    // Selecting on the page is enabled only in edit mode with the pointer tool.
    mBridge->setPageSelectionEnabled(mEditMode && mToolName == QLatin1String("edit"));
}
