// SPDX-License-Identifier: GPL-3.0-or-later
#include "infoboxwizard.h"

#include "base/mediafiles.h"
#include "descriptionedits.h"
#include "formatdialogs.h"
#include "widgets/picturefiles.h"

#include "widgets/colorchooser.h"

#include "base/files.h"
#include "model/boxstyle.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A picture that acts as a button.
class ClickableLabel : public QLabel
{
public:
    ClickableLabel(std::function<void()> onClick, QWidget *parent)
        : QLabel(parent)
        , mOnClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Runs the callback only when the left button is released over the label, so pressing and
        // then dragging off the picture cancels the click, as with a push button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            mOnClick();
    }

private:
    // The action run on each click; set once in the constructor.
    std::function<void()> mOnClick;
};

// A small drawing of a layout: the picture as a filled box, the text as lines.
QPixmap layoutPicture(int layout, qreal ratio)
{
    // The drawing is 72 by 54 logical units; the pixmap is made ratio times larger and marked with
    // that ratio so it stays sharp on dense screens. For example, a ratio of 2 gives 144 by 108
    // device pixels.
    const QSize size(72, 54);
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x99, 0x99, 0x99));
    // The half-unit offset puts the one-pixel border on pixel centres, so with antialiasing on it
    // draws as one line instead of a blur across two.
    painter.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    const QColor imageColor(0x6C, 0x98, 0xCE);
    const QColor lineColor(0x80, 0x80, 0x80);
    auto image = [&](QRectF r) {
        painter.fillRect(r, imageColor);
    };
    auto lines = [&](QRectF r) {
        painter.setPen(QPen(lineColor, 2));
        // Lines start 2 below the top and repeat every 6 while above the bottom. For the whole
        // inner area (top 6, bottom 48) that gives lines at 8, 14, 20, 26, 32, 38 and 44, seven in
        // all.
        for (qreal y = r.top() + 2; y < r.bottom(); y += 6)
            painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    };
    // Every layout draws inside a 6-unit margin: an area 60 by 42 starting at (6, 6).
    const QRectF inner(6, 6, size.width() - 12, size.height() - 12);
    // The cases follow the order of the layout radio buttons: 0 text only, 1 image only, 2 image
    // left, 3 image right, 4 image on top; any other value draws the image below the text.
    switch (layout) {
    case 0:
        lines(inner);
        break;
    case 1:
        image(inner.adjusted(10, 2, -10, -2));
        break;
    case 2:
        image(QRectF(inner.left(), inner.top(), 24, 20));
        // The text starts 28 from the left, leaving 4 units between the 24-wide image and the
        // lines.
        lines(inner.adjusted(28, 0, 0, 0));
        break;
    case 3:
        image(QRectF(inner.right() - 24, inner.top(), 24, 20));
        lines(inner.adjusted(0, 0, -28, 0));
        break;
    case 4:
        image(QRectF(inner.left() + 14, inner.top(), 32, 18));
        lines(inner.adjusted(0, 22, 0, 0));
        break;
    default:
        // The text ends 22 above the bottom, so the 18-high image below it leaves a 4-unit gap.
        lines(inner.adjusted(0, 0, 0, -22));
        image(QRectF(inner.left() + 14, inner.bottom() - 18, 32, 18));
        break;
    }
    return pixmap;
}

// A narrow field for one side of a picture, wide enough for seven digits in the current font; the
// read-only ones show the current size, and the others take the size to resize to.
QLineEdit *sizeEdit(QWidget *parent, const QString &name, bool readOnly)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(readOnly);
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    return edit;
}

} // namespace

