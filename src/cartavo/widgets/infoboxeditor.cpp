// SPDX-License-Identifier: GPL-3.0-or-later
#include "infoboxeditor.h"

#include "document/mapdocument.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

InfoboxEditor::InfoboxEditor(EditorContext &context, QWidget *parent)
    : QWidget(parent)
    , mContext(context)
    , mCode(new QPlainTextEdit(this))
{
    mCode->setObjectName(QStringLiteral("memoInfoboxHTML"));
    mCode->setPlaceholderText(tr("Infobox"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mCode);
    // setInfobox() blocks this signal, so only the user's edits are reported, each one in the
    // stored form.
    connect(mCode, &QPlainTextEdit::textChanged, this, [this] { emit infoboxEdited(infobox()); });
}

void InfoboxEditor::setDocument(MapDocument *document)
{
    mDocument = document;
}

void InfoboxEditor::setInfobox(const QString &html)
{
    // Unchanged text returns early, because setPlainText() would reset the cursor and the undo
    // history.
    if (mCode->toPlainText() == html)
        return;
    const QSignalBlocker blocker(mCode);
    mCode->setPlainText(html);
}

QString InfoboxEditor::infobox() const
{
    return storedForm(mCode->toPlainText());
}

QString InfoboxEditor::storedForm(const QString &html)
{
    // Only the marker alone, with blanks around it allowed, becomes the empty string. Any other
    // text is kept as it is, untrimmed.
    return html.trimmed() == QLatin1String("<!--IBLOCK-->") ? QString() : html;
}
