// SPDX-License-Identifier: GPL-3.0-or-later
// The infobox editor: the block format the wizard writes and reads, the wizard with its
// pictures and formatting buttons, the media file names, and the editor's two modes with the
// preview page (a recording page stands in for the browser).
#include "dialoghelpers.h"

#include "base/mediafiles.h"
#include "bridge/recordingpagehost.h"
#include "bridge/webpagehost.h"
#include "context/editorcontext.h"
#include "document/mapdocument.h"
#include "infobox/descriptionedits.h"
#include "infobox/formatdialogs.h"
#include "infobox/infoboxblock.h"
#include "infobox/infoboxeditor.h"
#include "infobox/infoboxwizard.h"
#include "widgets/picturefiles.h"

#include "model/boxstyle.h"
#include "model/project.h"
#include "model/usermap.h"

#include <QAbstractButton>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

namespace {

// Opening that each non-empty block from InfoboxBlock::build carries in the expected strings: the
// plain marker, then the block-start comment. When there is nothing to show, the "blank text, no
// picture" and "image only without picture" rows expect the marker alone.
const QString B = QStringLiteral("<!--IBLOCK--><!--IBBLOCKS-->");
// Closing comment of a block. The reader needs it after the start comment: the "no end" and "ends
// out of order" rows read as defaults.
const QString E = QStringLiteral("<!--IBBLOCKE-->");

// Expected picture fragment. The src keeps the %_BASE_% placeholder before mapmedia/. The preview
// test checks that no "%_" is left in the written page. The name and the sizes go in exactly as
// given, so "b c.png" keeps its blank and 12.5 stays "12.5".
QString image(const QString &style, const QString &name, const QString &w, const QString &h)
{
    return QStringLiteral("<!--IBIMAGES--><img style=\"%1\" src=\"%_BASE_%mapmedia/%2\" "
                          "width=\"%3\" height=\"%4\" /><!--IBIMAGEE-->")
        .arg(style, name, w, h);
}

// Expected text fragment: the words sit verbatim between the text start and end comments, with no
// escaping.
QString text(const QString &words)
{
    return QStringLiteral("<!--IBTEXTS-->") + words + QStringLiteral("<!--IBTEXTE-->");
}

// Styles of a floated picture in layouts 2 (left) and 3 (right). The 5px padding matches the text
// margin, which is width + 5: 120 gives 125px, 12.5 gives 17.5px, and no picture (width 0) gives
// 5px.
const QString kLeft = QStringLiteral("float:left;padding: 0px 5px 0px 0px");
const QString kRight = QStringLiteral("float:right;padding: 0px 0px 0px 5px");

// QImage::save picks the file format from the extension. On failure, QVERIFY records the failure
// and returns from this helper only.
void writePicture(const QString &path, QSize size, QColor color = Qt::red)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    QVERIFY(picture.save(path));
}

// A layout-2 block with a 40 x 30 picture.
QString harbour(const QString &words, const QString &picture)
{
    // Layout is left at the item's default. Only text, picture name and size are set, and the size
    // is written as given rather than read from the file.
    TcvInfoboxBlockItem block;
    block.text = words;
    block.image = picture;
    block.width = 40;
    block.height = 30;
    return InfoboxBlock::build(block);
}

} // namespace

// Each private slot is one test. The _data slots feed rows to the slot of the same name through
// QFETCH and QTEST column names. init and cleanup build and remove a fresh temporary folder,
// context and document around each test.
class TestInfoboxEditor : public QObject
{
    Q_OBJECT

private slots:
    // Installs the recording preview factory once. previewInTheBrowser clears it and calls this
    // again at its end to put it back for the tests that follow.
    void initTestCase();
    void init();
    void cleanup();

    void blockIsBuilt_data();
    void blockIsBuilt();
    void blockReadsBack_data();
    void blockReadsBack();
    void brokenBlocksReadAsDefaults_data();
    void brokenBlocksReadAsDefaults();
    void freeHtmlBecomesTheTextOfALayout2Block();

    void mediaNames();
    void resizedNames_data();
    void resizedNames();
    void gifIsWrittenAndReadBack();

    void descriptionEdits_data();
    void descriptionEdits();

    void wizardShowsTheBlock();
    void wizardLayoutsEnableTheirParts();
    void wizardCopiesResizesAndWritesThePicture();
    void wizardKeepsToTheMediaFolder();
    void wizardFormattingButtons();
    void wizardEscapeCancels();
    void imageOnlyWithoutImageIsNoInfobox();
    void formatDialogs();

    void editorFollowsTheContent_data();
    void editorFollowsTheContent();
    void switchToHtmlAsksFirst();
    void typingStoresEveryChange();
    void previewPageIsBuiltFromTheTemplate();
    void clickIntoPreviewOpensTheWizard();
    void previewWithoutTemplateIsBlank();
    void previewInTheBrowser();

private:
    // Trailing slash matters: callers append file names directly, as in media() + "tower.png". The
    // folder is mapmedia inside the document's page folder from init.
    QString media() const { return mDir->filePath(QStringLiteral("page/mapmedia/")); }

    // Owned raw pointers, recreated in init and deleted in cleanup. The document and the working
    // folder both live inside this temporary directory.
    QTemporaryDir *mDir = nullptr;
    EditorContext *mContext = nullptr;
    MapDocument *mDocument = nullptr;
    // Every RecordingPageHost the factory makes is appended here. init clears the list for each
    // test, while the hosts themselves are parented to the editor's widgets.
    QList<RecordingPageHost *> mPreviewHosts;
};

void TestInfoboxEditor::initTestCase()
{
    // Setting *view to nullptr gives the editor no browser widget. The returned host records each
    // page it is asked to load in host->loads, and sendConsoleMessage fakes a message from the
    // page. The lambda captures this and stays installed until setPreviewHostFactory is given an
    // empty function.
    InfoboxEditor::setPreviewHostFactory([this](QWidget *parent, QWidget **view) {
        *view = nullptr;
        auto *host = new RecordingPageHost(parent);
        mPreviewHosts.append(host);
        return host;
    });
}

