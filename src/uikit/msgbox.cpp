#include "uikit/msgbox.h"

#include "uikit/dialogrunner.h"
#include "uikit/menuiconpixmap.h"
#include "uikit/messagecarddialog.h"
#include "uikit/scopedmessagecapture.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace Corva {

namespace {

struct StandardButtonSpec
{
    QMessageBox::StandardButton button;
    const char* caption;
    MsgButtonRole role;
};

// The fixed order in which standard buttons appear, secondary ones first.
const StandardButtonSpec kStandardButtons[] = {
    {QMessageBox::Cancel, QT_TRANSLATE_NOOP("QObject", "Cancelar"), MsgButtonRole::Secondary},
    {QMessageBox::Close, QT_TRANSLATE_NOOP("QObject", "Cerrar"), MsgButtonRole::Secondary},
    {QMessageBox::No, QT_TRANSLATE_NOOP("QObject", "No"), MsgButtonRole::Secondary},
    {QMessageBox::NoToAll, QT_TRANSLATE_NOOP("QObject", "No a todo"), MsgButtonRole::Secondary},
    {QMessageBox::Reset, QT_TRANSLATE_NOOP("QObject", "Restablecer"), MsgButtonRole::Secondary},
    {QMessageBox::RestoreDefaults, QT_TRANSLATE_NOOP("QObject", "Restaurar valores"),
     MsgButtonRole::Secondary},
    {QMessageBox::Help, QT_TRANSLATE_NOOP("QObject", "Ayuda"), MsgButtonRole::Secondary},
    {QMessageBox::Discard, QT_TRANSLATE_NOOP("QObject", "Descartar"), MsgButtonRole::Secondary},
    {QMessageBox::Abort, QT_TRANSLATE_NOOP("QObject", "Abortar"), MsgButtonRole::Secondary},
    {QMessageBox::Ok, QT_TRANSLATE_NOOP("QObject", "Aceptar"), MsgButtonRole::Primary},
    {QMessageBox::Open, QT_TRANSLATE_NOOP("QObject", "Abrir"), MsgButtonRole::Primary},
    {QMessageBox::Yes, QT_TRANSLATE_NOOP("QObject", "Sí"), MsgButtonRole::Primary},
    {QMessageBox::YesToAll, QT_TRANSLATE_NOOP("QObject", "Sí a todo"), MsgButtonRole::Primary},
    {QMessageBox::Save, QT_TRANSLATE_NOOP("QObject", "Guardar"), MsgButtonRole::Primary},
    {QMessageBox::SaveAll, QT_TRANSLATE_NOOP("QObject", "Guardar Todo"), MsgButtonRole::Primary},
    {QMessageBox::Retry, QT_TRANSLATE_NOOP("QObject", "Reintentar"), MsgButtonRole::Primary},
    {QMessageBox::Ignore, QT_TRANSLATE_NOOP("QObject", "Ignorar"), MsgButtonRole::Primary},
    {QMessageBox::Apply, QT_TRANSLATE_NOOP("QObject", "Aplicar"), MsgButtonRole::Primary},
};

const char* iconName(MsgSeverity severity)
{
    switch (severity) {
    case MsgSeverity::Informacion:
        return "informacion";
    case MsgSeverity::Advertencia:
        return "advertencia";
    case MsgSeverity::Peligro:
        return "peligro";
    case MsgSeverity::Pregunta:
    default:
        return "pregunta";
    }
}

struct BadgeColours
{
    QString background;
    QColor icon;
};

BadgeColours badgeColours(MenuTheme theme, MsgSeverity severity)
{
    const int s = int(severity);
    if (theme == MenuTheme::Oscuro) {
        static const BadgeColours dark[] = {
            {QStringLiteral("rgba(31, 138, 67, 0.30)"), QColor(QStringLiteral("#8FD9A8"))},
            {QStringLiteral("rgba(255, 255, 255, 0.10)"), QColor(255, 255, 255, 217)},
            {QStringLiteral("rgba(199, 119, 0, 0.26)"), QColor(QStringLiteral("#FFC46B"))},
            {QStringLiteral("rgba(214, 69, 56, 0.26)"), QColor(QStringLiteral("#FF9B90"))}};
        return dark[s];
    }
    if (theme == MenuTheme::Verde) {
        static const QColor icons[] = {QColor(Qt::white), QColor(Qt::white),
                                       QColor(QStringLiteral("#FFD9A0")),
                                       QColor(QStringLiteral("#FFB4AC"))};
        return {QStringLiteral("rgba(255, 255, 255, 0.18)"), icons[s]};
    }
    static const BadgeColours light[] = {
        {QStringLiteral("#E8F5E8"), QColor(QStringLiteral("#1F8A43"))},
        {QStringLiteral("#EBF1EC"), QColor(QStringLiteral("#4A6A56"))},
        {QStringLiteral("#FFF3E0"), QColor(QStringLiteral("#C77700"))},
        {QStringLiteral("#FBEAE9"), QColor(QStringLiteral("#B3261E"))}};
    return light[s];
}

QString closeButtonQss(MenuTheme theme)
{
    switch (theme) {
    case MenuTheme::Oscuro:
        return QStringLiteral(
            "QPushButton { background: transparent; color: rgba(255,255,255,0.55); border: none; "
            "font-size: 12px; font-weight: bold; border-radius: 6px; padding: 0; }"
            "QPushButton:hover { background: rgba(255,255,255,0.10); color: #FFFFFF; }");
    case MenuTheme::Verde:
        return QStringLiteral(
            "QPushButton { background: transparent; color: rgba(255,255,255,0.70); border: none; "
            "font-size: 12px; font-weight: bold; border-radius: 6px; padding: 0; }"
            "QPushButton:hover { background: rgba(255,255,255,0.16); color: #FFFFFF; }");
    case MenuTheme::Blanco:
    default:
        return QStringLiteral(
            "QPushButton { background: transparent; color: #7D8D83; border: none; "
            "font-size: 12px; font-weight: bold; border-radius: 6px; padding: 0; }"
            "QPushButton:hover { background: #EEF4EF; color: #1D2B23; }");
    }
}

QMessageBox::StandardButton runStandard(QWidget* parent, const QString& title, const QString& text,
                                        MsgSeverity severity, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton, bool capturable)
{
    if (capturable) {
        if (ScopedMessageCapture* capture = ScopedMessageCapture::active()) {
            capture->record(title, text);
            return defaultButton;
        }
    }
    QMessageBox::StandardButton clicked = QMessageBox::NoButton;
    // The card has a parent: when that parent goes away while the card is open, Qt deletes
    // the card with it, so it is held by a guarded pointer rather than owned twice.
    QPointer<MessageCardDialog> card =
        buildMessageCardDialog(parent, title, text, severity, buttons, defaultButton, &clicked,
                               nullptr, nullptr, Qt::PlainText);
    Ui::runDialog(*card);
    delete card.data();
    if (clicked != QMessageBox::NoButton)
        return clicked;
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    if (buttons.testFlag(QMessageBox::Close))
        return QMessageBox::Close;
    return defaultButton;
}

} // namespace

