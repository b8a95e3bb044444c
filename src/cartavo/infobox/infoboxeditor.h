// SPDX-License-Identifier: GPL-3.0-or-later
// The infobox editor that the region page and the element pages share: shows an infobox and
// reports every change the user makes to it. The infobox is HTML by design.
//
// Two ways of editing, chosen by two radio buttons: "Rich Text Editor", where a block made by
// the infobox wizard is shown as a rendered preview (a click into it opens the wizard), and
// "HTML Code Editor", free HTML typed into a code field. Which one shows follows the content:
// a block opens as rich text, anything else as HTML.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class EditorContext;
class MapDocument;
class PageHost;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

class InfoboxEditor : public QWidget
{
    Q_OBJECT

public:
    explicit InfoboxEditor(EditorContext &context, QWidget *parent = nullptr);

    // The open document: where pictures and media are copied, and the infobox style.
    void setDocument(MapDocument *document);

    // Names the controls after the page's element ("Region", "Marker", "MapPath", "MapPoly",
    // "MapRect" or "MapCurve"). Only the region page keeps the code visible beside the preview;
    // without a kind the code is "memoInfoboxHTML" and always visible.
    void setKindName(const QString &kind);

    // Shows an infobox; emits nothing.
    void setInfobox(const QString &html);
    // The infobox as it is stored: the empty block marker alone counts as no infobox.
    QString infobox() const;

    static QString storedForm(const QString &html);

    bool isRichText() const;
    // The Edit button and a click into the preview: the wizard on the current content; its
    // result replaces the content as one edit.
    void openWizard();

    // Makes the preview's browser (with the view to show, owned by parent). By default (and
    // when given none) a Qt WebEngine view; tests give a recording page host. Applies to the
    // previews made after.
    using PreviewHostFactory = std::function<PageHost *(QWidget *parent, QWidget **view)>;
    static void setPreviewHostFactory(PreviewHostFactory factory);
    // The preview's browser, once a preview was shown.
    PageHost *previewHost() const { return mPreviewHost; }

    // Without a question box, for tests: the answer to the switch question.
    void setQuestionAnswerProvider(std::function<int(const QString &)> provider);

signals:
    // Every change made by the user, in the stored form.
    void infoboxEdited(const QString &html);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void codeChanged();
    void richTextChosen();
    void htmlChosen();
    void showMode(bool richText);
    void rebuildPreview();
    void buildPreview();
    int ask(const QString &question);

    EditorContext &mContext;
    QPointer<MapDocument> mDocument;
    QString mKind;   // none: named and shown as on the region page
    QString mStored; // the infobox as last filled or reported
    QRadioButton *mRichText;
    QRadioButton *mHtml;
    QPushButton *mEdit;
    QWidget *mPreview;
    QVBoxLayout *mPreviewLayout;
    QPlainTextEdit *mCode;
    PageHost *mPreviewHost = nullptr;
    bool mFilling = false;
    bool mPreviewStale = false;
    std::function<int(const QString &)> mQuestionAnswerProvider;
};