void TestInfoboxEditor::init()
{
    // XXXXXX is replaced by QTemporaryDir. The blank in "info box" makes every page, media and
    // working path contain a space.
    mDir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/info box XXXXXX"));
    // mkpath creates page/ and page/mapmedia/ in one call.
    QDir().mkpath(media());
    // PROGRAMDIR is the program folder given at build time. The preview tests read the infobox
    // template through it, and previewWithoutTemplateIsBlank swaps it for a folder that has none.
    mContext =
        new EditorContext(QStringLiteral(PROGRAMDIR), mDir->filePath(QStringLiteral("work")));
    // Creates the working folder where the preview page infobox.html is written.
    mContext->folders.createWorkingFolders();
    auto project = std::make_unique<TcvProject>();
    // Distinct style values the preview test looks for. The components 0xAB, 0x0C, 0x01 appear as
    // "color: #AB0C01;", 15 as "font-size: 15px;", and the browser test reads "15px" back as the
    // computed body font size.
    project->UserMap->infobox.style.color = rgbColor(0xAB, 0x0C, 0x01);
    project->UserMap->infobox.style.fontSize = 15;
    project->UserMap->infobox.style.fontFamily = QStringLiteral("Georgia, serif");
    // The document takes the project. Its page folder, with trailing slash, is the parent of
    // media().
    mDocument = new MapDocument(std::move(project), mDir->filePath(QStringLiteral("page/")));
    mPreviewHosts.clear();
}

void TestInfoboxEditor::cleanup()
{
    // Deleted in this order: the document and the context refer to files inside mDir, whose
    // destructor removes the folder with its contents.
    delete mDocument;
    delete mContext;
    delete mDir;
}

void TestInfoboxEditor::blockIsBuilt_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("expected");
    // Outer wrapper of every non-empty block. Layouts 0 to 3 add the float:left div inside it;
    // layouts 4 and 5 do not.
    const QString div = QStringLiteral("<div style=\"clear:float\">");
    const QString floatLeft = QStringLiteral("<div style=\"float:left\">");
    // Layout 0 drops the picture even though one is given: no img element appears.
    QTest::newRow("text only") << 0 << "Hi"
                               << "a.png" << 120.0
                               << B + "<!--IBLAYOUT:0-->" + div + floatLeft + text("Hi") +
                                      "</div></div>" + E;
    // Layout 1 ignores the words and gives the picture an empty style, with no margin div.
    QTest::newRow("image only") << 1 << "ignored"
                                << "a.png" << 120.0
                                << B + "<!--IBLAYOUT:1-->" + div + floatLeft +
                                       image("", "a.png", "120", "80") + "</div></div>" + E;
    // Left picture 120 wide: the text div's margin is 120 + 5 = 125px.
    QTest::newRow("image left, 120 wide")
        << 2 << "Hi"
        << "a.png" << 120.0
        << B + "<!--IBLAYOUT:2-->" + div + floatLeft + image(kLeft, "a.png", "120", "80") +
               "<div style=\"margin-left:125px\">" + text("Hi") + "</div></div></div>" + E;
    // Fractional width is kept as written ("12.5"), and the right margin is 12.5 + 5 = 17.5px. The
    // name with a blank is not escaped.
    QTest::newRow("image right, fractional width")
        << 3 << "Hi"
        << "b c.png" << 12.5
        << B + "<!--IBLAYOUT:3-->" + div + floatLeft + image(kRight, "b c.png", "12.5", "80") +
               "<div style=\"margin-right:17.5px\">" + text("Hi") + "</div></div></div>" + E;
    // Layout 4 puts the picture before the text and layout 5 after it. Neither has the float:left
    // wrapper or a margin.
    QTest::newRow("image on top") << 4 << "Hi"
                                  << "a.png" << 120.0
                                  << B + "<!--IBLAYOUT:4-->" + div +
                                         image("", "a.png", "120", "80") + "<div><div>" +
                                         text("Hi") + "</div></div></div>" + E;
    QTest::newRow("image below") << 5 << "Hi"
                                 << "a.png" << 120.0
                                 << B + "<!--IBLAYOUT:5-->" + div + "<div><div>" + text("Hi") +
                                        "</div></div>" + image("", "a.png", "120", "80") +
                                        "</div>" + E;
    // Layout 2 without a picture still writes the margin div, with 0 + 5 = 5px.
    QTest::newRow("left without picture")
        << 2 << "Hi"
        << "" << 0.0
        << B + "<!--IBLAYOUT:2-->" + div + floatLeft + "<div style=\"margin-left:5px\">" +
               text("Hi") + "</div></div></div>" + E;
    // Text made only of blanks and a line break counts as empty. With no picture, only the marker
    // is left.
    QTest::newRow("blank text, no picture") << 2 << " \n "
                                            << "" << 0.0 << "<!--IBLOCK-->";
    // Layout 1 without a picture gives only the marker even with words present, since that layout
    // never writes text.
    QTest::newRow("image only without picture") << 1 << "Hi"
                                                << "" << 0.0 << "<!--IBLOCK-->";
}

void TestInfoboxEditor::blockIsBuilt()
{
    TcvInfoboxBlockItem block;
    QFETCH(int, layout);
    block.layout = layout;
    QFETCH(QString, words);
    block.text = words;
    QFETCH(QString, picture);
    block.image = picture;
    QFETCH(double, width);
    block.width = width;
    // A height of 80 goes with any picture, as in every expected img; with no picture the height
    // is 0.
    block.height = picture.isEmpty() ? 0 : 80;
    QTEST(InfoboxBlock::build(block), "expected");
}

void TestInfoboxEditor::blockReadsBack_data()
{
    QTest::addColumn<int>("layout");
    for (int layout = 0; layout <= 5; ++layout)
        QTest::addRow("layout %d", layout) << layout;
}

void TestInfoboxEditor::blockReadsBack()
{
    QFETCH(int, layout);
    TcvInfoboxBlockItem block;
    block.layout = layout;
    // A tag and a line break in the text show both survive build and read unchanged.
    block.text = QStringLiteral("<b>Rome</b>\nsince 753 BC");
    block.image = QStringLiteral("forum.jpg");
    block.width = 320;
    // A fractional height checks that sizes are read back as doubles, not rounded.
    block.height = 240.5;
    const TcvInfoboxBlockItem read = InfoboxBlock::read(InfoboxBlock::build(block));
    QCOMPARE(read.layout, layout);
    // Layout 1 reads back no text, and layout 0 no picture and a size of 0 by 0, because build
    // left them out of those layouts.
    QCOMPARE(read.text, layout == 1 ? QString() : block.text);
    QCOMPARE(read.image, layout == 0 ? QString() : block.image);
    QCOMPARE(read.width, layout == 0 ? 0.0 : 320.0);
    QCOMPARE(read.height, layout == 0 ? 0.0 : 240.5);
}

