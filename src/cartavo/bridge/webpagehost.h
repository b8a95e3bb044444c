// SPDX-License-Identifier: GPL-3.0-or-later
// The browser control: a Qt WebEngine view whose page reports console messages, shows no
// context menu and may read the local files beside it.
#pragma once

#include "pagehost.h"

#include <QWebEnginePage>
#include <QStringList>
#include <QWebEngineView>

class ConsoleReportingPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit ConsoleReportingPage(QObject *parent = nullptr);

signals:
    void consoleMessage(const QString &message, int lineNumber);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceId) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

// A view for any of the program's pages: no context menu, local files allowed.
class BrowserView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit BrowserView(QWidget *parent = nullptr);
    ConsoleReportingPage *consolePage() const { return mPage; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    ConsoleReportingPage *mPage;
};

class WebPageHost : public PageHost
{
    Q_OBJECT

public:
    explicit WebPageHost(BrowserView *view, QObject *parent = nullptr);

    void executeInPage(const QString &script) override;
    void loadPage(const QString &filePath) override;
    QUrl currentUrl() const override;

    BrowserView *view() const { return mView; }

private:
    void runHeldStatements();

    BrowserView *mView;
    // Statements issued while a page loads would run in the page that goes away (or in the
    // new one before the engine is there); they wait for the new page instead.
    bool mLoading = false;
    QStringList mHeld;
};
