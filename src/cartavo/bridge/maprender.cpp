// SPDX-License-Identifier: GPL-3.0-or-later
#include "maprender.h"

#include "webpagehost.h"

#include "base/files.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPixmap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <functional>
#include <memory>

// The script is compiled into the editor library, whose resources a static link would
// otherwise leave out. (Q_INIT_RESOURCE cannot stand in a namespace.)
static void initScriptResources()
{
    Q_INIT_RESOURCE(maprender);
}

namespace {

// Local images are embedded up to this size; larger ones are left out of the SVG.
constexpr qint64 kLargestEmbeddedImage = 32 * 1024 * 1024;

// Waits for cond, running the event loop, for at most timeout milliseconds.
bool waitFor(const std::function<bool()> &cond, int timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        if (timer.elapsed() > timeout)
            return false;
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QString readResource(const QString &name)
{
    static const bool initialised = (initScriptResources(), true);
    Q_UNUSED(initialised)
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

std::optional<MapRender::Format> MapRender::formatOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return Jpeg;
    if (suffix == QLatin1String("png"))
        return Png;
    if (suffix == QLatin1String("bmp"))
        return Bmp;
    if (suffix == QLatin1String("svg"))
        return Svg;
    if (suffix == QLatin1String("pdf"))
        return Pdf;
    return std::nullopt;
}

MapRender::MapRender(BrowserView *view, QSize mapSize, QString pageFolder)
    : mView(view)
    , mMapSize(mapSize)
    , mPageFolder(IncludeTrailingBackslash(pageFolder))
{}

QVariant MapRender::evaluate(const QString &script, int timeoutMilliseconds)
{
    auto result = std::make_shared<std::optional<QVariant>>();
    mView->page()->runJavaScript(script, [result](const QVariant &value) { *result = value; });
    if (!waitFor([result] { return result->has_value(); }, timeoutMilliseconds))
        return {};
    return **result;
}

bool MapRender::waitUntilDrawn(int timeoutMilliseconds)
{
    const bool drawn = waitFor(
        [this] {
            return evaluate(QStringLiteral(
                                "document.readyState === 'complete' && "
                                "!!document.querySelector('.ctv5-root .ctv5-svg .ctv5-region')"),
                            5000)
                .toBool();
        },
        timeoutMilliseconds);
    if (!drawn)
        return false;
    // Boxes, marker icons and fonts arrive after the regions, and the browser shows a frame
    // some time after it was drawn: the picture is ready when it stops changing.
    steadyCapture();
    return true;
}

QImage MapRender::steadyCapture()
{
    QImage last;
    QElapsedTimer steady;
    steady.start();
    while (steady.elapsed() < 10000) {
        QEventLoop loop;
        QTimer::singleShot(300, &loop, &QEventLoop::quit);
        loop.exec();
        const QImage now = capture();
        if (!now.isNull() && now == last)
            break;
        last = now;
    }
    return last;
}

void MapRender::showControls(bool shown)
{
    // A style of its own, so that the page's settings for the buttons stay as they are; the
    // flag is raised once the browser has laid out two frames without them.
    evaluate(QStringLiteral("(function(){let s=document.getElementById('ctv5-still');"
                            "if(!s){s=document.createElement('style');s.id='ctv5-still';"
                            "document.head.appendChild(s);}"
                            "s.textContent=%1;window.ctv5StillShown=false;"
                            "requestAnimationFrame(()=>requestAnimationFrame(()=>"
                            "{window.ctv5StillShown=true;}));return true;})()")
                 .arg(shown ? QStringLiteral("''")
                            : QStringLiteral("'.ctv5-controls{display:none!important}'")));
    waitFor(
        [this] {
            return evaluate(QStringLiteral("window.ctv5StillShown === true"), 5000).toBool();
        },
        5000);
}

QImage MapRender::picture()
{
    showControls(false);
    QImage image = steadyCapture();
    if (image.isNull())
        image = capture();
    showControls(true);
    return image;
}

QImage MapRender::capture() const
{
    const QPixmap shot = mView->grab(QRect(QPoint(kMargin, kMargin), mMapSize));
    if (shot.isNull())
        return {};
    QImage image = shot.toImage();
    // On screens with more than one device pixel per pixel the picture keeps the map's size.
    if (image.size() != mMapSize)
        image = image.scaled(mMapSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1);
    return image;
}

QByteArray MapRender::embedImages(const QByteArray &svg) const
{
    static const QRegularExpression href(QStringLiteral("xlink:href=\"([^\"#][^\"]*)\""));
    const QString text = QString::fromUtf8(svg);
    const QString page = QFileInfo(mPageFolder).canonicalFilePath() + QLatin1Char('/');
    QMimeDatabase mimes;
    QString result;
    qsizetype last = 0;
    for (auto it = href.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += text.mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        QString address = match.captured(1);
        address.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QUrl url(address);
        // Only files of the map's own folder; anything else would make the picture depend on
        // where it is opened, or reach out to the network.
        const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
        QFile image(file);
        if (!url.isLocalFile() || file.isEmpty() || !file.startsWith(page) ||
            image.size() > kLargestEmbeddedImage || !image.open(QIODevice::ReadOnly))
            continue;
        result += QStringLiteral("xlink:href=\"data:%1;base64,%2\"")
                      .arg(mimes.mimeTypeForFile(file).name(),
                           QString::fromLatin1(image.readAll().toBase64()));
    }
    result += text.mid(last);
    return result.toUtf8();
}

QByteArray MapRender::svgDocument()
{
    const QString script = readResource(QStringLiteral(":/publish/svgexport.js"));
    const QString svg = evaluate(script).toString();
    return svg.isEmpty() ? QByteArray() : embedImages(svg.toUtf8());
}

bool MapRender::printPdf(const QString &fileName)
{
    // The printed page is the map box: no margin, nothing beyond it.
    const QString style =
        QStringLiteral("(function(){const s=document.createElement('style');"
                       "s.textContent='@media print{html,body{margin:0!important;"
                       "padding:0!important;width:%1px;height:%2px;overflow:hidden}"
                       ".ctv5-controls{display:none!important}}';"
                       "document.head.appendChild(s);return true;})()")
            .arg(mMapSize.width())
            .arg(mMapSize.height());
    evaluate(style);
    // CSS pixels are 1/96 inch, points 1/72 inch. Whole points, taken up, so that the map
    // never spills onto a second page.
    const QSizeF points(std::ceil(mMapSize.width() * 0.75), std::ceil(mMapSize.height() * 0.75));
    const QPageLayout layout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    std::optional<bool> done;
    QObject context;
    QObject::connect(mView->page(), &QWebEnginePage::pdfPrintingFinished, &context,
                     [&done](const QString &, bool success) { done = success; });
    mView->page()->printToPdf(fileName, layout);
    if (!waitFor([&done] { return done.has_value(); }, 60000))
        return false;
    return *done && QFileInfo(fileName).size() > 0;
}

bool MapRender::exportTo(const QString &fileName)
{
    mError.clear();
    const std::optional<Format> format = formatOf(fileName);
    if (!format) {
        mError = QStringLiteral("\"%1\": the extension names no picture format").arg(fileName);
        return false;
    }
    switch (*format) {
    case Svg: {
        const QByteArray svg = svgDocument();
        if (svg.isEmpty()) {
            mError = QStringLiteral("The map cannot be turned into SVG");
            return false;
        }
        const Result written = writeFileSafely(fileName, svg);
        mError = written.message();
        return written.isOk();
    }
    case Pdf:
        if (!printPdf(fileName)) {
            mError = QStringLiteral("Cannot print the map to \"%1\"").arg(fileName);
            return false;
        }
        return true;
    case Jpeg:
    case Png:
    case Bmp:
        break;
    }
    const QImage image = picture();
    if (image.isNull()) {
        mError = QStringLiteral("The picture of the map cannot be made");
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        mError = file.errorString();
        return false;
    }
    QImageWriter writer(&file, *format == Jpeg ? "jpg" : *format == Png ? "png" : "bmp");
    if (*format == Jpeg)
        writer.setQuality(100);
    if (!writer.write(image) || !file.commit()) {
        mError = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, writer.errorString());
        return false;
    }
    return true;
}
