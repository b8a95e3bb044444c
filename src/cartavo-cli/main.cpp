// SPDX-License-Identifier: GPL-3.0-or-later
// cartavo-cli: scripting and batch work on projects and data, without windows.
#include "commands.h"

#include <QCoreApplication>

#include <functional>

namespace {

struct Command
{
    QStringList words;
    QString synopsis;
    std::function<int(const QStringList &)> run;
};

const QList<Command> &commands()
{
    static const QList<Command> list = {
        {{QStringLiteral("usermap"), QStringLiteral("new")},
         QStringLiteral("usermap new --mapdata FILE --title T [--subtitle S] --size WxH "
                        "--view ZOOM,LAT,LNG"), Cli::usermapNew},
        {{QStringLiteral("usermap"), QStringLiteral("format")},
         QStringLiteral("usermap format [--indented] FILE"), Cli::usermapFormat},
        {{QStringLiteral("usermap"), QStringLiteral("element")},
         QStringLiteral("usermap element FILE KIND [ID]"), Cli::usermapElement},
        {{QStringLiteral("usermap"), QStringLiteral("statement")},
         QStringLiteral("usermap statement FILE FUNCTION [ARG]"), Cli::usermapStatement},
        {{QStringLiteral("usermap"), QStringLiteral("summary")},
         QStringLiteral("usermap summary FILE"), Cli::usermapSummary},
        {{QStringLiteral("mapdata"), QStringLiteral("regions")},
         QStringLiteral("mapdata regions FILE"), Cli::mapdataRegions},
        {{QStringLiteral("templates")},
         QStringLiteral("templates [PROGRAM_FOLDER]"), Cli::templates},
        {{QStringLiteral("datafile"), QStringLiteral("show")},
         QStringLiteral("datafile show FILE"), Cli::datafileShow},
        {{QStringLiteral("theme")}, QStringLiteral("theme N FILE"), Cli::theme},
    };
    return list;
}

int usage()
{
    QString text = QStringLiteral("Usage: cartavo-cli COMMAND ...\nCommands:\n");
    for (const Command &command : commands())
        text += QStringLiteral("  cartavo-cli ") + command.synopsis + QLatin1Char('\n');
    Cli::err(text.trimmed());
    return Cli::Usage;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    for (const Command &command : commands()) {
        if (args.mid(0, command.words.size()) == command.words)
            return command.run(args.mid(command.words.size()));
    }
    return usage();
}
