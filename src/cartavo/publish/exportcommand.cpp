// SPDX-License-Identifier: GPL-3.0-or-later
#include "exportcommand.h"

#include "bridge/maprender.h"

#include "bridge/webpagehost.h"

#include "project/lifecycle.h"
#include "settings/trans.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Prints the message on stderr and returns the code, so each failure is one return statement.
int fail(int code, const QString &message)
{
    QTextStream(stderr) << message << '\n';
    return code;
}

} // namespace

int runMapExport(const QString &outFile, const QString &projectFile)
{
    // Exit codes: 64 when the output's format is not known from its name, 1 for a missing project,
    // 4 for an invalid one, 5 for other failures, 0 on success.
    if (!MapRender::formatOf(outFile))
        return fail(64, QStringLiteral("Usage: cartavo --export OUT.(png|jpg|bmp|svg|pdf) "
                                       "FILE.cv5"));
    // The temporary folder, and the working folders made in it, are removed when the function
    // returns.
    const QTemporaryDir working;
    const ProjectFolders folders(QCoreApplication::applicationDirPath(), working.path());
    if (!working.isValid() || !folders.createWorkingFolders())
        return fail(5, QStringLiteral("Cannot make a temporary working folder"));
    const ProjectOutcome opened = OpenProject(folders, projectFile, true);
    if (!opened) {
        if (opened.error == ProjectError::ProjectMissing)
            return fail(1, opened.text());
        return fail(opened.error == ProjectError::InvalidProject ? 4 : 5, opened.text());
    }
    const TcvProject &project = *opened.project;
    const QString page = folders.pageFolder() + QStringLiteral("ctv5_export.html");
    const Result made =
        project.FillPageTemplate(folders.systemFolder() + QStringLiteral("ctv5_export.html"), page);
    if (!made)
        return fail(5, made.message());

    const TcvDivStyle &style = project.UserMap->div.style;
    // A negative border counts as 0; a 600 by 400 map with border 2 renders at 604 by 404.
    const int border = std::max(0, style.borderWidth);
    BrowserView view;
    MapRender render(&view, QSize(style.width + 2 * border, style.height + 2 * border),
                     folders.pageFolder());
    view.resize(render.browserSize());
    // The view is shown so it lays out and paints, but no window appears on screen.
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    // What the page reports is shown when the picture cannot be made.
    QStringList console;
    QObject::connect(view.consolePage(), &ConsoleReportingPage::consoleMessage, &view,
                     [&console](const QString &message, int line) {
                         console.append(QStringLiteral("page:%1: %2").arg(line).arg(message));
                     });
    view.load(PageHost::pageUrl(page));
    if (!render.waitUntilDrawn())
        return fail(5, QStringLiteral("The map page did not draw the map"));
    if (!render.exportTo(outFile)) {
        // A translated message is printed first, then the page's console lines, and fail adds the
        // renderer's error text.
        QTextStream(stderr) << Trans::Format(Trans::Message(51), {Trans::lineBreak()}) << '\n'
                            << console.join(QLatin1Char('\n')) << '\n';
        return fail(5, render.errorText());
    }
    return 0;
}