MsgSeverity msgSeverityFromKey(const QString& key)
{
    const QString k = key.trimmed().toLower();
    if (k == QLatin1String("informacion"))
        return MsgSeverity::Informacion;
    if (k == QLatin1String("advertencia"))
        return MsgSeverity::Advertencia;
    if (k == QLatin1String("peligro"))
        return MsgSeverity::Peligro;
    return MsgSeverity::Pregunta;
}

QString msgButtonQss(MenuTheme theme, MsgButtonRole role)
{
    QStringList v;
    const bool primary = role == MsgButtonRole::Primary;
    if (primary && theme != MenuTheme::Verde) {
        v = {QStringLiteral("#1F8A43"), QStringLiteral("#FFFFFF"), QStringLiteral("transparent"),
             QStringLiteral("#25A350"), QStringLiteral("#FFFFFF"), QStringLiteral("transparent")};
    } else if (primary) {
        v = {QStringLiteral("#FFFFFF"), QStringLiteral("#1B5420"), QStringLiteral("transparent"),
             QStringLiteral("#F2FBF4"), QStringLiteral("#1B5420"), QStringLiteral("transparent")};
    } else if (theme == MenuTheme::Oscuro) {
        v = {QStringLiteral("transparent"),
             QStringLiteral("rgba(255, 255, 255, 0.92)"),
             QStringLiteral("rgba(255, 255, 255, 0.22)"),
             QStringLiteral("rgba(255, 255, 255, 0.08)"),
             QStringLiteral("rgba(255, 255, 255, 0.92)"),
             QStringLiteral("rgba(255, 255, 255, 0.22)")};
    } else if (theme == MenuTheme::Verde) {
        v = {QStringLiteral("transparent"),
             QStringLiteral("#FFFFFF"),
             QStringLiteral("rgba(255, 255, 255, 0.45)"),
             QStringLiteral("rgba(255, 255, 255, 0.14)"),
             QStringLiteral("#FFFFFF"),
             QStringLiteral("rgba(255, 255, 255, 0.45)")};
    } else {
        v = {QStringLiteral("#FFFFFF"), QStringLiteral("#1D2B23"), QStringLiteral("#D5DED7"),
             QStringLiteral("#F2F6F3"), QStringLiteral("#1D2B23"), QStringLiteral("#D5DED7")};
    }
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 8px; "
               "padding: 8px 18px; font-size: 13px; font-weight: 600; }"
               "QPushButton:hover { background: %4; color: %5; border-color: %6; }")
        .arg(v[0], v[1], v[2], v[3], v[4], v[5]);
}