// The three groups are built before the content is filled, because setLayoutChoice, mText and
// showImage all use the widgets they create. The block marker is stripped before
// InfoboxBlock::read parses the rest into a layout, a text and an image name.
TfrmInfoboxWizard::TfrmInfoboxWizard(const QString &text, const QString &mediaFolder,
                                     const TcvInfoboxStyle &style, QWidget *parent)
    : QDialog(parent)
    , mMediaFolder(mediaFolder)
    , mTextColor(toQColor(style.color))
    , mFontFamily(style.fontFamily)
{
    setObjectName(QStringLiteral("frmInfoboxWizard"));
    setWindowTitle(QStringLiteral("Infobox Wizard"));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bbOK"));
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("bbCancel"));
    // OK goes to this class's accept override, which builds mResult before closing; Cancel goes
    // straight to QDialog::reject, and mResult stays unset.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmInfoboxWizard::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(createLayoutGroup());
    // The image group takes the spare width and the description the spare height; the layout group
    // keeps its natural size.
    top->addWidget(createImageGroup(), 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(createDescriptionGroup(), 1);
    layout->addWidget(buttons);

    QString block = text;
    block.remove(InfoboxBlock::kMarker);
    const TcvInfoboxBlockItem item = InfoboxBlock::read(block);
    // setLayoutChoice runs updateStates; showImage runs it again once the picture is known, so the
    // enabled states end up matching both the layout and the picture.
    setLayoutChoice(item.layout);
    mText->setPlainText(item.text);
    showImage(item.image);
    mText->setFocus();
}

QWidget *TfrmInfoboxWizard::createLayoutGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Layout"), this);
    auto *grid = new QGridLayout(group);
    // The button ids are the layout numbers 0 to 5, the same numbers layoutPicture draws and
    // accept stores, so checkedId gives the layout directly.
    mLayouts = new QButtonGroup(this);
    const char *names[] = {"rbText",      "rbImage",         "rbImageText",
                           "rbTextImage", "rbImageTextVert", "rbTextImageVert"};
    const char *captions[] = {"Text Only",
                              "Image Only",
                              "Image on the left with text",
                              "Image on the right with text",
                              "Image on the top with text",
                              "Image on the bottom with text"};
    for (int layout = 0; layout < 6; ++layout) {
        auto *radio = new QRadioButton(QLatin1String(captions[layout]), group);
        radio->setObjectName(QLatin1String(names[layout]));
        mLayouts->addButton(radio, layout);
        // Clicking a drawing checks its radio button, which fires idToggled and so updateStates,
        // just as a click on the button does.
        auto *picture = new ClickableLabel([radio] { radio->setChecked(true); }, group);
        picture->setObjectName(QStringLiteral("imgLayout%1").arg(layout));
        picture->setPixmap(layoutPicture(layout, devicePixelRatioF()));
        picture->setToolTip(radio->text());
        // Drawings and buttons take alternating rows in two columns. Layout 3 goes to drawing row
        // 2 and button row 3 of column 1; layout 4 goes to rows 4 and 5 of column 0.
        const int row = (layout / 2) * 2;
        const int column = layout % 2;
        grid->addWidget(picture, row, column, Qt::AlignCenter);
        grid->addWidget(radio, row + 1, column);
    }
    // idToggled fires for the button losing its check as well as the one gaining it; updateStates
    // reads only the checked id, so both calls give the same states.
    connect(mLayouts, &QButtonGroup::idToggled, this, &TfrmInfoboxWizard::updateStates);
    return group;
}