void TestInfoboxEditor::brokenBlocksReadAsDefaults_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("words");
    // Without the end comment, nothing is read: layout 2 and empty text, although a text fragment
    // is present.
    QTest::newRow("no end") << "<!--IBBLOCKS--><!--IBLAYOUT:0-->" + text("x") << 2 << "";
    // An end comment before the start comment reads as no block at all.
    QTest::newRow("ends out of order")
        << E + "<!--IBLAYOUT:0-->" + text("x") + "<!--IBBLOCKS-->" << 2 << "";
    // A missing layout comment reads as layout 2, but the text is still read.
    QTest::newRow("no layout") << "<!--IBBLOCKS-->" + text("x") + E << 2 << "x";
    // With layout comments 4 and then 1, the read gives 1.
    QTest::newRow("lowest layout wins")
        << "<!--IBBLOCKS--><!--IBLAYOUT:4--><!--IBLAYOUT:1-->" + text("x") + E << 1 << "x";
}

void TestInfoboxEditor::brokenBlocksReadAsDefaults()
{
    QFETCH(QString, html);
    const TcvInfoboxBlockItem block = InfoboxBlock::read(html);
    QTEST(block.layout, "layout");
    QTEST(block.text, "words");
    // No row has an img fragment, so each row must read with an empty picture name.
    QVERIFY(block.image.isEmpty());
}

void TestInfoboxEditor::freeHtmlBecomesTheTextOfALayout2Block()
{
    const QString html = QStringLiteral("<p>Opening <i>hours</i></p>");
    // Free HTML is wrapped as the text of a layout 2 block. Given an existing block, forWizard
    // returns it unchanged, so applying it twice adds no second wrapper.
    const QString given = InfoboxBlock::forWizard(html);
    QVERIFY(InfoboxBlock::isBlock(given));
    const TcvInfoboxBlockItem block = InfoboxBlock::read(given);
    QCOMPARE(block.layout, 2);
    QCOMPARE(block.text, html);
    QCOMPARE(InfoboxBlock::forWizard(given), given);
}

// Blanks become underscores; a second copy of the same file gets the counter 001.
void TestInfoboxEditor::mediaNames()
{
    // Source outside the media folder, with blanks in its name, so the copy shows the renaming.
    const QString source = mDir->filePath(QStringLiteral("my holiday photo.png"));
    writePicture(source, QSize(4, 4));
    QCOMPARE(MediaFiles::copyInto(source, media(), true), QStringLiteral("my_holiday_photo.png"));
    QCOMPARE(MediaFiles::copyInto(source, media(), true),
             QStringLiteral("my_holiday_photo001.png"));
    QCOMPARE(MediaFiles::copyInto(source, media(), true),
             QStringLiteral("my_holiday_photo002.png"));
    QVERIFY(QFile::exists(media() + QStringLiteral("my_holiday_photo001.png")));
    // A copy that fails says so with no name.
    QCOMPARE(MediaFiles::copyInto(mDir->filePath(QStringLiteral("none.png")), media(), true),
             QString());
}

void TestInfoboxEditor::resizedNames_data()
{
    // Files in "existing" are written into the media folder first. resizedName must then give a
    // name that is not taken there.
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // pic.png is taken, so the three-digit counter 001 is appended.
    QTest::newRow("plain") << QStringList{"pic.png"} << "pic.png"
                           << "pic001.png";
    // A trailing three-digit counter is dropped before a new one is looked for. pic and pic001
    // both exist, so the result is pic002.
    QTest::newRow("counter dropped") << QStringList{"pic.png", "pic001.png"} << "pic001.png"
                                     << "pic002.png";
    // After dropping the counter, the plain name pic.png is free and is used as it is.
    QTest::newRow("counter dropped, plain name free") << QStringList{"pic001.png"} << "pic001.png"
                                                      << "pic.png";
    // A name made of three digits alone keeps them as its name and gets 001 appended.
    QTest::newRow("three digits are the whole name") << QStringList{"123.png"} << "123.png"
                                                     << "123001.png";
    // Two trailing digits are not a counter and stay part of the name.
    QTest::newRow("two digits stay") << QStringList{"pic12.png"} << "pic12.png"
                                     << "pic12001.png";
}

void TestInfoboxEditor::resizedNames()
{
    QFETCH(QStringList, existing);
    for (const QString &name : existing)
        writePicture(media() + name, QSize(2, 2));
    QFETCH(QString, name);
    QTEST(MediaFiles::resizedName(media(), name), "expected");
}

// Qt reads GIF but cannot write it; our writer's pictures read back with their colours, their
// transparency and, past the LZW table's 4096 codes, their size.
void TestInfoboxEditor::gifIsWrittenAndReadBack()
{
    // Top 15 rows are red on the left half and blue on the right; the lower half stays fully
    // transparent.
    QImage few(40, 30, QImage::Format_ARGB32);
    few.fill(Qt::transparent);
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 40; ++x)
            few.setPixel(x, y, x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    }
    const QString small = media() + QStringLiteral("few.gif");
    QVERIFY(MediaFiles::writeGif(few, small));
    // Qt's own GIF reader checks the written file. Converting to ARGB32 lets the alpha of the
    // transparent area be read.
    const QImage fewRead = QImage(small).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(fewRead.size(), QSize(40, 30));
    // Sample points: (3, 3) is in the red quarter, (30, 10) in the blue quarter, and (5, 25) in
    // the transparent lower half.
    QCOMPARE(fewRead.pixel(3, 3), qRgb(255, 0, 0));
    QCOMPARE(fewRead.pixel(30, 10), qRgb(0, 0, 255));
    QCOMPARE(qAlpha(fewRead.pixel(5, 25)), 0);

    // The gradient has far more than 256 colours, so saving as GIF has to reduce them.
    QImage many(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x)
            many.setPixel(x, y, qRgb(x % 256, y, (x * y) % 256));
    }
    const QString big = media() + QStringLiteral("many.gif");
    // The scaled copy is 150 x 100, half of each side. The .gif extension selects the GIF writer.
    QVERIFY(MediaFiles::saveScaled(many, QSize(150, 100), big));
    // QImageReader::format reports the format found in the file's content, which confirms a real
    // GIF was written.
    QImageReader reader(big);
    QCOMPARE(reader.format(), QByteArray("gif"));
    const QImage manyRead = reader.read();
    QCOMPARE(manyRead.size(), QSize(150, 100));
    // Colours come close: a 6-level cube with error diffusion.
    const QRgb corner = manyRead.pixel(149, 0);
    QVERIFY2(qAbs(qRed(corner) - qRed(many.pixel(298, 0))) < 80,
             qPrintable(QString::number(corner, 16)));
}

