// SPDX-License-Identifier: GPL-3.0-or-later
#include "elementpage.h"

#include "latlngdialog.h"

#include "choosers/categoryitemdialog.h"
#include "infobox/infoboxeditor.h"
#include "widgets/categorycombo.h"
#include "widgets/formkit.h"
#include "widgets/linkcombos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QUndoStack>
#include <QVBoxLayout>

// Sets only the heading and an empty row of columns; columns are added later through addColumn,
// addIdentityColumn and addInfoboxColumn.
ElementPage::ElementPage(EditorContext &context, ElementKind kind, const QString &title,
                         QWidget *parent)
    : PropertyPage(context, parent)
    , mKind(kind)
{
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("lbPageTitle"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    mColumns = new QHBoxLayout;
    mColumns->setSpacing(18);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(heading);
    layout->addLayout(mColumns, 1);
}

bool ElementPage::shows(const Selection &selection) const
{
    // A selection of this kind with no ids is not shown, which lets elementId take the first id
    // without a further check.
    return selection.isElement(mKind) && !selection.ids.isEmpty();
}

int ElementPage::elementId() const
{
    // With several elements of this kind selected, the page works on the first one; -1 means there
    // is no document or the selection is of another kind.
    if (!document() || !shows(document()->selection()))
        return -1;
    return document()->selection().ids.first();
}

QFormLayout *ElementPage::addColumn(int stretch)
{
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setVerticalSpacing(5);
    auto *column = new QVBoxLayout;
    column->addLayout(form);
    // The stretch keeps the form's rows at the top of the column.
    column->addStretch();
    mColumns->addLayout(column, stretch);
    return form;
}

QFormLayout *ElementPage::addIdentityColumn(const QString &nameHint, bool withLink)
{
    // Control names are built from the stem, as "ed<stem>Name" or "cbo<stem>Category".
    const QString stem = elementControlStem(mKind);
    QFormLayout *column = addColumn(1);
    mName = new QLineEdit(this);
    mName->setObjectName(QStringLiteral("ed%1Name").arg(stem));
    mName->setToolTip(nameHint);
    mName->setMinimumWidth(140);
    column->addRow(tr("Name"), mName);
    // Each keystroke stores the name at once, and the tooltip follows the typed text.
    connect(mName, &QLineEdit::textEdited, this, [this](const QString &name) {
        storeName(name);
        mName->setToolTip(FormKit::plainToolTip(name));
    });
    connect(mName, &QLineEdit::editingFinished, this, &ElementPage::endTypingRun);

    mCategory = new CategoryCombo(this);
    mCategory->setObjectName(QStringLiteral("cbo%1Category").arg(stem));
    column->addRow(tr("Category ID"), mCategory);
    connect(mCategory, &CategoryCombo::categoryChosen, this, &ElementPage::storeCategory);
    connect(mCategory, &CategoryCombo::addNewChosen, this, &ElementPage::addNewCategory);
    // Without a link, the column holds only the name and the category.
    if (!withLink)
        return column;

    mLink = new LinkComboBox(this);
    mLink->setObjectName(QStringLiteral("cbo%1Link").arg(stem));
    mLink->setMinimumContentsLength(18);
    mLink->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mLinkTarget = new LinkTargetComboBox(this);
    mLinkTarget->setObjectName(QStringLiteral("cbo%1LinkTarget").arg(stem));
    mLinkTarget->setMinimumContentsLength(8);
    mLinkTarget->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(mLink, 3);
    linkRow->addWidget(mLinkTarget, 1);
    column->addRow(FormKit::plainLabel(tr("Link to web address"), this));
    column->addRow(linkRow);
    // The link and its target are always stored together. Typing in the link uses the "link" key
    // and typing in the target uses "linktarget"; a target chosen without typing passes an empty
    // key.
    connect(mLink, &LinkComboBox::linkEdited, this, [this] {
        storeLink(mLink->link(), mLinkTarget->target(), typingKey(QStringLiteral("link")));
    });
    connect(mLinkTarget, &LinkTargetComboBox::targetEdited, this, [this](bool typing) {
        storeLink(mLink->link(), mLinkTarget->target(),
                  typing ? typingKey(QStringLiteral("linktarget")) : QString());
    });
    return column;
}

InfoboxEditor *ElementPage::addInfoboxColumn(const QString &kind)
{
    mInfobox = new InfoboxEditor(context(), this);
    mInfobox->setObjectName(QStringLiteral("ibx%1Infobox").arg(kind));
    mInfobox->setKindName(kind);
    mInfobox->setMinimumWidth(240);
    auto *heading = new QHBoxLayout;
    heading->addWidget(FormKit::plainLabel(tr("Show Infobox"), this));
    heading->addWidget(FormKit::plainLabel(tr("( HTML supported )"), this));
    heading->addStretch();
    auto *column = new QVBoxLayout;
    column->addLayout(heading);
    column->addWidget(mInfobox, 1);
    mColumns->addLayout(column, 2);
    // Every reported change of the infobox is stored under the "infobox" typing key.
    connect(mInfobox, &InfoboxEditor::infoboxEdited, this, [this](const QString &html) {
        storeInfobox(html, typingKey(QStringLiteral("infobox")));
    });
    return mInfobox;
}

void ElementPage::documentChanged()
{
    // The infobox needs the document for its media folder and style.
    if (mInfobox)
        mInfobox->setDocument(document());
}

// Keeps the same key, such as "name#4", while the same field is edited and the undo stack index
// still equals the one after this page's last push. Another field, or an index that has moved,
// raises mRun and gives "name#5"; without a document, every call starts a new run.
QString ElementPage::typingKey(const QString &field)
{
    QUndoStack *stack = document() ? document()->undoStack() : nullptr;
    if (!stack || field != mRunField || stack->index() != mRunIndex) {
        ++mRun;
        mRunField = field;
    }
    return field + QLatin1Char('#') + QString::number(mRun);
}

void ElementPage::pushEdit(QUndoCommand *command)
{
    push(command);
    // Records the stack index after the push, so that the next typingKey call for the same field
    // continues the run.
    if (document())
        mRunIndex = document()->undoStack()->index();
}

std::optional<QPointF> ElementPage::askLatLng(double lat, double lng)
{
    TfrmLatLng dialog(lat, lng, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The point holds the longitude as x and the latitude as y; a cancelled dialog gives no value.
    return QPointF(dialog.longitude(), dialog.latitude());
}

void ElementPage::fillSharedRows(const QString &name, int categoryId, const QString &link,
                                 const QString &linkTarget, const QString &infobox)
{
    if (mName) {
        // Setting the same text again would move the caret to the end while the user types, so
        // only a changed name is set.
        if (mName->text() != name)
            mName->setText(name);
        mName->setToolTip(FormKit::plainToolTip(name));
    }
    // Each control is filled only if its column was added.
    if (mCategory)
        mCategory->setCategories(document()->userMap().map.categorylegend.categoryitems,
                                 categoryId);
    if (mLink) {
        mLink->setLink(link);
        mLinkTarget->setTarget(linkTarget);
    }
    // setInfobox emits nothing, so a refill never counts as an edit.
    if (mInfobox)
        mInfobox->setInfobox(infobox);
}

void ElementPage::addNewCategory()
{
    // Nothing happens without a document or a selected element of this kind.
    if (!document() || elementId() < 0)
        return;
    const auto legend = TfrmCategoryItem::editCategories(this, document()->userMap().map);
    if (legend) {
        // The new categories and the element's place among them are one step.
        auto *step = new QUndoCommand(tr("Add Category"));
        // The legend change and the category change are both children of one parent step, so a
        // single undo takes back both.
        categoryLegendCommand(document(), tr("Add Category"), *legend, step);
        categoryCommand(0, step);
        pushEdit(step);
    }
    // Cancel keeps the category the element had; OK lists the new categories.
    refill();
}

QString elementControlStem(ElementKind kind)
{
    QString stem = elementKindInfo(kind).functionSuffix;
    // The stem is the kind's function suffix without its last character: "Xs" would give "X".
    stem.chop(1);
    return stem;
}