QWidget *TfrmInfoboxWizard::createImageGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Image"), this);
    // A click on the picture browses like the Browse button; browseImage itself does nothing while
    // the layout is text only.
    mPicture = new ClickableLabel([this] { browseImage(); }, group);
    mPicture->setObjectName(QStringLiteral("imgPicture"));
    mPicture->setFixedSize(180, 135);
    mPicture->setAlignment(Qt::AlignCenter);
    mPicture->setFrameShape(QFrame::StyledPanel);
    mPicture->setToolTip(QStringLiteral("Browse"));

    mBrowse = new QToolButton(group);
    mBrowse->setObjectName(QStringLiteral("sbImageBrowse"));
    mBrowse->setText(QStringLiteral("Browse"));
    mBrowse->setToolTip(QStringLiteral("Browse"));
    mDelete = new QToolButton(group);
    mDelete->setObjectName(QStringLiteral("sbImageDelete"));
    mDelete->setText(QStringLiteral("Delete Image"));
    mDelete->setToolTip(QStringLiteral("Delete Image"));
    connect(mBrowse, &QToolButton::clicked, this, &TfrmInfoboxWizard::browseImage);
    connect(mDelete, &QToolButton::clicked, this, &TfrmInfoboxWizard::deleteImage);

    mWidth = sizeEdit(group, QStringLiteral("edWidth"), true);
    mHeight = sizeEdit(group, QStringLiteral("edHeight"), true);
    mNewWidth = sizeEdit(group, QStringLiteral("edNewWidth"), false);
    mNewHeight = sizeEdit(group, QStringLiteral("edNewHeight"), false);
    // The validators let the resize fields hold only digits, empty included; resizeImage reads an
    // empty field as the current size of that side.
    const QRegularExpression digits(QStringLiteral("[0-9]*"));
    mNewWidth->setValidator(new QRegularExpressionValidator(digits, mNewWidth));
    mNewHeight->setValidator(new QRegularExpressionValidator(digits, mNewHeight));
    mResize = new QPushButton(QStringLiteral("Resize Image"), group);
    mResize->setObjectName(QStringLiteral("bbResize"));
    // The button is kept from becoming the dialog's default when it gets focus, so Enter still
    // goes to the dialog's default button.
    mResize->setAutoDefault(false);
    // resizeImage reports failure only by returning false, so this warning is the user's only sign
    // of it.
    connect(mResize, &QPushButton::clicked, this, [this] {
        if (!resizeImage())
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("The picture could not be resized."));
    });

    auto *sizes = new QGridLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Current"), group), 0, 1);
    sizes->addWidget(new QLabel(QStringLiteral("Resize To"), group), 0, 2);
    sizes->addWidget(new QLabel(QStringLiteral("Width:"), group), 1, 0);
    sizes->addWidget(mWidth, 1, 1);
    sizes->addWidget(mNewWidth, 1, 2);
    sizes->addWidget(new QLabel(QStringLiteral("Height:"), group), 2, 0);
    sizes->addWidget(mHeight, 2, 1);
    sizes->addWidget(mNewHeight, 2, 2);
    sizes->addWidget(mResize, 3, 1, 1, 2);
    // The stretch row below the button keeps the size rows at the top of the group.
    sizes->setRowStretch(4, 1);

    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(mBrowse);
    fileButtons->addWidget(mDelete);
    fileButtons->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(mPicture);
    left->addLayout(fileButtons);
    auto *layout = new QHBoxLayout(group);
    layout->addLayout(left);
    layout->addLayout(sizes);
    return group;
}

// Every formatting button is kept in mFormatButtons, so that updateStates can turn them all off
// together with the description when the layout is image only.
QToolButton *TfrmInfoboxWizard::formatButton(const QString &name, const QString &caption,
                                             const QString &hint)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    mFormatButtons.append(button);
    return button;
}