void TestInfoboxEditor::descriptionEdits_data()
{
    // start and end give the selection. A caret of -1 marks rows where no edit is expected at all.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    // "two" spans 4 to 7. The caret lands after "<strong>": 4 + 8 = 12, before the wrapped word.
    QTest::newRow("bold around selection") << "one two"
                                           << "bold" << 4 << 7 << "one <strong>two</strong>" << 12;
    // An empty selection at 3 inserts an empty pair, with the caret between the tags at 3 + 8 =
    // 11.
    QTest::newRow("bold at caret") << "one two"
                                   << "bold" << 3 << 3 << "one<strong></strong> two" << 11;
    // Each selected line becomes one li. The caret goes after "<ul><li>", at 0 + 8 = 8.
    QTest::newRow("list of lines")
        << "a\nb\nc"
        << "list" << 0 << 5 << "<ul><li>a</li>\n<li>b</li>\n<li>c</li></ul>" << 8;
    // A selection ending just after the break before "c" makes items of a and b only. The break
    // and c stay after </ul>.
    QTest::newRow("list ending with a break")
        << "a\nb\nc"
        << "list" << 0 << 4 << "<ul><li>a</li>\n<li>b</li></ul>\nc" << 8;
    // With nothing selected at 1, an empty list is inserted. The caret goes inside the item at 1 +
    // "<ul>\n<li>".length() = 10.
    QTest::newRow("empty list") << "x"
                                << "list" << 1 << 1 << "x<ul>\n<li></li>\n</ul>" << 10;
    // Caret 6 is just after "<br/>", which spans 1 to 6. The tag is removed and the caret moves to
    // 1.
    QTest::newRow("clear line break") << "a<br/>b"
                                      << "clear" << 6 << 6 << "ab" << 1;
    // The opening span is 28 characters, so caret 30 is inside "red". Both tags go, and the caret
    // becomes 30 - 28 = 2.
    QTest::newRow("clear tag with attributes") << "<span style=\"color:#FF0000\">red</span> rest"
                                               << "clear" << 30 << 30 << "red rest" << 2;
    // Caret 7 is just after "<em>". Only that innermost element is unwrapped; u stays. The caret
    // is 7 - 4 = 3.
    QTest::newRow("clear nearest of nested") << "<u><em>x</em></u>"
                                             << "clear" << 7 << 7 << "<u>x</u>" << 3;
    // Caret 22 is between "<em>" and "y". em has no closing tag after it, and strong is already
    // closed, so there is no edit.
    QTest::newRow("no closing tag after the caret") << "<strong>x</strong><em>y"
                                                    << "clear" << 22 << 22 << "" << -1;
    // Caret 8 is after "</b>": the only element is closed before the caret, so nothing encloses
    // it.
    QTest::newRow("closing tag is no opening") << "<b>x</b>"
                                               << "clear" << 8 << 8 << "" << -1;
    // At caret 0 no opening tag lies before the caret.
    QTest::newRow("caret at start") << "<b>x</b>"
                                    << "clear" << 0 << 0 << "" << -1;
}

void TestInfoboxEditor::descriptionEdits()
{
    QFETCH(QString, before);
    QFETCH(QString, action);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, after);
    QFETCH(int, caret);
    std::optional<DescriptionEdit> edit;
    if (action == QLatin1String("bold"))
        edit = DescriptionEdits::wrap(before, start, end, QStringLiteral("<strong>"),
                                      QStringLiteral("</strong>"));
    else if (action == QLatin1String("list"))
        edit = DescriptionEdits::unorderedList(before, start, end);
    else
        edit = DescriptionEdits::clearTag(before, start);
    if (caret < 0) {
        QVERIFY(!edit);
        return;
    }
    QVERIFY(edit);
    QString result = before;
    // An edit replaces the range [from, to) with its replacement. The test applies it the way the
    // description field would.
    result.replace(edit->from, edit->to - edit->from, edit->replacement);
    QCOMPARE(result, after);
    QCOMPARE(edit->caret, caret);
}

void TestInfoboxEditor::wizardShowsTheBlock()
{
    // The real file is 64 x 48, unlike the 10 x 10 stored in the block.
    writePicture(media() + QStringLiteral("tower.png"), QSize(64, 48));
    TcvInfoboxBlockItem block;
    block.layout = 3;
    block.text = QStringLiteral("Built in 1889");
    block.image = QStringLiteral("tower.png");
    block.width = 10; // the picture's own size is shown
    block.height = 10;
    TfrmInfoboxWizard wizard(InfoboxBlock::build(block), media(), TcvInfoboxStyle());
    QVERIFY(wizard.findChild<QRadioButton *>(QStringLiteral("rbTextImage"))->isChecked());
    QCOMPARE(wizard.findChild<QPlainTextEdit *>(QStringLiteral("richeditText"))->toPlainText(),
             block.text);
    // Both the current width and the proposed new width start at the file's width.
    for (const char *name : {"edWidth", "edNewWidth"})
        QCOMPARE(wizard.findChild<QLineEdit *>(QLatin1String(name))->text(), QStringLiteral("64"));
    QCOMPARE(wizard.findChild<QLineEdit *>(QStringLiteral("edHeight"))->text(),
             QStringLiteral("48"));
    QVERIFY(wizard.findChild<QPushButton *>(QStringLiteral("bbResize"))->isEnabled());
    wizard.resize(760, 560);
    keepPicture(&wizard, QStringLiteral("infoboxwizard"));

    // A picture that is gone shows 0 and cannot be resized.
    QFile::remove(media() + QStringLiteral("tower.png"));
    // The same block, now with its picture file removed.
    TfrmInfoboxWizard gone(InfoboxBlock::build(block), media(), TcvInfoboxStyle());
    QCOMPARE(gone.findChild<QLineEdit *>(QStringLiteral("edNewHeight"))->text(),
             QStringLiteral("0"));
    QVERIFY(!gone.findChild<QPushButton *>(QStringLiteral("bbResize"))->isEnabled());
    // Delete stays enabled because the block still names a picture, even though the file is gone.
    QVERIFY(gone.findChild<QToolButton *>(QStringLiteral("sbImageDelete"))->isEnabled());
}

