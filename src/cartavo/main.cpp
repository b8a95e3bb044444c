// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's entry: start the browser runtime, make sure only one editor runs, and show the
// main window.
#include "context/editorcontext.h"
#include "context/icons.h"
#include "editor/mainwindow.h"
#include "editor/singleinstance.h"
#include "publish/exportcommand.h"

#include "context/windowtranslator.h"
#include "project/folders.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char *argv[])
{
    // Chromium refuses its sandbox to root; a desktop user never runs as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // An export draws the map without any window on the screen, beside a running editor.
    const bool exporting = argc > 1 && qstrcmp(argv[1], "--export") == 0;
    if (exporting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("Cartavo_HTML5"));
    QCoreApplication::setApplicationName(QStringLiteral("Cartavo HTML5"));
    QApplication app(argc, argv);
    app.setApplicationDisplayName(QString());
    // Every window of the program shows this icon unless it sets its own.
    QApplication::setWindowIcon(Icons::application());
    // One modern look on every desktop (and under a bare X server).
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Number texts in documents always use "." whatever the user's locale.
    QLocale::setDefault(QLocale::c());

    QString message;
    if (!SingleInstance::browserRuntimeAvailable(&message)) {
        QTextStream(stderr) << "cartavo: " << message << '\n';
        return 1;
    }

    const QStringList arguments = app.arguments().mid(1);
    if (exporting) {
        if (arguments.size() != 3) {
            QTextStream(stderr) << "Usage: cartavo --export OUT FILE.cv5\n";
            return 64;
        }
        return runMapExport(arguments[1], arguments[2]);
    }
    const QString projectFile =
        arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).absoluteFilePath();
    SingleInstance instance;
    if (!instance.becomePrimary(projectFile))
        return 0; // another editor runs; it has the file now

    EditorContext context(QCoreApplication::applicationDirPath(),
                          ProjectFolders::defaultWorkingFolder());
    context.loadSettings();
    context.loadCatalogue();

    // Every window shows in the chosen language.
    app.installEventFilter(new WindowTranslator(context.localization, &app));

    TfrmMain window(context);
    QObject::connect(&instance, &SingleInstance::fileHandedOver, &window,
                     &TfrmMain::openHandedFile);
    if (!projectFile.isEmpty())
        window.openOnStart(projectFile);
    window.show();
    return app.exec();
}
