// SPDX-License-Identifier: GPL-3.0-or-later
// The style dialogs as plain functions. Each opens its dialog on the page the user looked at
// last, changes what it is given only when the user presses OK (then it also remembers the
// page shown), and says whether it did.
#pragma once

class EditorContext;
class MapDocument;
class QString;
class QWidget;
class TcvCategoryLegend;
class TcvDiv;
class TcvGeometryAbbreviationStyle;
class TcvInfoBox;
class TcvMapLabelStyle;
class TcvMapLegendItem;
class TcvMapTitle;
class TcvMarkerLabel;

// Text styles. The marker label brings its offsets along, the map title its anchor.
bool editMarkerLabelStyle(QWidget *parent, EditorContext &context, TcvMarkerLabel &label);
bool editMapLabelStyle(QWidget *parent, EditorContext &context, TcvMapLabelStyle &style);
bool editMapTitleStyle(QWidget *parent, EditorContext &context, TcvMapTitle &title);
bool editGeometryAbbrStyle(QWidget *parent, EditorContext &context,
                           TcvGeometryAbbreviationStyle &style);

// Box styles. A legend's style dialog also sets its columns, item width and anchor (and a map
// legend's icon size).
bool editMapLegendStyle(QWidget *parent, EditorContext &context, TcvMapLegendItem &legend);
bool editCategoryLegendStyle(QWidget *parent, EditorContext &context, TcvCategoryLegend &legend);
bool editInfoboxStyle(QWidget *parent, EditorContext &context, TcvInfoBox &infobox);
// A background picture loaded in the dialog is copied into the page folder on OK (under a
// free name when another file has its name); a picture no longer used stays there for undo
// and is left out when the project is saved. False also when the copy failed (said to the
// user).
bool editBackgroundStyle(QWidget *parent, EditorContext &context, const QString &pageFolder,
                         TcvDiv &box);

// The same on the open document, each OK one undoable step: the map's box, the infobox of
// the whole map, the category legend's box, the map title and the region abbreviations.
void changeMapBackgroundStyle(QWidget *parent, EditorContext &context, MapDocument &document);
void changeMapInfoboxStyle(QWidget *parent, EditorContext &context, MapDocument &document);
void changeCategoryLegendStyle(QWidget *parent, EditorContext &context, MapDocument &document);
void changeMapTitleStyle(QWidget *parent, EditorContext &context, MapDocument &document);
void changeGeometryAbbrStyle(QWidget *parent, EditorContext &context, MapDocument &document);
