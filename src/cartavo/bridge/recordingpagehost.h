// SPDX-License-Identifier: GPL-3.0-or-later
// A page host for tests: it records every statement and load instead of running them, and lets
// the test play the page's part (console messages, finished loads).
#pragma once

#include "pagehost.h"

#include <QStringList>

class RecordingPageHost : public PageHost
{
    Q_OBJECT

public:
    using PageHost::PageHost;

    void executeInPage(const QString &script) override { statements.append(script); }
    void loadPage(const QString &filePath) override
    {
        loads.append(filePath);
        mUrl = filePath.isEmpty() ? QUrl(QStringLiteral("about:blank")) : pageUrl(filePath);
    }
    QUrl currentUrl() const override { return mUrl; }

    // Plays the page: the last load finishes, or the engine writes to the console.
    void finishLoad() { emit loadFinished(mUrl); }
    void sendConsoleMessage(const QString &message) { emit consoleMessage(message, 1); }

    QStringList takeStatements() { return std::exchange(statements, {}); }

    QStringList statements;
    QStringList loads;

private:
    QUrl mUrl{QStringLiteral("about:blank")};
};