MessageCardDialog* buildMessageCardDialog(QWidget* parent, const QString& title,
                                          const QString& text, MsgSeverity severity,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton,
                                          QMessageBox::StandardButton* clickedOut,
                                          const QList<MsgCustomButton>* customButtons,
                                          int* customOut, Qt::TextFormat format)
{
    const MenuTheme theme = MenuIconDetail::menuThemeStorage;
    auto* card = new MessageCardDialog(parent, theme);
    card->setMinimumWidth(430);
    card->setMaximumWidth(640);

    auto* root = new QVBoxLayout(card);
    root->setContentsMargins(20, 18, 20, 16);
    root->setSpacing(18);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    const BadgeColours colours = badgeColours(theme, severity);
    auto* badge = new QLabel(card);
    badge->setObjectName(QStringLiteral("cxMessageBadge"));
    badge->setFixedSize(42, 42);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 12px;").arg(colours.background));
    badge->setPixmap(MenuIconDetail::menuIconPixmap(iconName(severity), colours.icon, 22,
                                                    card->devicePixelRatioF()));
    header->addWidget(badge, 0, Qt::AlignTop);

    const bool light = theme == MenuTheme::Blanco;
    const QString titleColour = light ? QStringLiteral("#14281C") : QStringLiteral("#FFFFFF");
    QString textColour = QStringLiteral("#4A5A51");
    if (theme == MenuTheme::Oscuro)
        textColour = QStringLiteral("rgba(255, 255, 255, 0.78)");
    else if (theme == MenuTheme::Verde)
        textColour = QStringLiteral("rgba(255, 255, 255, 0.92)");

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* titleLabel = new QLabel(title, card);
    titleLabel->setObjectName(QStringLiteral("cxMessageTitle"));
    titleLabel->setWordWrap(true);
    titleLabel->setStyleSheet(
        QStringLiteral("color: %1; font-size: 14px; font-weight: 700; background: transparent;")
            .arg(titleColour));
    auto* textLabel = new QLabel(card);
    textLabel->setObjectName(QStringLiteral("cxMessageText"));
    textLabel->setWordWrap(true);
    textLabel->setTextFormat(format);
    textLabel->setText(text);
    textLabel->setOpenExternalLinks(true);
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    textLabel->setStyleSheet(
        QStringLiteral("color: %1; font-size: 13px; background: transparent;").arg(textColour));
    column->addWidget(titleLabel);
    column->addWidget(textLabel);
    column->addStretch();
    header->addLayout(column, 1);

    auto* close = new QPushButton(QStringLiteral("✕"), card);
    close->setObjectName(QStringLiteral("cxMessageClose"));
    close->setFixedSize(26, 26);
    close->setCursor(Qt::PointingHandCursor);
    close->setAutoDefault(false);
    close->setStyleSheet(closeButtonQss(theme));
    QObject::connect(close, &QPushButton::clicked, card, &QDialog::reject);
    header->addWidget(close, 0, Qt::AlignTop);
    root->addLayout(header);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch();
    const auto addButton = [&](const QString& caption, MsgButtonRole role, bool isDefault) {
        auto* button = new QPushButton(caption, card);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumWidth(92);
        button->setStyleSheet(msgButtonQss(theme, role));
        button->setDefault(isDefault);
        button->setAutoDefault(isDefault);
        row->addWidget(button);
        return button;
    };
    if (customButtons) {
        for (const MsgCustomButton& spec : *customButtons) {
            QPushButton* button = addButton(
                spec.text, spec.role == 1 ? MsgButtonRole::Primary : MsgButtonRole::Secondary,
                spec.isDefault);
            const int result = spec.result;
            QObject::connect(button, &QPushButton::clicked, card, [card, customOut, result]() {
                if (customOut)
                    *customOut = result;
                card->accept();
            });
        }
    } else {
        for (const StandardButtonSpec& spec : kStandardButtons) {
            if (!buttons.testFlag(spec.button))
                continue;
            QPushButton* button = addButton(QCoreApplication::translate("QObject", spec.caption),
                                            spec.role, spec.button == defaultButton);
            const QMessageBox::StandardButton which = spec.button;
            QObject::connect(button, &QPushButton::clicked, card, [card, clickedOut, which]() {
                if (clickedOut)
                    *clickedOut = which;
                card->accept();
            });
        }
    }
    root->addLayout(row);
    return card;
}