QWidget *TfrmInfoboxWizard::createDescriptionGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Description"), this);
    mText = new QPlainTextEdit(group);
    mText->setObjectName(QStringLiteral("richeditText"));
    // The description is at least eight text lines high.
    mText->setMinimumHeight(fontMetrics().height() * 8);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(1);
    // Each button is made through formatButton, moved into the description group and connected to
    // its action. The returned button lets the caller set its font.
    auto add = [&](const char *name, const QString &caption, const char *hint,
                   std::function<void()> action) {
        QToolButton *button = formatButton(QLatin1String(name), caption, QLatin1String(hint));
        button->setParent(group);
        connect(button, &QToolButton::clicked, this, std::move(action));
        bar->addWidget(button);
        return button;
    };
    // Makes an action that wraps the current selection in the given tags. The pointers are to
    // string literals, which live for the whole program, so the returned lambda can keep them.
    auto around = [this](const char *before, const char *after) {
        return [this, before, after] {
            insertAround(QLatin1String(before), QLatin1String(after));
        };
    };
    QFont boldFont = font();
    boldFont.setBold(true);
    add("sbBold", QStringLiteral("B"), "Bold Text", around("<strong>", "</strong>"))
        ->setFont(boldFont);
    QFont italicFont = font();
    italicFont.setItalic(true);
    add("sbItalic", QStringLiteral("I"), "Italic Text", around("<em>", "</em>"))
        ->setFont(italicFont);
    QFont underlineFont = font();
    underlineFont.setUnderline(true);
    add("sbUnderline", QStringLiteral("U"), "Underline Text", around("<u>", "</u>"))
        ->setFont(underlineFont);
    bar->addSpacing(6);
    // The colour question starts from the style's text colour; when it gives no colour, nothing is
    // inserted.
    add("sbColor", QStringLiteral("Color"), "Change Font Color", [this] {
        if (auto color = chooseColor(this, mTextColor))
            insertColor(*color);
    });
    add("sbSize", QStringLiteral("Size"), "Change Font Size", [this] {
        TfrmFontSize dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            insertFontSize(dialog.fontSize());
    });
    add("sbFont", QStringLiteral("Font"), "Set Font Family", [this] {
        TfrmFontFamily dialog(mFontFamily, this);
        // An accepted dialog with an empty family also inserts nothing.
        if (dialog.exec() == QDialog::Accepted && !dialog.fontFamily().isEmpty())
            insertFontFamily(dialog.fontFamily());
    });
    bar->addSpacing(6);
    // A line break has no closing tag, so an empty closing part is passed.
    add("sbBR", QStringLiteral("BR"), "Add Line Break", around("<br/>", ""));
    add("sbLink", QStringLiteral("Link"), "Insert link to URL", [this] {
        TfrmAddLink dialog(this);
        if (dialog.exec() == QDialog::Accepted)
            insertLink(dialog.link(), dialog.target());
    });
    add("sbUL", QStringLiteral("List"), "Unordered List", [this] {
        // The list edit is worked out from the whole text and the selection bounds, then applied
        // as one replacement.
        const QTextCursor cursor = mText->textCursor();
        apply(DescriptionEdits::unorderedList(mText->toPlainText(), cursor.selectionStart(),
                                              cursor.selectionEnd()));
    });
    bar->addSpacing(6);
    // Each alignment wraps the selection in a div with that text-align value.
    const std::pair<const char *, const char *> alignments[] = {{"sbAlignLeft", "left"},
                                                                {"sbAlignCenter", "center"},
                                                                {"sbAlignRight", "right"},
                                                                {"sbAlignJustify", "justify"}};
    // alignHints is read by the counter i, in the same order as alignments.
    const char *alignHints[] = {"Align Left", "Align Center", "Align Right", "Justify"};
    int i = 0;
    for (const auto &[name, word] : alignments) {
        const QString open =
            QStringLiteral("<div style=\"text-align:%1\">").arg(QLatin1String(word));
        QString caption = QLatin1String(word);
        // The caption is the word with its first letter raised: "center" gives "Center".
        caption[0] = caption[0].toUpper();
        add(name, caption, alignHints[i++],
            [this, open] { insertAround(open, QStringLiteral("</div>")); });
    }
    bar->addSpacing(6);
    add("sbClearTag", QStringLiteral("Clear"), "Remove Formatting", [this] {
        // Clearing works from the caret position, not the selection; when clearTag gives no edit,
        // the text is left as it is.
        if (auto edit =
                DescriptionEdits::clearTag(mText->toPlainText(), mText->textCursor().position()))
            apply(*edit);
    });
    bar->addStretch();

    auto *layout = new QVBoxLayout(group);
    layout->addLayout(bar);
    layout->addWidget(mText, 1);
    return group;
}

int TfrmInfoboxWizard::layoutChoice() const
{
    // Returns -1 when no layout button is checked, which is why accept clamps the value to 0.
    return mLayouts->checkedId();
}

