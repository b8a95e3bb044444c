// SPDX-License-Identifier: GPL-3.0-or-later
#include "categories.h"

#include "document/commands/usermapcommands.h"
#include "model/elements.h"

#include <QMessageBox>

// Wraps ChangeUserMapValue around map.categorylegend under the CategoryLegend setting, which
// sendSetting turns into one setCategoryLegend statement. parent lets it join a larger command.
QUndoCommand *categoryLegendCommand(MapDocument *document, const QString &text,
                                    const TcvCategoryLegend &legend, QUndoCommand *parent)
{
    return new ChangeUserMapValue<TcvCategoryLegend>(
        document, text, SettingChange::CategoryLegend,
        [](TcvUserMap &map) -> TcvCategoryLegend & { return map.map.categorylegend; }, legend,
        parent);
}

// The scan stops at the first item in any kind's list with this category id. A map without
// elements gives false.
bool categoryInUse(const TcvMap &map, int categoryId)
{
    for (ElementKind kind : allElementKinds()) {
        const bool used = visitElementList(map, kind, [categoryId](const auto &list) {
            for (const auto &item : list) {
                if (item->categoryid == categoryId)
                    return true;
            }
            return false;
        });
        if (used)
            return true;
    }
    return false;
}

// Without a prompt, the parent's window title titles the box. An information message returns Ok,
// so every path returns a button code.
int askOrTell(QWidget *parent, const CategoryPrompt &prompt, const QString &text, bool question)
{
    if (prompt)
        return prompt(text, question);
    if (question)
        return QMessageBox::question(parent, parent->windowTitle(), text);
    QMessageBox::information(parent, parent->windowTitle(), text);
    return QMessageBox::Ok;
}
