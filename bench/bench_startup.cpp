// SPDX-License-Identifier: GPL-3.0-or-later
// Time from starting the editor to a drawn map. Each run is a fresh process (so the browser
// runtime starts cold, as for a user): the child makes the main window, starts a World project
// and reports when the page has painted the drawn map; the parent times it from the process
// start.
#include "bridge/webpagehost.h"
#include "context/editorcontext.h"
#include "editor/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

int runChild(int argc, char *argv[], int templateId)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir work;
    EditorContext context(QStringLiteral(PROGRAMDIR), work.path());
    context.setSettingsFile(work.filePath(QStringLiteral("CartavoHTML5.ini")));
    context.loadCatalogue();
    TfrmMain window(context);
    window.setStartWizardShown(true);
    window.resize(1280, 860);
    window.show();
    window.NewProjectFromTemplate(templateId, 1);
    auto *view = window.findChild<BrowserView *>(QStringLiteral("crm"));

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        view->page()->runJavaScript(
            // Drawn means painted: once the view has its transform (the last step of drawing),
            // two animation frames later the map is on the screen.
            QStringLiteral("window.ctv5Painted || (!!document.querySelector('.ctv5-root "
                           ".ctv5-zoom[transform]') && !window.ctv5Painting && "
                           "(window.ctv5Painting = requestAnimationFrame(() => "
                           "requestAnimationFrame(() => { window.ctv5Painted = true; })), false))"),
            [&](const QVariant &drawn) {
                if (!drawn.toBool())
                    return;
                std::puts("drawn");
                std::fflush(stdout);
                window.document()->markSaved();
                app.quit();
            });
    });
    poll.start(5);
    QTimer::singleShot(60000, &app, [&] { app.exit(1); });
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, QByteArray(argv[2]).toInt());

    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = 5;
    for (int templateId : {101, 201}) {
        QList<qint64> times;
        for (int run = 0; run < runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QElapsedTimer timer;
            timer.start();
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--child"), QString::number(templateId)});
            bool drawn = false;
            while (!drawn && child.waitForReadyRead(60000))
                drawn = child.readAll().contains("drawn");
            if (drawn)
                times.append(timer.elapsed());
            child.waitForFinished(20000);
        }
        std::sort(times.begin(), times.end());
        out << "start to drawn map, template " << templateId << ": ";
        if (times.isEmpty())
            out << "no run drew the map\n";
        else
            out << "median " << times[times.size() / 2] << " ms, best " << times.first()
                << " ms of " << times.size() << " runs\n";
        out.flush();
    }
    return 0;
}
