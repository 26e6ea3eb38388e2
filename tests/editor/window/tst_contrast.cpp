// Contrast measured from the pixels the window draws: the borders of text and check boxes at
// 3:1 against the window and the box, selected text at 4.5:1, in three palettes.
#include "fixture.h"

#include "toolkit/style.h"

#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>

#include <map>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

QPalette namedpalette(const QString& name) {
    if (name == QLatin1String("dark")) {
        const QColor window(0x35, 0x35, 0x35), base(0x23, 0x23, 0x23), text(0xee, 0xee, 0xee);
        QPalette p(text, window, window.lighter(150), window.darker(150), window.lighter(120), text,
                   Qt::white, base, window);
        p.setColor(QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
        p.setColor(QPalette::HighlightedText, Qt::white);
        return p;
    }
    if (name == QLatin1String("high contrast")) {
        QPalette p(Qt::white, Qt::black, Qt::white, Qt::black, Qt::black, Qt::white, Qt::white, Qt::black,
                   Qt::black);
        p.setColor(QPalette::Highlight, QColor(0x1a, 0xeb, 0xff));
        p.setColor(QPalette::HighlightedText, Qt::black);
        return p;
    }
    return QPalette();
}

// The lower of the ratios of the border pixel against the window colour and against the pixel
// just inside it.
double borderratio(const QImage& image, QPoint border, QPoint inside, const QColor& window) {
    const QColor edge = image.pixelColor(border);
    return std::min(toolkit::contrastratio(edge, window),
                    toolkit::contrastratio(edge, image.pixelColor(inside)));
}

// The most frequent colour of the area, and the highest ratio of any pixel in it against that.
double textratio(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    const QRgb back = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
    double most = 1;
    for (const auto& [colour, count] : counts)
        most = std::max(most, toolkit::contrastratio(QColor(colour), QColor(back)));
    return most;
}

} // namespace

class tst_contrast : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setPalette(QPalette()); }
    void ratios_data();
    void ratios();
};

void tst_contrast::ratios_data() {
    QTest::addColumn<QString>("palette");
    for (const char* name : {"default", "dark", "high contrast"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_contrast::ratios() {
    QFETCH(QString, palette);
    QApplication::setPalette(namedpalette(palette));
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL")}));
    const QColor window = w.window->palette().color(QPalette::Window);

    w.text(3)->setFocus();
    toolkit::textbox* box = w.text(2);
    QImage image = box->grab().toImage();
    const int middle = image.height() / 2;
    const double textbox = std::min(borderratio(image, {0, middle}, {3, middle}, window),
                                    borderratio(image, {middle * 2, 0}, {middle * 2, 3}, window));

    QWidget* flag = w.flag(1);
    QStyleOptionButton option;
    option.initFrom(flag);
    const QRect indicator = flag->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, flag);
    image = flag->grab().toImage();
    const QPoint centre = indicator.center();
    const double checkbox = std::min(
        borderratio(image, {indicator.left(), centre.y()}, {indicator.left() + 3, centre.y()}, window),
        borderratio(image, {centre.x(), indicator.top()}, {centre.x(), indicator.top() + 3}, window));

    w.activate();
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->selectAll();
    image = box->grab().toImage();
    const QRect selected(4, 4, box->fontMetrics().horizontalAdvance(box->text()) - 2, image.height() - 8);
    const double selection = textratio(image, selected);

    qInfo("%s: text box border %.2f:1, check box border %.2f:1, selected text %.2f:1", qPrintable(palette),
          textbox, checkbox, selection);
    QVERIFY2(textbox >= 3, qPrintable(QString::number(textbox)));
    QVERIFY2(checkbox >= 3, qPrintable(QString::number(checkbox)));
    QVERIFY2(selection >= 4.5, qPrintable(QString::number(selection)));
}

QTEST_MAIN(tst_contrast)
#include "tst_contrast.moc"