// Image Only leaves nothing to write, Text Only nothing to browse; a click on a layout's
// picture checks its button.
void TestInfoboxEditor::wizardLayoutsEnableTheirParts()
{
    // The marker alone opens as layout 2 with no picture, so Delete starts disabled.
    TfrmInfoboxWizard wizard(InfoboxBlock::kMarker, media(), TcvInfoboxStyle());
    QCOMPARE(wizard.layoutChoice(), 2);
    auto *description = wizard.findChild<QPlainTextEdit *>(QStringLiteral("richeditText"));
    auto *bold = wizard.findChild<QToolButton *>(QStringLiteral("sbBold"));
    auto *browse = wizard.findChild<QToolButton *>(QStringLiteral("sbImageBrowse"));
    QVERIFY(!wizard.findChild<QToolButton *>(QStringLiteral("sbImageDelete"))->isEnabled());
    // A click on the layout 1 picture label checks the Image Only button.
    QTest::mouseClick(wizard.findChild<QLabel *>(QStringLiteral("imgLayout1")), Qt::LeftButton);
    QVERIFY(wizard.findChild<QRadioButton *>(QStringLiteral("rbImage"))->isChecked());
    QVERIFY(!description->isEnabled());
    QVERIFY(!bold->isEnabled());
    QVERIFY(browse->isEnabled());
    // Text Only turns text and formatting back on, and turns browsing off.
    wizard.setLayoutChoice(0);
    QVERIFY(description->isEnabled());
    QVERIFY(bold->isEnabled());
    QVERIFY(!browse->isEnabled());
}

// Browse copies into the media folder (blanks to underscores), Resize makes a copy of the new
// size beside it, OK writes the picture's size into the block.
void TestInfoboxEditor::wizardCopiesResizesAndWritesThePicture()
{
    const QString source = mDir->filePath(QStringLiteral("old bridge.jpg"));
    writePicture(source, QSize(120, 90), Qt::darkGreen);
    TfrmInfoboxWizard wizard(InfoboxBlock::kMarker, media(), TcvInfoboxStyle());
    // addImage copies the file into the media folder under a name with underscores and shows its
    // size.
    QVERIFY(wizard.addImage(source));
    QCOMPARE(wizard.imageName(), QStringLiteral("old_bridge.jpg"));
    QCOMPARE(wizard.findChild<QLineEdit *>(QStringLiteral("edWidth"))->text(),
             QStringLiteral("120"));
    wizard.findChild<QPlainTextEdit *>(QStringLiteral("richeditText"))
        ->setPlainText(QStringLiteral("River"));
    // OK rebuilds the content from the wizard's fields. The picture's size comes from the file
    // (120 x 90).
    wizard.findChild<QPushButton *>(QStringLiteral("bbOK"))->click();
    // Layout 2 is the wizard's starting layout. The margin is 120 + 5 = 125px.
    QCOMPARE(wizard.content(), B +
                                   "<!--IBLAYOUT:2--><div style=\"clear:float\"><div "
                                   "style=\"float:left\">" +
                                   image(kLeft, "old_bridge.jpg", "120", "90") +
                                   "<div style=\"margin-left:125px\">" + text("River") +
                                   "</div></div></div>" + E);

    // Resize: only digits go into the new size; an empty side keeps its size.
    TfrmInfoboxWizard again(wizard.content(), media(), TcvInfoboxStyle());
    // The second wizard opens on the first one's content, so it starts with old_bridge.jpg.
    auto *newWidth = again.findChild<QLineEdit *>(QStringLiteral("edNewWidth"));
    newWidth->clear();
    QTest::keyClicks(newWidth, QStringLiteral("6x0"));
    QCOMPARE(newWidth->text(), QStringLiteral("60"));
    // The height field left empty keeps 90.
    again.findChild<QLineEdit *>(QStringLiteral("edNewHeight"))->clear();
    // The resized copy gets the name resizedName picks: old_bridge.jpg exists, so
    // old_bridge001.jpg. The original is left as it was.
    QVERIFY(again.resizeImage());
    QCOMPARE(again.imageName(), QStringLiteral("old_bridge001.jpg"));
    QCOMPARE(QImage(media() + QStringLiteral("old_bridge001.jpg")).size(), QSize(60, 90));
    QCOMPARE(QImage(media() + QStringLiteral("old_bridge.jpg")).size(), QSize(120, 90));
    QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("edWidth"))->text(), QStringLiteral("60"));

    // deleteImage clears the picture name and disables Delete again.
    again.deleteImage();
    QVERIFY(again.imageName().isEmpty());
    QVERIFY(!again.findChild<QToolButton *>(QStringLiteral("sbImageDelete"))->isEnabled());
}

// A picture name from a document that leaves the media folder is neither read nor written.
void TestInfoboxEditor::wizardKeepsToTheMediaFolder()
{
    // The picture sits in page/, one level above the media folder.
    writePicture(mDir->filePath(QStringLiteral("page/secret.png")), QSize(30, 30));
    TcvInfoboxBlockItem block;
    // "../" points out of mapmedia into page/, to the file written above.
    block.image = QStringLiteral("../secret.png");
    block.text = QStringLiteral("x");
    TfrmInfoboxWizard wizard(InfoboxBlock::build(block), media(), TcvInfoboxStyle());
    // The picture outside the media folder is not read, so the shown width is 0.
    QCOMPARE(wizard.findChild<QLineEdit *>(QStringLiteral("edWidth"))->text(), QStringLiteral("0"));
    QVERIFY(!wizard.resizeImage());
    // page/ still holds only the original: no resized copy was written next to it.
    QCOMPARE(QDir(mDir->filePath(QStringLiteral("page"))).entryList(QDir::Files),
             QStringList{"secret.png"});
}

