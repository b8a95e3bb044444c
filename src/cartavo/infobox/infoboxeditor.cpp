// SPDX-License-Identifier: GPL-3.0-or-later
#include "infoboxeditor.h"

#include "bridge/webpagehost.h"
#include "context/editorcontext.h"
#include "document/mapdocument.h"
#include "infoboxblock.h"
#include "infoboxwizard.h"
#include "styles/styledialogs.h"

#include "base/color.h"
#include "base/files.h"
#include "base/pagefiles.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Written into the working folder; every editor writes to this same file name.
const QString kPreviewFile = QStringLiteral("infobox.html");
const QString kMediaFolder = QStringLiteral("mapmedia");

PageHost *makeBrowser(QWidget *parent, QWidget **view)
{
    // The browser is returned as the view through the out parameter, and the page host is a child
    // of the browser, so the host goes away with the view.
    auto *browser = new BrowserView(parent);
    *view = browser;
    return new WebPageHost(browser, browser);
}

InfoboxEditor::PreviewHostFactory &previewHostFactory()
{
    // A function-local static shared by all editors. A factory set later only matters to editors
    // that have not yet built their host, because buildPreview makes it once.
    static InfoboxEditor::PreviewHostFactory factory = makeBrowser;
    return factory;
}

} // namespace

InfoboxEditor::InfoboxEditor(EditorContext &context, QWidget *parent)
    : QWidget(parent)
    , mContext(context)
    , mRichText(new QRadioButton(QStringLiteral("Rich Text Editor"), this))
    , mHtml(new QRadioButton(QStringLiteral("HTML Code Editor"), this))
    , mEdit(new QPushButton(QStringLiteral("Edit"), this))
    , mPreview(new QWidget(this))
    , mPreviewLayout(new QVBoxLayout(mPreview))
    , mCode(new QPlainTextEdit(this))
{
    mEdit->hide();
    mPreviewLayout->setContentsMargins(0, 0, 0, 0);
    // At least nine text lines high, and hidden until rich text mode shows it.
    mPreview->setMinimumHeight(fontMetrics().height() * 9);
    mPreview->hide();
    mCode->setPlaceholderText(tr("Infobox"));
    auto *style = new QLabel(QStringLiteral("<a href=\"style\">Infobox Style...</a>"), this);
    style->setObjectName(QStringLiteral("lbInfoboxStyle"));
    style->setToolTip(QStringLiteral("How the infoboxes of the whole map look"));

    auto *modes = new QHBoxLayout;
    modes->addWidget(mRichText);
    modes->addWidget(mHtml);
    modes->addStretch();
    modes->addWidget(style);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(modes);
    layout->addWidget(mPreview, 1);
    layout->addWidget(mCode, 1);
    mCode->setObjectName(QStringLiteral("memoInfoboxHTML"));
    // Checked before the toggled signals are connected, so building the editor never asks the
    // reset question.
    mHtml->setChecked(true);

    connect(mCode, &QPlainTextEdit::textChanged, this, &InfoboxEditor::codeChanged);
    connect(mRichText, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            richTextChosen();
    });
    connect(mHtml, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            htmlChosen();
    });
    connect(mEdit, &QPushButton::clicked, this, &InfoboxEditor::openWizard);
    connect(style, &QLabel::linkActivated, this, [this] {
        if (mDocument)
            changeMapInfoboxStyle(this, mContext, *mDocument);
    });
}

// Object names follow the kind, for example "Point" gives "richPointInfobox". mKind also decides
// in showMode whether the code stays visible in rich text mode.
void InfoboxEditor::setKindName(const QString &kind)
{
    mKind = kind;
    mCode->setObjectName(QStringLiteral("rich%1Infobox").arg(kind));
    mPreview->setObjectName(QStringLiteral("crm%1Infobox").arg(kind));
    mRichText->setObjectName(QStringLiteral("rb%1RichTextEditor").arg(kind));
    mHtml->setObjectName(QStringLiteral("rb%1HTMLEditor").arg(kind));
    mEdit->setObjectName(QStringLiteral("bb%1InfoBoxEdit").arg(kind));
}

