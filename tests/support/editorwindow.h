// SPDX-License-Identifier: GPL-3.0-or-later
// A main window for panel tests: a fresh working folder, a recording page, and the window's
// questions answered by the test (each question is kept).
#pragma once

#include "bridge/recordingpagehost.h"
#include "context/editorcontext.h"
#include "editor/mainwindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <memory>

class EditorWindow
{
public:
    EditorWindow() : context(QStringLiteral(PROGRAMDIR), dir.filePath(QStringLiteral("work")))
    {
        context.setSettingsFile(dir.filePath(QStringLiteral("CartavoHTML5.ini")));
        context.loadCatalogue();
        host = new RecordingPageHost;
        window = std::make_unique<TfrmMain>(context, host);
        window->setStartWizardShown(true);
        window->setQuestionAnswerProvider([this](const QString &text) {
            questions.append(text);
            return answer;
        });
    }

    ~EditorWindow()
    {
        window.reset();
        delete host;
    }

    // A new World map (theme 1), its page loaded.
    bool newWorld()
    {
        if (!window->NewProjectFromTemplate(101, 1))
            return false;
        host->finishLoad();
        host->takeStatements();
        return true;
    }

    MapDocument *document() const { return window->document(); }
    QUndoStack *undoStack() const { return window->document()->undoStack(); }

    template<class T>
    T *find(const QString &name) const
    {
        return window->findChild<T *>(name);
    }

    QTemporaryDir dir;
    EditorContext context;
    RecordingPageHost *host = nullptr;
    std::unique_ptr<TfrmMain> window;
    QStringList questions;
    int answer = QMessageBox::Yes;
};

// Answers the next colour dialog with a colour (an invalid colour cancels it).
inline void answerNextColorDialog(const QColor &color)
{
    QTimer::singleShot(0, qApp, [color] {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!color.isValid()) {
            dialog->reject();
            return;
        }
        dialog->setCurrentColor(color);
        dialog->accept();
    });
}
