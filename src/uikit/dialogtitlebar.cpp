#include "uikit/dialogtitlebar.h"

#include "uikit/draggabledialogtitlebar.h"
#include "uikit/propertycardtitlebar.h"
#include "uikit/spanishbuttonboxfilter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace Corva {

QString corvantisFormStyleSheet()
{
    return QStringLiteral(
        "QComboBox, QLineEdit, QSpinBox, QDoubleSpinBox { padding: 3px 9px; min-height: 17px; }"
        "QGroupBox { border: none; border-top: 1px solid rgba(27,84,32,12%); border-radius: 0px; "
        "margin-top: 10px; "
        "padding-top: 4px; background: transparent; color: #1F8A43; font-size: 10px; font-weight: "
        "700; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 0px; top: 3px; padding: 0px 8px 0px "
        "0px; "
        "background: #FFFFFF; color: #1F8A43; font-size: 10px; font-weight: 700; }"
        "QTabWidget::pane { border: 1px solid rgba(27,84,32,16%); border-radius: 10px; background: "
        "#FFFFFF; "
        "top: -1px; }"
        "QTabBar::tab { background: transparent; border: 1px solid transparent; border-radius: "
        "8px; "
        "padding: 5px 14px; margin: 0px 3px 6px 0px; color: #4A5A51; font-size: 12px; font-weight: "
        "600; }"
        "QTabBar::tab:selected { background: #E8F5E8; color: #1B5420; border-color: #A9C4B0; }"
        "QTabBar::tab:hover:!selected { background: #F2F6F3; }"
        "QDialogButtonBox QPushButton[cxPrimario=\"true\"] { background: #1F8A43; color: #FFFFFF; "
        "border: 1px solid transparent; }"
        "QDialogButtonBox QPushButton[cxPrimario=\"true\"]:hover { background: #25A350; }"
        "QDialogButtonBox QPushButton[cxPrimario=\"true\"]:pressed { background: #187435; }");
}

SpanishButtonBoxFilter::SpanishButtonBoxFilter(QObject* parent) : QObject(parent) {}

bool SpanishButtonBoxFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || !dialog)
        return QObject::eventFilter(watched, event);
    static const struct
    {
        QDialogButtonBox::StandardButton button;
        const char* caption;
    } captions[] = {
        {QDialogButtonBox::Ok, QT_TR_NOOP("Aceptar")},
        {QDialogButtonBox::Cancel, QT_TR_NOOP("Cancelar")},
        {QDialogButtonBox::Close, QT_TR_NOOP("Cerrar")},
        {QDialogButtonBox::Apply, QT_TR_NOOP("Aplicar")},
        {QDialogButtonBox::Save, QT_TR_NOOP("Guardar")},
        {QDialogButtonBox::Open, QT_TR_NOOP("Abrir")},
        {QDialogButtonBox::Yes, QT_TR_NOOP("Sí")},
        {QDialogButtonBox::No, QT_TR_NOOP("No")},
        {QDialogButtonBox::Reset, QT_TR_NOOP("Restablecer")},
        {QDialogButtonBox::RestoreDefaults, QT_TR_NOOP("Restaurar valores")},
        {QDialogButtonBox::Help, QT_TR_NOOP("Ayuda")},
        {QDialogButtonBox::Discard, QT_TR_NOOP("Descartar")},
        {QDialogButtonBox::Retry, QT_TR_NOOP("Reintentar")},
        {QDialogButtonBox::Ignore, QT_TR_NOOP("Ignorar")},
        {QDialogButtonBox::Abort, QT_TR_NOOP("Abortar")},
    };
    const QList<QDialogButtonBox*> boxes = dialog->findChildren<QDialogButtonBox*>();
    for (QDialogButtonBox* box : boxes) {
        for (const auto& entry : captions) {
            if (QPushButton* button = box->button(entry.button))
                button->setText(tr(entry.caption));
        }
        QPushButton* primary = nullptr;
        const QList<QAbstractButton*> buttons = box->buttons();
        for (QAbstractButton* b : buttons) {
            auto* push = qobject_cast<QPushButton*>(b);
            if (push && push->isDefault()) {
                primary = push;
                break;
            }
        }
        if (!primary) {
            for (QAbstractButton* b : buttons) {
                auto* push = qobject_cast<QPushButton*>(b);
                const QDialogButtonBox::ButtonRole role = box->buttonRole(b);
                if (push &&
                    (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole)) {
                    primary = push;
                    primary->setDefault(true);
                    break;
                }
            }
        }
        if (primary && !primary->property("cxPrimario").toBool()) {
            primary->setProperty("cxPrimario", true);
            primary->style()->unpolish(primary);
            primary->style()->polish(primary);
        }
    }
    return QObject::eventFilter(watched, event);
}

