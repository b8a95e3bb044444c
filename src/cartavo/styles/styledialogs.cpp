// SPDX-License-Identifier: GPL-3.0-or-later
#include "styledialogs.h"

#include "boxstyledialog.h"
#include "textstyledialog.h"

#include "base/mediafiles.h"
#include "context/editorcontext.h"
#include "document/commands/usermapcommands.h"

#include "model/legend.h"
#include "model/marker.h"
#include "model/usermap.h"

#include <QMessageBox>

namespace {

// A text style dialog reads the style in its constructor, so only store is needed here. On Cancel,
// both the style and the remembered page are left untouched.
template<class Style>
bool editTextStyle(QWidget *parent, TextStyleDialog::Member member, CategoryIndexSection &section,
                   Style &style)
{
    TextStyleDialog dialog(member, style, parent);
    if (dialog.execRemembering(section) != QDialog::Accepted)
        return false;
    dialog.store(style);
    return true;
}

// The box dialog is filled through the load overload for Value's type, so Value must be one of the
// four types that BoxStyleDialog loads and stores.
template<class Value>
bool editBox(QWidget *parent, BoxStyleDialog::Member member, CategoryIndexSection &section,
             Value &value)
{
    BoxStyleDialog dialog(member, parent);
    dialog.load(value);
    if (dialog.execRemembering(section) != QDialog::Accepted)
        return false;
    dialog.store(value);
    return true;
}

// Runs an edit on a copy of one value of the user map and pushes the copy as one command.
template<class T>
void changeUserMapValue(MapDocument &document, const QString &text, SettingChange change,
                        typename ChangeUserMapValue<T>::Accessor accessor,
                        const std::function<bool(T &)> &edit)
{
    // The edit works on a copy, so a cancelled or failed edit leaves the map untouched and pushes
    // nothing. Only a true result reaches the undo stack.
    T copy = accessor(document.userMap());
    if (!edit(copy))
        return;
    // QUndoStack::push runs the new command's redo at once. The command keeps the accessor so that
    // it can find the same value in the map again for undo and redo.
    document.undoStack()->push(
        new ChangeUserMapValue<T>(&document, text, change, std::move(accessor), copy));
}

} // namespace

// The offsets live beside the style in the label. They are handed to the dialog before it runs and
// read back only after OK, and setOffsets replaces the 0, 0 that the constructor put in.
bool editMarkerLabelStyle(QWidget *parent, EditorContext &context, TcvMarkerLabel &label)
{
    TextStyleDialog dialog(TextStyleDialog::Member::MarkerLabel, label.style, parent);
    dialog.setOffsets(label.offsetX, label.offsetY);
    if (dialog.execRemembering(context.settings.MarkerLabelStyle) != QDialog::Accepted)
        return false;
    dialog.store(label.style);
    label.offsetX = dialog.offsetX();
    label.offsetY = dialog.offsetY();
    return true;
}

bool editMapLabelStyle(QWidget *parent, EditorContext &context, TcvMapLabelStyle &style)
{
    return editTextStyle(parent, TextStyleDialog::Member::MapLabel, context.settings.MapLabelStyle,
                         style);
}

bool editMapTitleStyle(QWidget *parent, EditorContext &context, TcvMapTitle &title)
{
    TextStyleDialog dialog(TextStyleDialog::Member::MapTitle, title.style, parent);
    // This has to follow construction, because the constructor selects anchor 2. An anchor outside
    // 1 to 9 leaves no item selected, and anchor() then gives 0 unless the user picks one.
    dialog.setAnchor(title.anchor);
    if (dialog.execRemembering(context.settings.MapTitleStyle) != QDialog::Accepted)
        return false;
    dialog.store(title.style);
    title.anchor = dialog.anchor();
    return true;
}

bool editGeometryAbbrStyle(QWidget *parent, EditorContext &context,
                           TcvGeometryAbbreviationStyle &style)
{
    return editTextStyle(parent, TextStyleDialog::Member::Abbreviation,
                         context.settings.GeometryAbbrStyle, style);
}

bool editMapLegendStyle(QWidget *parent, EditorContext &context, TcvMapLegendItem &legend)
{
    return editBox(parent, BoxStyleDialog::Member::MapLegend, context.settings.MapLegendStyle,
                   legend);
}

