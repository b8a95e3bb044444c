// SPDX-License-Identifier: GPL-3.0-or-later
#include "webpagehost.h"

#include <QContextMenuEvent>
#include <QWebEngineSettings>

#include <utility>

ConsoleReportingPage::ConsoleReportingPage(QObject *parent) : QWebEnginePage(parent)
{
    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
}

void ConsoleReportingPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel,
                                                    const QString &message, int lineNumber,
                                                    const QString &)
{
    emit consoleMessage(message, lineNumber);
}

bool ConsoleReportingPage::acceptNavigationRequest(const QUrl &url, NavigationType type,
                                                   bool isMainFrame)
{
    // The working page never leaves the page folder by itself: links the user follows are
    // reported by the engine and opened in the user's browser instead.
    if (type == NavigationTypeLinkClicked && isMainFrame && !url.isLocalFile())
        return false;
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

BrowserView::BrowserView(QWidget *parent)
    : QWebEngineView(parent)
    , mPage(new ConsoleReportingPage(this))
{
    setPage(mPage);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void BrowserView::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept(); // a right click in a page shows no menu
}

WebPageHost::WebPageHost(BrowserView *view, QObject *parent) : PageHost(parent), mView(view)
{
    connect(view->consolePage(), &ConsoleReportingPage::consoleMessage, this,
            &PageHost::consoleMessage);
    connect(view, &QWebEngineView::loadStarted, this, &PageHost::loadStarted);
    connect(view, &QWebEngineView::loadFinished, this, [this] {
        runHeldStatements();
        emit loadFinished(mView->url());
    });
}

void WebPageHost::executeInPage(const QString &script)
{
    if (mLoading) {
        mHeld.append(script);
        return;
    }
    // runJavaScript queues scripts in the order issued.
    mView->page()->runJavaScript(script);
}

void WebPageHost::loadPage(const QString &filePath)
{
    // Held from here, not from the view's start signal, which comes only later.
    mLoading = true;
    mView->load(filePath.isEmpty() ? QUrl(QStringLiteral("about:blank")) : pageUrl(filePath));
}

void WebPageHost::runHeldStatements()
{
    mLoading = false;
    const QStringList held = std::exchange(mHeld, {});
    for (const QString &script : held)
        mView->page()->runJavaScript(script);
}

QUrl WebPageHost::currentUrl() const
{
    return mView->url();
}
