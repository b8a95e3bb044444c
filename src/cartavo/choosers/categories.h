// SPDX-License-Identifier: GPL-3.0-or-later
// What the category dialogs share: the one command through which the list of categories and
// the category legend reach the document, and how they ask the user.
#pragma once

#include "model/usermap.h"

#include <functional>

class MapDocument;
class QUndoCommand;
class QWidget;

// The command that replaces the category legend; the page is sent the whole legend.
QUndoCommand *categoryLegendCommand(MapDocument *document, const QString &text,
                                    const TcvCategoryLegend &legend,
                                    QUndoCommand *parent = nullptr);

// Whether any element of the map (markers to legends) belongs to the category.
bool categoryInUse(const TcvMap &map, int categoryId);

// Answers the questions and takes the messages of the category dialogs; tests answer instead
// of the user. Returns QMessageBox::Yes or No for questions.
using CategoryPrompt = std::function<int(const QString &text, bool question)>;
// Asks through prompt, or the user when there is none.
int askOrTell(QWidget *parent, const CategoryPrompt &prompt, const QString &text, bool question);