void InfoboxEditor::setDocument(MapDocument *document)
{
    // Drops this editor's connections to the old document, so its signals no longer rebuild the
    // preview.
    if (mDocument)
        mDocument->disconnect(this);
    mDocument = document;
    if (!document)
        return;
    // The preview shows the infobox style of the map; a new style shows at once.
    connect(document, &MapDocument::settingChanged, this, [this](SettingChange change) {
        if (change == SettingChange::PageOnly)
            rebuildPreview();
    });
    connect(document, &MapDocument::userMapReplaced, this, &InfoboxEditor::rebuildPreview);
}

void InfoboxEditor::setPreviewHostFactory(PreviewHostFactory factory)
{
    // An empty factory brings back the browser default.
    previewHostFactory() = factory ? std::move(factory) : makeBrowser;
}

void InfoboxEditor::setQuestionAnswerProvider(std::function<int(const QString &)> provider)
{
    mQuestionAnswerProvider = std::move(provider);
}

void InfoboxEditor::setInfobox(const QString &html)
{
    // An empty infobox opens in rich text mode with an empty code box: the block marker is
    // the wizard's business, not something to show.
    const QString text = storedForm(html.trimmed().isEmpty() ? QString() : html);
    // While the flag is set, codeChanged returns at once, so loading an infobox is never reported
    // as an edit. Setting the text only when it differs avoids rewriting an identical text.
    mFilling = true;
    if (mCode->toPlainText() != text)
        mCode->setPlainText(text);
    mStored = text;
    // Empty content or a block opens in rich text mode, and free HTML opens in the code editor.
    showMode(text.isEmpty() || InfoboxBlock::isBlock(text));
    mFilling = false;
}

QString InfoboxEditor::infobox() const
{
    return storedForm(mCode->toPlainText());
}

QString InfoboxEditor::storedForm(const QString &html)
{
    // Surrounding blanks are ignored for the comparison. For example, " <!--IBLOCK-->\n" is stored
    // as an empty string, while any other text is kept exactly as given.
    return html.trimmed() == InfoboxBlock::kMarker ? QString() : html;
}

bool InfoboxEditor::isRichText() const
{
    return mRichText->isChecked();
}

void InfoboxEditor::codeChanged()
{
    if (mFilling)
        return;
    // Only a change of what is stored is an edit (the marker alone and nothing are the same).
    if (infobox() != mStored) {
        mStored = infobox();
        emit infoboxEdited(mStored);
    }
    mFilling = true;
    // The mode follows the content: pasting a block switches to rich text. The flag keeps the
    // toggle handlers, and so the reset question, out of it.
    showMode(InfoboxBlock::isBlock(mCode->toPlainText()));
    mFilling = false;
}

void InfoboxEditor::richTextChosen()
{
    if (mFilling)
        return;
    mFilling = true;
    showMode(true);
    mFilling = false;
}

void InfoboxEditor::htmlChosen()
{
    if (mFilling)
        return;
    const int answer = ask(QStringLiteral(
        "Infobox contents will be reset if you switch to HTML Code Editor, continue anyway?"));
    // The provider must answer with QMessageBox::Yes to go on. Any other answer puts the rich text
    // button back, with the flag held so that revert does not ask again.
    if (answer != QMessageBox::Yes) {
        mFilling = true;
        mRichText->setChecked(true);
        mFilling = false;
        return;
    }
    // The flag is not held here, so codeChanged runs: it stores and reports the empty text if it
    // differs from what was stored.
    mCode->clear(); // stores the empty infobox
    mFilling = true;
    showMode(false);
    mFilling = false;
    mHtml->setFocus();
}