// Around the selection, the caret after the opening tag; values in attributes stay values.
void TestInfoboxEditor::wizardFormattingButtons()
{
    // forWizard turns "see here" into a layout 2 block, whose text the description field shows.
    TfrmInfoboxWizard wizard(InfoboxBlock::forWizard(QStringLiteral("see here")), media(),
                             TcvInfoboxStyle());
    auto *description = wizard.findChild<QPlainTextEdit *>(QStringLiteral("richeditText"));
    QTextCursor cursor = description->textCursor();
    // Selects "here", from 4 to 8.
    cursor.setPosition(4);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    description->setTextCursor(cursor);
    wizard.findChild<QToolButton *>(QStringLiteral("sbItalic"))->click();
    QCOMPARE(description->toPlainText(), QStringLiteral("see <em>here</em>"));
    // The caret is 4 + "<em>".length() = 8, right after the opening tag.
    QCOMPARE(description->textCursor().position(), 8);
    // The link goes in at the caret (8) as an empty anchor before "here". The & and " in the
    // address are written as &amp; and &quot;.
    wizard.insertLink(QStringLiteral("https://example.com/?a=1&b=\"2\""), QStringLiteral("_blank"));
    QCOMPARE(description->toPlainText(),
             QStringLiteral("see <em><a href=\"https://example.com/?a=1&amp;b=&quot;2&quot;\" "
                            "target=\"_blank\"></a>here</em>"));
    description->setPlainText(QString());
    // The colour is written as upper-case hex, #12ABEF.
    wizard.insertColor(QColor(0x12, 0xab, 0xef));
    QCOMPARE(description->toPlainText(), QStringLiteral("<span style=\"color:#12ABEF\"></span>"));
    description->setPlainText(QString());
    // The font size inserts an empty span and leaves the caret inside it. That is why the break
    // from sbBR ends up inside the span.
    wizard.insertFontSize(18);
    wizard.findChild<QToolButton *>(QStringLiteral("sbBR"))->click();
    QCOMPARE(description->toPlainText(),
             QStringLiteral("<span style=\"font-size:18px\"><br/></span>"));
    description->setPlainText(QString());
    // Justify leaves the caret inside its div, so the font family span is nested within it.
    wizard.findChild<QToolButton *>(QStringLiteral("sbAlignJustify"))->click();
    wizard.insertFontFamily(QStringLiteral("Georgia, Times New Roman, Times, serif"));
    QCOMPARE(description->toPlainText(),
             QStringLiteral("<div style=\"text-align:justify\"><span style=\"font-family:Georgia, "
                            "Times New Roman, Times, serif\"></span></div>"));
    // Clear Tag removes the innermost element around the caret, the span, and keeps the div.
    wizard.findChild<QToolButton *>(QStringLiteral("sbClearTag"))->click();
    QCOMPARE(description->toPlainText(),
             QStringLiteral("<div style=\"text-align:justify\"></div>"));
}

void TestInfoboxEditor::wizardEscapeCancels()
{
    // The wizard is shown so that isVisible can show it was closed.
    TfrmInfoboxWizard wizard(InfoboxBlock::kMarker, media(), TcvInfoboxStyle());
    wizard.show();
    auto *description = wizard.findChild<QPlainTextEdit *>(QStringLiteral("richeditText"));
    description->setFocus();
    // Escape pressed in the text field still reaches the dialog, which rejects and hides.
    QTest::keyClick(description, Qt::Key_Escape);
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    QVERIFY(!wizard.isVisible());
}

// Image Only with no picture and no text gives only the marker, stored as no infobox.
void TestInfoboxEditor::imageOnlyWithoutImageIsNoInfobox()
{
    // Image Only with no picture selected and an empty text.
    TfrmInfoboxWizard wizard(InfoboxBlock::kMarker, media(), TcvInfoboxStyle());
    wizard.setLayoutChoice(1);
    wizard.findChild<QPushButton *>(QStringLiteral("bbOK"))->click();
    QCOMPARE(wizard.content(), InfoboxBlock::kMarker);
    // storedForm turns the marker alone into an empty string, so nothing is kept as the infobox.
    QCOMPARE(InfoboxEditor::storedForm(wizard.content()), QString());
}

void TestInfoboxEditor::formatDialogs()
{
    TfrmFontSize size;
    // With no value given, the font size starts at 12.
    QCOMPARE(size.fontSize(), 12);
    QCOMPARE(size.windowTitle(), QStringLiteral("Change Font Size"));
    keepPicture(&size, QStringLiteral("fontsize"));
    TfrmFontFamily family(QStringLiteral("Tahoma"));
    QCOMPARE(family.windowTitle(), QStringLiteral("Change Font Family"));
    QCOMPARE(family.fontFamily(), QStringLiteral("Tahoma"));
    keepPicture(&family, QStringLiteral("fontfamily"));

    TfrmAddLink link;
    QCOMPARE(link.windowTitle(), QStringLiteral("Add Link"));
    auto *ok = link.findChild<QPushButton *>(QStringLiteral("bbOK"));
    // OK stays disabled while the link field is empty.
    QVERIFY(!ok->isEnabled());
    // Blanks around the address are trimmed in link(), and they do not count against enabling OK.
    link.findChild<QLineEdit *>(QStringLiteral("edLink"))->setText(" https://example.com ");
    QVERIFY(ok->isEnabled());
    QCOMPARE(link.link(), QStringLiteral("https://example.com"));
    // No target means the same window; Popup Window gives "_blank".
    QCOMPARE(link.target(), QString());
    link.findChild<QRadioButton *>(QStringLiteral("rbPopupWindow"))->setChecked(true);
    QCOMPARE(link.target(), QStringLiteral("_blank"));
    link.findChild<QRadioButton *>(QStringLiteral("rbOther"))->setChecked(true);
    // Other with an empty target field disables OK until a target is typed.
    QVERIFY(!ok->isEnabled());
    link.findChild<QLineEdit *>(QStringLiteral("edTarget"))->setText(QStringLiteral("side"));
    QCOMPARE(link.target(), QStringLiteral("side"));
    keepPicture(&link, QStringLiteral("addlink"));
}

void TestInfoboxEditor::editorFollowsTheContent_data()
{
    // The kind becomes part of each widget's object name: "rb"+kind+"RichTextEditor"/"HTMLEditor",
    // "rich"+kind+"Infobox", "crm"+kind+"Infobox" and "bb"+kind+"InfoBoxEdit".
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("richText");
    QTest::addColumn<bool>("codeShown");
    // Rows: an empty Region stays rich text with the code shown. A Marker with blanks only, or
    // with a block, is rich text with the code hidden. A MapPath with free HTML opens in the code.
    QTest::newRow("region, nothing") << "Region"
                                     << "" << true << true;
    QTest::newRow("marker, nothing") << "Marker"
                                     << "  " << true << false;
    QTest::newRow("marker, block")
        << "Marker" << InfoboxBlock::forWizard(QStringLiteral("x")) << true << false;
    QTest::newRow("path, free html") << "MapPath"
                                     << "<b>x</b>" << false << true;
}

