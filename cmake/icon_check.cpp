// studio-icon-check <hicolor dir> <name> <size>...: checks a program's
// installed desktop icons. Every <size>x<size>/apps/<name>.png must be that
// many pixels square, with transparent corners around a mostly opaque drawing
// that is the same picture as the 256 pixel icon: compared at 8 x 8 pixels,
// coarse enough that drawing each size on whole pixels does not count, fine
// enough to catch a blank, another drawing or a misplaced one.
// scalable/apps/<name>.svg must render, and rendered at 256 pixels be the 256
// pixel icon but for antialiasing (a feature the SVG lost, such as a gradient
// outline or a clip, shows). Prints the differences it measured and one line
// per fault; exits 1 if there is any.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

namespace {

// Differences (0 to 255, see difference()) above which a picture counts as
// another one.
constexpr double kCoarseLimit = 25;
constexpr double kSvgLimit = 2;

int g_faults = 0;

void fault(const QString& what)
{
    std::fprintf(stderr, "studio-icon-check: %s\n", qPrintable(what));
    ++g_faults;
}

// Mean difference of two pictures of the same size, over the four channels of
// premultiplied pixels, from 0 (the same) to 255.
double difference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col])) + std::abs(qAlpha(p[col]) - qAlpha(q[col]));
    }
    return sum / (4.0 * x.width() * x.height());
}

double coarseDifference(const QImage& a, const QImage& b)
{
    constexpr int kGrid = 8;
    return difference(a.scaled(kGrid, kGrid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                      b.scaled(kGrid, kGrid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void checkCoverage(const QImage& image, const QString& label)
{
    int clear = 0;
    int opaque = 0;
    for (int row = 0; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col) {
            const int alpha = qAlpha(image.pixel(col, row));
            clear += alpha == 0;
            opaque += alpha >= 128;
        }
    const int all = image.width() * image.height();
    if (qAlpha(image.pixel(0, 0)) != 0 || qAlpha(image.pixel(image.width() - 1, image.height() - 1)) != 0)
        fault(label + QStringLiteral(": the corners are not transparent"));
    if (opaque < all / 4)
        fault(label + QStringLiteral(": less than a quarter of the picture is opaque"));
    if (clear == 0)
        fault(label + QStringLiteral(": no transparent pixel at all"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: studio-icon-check <hicolor dir> <name> <size>...\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const int reference = 256;
    const QString referencePath = QStringLiteral("%1/%2x%2/apps/%3.png").arg(dir).arg(reference).arg(name);
    const QImage model = QImage(referencePath).convertToFormat(QImage::Format_ARGB32);
    if (model.isNull() || model.size() != QSize(reference, reference)) {
        fault(referencePath + QStringLiteral(": missing or not 256 x 256"));
        return 1;
    }

    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(dir).arg(size).arg(name);
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            fault(path + QStringLiteral(": missing or unreadable"));
            continue;
        }
        if (image.size() != QSize(size, size)) {
            fault(QStringLiteral("%1: %2 x %3 pixels").arg(path).arg(image.width()).arg(image.height()));
            continue;
        }
        checkCoverage(image, path);
        const double d = coarseDifference(image, model);
        std::printf("%s: %dx%d, difference %.1f\n", qPrintable(name), size, size, d);
        if (d > kCoarseLimit)
            fault(QStringLiteral("%1: not the picture of the 256 pixel icon (difference %2)")
                      .arg(path)
                      .arg(d, 0, 'f', 1));
    }

    const QString svgPath = QStringLiteral("%1/scalable/apps/%2.svg").arg(dir, name);
    QSvgRenderer svg(svgPath);
    if (!svg.isValid()) {
        fault(svgPath + QStringLiteral(": missing or not a valid SVG"));
    } else {
        QImage rendered(reference, reference, QImage::Format_ARGB32_Premultiplied);
        rendered.fill(Qt::transparent);
        QPainter p(&rendered);
        svg.render(&p);
        p.end();
        checkCoverage(rendered.convertToFormat(QImage::Format_ARGB32), svgPath);
        const double d = difference(rendered, model);
        std::printf("%s: svg, difference %.1f\n", qPrintable(name), d);
        if (d > kSvgLimit)
            fault(QStringLiteral("%1: not the picture of the 256 pixel icon (difference %2)")
                      .arg(svgPath)
                      .arg(d, 0, 'f', 1));
    }
    return g_faults == 0 ? 0 : 1;
}
