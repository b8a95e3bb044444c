// SPDX-License-Identifier: GPL-3.0-or-later
// What the property pages of markers, map labels, shapes and legends share: the element they
// show (the selection), the rows for name, category, link and infobox, typing runs that undo
// as one step per field, and the new-element template that learns from every edit.
#pragma once

#include "propertypage.h"

#include "context/editorcontext.h"
#include "document/commands/elementcommands.h"

#include <QLabel>
#include <QPointF>

#include <optional>

class CategoryCombo;
class InfoboxEditor;
class LinkComboBox;
class LinkTargetComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;

class ElementPage : public PropertyPage
{
    Q_OBJECT

public:
    ElementPage(EditorContext &context, ElementKind kind, const QString &title,
                QWidget *parent = nullptr);

    bool shows(const Selection &selection) const override;
    ElementKind kind() const { return mKind; }
    // The element shown, or -1.
    int elementId() const;

protected:
    // A new column of labelled rows beside the others.
    QFormLayout *addColumn(int stretch = 0);
    // The first column: name, category and, for kinds with one, the link; the controls are
    // named after the kind (edMarkerName, cboMarkerCategory, cboMarkerLink, ...).
    QFormLayout *addIdentityColumn(const QString &nameHint, bool withLink);
    InfoboxEditor *addInfoboxColumn(const QString &kind);

    // The key under which consecutive edits of one field undo as one step. A run ends when
    // the user leaves the field or anything else reaches the undo stack.
    QString typingKey(const QString &field);
    void endTypingRun() { mRunField.clear(); }
    // Pushes an edit of the element and remembers where the typing run stands.
    void pushEdit(QUndoCommand *command);

    // The latitude and longitude dialog: the typed place (y latitude, x longitude) after OK.
    std::optional<QPointF> askLatLng(double lat, double lng);

    // Shows name, category, link and infobox of the element.
    void fillSharedRows(const QString &name, int categoryId, const QString &link,
                        const QString &linkTarget, const QString &infobox);

    // The element with these values (called by the shared rows).
    virtual void storeName(const QString &name) = 0;
    virtual void storeCategory(int id) = 0;
    virtual void storeLink(const QString &link, const QString &target, const QString &key) = 0;
    virtual void storeInfobox(const QString &infobox, const QString &key) = 0;
    // A command that gives the element this category, as a child of parent.
    virtual QUndoCommand *categoryCommand(int id, QUndoCommand *parent) = 0;

    QLineEdit *mName = nullptr;
    CategoryCombo *mCategory = nullptr;
    LinkComboBox *mLink = nullptr;
    LinkTargetComboBox *mLinkTarget = nullptr;
    InfoboxEditor *mInfobox = nullptr;

private:
    void addNewCategory();
    void documentChanged() override;

    ElementKind mKind;
    QHBoxLayout *mColumns;
    QString mRunField;
    int mRun = 0;
    int mRunIndex = -1;
};

// The page of one item type: reads the shown element, and writes it back through
// ChangeElementCommand, teaching the kind's template on the way.
template<class Item>
class TypedElementPage : public ElementPage
{
public:
    using ElementPage::ElementPage;

protected:
    const Item *element() const
    {
        const int id = elementId();
        if (!document() || id < 0)
            return nullptr;
        return elementList<Item>(document()->userMap(), kind()).Find(id);
    }

    // Changes the shown element with edit(item); one undo step, or part of a typing run
    // when a merge key is given. Nothing happens while the page is being filled.
    template<class Edit>
    void store(const QString &mergeKey, Edit &&edit)
    {
        const Item *current = element();
        if (isFilling() || !current)
            return;
        Item changed = *current;
        edit(changed);
        context().elementTemplates.learnFrom(kind(), changed);
        pushEdit(new ChangeElementCommand<Item>(document(), kind(), changed, mergeKey));
    }

    virtual void fillElement(const Item &item) = 0;

public:
    // The latitude and longitude dialog on the shown marker or map label.
    void editLatLng()
    {
        const Item *item = element();
        if constexpr (requires { item->lat; }) {
            if (!item)
                return;
            const std::optional<QPointF> place = askLatLng(item->lat, item->lng);
            if (!place)
                return;
            store(QString(), [&](Item &changed) {
                changed.lat = place->y();
                changed.lng = place->x();
            });
            refill();
        }
    }

protected:
    void fill() final
    {
        const Item *item = element();
        if (!item)
            return;
        if constexpr (requires { item->link; })
            fillSharedRows(item->name, item->categoryid, item->link, item->link_target,
                           item->infobox);
        else
            fillSharedRows(item->name, item->categoryid, QString(), QString(), QString());
        fillElement(*item);
    }

    void storeName(const QString &name) override
    {
        store(typingKey(QStringLiteral("name")), [&](Item &item) { item.name = name; });
    }
    void storeCategory(int id) override
    {
        store(QString(), [&](Item &item) { item.categoryid = id; });
    }
    void storeLink(const QString &link, const QString &target, const QString &key) override
    {
        if constexpr (requires(Item item) { item.link; }) {
            store(key, [&](Item &item) {
                item.link = link;
                item.link_target = target;
            });
        }
    }
    void storeInfobox(const QString &infobox, const QString &key) override
    {
        if constexpr (requires(Item item) { item.infobox; })
            store(key, [&](Item &item) { item.infobox = infobox; });
    }
    QUndoCommand *categoryCommand(int id, QUndoCommand *parent) override
    {
        Item changed = *element();
        changed.categoryid = id;
        return new ChangeElementCommand<Item>(document(), kind(), changed, QString(), parent);
    }
};

// "Marker" in sbDeleteMarker, "MapLabel" in sbDeleteMapLabel, ...: the stem of the names the
// pages and the lists give their controls.
QString elementControlStem(ElementKind kind);