// A block or nothing opens in rich text mode (an element page hides the code then), free HTML
// in the code; an empty infobox stays empty.
void TestInfoboxEditor::editorFollowsTheContent()
{
    QFETCH(QString, kind);
    QFETCH(QString, html);
    QFETCH(bool, richText);
    QFETCH(bool, codeShown);
    InfoboxEditor editor(*mContext);
    editor.setKindName(kind);
    editor.setDocument(mDocument);
    // The spy starts before setInfobox, so a count of 0 shows that loading content emits no edit.
    QSignalSpy edited(&editor, &InfoboxEditor::infoboxEdited);
    editor.setInfobox(html);
    QCOMPARE(editor.isRichText(), richText);
    QVERIFY(
        editor
            .findChild<QRadioButton *>("rb" + kind + (richText ? "RichTextEditor" : "HTMLEditor"))
            ->isChecked());
    auto *code = editor.findChild<QPlainTextEdit *>("rich" + kind + "Infobox");
    QCOMPARE(code->isVisibleTo(&editor), codeShown);
    // The block marker is never shown for an empty infobox.
    if (html.trimmed().isEmpty())
        QCOMPARE(code->toPlainText(), QString());
    QCOMPARE(editor.findChild<QWidget *>("crm" + kind + "Infobox")->isVisibleTo(&editor), richText);
    QVERIFY(editor.findChild<QPushButton *>("bb" + kind + "InfoBoxEdit")->isHidden());
    // Content of blanks reads back as an empty string. Other content comes back exactly as given.
    QCOMPARE(editor.infobox(), html.trimmed().isEmpty() ? QString() : html);
    QCOMPARE(edited.count(), 0);
    editor.resize(420, 260);
    // There is no MapPath row in rich text mode, so every row takes a picture.
    if (kind != QLatin1String("MapPath") || !richText)
        keepPicture(
            &editor,
            QStringLiteral("infoboxeditor-%1-%2").arg(kind.toLower(), richText ? "rich" : "html"));
}

// No keeps rich text and its content; Yes empties the infobox and shows the code.
void TestInfoboxEditor::switchToHtmlAsksFirst()
{
    const QString block = InfoboxBlock::forWizard(QStringLiteral("kept"));
    InfoboxEditor editor(*mContext);
    editor.setKindName(QStringLiteral("Marker"));
    editor.setDocument(mDocument);
    editor.setInfobox(block);
    QStringList questions;
    // Captured by reference, so the change to Yes below takes effect for the second click.
    int answer = QMessageBox::No;
    // The provider stands in for the message box. It records each question and answers with a
    // QMessageBox button value.
    editor.setQuestionAnswerProvider([&](const QString &question) {
        questions.append(question);
        return answer;
    });
    QSignalSpy edited(&editor, &InfoboxEditor::infoboxEdited);
    auto *html = editor.findChild<QRadioButton *>(QStringLiteral("rbMarkerHTMLEditor"));
    // With the answer No, the click changes neither the mode nor the content, and emits no edit.
    html->click();
    QCOMPARE(questions, QStringList{"Infobox contents will be reset if you switch to HTML Code "
                                    "Editor, continue anyway?"});
    QVERIFY(editor.isRichText());
    QCOMPARE(editor.infobox(), block);
    QCOMPARE(edited.count(), 0);

    answer = QMessageBox::Yes;
    // With Yes, the infobox is emptied. That is one edit carrying an empty string.
    html->click();
    QVERIFY(!editor.isRichText());
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.first().first().toString(), QString());
    QVERIFY(editor.findChild<QPlainTextEdit *>(QStringLiteral("richMarkerInfobox"))
                ->isVisibleTo(&editor));

    // Back to rich text keeps the content as it is.
    editor.findChild<QPlainTextEdit *>(QStringLiteral("richMarkerInfobox"))
        ->setPlainText(QStringLiteral("<p>free</p>"));
    edited.clear();
    // Going back to rich text asks nothing and emits nothing; the free HTML stays as typed.
    editor.findChild<QRadioButton *>(QStringLiteral("rbMarkerRichTextEditor"))->click();
    QVERIFY(editor.isRichText());
    QCOMPARE(editor.infobox(), QStringLiteral("<p>free</p>"));
    QCOMPARE(edited.count(), 0);
}

void TestInfoboxEditor::typingStoresEveryChange()
{
    // No setKindName here, so the widgets keep their default object names.
    InfoboxEditor editor(*mContext);
    editor.setDocument(mDocument);
    // "<p>" is free HTML, so the editor opens in the code.
    editor.setInfobox(QStringLiteral("<p>"));
    QSignalSpy edited(&editor, &InfoboxEditor::infoboxEdited);
    // Without a kind the code keeps the field's name and stays in sight.
    auto *code = editor.findChild<QPlainTextEdit *>(QStringLiteral("memoInfoboxHTML"));
    code->moveCursor(QTextCursor::End);
    // Each key press is one edit: two clicks give two signals, the last carrying "<p>ab".
    QTest::keyClicks(code, QStringLiteral("ab"));
    QCOMPARE(edited.count(), 2);
    QCOMPARE(edited.last().first().toString(), QStringLiteral("<p>ab"));
    // Typing the block marker alone is no infobox, and turns the preview on.
    code->setPlainText(QStringLiteral("<!--IBLOCK-->"));
    QCOMPARE(edited.count(), 3);
    QCOMPARE(edited.last().first().toString(), QString());
    QVERIFY(editor.isRichText());
    QVERIFY(code->isVisibleTo(&editor));
    // Emptying it stores nothing new.
    code->clear();
    QCOMPARE(edited.count(), 3);
}

// The preview is the template with the map's infobox font and the content whose media address
// points into the page folder; it is built once the editor is in sight.
void TestInfoboxEditor::previewPageIsBuiltFromTheTemplate()
{
    InfoboxEditor editor(*mContext);
    editor.setKindName(QStringLiteral("Marker"));
    editor.setDocument(mDocument);
    // boat.png is never written; only the src address in the page is checked.
    editor.setInfobox(harbour(QStringLiteral("Harbour"), QStringLiteral("boat.png")));
    // No preview host exists until the editor is shown.
    QVERIFY(!editor.previewHost());
    editor.show();
    QVERIFY(editor.previewHost());
    // The cast holds because the factory from initTestCase returns RecordingPageHost objects.
    auto *host = static_cast<RecordingPageHost *>(editor.previewHost());
    const QString file = mContext->folders.workingFolder() + QStringLiteral("infobox.html");
    // Exactly one load so far, of the page written into the working folder.
    QCOMPARE(host->loads, QStringList{file});
    QFile page(file);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    // The page starts with the UTF-8 byte order mark.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString html = QString::fromUtf8(bytes);
    QVERIFY(html.contains(QStringLiteral("color: #AB0C01;")));
    QVERIFY(html.contains(QStringLiteral("font-size: 15px;")));
    QVERIFY(html.contains(QStringLiteral("font-family: Georgia, serif;")));
    // The expected address is built with QUrl the same way, so the blank in the temporary folder's
    // name is encoded identically.
    const QString mediaUrl = QUrl::fromLocalFile(media() + QStringLiteral("boat.png")).toString();
    QVERIFY2(html.contains(QStringLiteral("src=\"%1\"").arg(mediaUrl)), qPrintable(html));
    // No placeholder such as %_BASE_% is left in the page.
    QVERIFY(!html.contains(QStringLiteral("%_")));

    // A new infobox style shows at once.
    TcvInfoBox styled = mDocument->userMap().infobox;
    styled.style.fontSize = 22;
    mDocument->userMap().infobox = styled;
    mDocument->notifySettingChanged(SettingChange::PageOnly);
    // The change reloads the same file, a second time.
    QCOMPARE(host->loads.size(), 2);
    QFile again(file);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QVERIFY(again.readAll().contains("font-size: 22px;"));
}

