// SPDX-License-Identifier: GPL-3.0-or-later
// The infobox editor that the region page and the element pages share: shows an infobox and
// reports every change the user makes to it. The infobox is HTML by design.
#pragma once

#include <QPointer>
#include <QWidget>

class EditorContext;
class MapDocument;
class QPlainTextEdit;

class InfoboxEditor : public QWidget
{
    Q_OBJECT

public:
    explicit InfoboxEditor(EditorContext &context, QWidget *parent = nullptr);

    // The open document: where pictures and media are copied, and the infobox style.
    void setDocument(MapDocument *document);

    // Shows an infobox; emits nothing.
    void setInfobox(const QString &html);
    // The infobox as it is stored: the empty block marker alone counts as no infobox.
    QString infobox() const;

    static QString storedForm(const QString &html);

signals:
    // Every change made by the user, in the stored form.
    void infoboxEdited(const QString &html);

private:
    EditorContext &mContext;
    QPointer<MapDocument> mDocument;
    QPlainTextEdit *mCode;
};
