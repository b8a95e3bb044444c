// SPDX-License-Identifier: GPL-3.0-or-later
// cartavo-cli: scripting and batch work on projects and data, without windows.
#include "commands.h"

#include "visualisation/colortheme.h"

#include <QCoreApplication>

#include <functional>

namespace {

// One command: the leading words that select it, the synopsis shown in the usage text, and the
// function that receives the arguments after those words.
struct Command
{
    QStringList words;
    QString synopsis;
    std::function<int(const QStringList &)> run;
};

// Built once on the first call and then reused. main runs the first entry whose words start the
// arguments, and usageText lists entries in this same order.
const QList<Command> &commands()
{
    static const QList<Command> list = {
        {{QStringLiteral("usermap"), QStringLiteral("new")},
         QStringLiteral("usermap new --mapdata FILE --title T [--subtitle S] --size WxH "
                        "--view ZOOM,LAT,LNG"),
         Cli::usermapNew},
        {{QStringLiteral("usermap"), QStringLiteral("format")},
         QStringLiteral("usermap format [--indented] FILE"),
         Cli::usermapFormat},
        {{QStringLiteral("usermap"), QStringLiteral("element")},
         QStringLiteral("usermap element FILE KIND [ID]"),
         Cli::usermapElement},
        {{QStringLiteral("usermap"), QStringLiteral("statement")},
         QStringLiteral("usermap statement FILE FUNCTION [ARG]"),
         Cli::usermapStatement},
        {{QStringLiteral("usermap"), QStringLiteral("summary")},
         QStringLiteral("usermap summary FILE"),
         Cli::usermapSummary},
        {{QStringLiteral("mapdata"), QStringLiteral("regions")},
         QStringLiteral("mapdata regions FILE"),
         Cli::mapdataRegions},
        {{QStringLiteral("templates")},
         QStringLiteral("templates [PROGRAM_FOLDER]"),
         Cli::templates},
        {{QStringLiteral("template"), QStringLiteral("new")},
         QStringLiteral("template new GEOFILE --name-field F [--id-field F] [--layer L] "
                        "[--title T] [--subtitle S] [--projection P] [--detail 0..1] "
                        "[PROGRAM_FOLDER]"),
         Cli::templateNew},
        {{QStringLiteral("template"), QStringLiteral("layers")},
         QStringLiteral("template layers GEOFILE"),
         Cli::templateLayers},
        {{QStringLiteral("template"), QStringLiteral("package")},
         QStringLiteral("template package ID[,ID...] OUT.cvt [PROGRAM_FOLDER]"),
         Cli::templatePackage},
        {{QStringLiteral("datafile"), QStringLiteral("show")},
         QStringLiteral("datafile show FILE"),
         Cli::datafileShow},
        {{QStringLiteral("theme")}, QStringLiteral("theme N FILE"), Cli::theme},
        {{QStringLiteral("project"), QStringLiteral("new")},
         QStringLiteral("project new TEMPLATE_ID THEME OUT.cv5"),
         Cli::projectNew},
        {{QStringLiteral("project"), QStringLiteral("info")},
         QStringLiteral("project info FILE.cv5"),
         Cli::projectInfo},
        {{QStringLiteral("publish")},
         QStringLiteral("publish FILE.cv5 OUTDIR [--base URL] [--responsive]"),
         Cli::publish},
        {{QStringLiteral("share")},
         QStringLiteral("share FILE.cv5 --server URL [--title TEXT] [--desc TEXT] [--responsive]"),
         Cli::share},
        {{QStringLiteral("package"), QStringLiteral("install")},
         QStringLiteral("package install FILE.cvt [PROGRAM_FOLDER] [--replace]"),
         Cli::packageInstall},
        {{QStringLiteral("ftp"), QStringLiteral("upload")},
         QStringLiteral("ftp upload FOLDER --host HOST [--port N] [--user NAME] [--dir REMOTE] "
                        "[--active] [--tls] [--ca-file PEM]"),
         Cli::ftpUpload},
        {{QStringLiteral("import"), QStringLiteral("regions")},
         QStringLiteral("import regions FILE.cv5 DATA --key COLUMN --key-type id|name|iso2|iso3 "
                        "--set FIELD=COLUMN... [--unmatched leave-out|keep] [--decimal-comma] "
                        "[--out OUT.cv5]"),
         Cli::importRegions},
    };
    return list;
}

// Items joined with ", " in lines that fit a terminal, each line indented.
QString wrapped(const QStringList &items, const QString &indent)
{
    // Greedy wrapping. An item joins the current line unless a space plus the item would take the
    // line past 80 characters. A line holding only the indent always takes the item, so an
    // over-long item gets a line of its own. Every item but the last carries a comma. With indent
    // "  " and items "a" and "b", the result is "  a, b\n".
    QString text;
    QString line = indent;
    for (int i = 0; i < items.size(); ++i) {
        const QString item = items[i] + (i + 1 < items.size() ? QStringLiteral(",") : QString());
        if (line.size() > indent.size() && line.size() + 1 + item.size() > 80) {
            text += line + QLatin1Char('\n');
            line = indent;
        }
        line += (line.size() > indent.size() ? QStringLiteral(" ") : QString()) + item;
    }
    // The last line is always added, so an empty list yields just the indent and a newline.
    return text + line + QLatin1Char('\n');
}

QString usageText()
{
    // One line per command in table order, then the wrapped element kinds and statement functions,
    // the theme range taken from kColorThemeCount, and the exit codes.
    QString text = QStringLiteral("Usage: cartavo-cli COMMAND ...\nCommands:\n");
    for (const Command &command : commands())
        text += QStringLiteral("  cartavo-cli ") + command.synopsis + QLatin1Char('\n');
    text += QStringLiteral("  cartavo-cli --help | --version\n\n");
    text += QStringLiteral("KIND of usermap element:\n") +
            wrapped(Cli::usermapElementKinds(), QStringLiteral("  "));
    text += QStringLiteral("FUNCTION of usermap statement:\n") +
            wrapped(Cli::usermapStatementFunctions(), QStringLiteral("  "));
    text += QStringLiteral("N of theme: a colour theme from 1 to %1\n\n").arg(kColorThemeCount);
    text += QStringLiteral(
        "Exit codes: 0 success, 1 a file that cannot be opened or an element that does not\n"
        "exist, 2 a file that is not what it should be (text that does not parse, a member of\n"
        "the wrong JSON type), 3 a data file that cannot be read (datafile show: not UTF-16\n"
        "text; import: not a table), 4 a project or package that is not valid (or a package\n"
        "that would replace installed templates, without --replace), 5 a project\n"
        "that cannot be saved or published, 6 a sharing server that gives no upload id and\n"
        "address or refused files, 7 an FTP connection or server failure (password from\n"
        "CARTAVO_FTP_PASSWORD), 8 no row of the data file matched a region, 64 wrong arguments.\n");
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(CARTAVO_VERSION));
    // The program path is dropped, leaving only what the user typed.
    const QStringList args = app.arguments().mid(1);
    // Help and version are recognised only as the sole argument. "--help" after command words is
    // passed to that command.
    if (args == QStringList{QStringLiteral("--help")} ||
        args == QStringList{QStringLiteral("-h")}) {
        Cli::out(usageText().toUtf8());
        return Cli::Ok;
    }
    if (args == QStringList{QStringLiteral("--version")}) {
        Cli::outLine(QStringLiteral("cartavo-cli ") + QCoreApplication::applicationVersion());
        return Cli::Ok;
    }
    for (const Command &command : commands()) {
        // Prefix comparison: "project info a.cv5" matches ["project", "info"] and runs projectInfo
        // with ["a.cv5"]. With fewer arguments than words, mid returns a shorter list and nothing
        // matches.
        if (args.mid(0, command.words.size()) == command.words)
            return command.run(args.mid(command.words.size()));
    }
    // An empty or unknown command prints the whole usage to the error stream and exits 64.
    Cli::err(usageText().trimmed());
    return Cli::Usage;
}