// The preview writes "focused" when clicked: the wizard opens on the content and its OK is one
// stored change.
void TestInfoboxEditor::clickIntoPreviewOpensTheWizard()
{
    InfoboxEditor editor(*mContext);
    // An empty MapRect infobox; the wizard opened from it starts at layout 2.
    editor.setKindName(QStringLiteral("MapRect"));
    editor.setDocument(mDocument);
    editor.setInfobox(QString());
    editor.show();
    QSignalSpy edited(&editor, &InfoboxEditor::infoboxEdited);
    // The handler acts on the wizard the editor opens next.
    onModal<TfrmInfoboxWizard>([](TfrmInfoboxWizard *wizard) {
        QCOMPARE(wizard->layoutChoice(), 2);
        wizard->findChild<QPlainTextEdit *>(QStringLiteral("richeditText"))
            ->setPlainText(QStringLiteral("Open daily"));
        // Text Only is chosen before OK, so the stored block has layout 0.
        wizard->setLayoutChoice(0);
        wizard->findChild<QPushButton *>(QStringLiteral("bbOK"))->click();
    });
    // The "focused" console message stands for a click in the page, and opens the wizard.
    static_cast<RecordingPageHost *>(editor.previewHost())->sendConsoleMessage("focused");
    QCOMPARE(edited.count(), 1);
    TcvInfoboxBlockItem expected;
    expected.layout = 0;
    expected.text = QStringLiteral("Open daily");
    // The stored content is exactly what build makes from a layout 0 item with that text.
    QCOMPARE(edited.first().first().toString(), InfoboxBlock::build(expected));
    QVERIFY(editor.isRichText());

    // Cancel changes nothing.
    onModal<TfrmInfoboxWizard>([](TfrmInfoboxWizard *wizard) { wizard->reject(); });
    // The button is hidden on screen, but click() still works programmatically; it opens the
    // wizard the same way.
    editor.findChild<QPushButton *>(QStringLiteral("bbMapRectInfoBoxEdit"))->click();
    QCOMPARE(edited.count(), 1);
}

void TestInfoboxEditor::previewWithoutTemplateIsBlank()
{
    // This program folder does not exist, so there is no template to build the preview from.
    EditorContext elsewhere(mDir->filePath(QStringLiteral("no program/")),
                            mDir->filePath(QStringLiteral("work")));
    InfoboxEditor editor(elsewhere);
    editor.setDocument(mDocument);
    editor.setInfobox(QString());
    editor.show();
    // The host is asked to load an empty path instead of a page.
    QCOMPARE(static_cast<RecordingPageHost *>(editor.previewHost())->loads, QStringList{""});
}

// The real preview in Qt WebEngine: the picture comes from the media folder, the text has the
// map's infobox font, and a real click into the page opens the wizard.
void TestInfoboxEditor::previewInTheBrowser()
{
    // An empty factory makes the editor build its real browser preview.
    InfoboxEditor::setPreviewHostFactory({});
    // A file name with a blank checks that the address in the page still finds the file.
    writePicture(media() + QStringLiteral("sea view.png"), QSize(40, 30), Qt::blue);
    InfoboxEditor editor(*mContext);
    editor.setKindName(QStringLiteral("Marker"));
    editor.setDocument(mDocument);
    editor.setInfobox(
        harbour(QStringLiteral("Harbour <b>since 1602</b>"), QStringLiteral("sea view.png")));
    editor.resize(420, 260);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto *view = editor.findChild<BrowserView *>();
    QVERIFY(view);
    // Runs a script in the page and waits up to 20 seconds for the answer. A time-out gives an
    // invalid QVariant.
    const auto evaluate = [view](const QString &script) {
        // Shared with the callback, which may come after a time-out.
        auto answer = std::make_shared<std::optional<QVariant>>();
        view->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
        return QTest::qWaitFor([&] { return answer->has_value(); }, 20000) ? **answer : QVariant();
    };
    // The script polls until the picture has loaded from the media folder, at its real width of
    // 40.
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(QStringLiteral("(document.querySelector('img')||{}).naturalWidth")).toInt() == 40,
        30000);
    // The body's computed font size comes from the map's infobox style set in init.
    QCOMPARE(evaluate(QStringLiteral("getComputedStyle(document.body).fontSize")).toString(),
             QStringLiteral("15px"));
    // innerText drops the b tag, so only the words are compared.
    QCOMPARE(evaluate(QStringLiteral("document.body.innerText.trim()")).toString(),
             QStringLiteral("Harbour since 1602"));
    keepPicture(&editor, QStringLiteral("infoboxeditor-marker-preview"));

    bool opened = false;
    onModal<TfrmInfoboxWizard>([&](TfrmInfoboxWizard *wizard) {
        opened = true;
        wizard->reject();
    });
    // The web view's focus proxy is the widget that takes its mouse input.
    QWidget *target = view->focusProxy();
    // (200, 100) lies inside the 420 x 260 editor, within the preview.
    const QPoint point(200, 100);
    QTest::mouseMove(target, point);
    QTest::mousePress(target, Qt::LeftButton, {}, point);
    // A short pause between press and release, so the page sees a normal click.
    QTest::qWait(60);
    QTest::mouseRelease(target, Qt::LeftButton, {}, point);
    QTRY_VERIFY_WITH_TIMEOUT(opened, 10000);
    // Puts the recording factory back for the tests that follow.
    initTestCase();
}

// QTEST_MAIN creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(TestInfoboxEditor)
#include "tst_infoboxeditor.moc"