void TfrmInfoboxWizard::setLayoutChoice(int layout)
{
    // An id outside 0 to 5 checks nothing and keeps the current choice; the states are updated
    // either way.
    if (QAbstractButton *button = mLayouts->button(layout))
        button->setChecked(true);
    updateStates();
}

void TfrmInfoboxWizard::updateStates()
{
    const int layout = layoutChoice();
    // Image only (1) turns off the description and its buttons, and text only (0) turns off the
    // picture and Browse. Delete follows whether a name is set, and Resize whether the picture
    // could be read, so a name whose file cannot be read can be deleted but not resized.
    const bool text = layout != 1;
    mText->setEnabled(text);
    for (QToolButton *button : std::as_const(mFormatButtons))
        button->setEnabled(text);
    mBrowse->setEnabled(layout != 0);
    mPicture->setEnabled(layout != 0);
    mDelete->setEnabled(!mImage.isEmpty());
    const bool loaded = !mImageSize.isEmpty();
    mResize->setEnabled(loaded);
    mNewWidth->setEnabled(loaded);
    mNewHeight->setEnabled(loaded);
}

void TfrmInfoboxWizard::browseImage()
{
    // This guard also covers clicks on the picture, which call this method directly.
    if (layoutChoice() == 0)
        return;
    const QString path = MediaFiles::choosePicture(this, QStringLiteral("Browse"));
    // An empty path means the choice was cancelled, and no warning is shown for it.
    if (!path.isEmpty() && !addImage(path))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Cannot copy \"%1\" to the map's media folder.")
                                 .arg(QDir::toNativeSeparators(path)));
}

bool TfrmInfoboxWizard::addImage(const QString &path)
{
    // An empty name from copyInto means the copy failed; the shown picture is left unchanged in
    // that case.
    const QString name = MediaFiles::copyInto(path, mMediaFolder, true);
    if (name.isEmpty())
        return false;
    showImage(name);
    return true;
}

