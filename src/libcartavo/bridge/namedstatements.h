// SPDX-License-Identifier: GPL-3.0-or-later
// The statements of the page named as the engine names its functions, built from a document:
// what the command line prints and the shared statement fixture is written in.
#pragma once

#include "model/usermap.h"

#include <QString>
#include <QStringList>

namespace PageStatements {

struct NamedStatement
{
    enum Status { Built, BadArgument, NoSuchElement, UnknownFunction };
    Status status = Built;
    QString text; // the statement, or what is wrong
};

// function is an engine function (setMarkers, delMapPaths, setMode, getLatLng, ...). arg is
// an element id for the element functions (setGeometries without one sends every region),
// KEY=true|false for setZoomSetting, a tool name for setMode, and empty for the others,
// which send the document's own setting.
NamedStatement statementByName(const TcvUserMap &doc, int userMapId, const QString &function,
                               const QString &arg);

// Every function statementByName knows, with what its argument takes ("setMarkers ID",
// "setMode edit|marker|...").
QStringList namedStatementSynopses();

} // namespace PageStatements
