// Contrast measured from the pixels the windows draw: the borders of text and check boxes and of
// buttons at 3:1 against the window and the box, selected text at 4.5:1, and the range mark told
// from the focus by its shape and its colour, in three palettes.
#include "compare/comparefixture.h"
#include "fixture.h"

#include "editor/table/tablewindow.h"
#include "infowindows/infowindows.h"
#include "toolkit/ranges.h"
#include "toolkit/style.h"

#include <QComboBox>
#include <QImage>
#include <QPushButton>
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

// The hues' distance on the colour wheel, in degrees.
int huedistance(const QColor& a, const QColor& b) {
    const int d = std::abs(a.hslHue() - b.hslHue()) % 360;
    return std::min(d, 360 - d);
}

// A button's or choice box's border, where the style draws it: halfway down its left edge.
double buttonborder(QWidget* button, const QColor& window) {
    const QImage image = button->grab().toImage();
    const int middle = image.height() / 2;
    return borderratio(image, {0, middle}, {3, middle}, window);
}

// Of column x of the image, from the third row to the third last: how many pixels are colour.
int pixelsof(const QImage& image, int x, const QColor& colour) {
    int n = 0;
    for (int y = 3; y < image.height() - 3; ++y)
        n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

class tst_contrast : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setPalette(QPalette()); }
    void ratios_data();
    void ratios();
    void buttons_data();
    void buttons();
    void marks_data();
    void marks();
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

void tst_contrast::buttons_data() {
    ratios_data();
}

// The borders of the buttons and choice boxes of the editor and of the windows beside it, as
// they stand and with the keyboard's focus.
void tst_contrast::buttons() {
    QFETCH(QString, palette);
    QApplication::setPalette(namedpalette(palette));
    comparing w;
    w.openbytes(gamefile());
    const QColor window = QApplication::palette().color(QPalette::Window);
    w.trigger("menutable");
    editor::comparewindow* comparison = w.compare(w.cars);
    QVERIFY(comparison);
    const QStringList found = {QStringLiteral("showboatinfo"), QStringLiteral("compareclose"),
                               QStringLiteral("comparebase"),  QStringLiteral("tableclass"),
                               QStringLiteral("combo(16)"),    QStringLiteral("cardropdown")};
    QStringList figures;
    for (const QString& name : found) {
        QWidget* control = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!control)
                control = top->findChild<QWidget*>(name);
        QVERIFY2(control && control->isVisible(), qPrintable(name));
        const double ratio = buttonborder(control, window);
        figures << QStringLiteral("%1 %2:1").arg(name).arg(ratio, 0, 'f', 2);
        QVERIFY2(ratio >= 3, qPrintable(figures.join(QStringLiteral(", "))));
    }
    // A default button keeps the style's outline in the highlight colour, at 3:1 as well.
    auto* ok = infowindows::showabout()->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    QVERIFY(ok && ok->isDefault());
    const double ratio = buttonborder(ok, window);
    figures << QStringLiteral("default %1:1").arg(ratio, 0, 'f', 2);
    qInfo("%s: %s", qPrintable(palette), qPrintable(figures.join(QStringLiteral(", "))));
    QVERIFY2(ratio >= 3, qPrintable(figures.join(QStringLiteral(", "))));
}

void tst_contrast::marks_data() {
    ratios_data();
}

// A value out of range is marked in a colour of its own, at 3:1 against the box, and by dashes
// that neither the focus frame nor the border have: a box with both shows both.
void tst_contrast::marks() {
    QFETCH(QString, palette);
    QApplication::setPalette(namedpalette(palette));
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{11, "1.5"}})}));
    toolkit::textbox* marked = w.text(11);
    toolkit::textbox* plain = w.text(10);
    const QPalette p = marked->palette();
    const QColor mark = toolkit::markcolour(p), highlight = p.color(QPalette::Highlight);
    const double base = toolkit::contrastratio(mark, p.color(QPalette::Base));
    const double window = toolkit::contrastratio(mark, p.color(QPalette::Window));
    const int hues = huedistance(mark, highlight);
    qInfo("%s: mark %s against the box %.2f:1, the window %.2f:1; %d degrees from the highlight %s",
          qPrintable(palette), qPrintable(mark.name()), base, window, hues, qPrintable(highlight.name()));
    QVERIFY(base >= 3 && window >= 3);
    QVERIFY(hues >= 60);

    w.activate();
    for (toolkit::textbox* box : {plain, marked}) {
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        const QImage image = box->grab().toImage();
        const int rows = image.height() - 6;
        const QColor frame = image.pixelColor(0, image.height() / 2);
        if (box == plain) {
            QCOMPARE(pixelsof(image, 1, mark), 0);
            QCOMPARE(pixelsof(image, 2, mark), 0);
            continue;
        }
        // The border stays; inside it, dashes: the mark's colour broken by the box's own.
        QVERIFY(frame != mark);
        QCOMPARE(pixelsof(image, 0, frame), rows);
        const int dashes = pixelsof(image, 2, mark);
        QVERIFY2(dashes >= rows / 3 && dashes <= rows * 3 / 4, qPrintable(QString::number(dashes)));
        QCOMPARE(image.pixelColor(image.width() - 2, 1), mark);
    }
}

QTEST_MAIN(tst_contrast)
#include "tst_contrast.moc"