// Shows a picture of the media folder; a name that leaves the folder (from a document) or a
// file that cannot be read shows no picture and cannot be resized.
void TfrmInfoboxWizard::showImage(const QString &name)
{
    // The name is kept even when nothing can be shown, and accept still writes it; only mImageSize
    // tells whether the file was read.
    mImage = name;
    mImageSize = QSize();
    mPicture->clear();
    // pathInsideFolder gives no path for a name that leads out of the media folder, so such a file
    // is never read.
    const QString path = name.isEmpty() ? QString() : pathInsideFolder(mMediaFolder, name);
    QImage image;
    if (!path.isEmpty()) {
        QImageReader reader(path);
        // Auto-transform applies the orientation stored in the file, so a photo saved rotated is
        // shown and measured upright.
        reader.setAutoTransform(true);
        image = reader.read();
    }
    if (!image.isNull()) {
        mImageSize = image.size();
        const qreal ratio = devicePixelRatioF();
        // The picture is scaled to the label's inside at device resolution, keeping its
        // proportions, so at a ratio of 2 it is drawn from up to twice the label's size in pixels.
        QPixmap pixmap =
            QPixmap::fromImage(image.scaled(mPicture->contentsRect().size() * ratio,
                                            Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        mPicture->setPixmap(pixmap);
    }
    // An unset size is -1 by -1, so std::max shows 0 when there is no picture; the resize fields
    // start at the current size.
    const QString width = QString::number(std::max(0, mImageSize.width()));
    const QString height = QString::number(std::max(0, mImageSize.height()));
    mWidth->setText(width);
    mHeight->setText(height);
    mNewWidth->setText(width);
    mNewHeight->setText(height);
    updateStates();
}

void TfrmInfoboxWizard::deleteImage()
{
    showImage(QString());
}

bool TfrmInfoboxWizard::resizeImage()
{
    const QString path = pathInsideFolder(mMediaFolder, mImage);
    // Fails when no picture is loaded or when the name leads out of the media folder.
    if (mImageSize.isEmpty() || path.isEmpty())
        return false;
    // An empty field keeps that side as it is.
    const QSize size(mNewWidth->text().isEmpty() ? mImageSize.width() : mNewWidth->text().toInt(),
                     mNewHeight->text().isEmpty() ? mImageSize.height()
                                                  : mNewHeight->text().toInt());
    // A zero on either side makes the size empty and fails: fields of 0 and 300 give 0 by 300.
    // With width 800 and height empty on a 1600 by 1200 picture, the request is 800 by 1200, since
    // each side is taken on its own.
    if (size.isEmpty())
        return false;
    // The file is read again at full resolution, not from the scaled preview.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    // The resized copy goes beside the original, whose own subfolder a document may name.
    const QString folder = QFileInfo(path).path();
    // resizedName picks a new name in the original's folder, so the original file is kept.
    const QString name = MediaFiles::resizedName(folder, QFileInfo(path).fileName());
    if (!MediaFiles::saveScaled(image, size, IncludeTrailingBackslash(folder) + name))
        return false;
    // The new name keeps the folder part of the old one: for "photos/a.png" and a new file name N,
    // the picture becomes "photos/N". Without a slash, lastIndexOf gives -1, left(0) is empty, and
    // just N is used.
    const int slash = mImage.lastIndexOf(QLatin1Char('/'));
    showImage(mImage.left(slash + 1) + name);
    return true;
}

// Without a selection, start and end are both the caret position.
void TfrmInfoboxWizard::insertAround(const QString &before, const QString &after)
{
    const QTextCursor cursor = mText->textCursor();
    apply(DescriptionEdits::wrap(mText->toPlainText(), cursor.selectionStart(),
                                 cursor.selectionEnd(), before, after));
}

// Selects the range from `from` to `to`, types the replacement over it, then moves the caret where
// the edit says. Focus goes back to the text, away from the clicked button.
void TfrmInfoboxWizard::apply(const DescriptionEdit &edit)
{
    QTextCursor cursor = mText->textCursor();
    cursor.setPosition(edit.from);
    cursor.setPosition(edit.to, QTextCursor::KeepAnchor);
    cursor.insertText(edit.replacement);
    cursor.setPosition(edit.caret);
    mText->setTextCursor(cursor);
    mText->setFocus();
}

void TfrmInfoboxWizard::insertColor(const QColor &color)
{
    // The colour is written as upper-case hex: pure red gives "#FF0000".
    insertAround(QStringLiteral("<span style=\"color:%1\">").arg(color.name().toUpper()),
                 QStringLiteral("</span>"));
}

void TfrmInfoboxWizard::insertFontSize(int size)
{
    // A size of 14 gives "font-size:14px".
    insertAround(QStringLiteral("<span style=\"font-size:%1px\">").arg(size),
                 QStringLiteral("</span>"));
}

void TfrmInfoboxWizard::insertFontFamily(const QString &family)
{
    // The family is passed through DescriptionEdits::attributeValue before it goes between the
    // quotes.
    insertAround(QStringLiteral("<span style=\"font-family:%1\">")
                     .arg(DescriptionEdits::attributeValue(family)),
                 QStringLiteral("</span>"));
}

void TfrmInfoboxWizard::insertLink(const QString &link, const QString &target)
{
    // Both the address and the target go through attributeValue before being placed inside their
    // quotes.
    insertAround(
        QStringLiteral("<a href=\"%1\" target=\"%2\">")
            .arg(DescriptionEdits::attributeValue(link), DescriptionEdits::attributeValue(target)),
        QStringLiteral("</a>"));
}

void TfrmInfoboxWizard::accept()
{
    TcvInfoboxBlockItem block;
    // No checked layout (-1) is stored as text only.
    block.layout = std::max(0, layoutChoice());
    block.text = mText->toPlainText();
    // A text-only layout drops any chosen picture; otherwise the name goes in with the size it was
    // read at.
    if (block.layout != 0 && !mImage.isEmpty()) {
        block.image = mImage;
        block.width = mImageSize.width();
        block.height = mImageSize.height();
    }
    // This is what content() returns; a cancelled dialog never sets it.
    mResult = InfoboxBlock::build(block);
    QDialog::accept();
}
