// SPDX-License-Identifier: GPL-3.0-or-later
// The template's sample values: Clear Sample Values, and the question before a map with them
// leaves the editor.
#include "context/editorcontext.h"
#include "mainwindow.h"

#include "document/commands/usermapcommands.h"
#include "document/mapdocument.h"
#include "visualisation/samplevalues.h"

#include <QUndoStack>

void TfrmMain::acEditClearSampleValuesExecute()
{
    if (!mDocument || !hasRegionValues(mDocument->userMap().map.geometry))
        return;
    TcvUserMap cleared = mDocument->userMap();
    clearSampleValues(cleared.map.geometry);
    mDocument->undoStack()->push(
        new ReplaceUserMapCommand(mDocument, tr("Clear Sample Values"), cleared));
}

bool TfrmMain::confirmSampleValues(const QString &goOn)
{
    if (!mDocument || mSampleValuesConfirmed)
        return true;
    TcvUserMap sample;
    if (!loadTemplateUserMap(mContext.folders.templateFolder(), mDocument->project().MapId, sample))
        return true; // a template no longer installed has nothing to compare with
    const QList<int> ids = regionsShowingSampleValues(mDocument->userMap(), sample);
    if (ids.isEmpty())
        return true;
    QStringList names;
    for (const int id : ids.mid(0, 3)) {
        const TcvRegionItem *region = mDocument->regions().Find(id);
        names.append(region ? region->name : QString::number(id));
    }
    QString shown = names.join(QStringLiteral(", "));
    if (ids.size() > names.size())
        shown += tr(" and %n more", nullptr, int(ids.size() - names.size()));
    const QString text =
        tr("Some regions still show the sample values of the map template, not data of yours: "
           "%1.\n\nA heat map, bubble chart, pie chart or group highlight that is switched on "
           "shows them as if they were data.")
            .arg(shown);
    switch (choose(text, {goOn, tr("Clear them"), tr("Cancel")})) {
    case 0:
        mSampleValuesConfirmed = true;
        return true;
    case 1: {
        // Only what is still the template's: the user's own and imported values stay.
        TcvUserMap cleared = mDocument->userMap();
        clearTemplateValues(cleared.map.geometry, sample);
        mDocument->undoStack()->push(
            new ReplaceUserMapCommand(mDocument, tr("Clear Sample Values"), cleared));
        mSampleValuesConfirmed = true;
        return true;
    }
    default:
        return false;
    }
}
