// SPDX-License-Identifier: GPL-3.0-or-later
// "Select Icon": the icon library by category, the recently used icons and the user's own
// imported icons, shown as a page of pictures; a click on one chooses it.
#pragma once

#include <QDialog>

#include <functional>

class BrowserView;
class EditorContext;
class QListWidget;

class TfrmMarkerIcon : public QDialog
{
    Q_OBJECT

public:
    // Opens on the category entry remembered in the settings (MarkerIcon CategoryIndex).
    explicit TfrmMarkerIcon(EditorContext &context, QWidget *parent = nullptr);

    // After OK: the chosen icon's file name and the entry that was shown.
    QString iconName() const { return mIcon; }
    int categoryIndex() const;

    // Shows an entry of the list: 0 all icons, 1 recent, 2 custom, then the categories.
    void showEntry(int entry);
    // The page file the last entry was written to, and the icons it lists.
    QString pageFile() const;
    QStringList shownIcons() const { return mShown; }

    // Chooses an icon as a click in the page does.
    void choose(const QString &iconName);
    // Copies image files into both icon folders and says how many; the page is not rebuilt.
    void importIcons(const QStringList &files);

    // Answers the import message in tests.
    void setMessageSink(std::function<void(const QString &)> sink) { mSink = std::move(sink); }

    // Opens the chooser without waiting for it: after OK the chosen icon is remembered as
    // recently used, the shown category kept in the settings, and the icon's page path
    // ("mapicons/...") handed to done. Close hands over nothing.
    static TfrmMarkerIcon *open(EditorContext &context, QWidget *parent,
                                std::function<void(const QString &iconPath)> done);

private:
    void importClicked();

    EditorContext &mContext;
    QListWidget *mCategories;
    BrowserView *mBrowser;
    QStringList mShown;
    QString mIcon;
    std::function<void(const QString &)> mSink;
};
