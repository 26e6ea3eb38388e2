#include "toolkit/accessible.h"

#include "toolkit/controls.h"

#include <QAccessibleWidget>
#include <QLabel>

#include <algorithm>

namespace toolkit {

namespace {

class accessiblecombobox : public QAccessibleWidget {
public:
    explicit accessiblecombobox(combobox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {
        addControllingSignal(QStringLiteral("activated(int)"));
    }

    combobox* box() const { return static_cast<combobox*>(widget()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            if (!box()->accessibleName().isEmpty())
                return box()->accessibleName();
            for (QLabel* label : labels())
                return label->text().remove(QLatin1Char('&'));
            return QString();
        case QAccessible::Value:
            return box()->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Label))
            return found;
        for (QLabel* label : labels()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
            const bool known = std::any_of(found.begin(), found.end(), [&](const auto& r) {
                return r.first == iface && r.second == QAccessible::Label;
            });
            if (iface && !known)
                found.append({iface, QAccessible::Label});
        }
        return found;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (box()->isEnabled())
            names.prepend(showMenuAction());
        return names;
    }

    void doAction(const QString& name) override {
        if (name == showMenuAction() && box()->isEnabled())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The labels of the window whose buddy this box is; the layouts put many of them in a frame
    // while the box lies over the frame, so they need not be its siblings.
    QList<QLabel*> labels() const {
        QList<QLabel*> all;
        for (QLabel* label : box()->window()->findChildren<QLabel*>())
            if (label->buddy() == box())
                all.append(label);
        return all;
    }
};

QAccessibleInterface* factory(const QString& classname, QObject* object) {
    if (classname == QLatin1String("toolkit::combobox"))
        if (auto* box = qobject_cast<combobox*>(object))
            return new accessiblecombobox(box);
    return nullptr;
}

} // namespace

void installaccessibility() {
    static const bool installed = (QAccessible::installFactory(factory), true);
    (void)installed;
}

} // namespace toolkit