bool editCategoryLegendStyle(QWidget *parent, EditorContext &context, TcvCategoryLegend &legend)
{
    return editBox(parent, BoxStyleDialog::Member::CategoryLegend,
                   context.settings.CategoryLegendStyle, legend);
}

bool editInfoboxStyle(QWidget *parent, EditorContext &context, TcvInfoBox &infobox)
{
    return editBox(parent, BoxStyleDialog::Member::Infobox, context.settings.InfoboxStyle, infobox);
}

bool editBackgroundStyle(QWidget *parent, EditorContext &context, const QString &pageFolder,
                         TcvDiv &box)
{
    // This does not use editBox, because a picture loaded in the dialog has to be copied before
    // the result is kept.
    BoxStyleDialog dialog(BoxStyleDialog::Member::Background, parent);
    dialog.load(box);
    if (dialog.execRemembering(context.settings.BackgroundStyle) != QDialog::Accepted)
        return false;
    // The result is stored into a copy, so if copying the picture fails, box keeps its old value
    // and false is returned as for Cancel. The remembered page has already been saved by
    // execRemembering at that point.
    TcvDiv edited = box;
    dialog.store(edited);
    if (!dialog.chosenImage().isEmpty()) {
        // The returned name replaces the file name that store wrote, since the copy may get a
        // different, free name in the page folder. An empty name is treated as a failed copy.
        const QString name = MediaFiles::placeInto(dialog.chosenImage(), pageFolder);
        if (name.isEmpty()) {
            QMessageBox::warning(parent, dialog.windowTitle(),
                                 QStringLiteral("Cannot copy \"%1\" to the map's folder.")
                                     .arg(dialog.chosenImage()));
            return false;
        }
        edited.style.backgroundImage = name;
    }
    box = edited;
    return true;
}

void changeMapBackgroundStyle(QWidget *parent, EditorContext &context, MapDocument &document)
{
    // The page folder is read once, before the dialog runs. The lambda captures it by reference,
    // which works because the lambda runs inside changeUserMapValue while the local still exists.
    const QString pageFolder = document.pageFolder();
    changeUserMapValue<TcvDiv>(
        document, QStringLiteral("Background Color and Style"), SettingChange::PageOnly,
        [](TcvUserMap &map) -> TcvDiv & { return map.div; },
        [&](TcvDiv &box) { return editBackgroundStyle(parent, context, pageFolder, box); });
}

void changeMapInfoboxStyle(QWidget *parent, EditorContext &context, MapDocument &document)
{
    changeUserMapValue<TcvInfoBox>(
        document, QStringLiteral("Infobox Style"), SettingChange::PageOnly,
        [](TcvUserMap &map) -> TcvInfoBox & { return map.infobox; },
        [&](TcvInfoBox &infobox) { return editInfoboxStyle(parent, context, infobox); });
}

void changeCategoryLegendStyle(QWidget *parent, EditorContext &context, MapDocument &document)
{
    // Unlike the background and infobox changes, which pass PageOnly, this one passes the
    // CategoryLegend kind of SettingChange to the command.
    changeUserMapValue<TcvCategoryLegend>(
        document, QStringLiteral("Category Legend Style"), SettingChange::CategoryLegend,
        [](TcvUserMap &map) -> TcvCategoryLegend & { return map.map.categorylegend; },
        [&](TcvCategoryLegend &legend) {
            return editCategoryLegendStyle(parent, context, legend);
        });
}

void changeMapTitleStyle(QWidget *parent, EditorContext &context, MapDocument &document)
{
    changeUserMapValue<TcvMapTitle>(
        document, QStringLiteral("Map Title Style"), SettingChange::MapTitle,
        [](TcvUserMap &map) -> TcvMapTitle & { return map.map.maptitle; },
        [&](TcvMapTitle &title) { return editMapTitleStyle(parent, context, title); });
}

void changeGeometryAbbrStyle(QWidget *parent, EditorContext &context, MapDocument &document)
{
    changeUserMapValue<TcvGeometryAbbreviationStyle>(
        document, QStringLiteral("Regions Abbreviation Style"), SettingChange::PageOnly,
        [](TcvUserMap &map) -> TcvGeometryAbbreviationStyle & {
            return map.map.geometry_default.geometryAbbreviation.style;
        },
        [&](TcvGeometryAbbreviationStyle &style) {
            return editGeometryAbbrStyle(parent, context, style);
        });
}