// Checks the mode's button (callers hold the filling flag) and shows the preview or the code;
// the region page shows its code in both.
void InfoboxEditor::showMode(bool richText)
{
    (richText ? mRichText : mHtml)->setChecked(true);
    mPreview->setVisible(richText);
    // The code editor shows in HTML mode, and in both modes for an editor with no kind or the kind
    // "Region".
    mCode->setVisible(!richText || mKind.isEmpty() || mKind == QLatin1String("Region"));
    if (richText)
        rebuildPreview();
}

void InfoboxEditor::rebuildPreview()
{
    // In HTML mode there is nothing to preview.
    if (!isRichText())
        return;
    // Only a preview in sight is built: the pages share one preview file, and a browser is
    // made only for an editor the user sees.
    if (!isVisible()) {
        mPreviewStale = true;
        return;
    }
    mPreviewStale = false;
    buildPreview();
}

void InfoboxEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Catches up on a rebuild that was skipped while the editor was hidden.
    if (mPreviewStale)
        rebuildPreview();
}

void InfoboxEditor::buildPreview()
{
    // The host is made once, on the first preview. A console message "focused" from the page opens
    // the wizard.
    if (!mPreviewHost) {
        QWidget *view = nullptr;
        mPreviewHost = previewHostFactory()(mPreview, &view);
        if (view) {
            view->setObjectName(mPreview->objectName() + QStringLiteral("View"));
            mPreviewLayout->addWidget(view);
        }
        connect(mPreviewHost, &PageHost::consoleMessage, this, [this](const QString &message) {
            if (message == QLatin1String("focused"))
                openWizard();
        });
    }
    const QString file = IncludeTrailingBackslash(mContext.folders.workingFolder()) + kPreviewFile;
    // The old file is removed first, so a failed write cannot leave an earlier infobox on show.
    QFile::remove(file);
    if (!mDocument) {
        mPreviewHost->loadPage(QString());
        return;
    }
    const TcvInfoboxStyle &style = mDocument->userMap().infobox.style;
    const QString media = QUrl::fromLocalFile(mDocument->pageFolder() + kMediaFolder).toString();
    QString content = mCode->toPlainText();
    // Only the preview copy gets the folder's file URL, so its images load; the stored code keeps
    // the placeholder.
    content.replace(QStringLiteral("%_BASE_%mapmedia"), media);
    // Fills the system folder's infobox.txt with the map's infobox font color, size and family,
    // and the content.
    const Result written =
        writePageFromTemplate(mContext.folders.systemFolder() + QStringLiteral("infobox.txt"), file,
                              {{QStringLiteral("%_FONTCOLOR_%"), ColorToHex(style.color)},
                               {QStringLiteral("%_FONTSIZE_%"), QString::number(style.fontSize)},
                               {QStringLiteral("%_FONTFAMILY_%"), style.fontFamily},
                               {QStringLiteral("%_CONTENT_%"), content}});
    // Without its template the preview stays empty.
    mPreviewHost->loadPage(written ? file : QString());
}

void InfoboxEditor::openWizard()
{
    if (!mDocument)
        return;
    // The wizard gets the code as a block (free HTML wrapped as layout 2), the media folder with a
    // trailing slash, and the map's infobox style.
    TfrmInfoboxWizard wizard(InfoboxBlock::forWizard(mCode->toPlainText()),
                             mDocument->pageFolder() + kMediaFolder + QLatin1Char('/'),
                             mDocument->userMap().infobox.style, this);
    // A cancelled wizard or an unchanged result leaves the code untouched, so no edit is reported.
    if (wizard.exec() != QDialog::Accepted || wizard.content() == mCode->toPlainText())
        return;
    // Through the change handler: stored, and shown in the mode its content asks for.
    mCode->setPlainText(wizard.content());
}

int InfoboxEditor::ask(const QString &question)
{
    if (mQuestionAnswerProvider)
        return mQuestionAnswerProvider(question);
    // Without a provider, a Yes/No message box asks the user.
    return QMessageBox::question(this, QStringLiteral("Confirm"), question,
                                 QMessageBox::Yes | QMessageBox::No);
}
