// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor needs of a browser that shows the working page: load a page, run statements
// in the order issued, and hear its console messages and load events. The real one is a Qt
// WebEngine view; tests use a recording one.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class PageHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Runs one statement in the page's main frame; returns nothing and reports nothing.
    virtual void executeInPage(const QString &script) = 0;
    // Starts loading a local file, or about:blank for an empty path; returns at once.
    virtual void loadPage(const QString &filePath) = 0;
    virtual QUrl currentUrl() const = 0;

    // The address the page of a local file is reported under.
    static QUrl pageUrl(const QString &filePath) { return QUrl::fromLocalFile(filePath); }

signals:
    void consoleMessage(const QString &message, int lineNumber);
    void loadStarted();
    void loadFinished(const QUrl &url);
};
