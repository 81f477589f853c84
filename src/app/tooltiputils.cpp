#include "app/tooltiputils.h"

#include "app/tooltipcardwidget.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace Corva::Ui {

namespace {

// Card colours.
const QString kTitleColour = QStringLiteral("#FFFFFF");
const QString kLabelColour = QStringLiteral("#9FD9AF");
const QString kBodyColour = QStringLiteral("#EDF1ED");
const QString kBadgeBackground = QStringLiteral("#FFFFFF");
const QString kBadgeBorder = QStringLiteral("#FFFFFF");
const QString kBadgeText = QStringLiteral("#1B5420");

QString escaped(const QString& text)
{
    return text.trimmed().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

struct Section
{
    QString label;
    QString body;
};

// Fixed order, whatever the member order of the tooltip description.
QList<Section> sections(const TooltipSpec& tip)
{
    return {
        {QCoreApplication::translate("TooltipUtils", "Qué hace"), tip.whatItDoes},
        {QCoreApplication::translate("TooltipUtils", "Cómo aplicarlo"), tip.howToApply},
        {QCoreApplication::translate("TooltipUtils", "Condición"), tip.condition},
        {QCoreApplication::translate("TooltipUtils", "Resultado"), tip.result},
        {QCoreApplication::translate("TooltipUtils", "Nota"), tip.note},
    };
}

QString sectionBlock(const QString& label, const QString& body)
{
    if (body.trimmed().isEmpty()) {
        return QString();
    }
    return QStringLiteral("<div style='margin-top:7px;'><span style='color:%3; font-size:10px; "
                          "font-weight:700;'>%1</span><br><span style='color:%4; "
                          "font-weight:500;'>%2</span></div>")
        .arg(escaped(label.toUpper()), escaped(body), kLabelColour, kBodyColour);
}

QString statusTipOf(const TooltipSpec& tip)
{
    const QString title = tip.title.trimmed();
    const QString what = tip.whatItDoes.trimmed();
    if (!title.isEmpty() && !what.isEmpty()) {
        return QStringLiteral("%1 - %2").arg(title, what);
    }
    if (!what.isEmpty()) {
        return what;
    }
    for (const QString& candidate : {tip.howToApply.trimmed(), tip.result.trimmed(), title}) {
        if (!candidate.isEmpty()) {
            return candidate;
        }
    }
    return QString();
}

} // namespace

QString richToolTip(const TooltipSpec& tip)
{
    QString titleBlock;
    if (!tip.title.trimmed().isEmpty()) {
        QString badge;
        if (!tip.shortcut.trimmed().isEmpty()) {
            badge = QStringLiteral("&nbsp; <span style='background-color:%2; border:1px solid %3; "
                                   "padding:1px 5px; border-radius:3px; font-family:monospace; "
                                   "color:%4; font-size:10px;'>%1</span>")
                        .arg(escaped(tip.shortcut), kBadgeBackground, kBadgeBorder, kBadgeText);
        }
        titleBlock = QStringLiteral("<div><b style='color:%3; font-size:12px;'>%1</b>%2</div>")
                         .arg(escaped(tip.title), badge, kTitleColour);
    }
    QString body;
    for (const Section& s : sections(tip)) {
        body += sectionBlock(s.label, s.body);
    }
    if (titleBlock.isEmpty() && body.isEmpty()) {
        return QString();
    }
    return QStringLiteral("<div style='color:%3; max-width:560px;'>%1%2</div>")
        .arg(titleBlock, body, kBodyColour);
}

QString richToolTip(const QString& title, const QString& whatItDoes, const QString& shortcut)
{
    TooltipSpec tip;
    tip.title = title;
    tip.whatItDoes = whatItDoes;
    tip.shortcut = shortcut;
    return richToolTip(tip);
}

QString plainToolTip(const TooltipSpec& tip)
{
    QStringList lines;
    const QString title = tip.title.trimmed();
    if (!title.isEmpty()) {
        const QString shortcut = tip.shortcut.trimmed();
        lines.append(shortcut.isEmpty() ? title : QStringLiteral("%1 (%2)").arg(title, shortcut));
    }
    for (const Section& s : sections(tip)) {
        const QString body = s.body.trimmed();
        if (!body.isEmpty()) {
            lines.append(QStringLiteral("%1: %2").arg(s.label.trimmed(), body));
        }
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

QString refreshedRichToolTip(const QObject* object, const QString& fallback)
{
    if (!object) {
        return fallback;
    }
    const QVariant property = object->property(kTipSpecProperty);
    if (!property.isValid() || !property.canConvert<QStringList>()) {
        return fallback;
    }
    const QStringList packed = property.toStringList();
    if (packed.size() != 7) {
        return fallback;
    }
    const QString html = richToolTip(TooltipSpec::unpacked(packed));
    return html.isEmpty() ? fallback : html;
}

void setRichToolTip(QAction* action, const TooltipSpec& tip)
{
    if (!action) {
        return;
    }
    const QString html = richToolTip(tip);
    action->setToolTip(html);
    action->setWhatsThis(html);
    action->setStatusTip(statusTipOf(tip));
    action->setProperty(kTipSpecProperty, tip.packed());
}

void setRichToolTip(QWidget* widget, const TooltipSpec& tip)
{
    if (!widget) {
        return;
    }
    const QString html = richToolTip(tip);
    widget->setToolTip(html);
    widget->setWhatsThis(html);
    const QString title = tip.title.trimmed();
    if (widget->accessibleName().trimmed().isEmpty() && !title.isEmpty()) {
        widget->setAccessibleName(title);
    }
    widget->setAccessibleDescription(plainToolTip(tip));
    widget->setProperty(kTipSpecProperty, tip.packed());
}

QString tooltipLabelQss()
{
    return QStringLiteral("QLabel#cxTooltipLabel {  color: #FFFFFF;  background: transparent;  "
                          "padding: 10px 13px;  font-size: 11px;  font-weight: 500;}");
}

QWidget* createTooltipWindow(QLabel** labelOut)
{
    auto* window = new TooltipCardWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                      Qt::X11BypassWindowManagerHint |
                                                      Qt::NoDropShadowWindowHint);
    window->arrow = TooltipArrow::Up;
    window->arrowOffset = 26;
    window->setObjectName(QStringLiteral("cxTooltipWindow"));
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(window);
    label->setObjectName(QStringLiteral("cxTooltipLabel"));
    label->setWordWrap(true);
    label->setMaximumWidth(620);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setStyleSheet(tooltipLabelQss());
    layout->addWidget(label);
    setTooltipWindowArrow(window, TooltipArrow::Up, 26);
    if (labelOut) {
        *labelOut = label;
    }
    return window;
}

void setTooltipWindowArrow(QWidget* window, TooltipArrow arrow, int offset)
{
    auto* card = qobject_cast<TooltipCardWidget*>(window);
    if (!card) {
        return;
    }
    card->arrow = arrow;
    card->arrowOffset = offset;
    if (QLayout* layout = card->layout()) {
        layout->setContentsMargins(0, arrow == TooltipArrow::Up ? 8 : 0, 0,
                                   arrow == TooltipArrow::Down ? 8 : 0);
    }
    card->update();
}

} // namespace Corva::Ui