DraggableDialogTitleBar::DraggableDialogTitleBar(QDialog* dialog, QWidget* parent)
    : QWidget(parent), m_dialog(dialog)
{
    setAttribute(Qt::WA_StyledBackground);
}

void DraggableDialogTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dialog) {
        if (QWindow* window = m_dialog->windowHandle())
            window->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

QWidget* applyCorvantisTitleBar(QDialog* dialog, const QString& title, QWidget* extra,
                                bool closable)
{
    if (!dialog)
        return nullptr;
    const bool embedded = settingsEmbedRequestFlag();
    QWidget* content = applyPropertyCardTitleBar(dialog, title, extra, "props");
    if (embedded) {
        dialog->setStyleSheet(dialog->styleSheet() + corvantisFormStyleSheet());
        return content;
    }
    if (!closable) {
        if (auto* close = dialog->findChild<QPushButton*>(QStringLiteral("cxCardCloseButton")))
            close->hide();
    }
    dialog->setSizeGripEnabled(true);
    dialog->setStyleSheet(dialog->styleSheet() + corvantisFormStyleSheet());
    dialog->installEventFilter(new SpanishButtonBoxFilter(dialog));
    return content;
}

QWidget* applyClassicCorvantisTitleBar(QDialog* dialog, const QString& title, QWidget* extra,
                                       bool closable)
{
    if (!dialog)
        return nullptr;
    dialog->setWindowFlag(Qt::FramelessWindowHint, true);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new DraggableDialogTitleBar(dialog, dialog);
    bar->setObjectName(QStringLiteral("cxClassicTitleBar"));
    bar->setFixedHeight(34);
    bar->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #1b4d30, stop:1 #145228);"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 0, 8, 0);
    row->setSpacing(8);

    auto* icon = new QLabel(bar);
    icon->setObjectName(QStringLiteral("cxClassicIcon"));
    icon->setFixedSize(28, 22);
    icon->setAlignment(Qt::AlignCenter);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setStyleSheet(QStringLiteral(
        "background: transparent; color: #a3d9b5; font-weight: 800;font-size: 8pt;"));
    QPixmap image(QStringLiteral(":/icons/Corvantis.png"));
    if (!image.isNull()) {
        const double ratio = icon->devicePixelRatioF();
        const int side = int(18 * ratio);
        QPixmap scaled = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        icon->setPixmap(scaled);
    } else {
        icon->setText(QStringLiteral("Cx"));
    }
    row->addWidget(icon);

    auto* titleLabel = new QLabel(title, bar);
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel->setStyleSheet(QStringLiteral(
        "color: #ffffff; font-size: 9pt; font-weight: 700; background: transparent;"));
    row->addWidget(titleLabel, 1);
    if (extra)
        row->addWidget(extra, 0, Qt::AlignVCenter);
    if (closable) {
        auto* close = new QPushButton(QStringLiteral("✕"), bar);
        close->setObjectName(QStringLiteral("cxClassicCloseButton"));
        close->setFixedSize(26, 26);
        close->setCursor(Qt::PointingHandCursor);
        close->setAutoDefault(false);
        close->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; color: #a3d9b5; border: "
                           "none;font-size: 9pt; font-weight: bold; "
                           "border-radius: 4px; padding: 0; }QPushButton:hover { background: "
                           "rgba(255,255,255,0.15); color: "
                           "#ffffff; }"));
        QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
        row->addWidget(close);
    }
    layout->addWidget(bar);

    auto* content = new QWidget(dialog);
    content->setObjectName(QStringLiteral("cxContent"));
    content->setStyleSheet(QStringLiteral("#cxContent { background: #ffffff; }"));
    layout->addWidget(content, 1);
    return content;
}

} // namespace Corva