QMessageBox::StandardButton MsgBox::question(QWidget* parent, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return runStandard(parent, title, text, MsgSeverity::Pregunta, buttons, defaultButton, false);
}

QMessageBox::StandardButton MsgBox::warning(QWidget* parent, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    return runStandard(parent, title, text, MsgSeverity::Advertencia, buttons, defaultButton, true);
}

QMessageBox::StandardButton MsgBox::information(QWidget* parent, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return runStandard(parent, title, text, MsgSeverity::Informacion, buttons, defaultButton, true);
}

QMessageBox::StandardButton MsgBox::critical(QWidget* parent, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return runStandard(parent, title, text, MsgSeverity::Peligro, buttons, defaultButton, true);
}

int showCustomMessage(QWidget* parent, const QString& title, const QString& text,
                      const QString& severityKey, const QList<MsgCustomButton>& buttons,
                      Qt::TextFormat format)
{
    int result = -1;
    QPointer<MessageCardDialog> card =
        buildMessageCardDialog(parent, title, text, msgSeverityFromKey(severityKey), {},
                               QMessageBox::NoButton, nullptr, &buttons, &result, format);
    Ui::runDialog(*card);
    delete card.data();
    return result;
}

QDialog* buildMessageCardDialogForTest(QWidget* parent, const QString& title, const QString& text,
                                       const QString& severityKey)
{
    return buildMessageCardDialog(parent, title, text, msgSeverityFromKey(severityKey),
                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                  QMessageBox::Save, nullptr, nullptr, nullptr, Qt::PlainText);
}

QDialog* buildCustomMessageForTest(QWidget* parent, const QString& title, const QString& text,
                                   const QString& severityKey,
                                   const QList<MsgCustomButton>& buttons)
{
    return buildMessageCardDialog(parent, title, text, msgSeverityFromKey(severityKey), {},
                                  QMessageBox::NoButton, nullptr, &buttons, nullptr, Qt::PlainText);
}

} // namespace Corva
