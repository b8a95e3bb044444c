// SPDX-License-Identifier: GPL-3.0-or-later
// Edit and preview modes: which page variant the map browser shows, the tool the engine obeys
// in edit mode, and the reload of the working page that almost every larger change uses.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class MapDocument;
class PageBridge;
class PageHost;

class ModeController : public QObject
{
    Q_OBJECT

public:
    enum class Layout { Normal, Left, Center, Right };

    ModeController(PageHost *host, PageBridge *bridge, QObject *parent = nullptr);

    void setDocument(MapDocument *document);

    bool isEditMode() const { return mEditMode; }
    Layout layout() const { return mLayout; }
    // "edit" for the pointer, or an element kind's word.
    QString toolName() const { return mToolName; }

    // Each of these reloads the working page (the mode reaches the engine after the load).
    void setEditMode(bool editMode);
    void setLayout(Layout layout); // also leaves edit mode
    void setToolName(const QString &toolName);
    // New and Open: edit mode with the pointer.
    void resetToPointer();

    // Rewrites the user map file and loads the variant of the current mode and layout.
    void reloadWorkingPage();
    // The page file shown for the current mode and layout.
    QString currentPageFile() const;
    // The file of one variant: ctv5.html, ctv5_left.html ...
    static QString variantFileName(bool editMode, Layout layout);

signals:
    void modeChanged();

private:
    void onLoadFinished(const QUrl &url);
    bool isVariantUrl(const QUrl &url) const;
    void updateBridge();

    PageHost *mHost;
    PageBridge *mBridge;
    QPointer<MapDocument> mDocument;
    bool mEditMode = true;
    Layout mLayout = Layout::Normal;
    QString mToolName = QStringLiteral("edit");
};
