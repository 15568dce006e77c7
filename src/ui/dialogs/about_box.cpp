/*
 * Builds the About dialog: a 64-pixel program picture beside a column of product name, version,
 * build text and operating system description, above a centred OK button that accepts. The dialog
 * filters the events of its own picture label; a double click there hands the stored data form and
 * debug hooks to askDebugPassword. Without a data form the double click is still swallowed and
 * does nothing. showCentred places the dialog through the shared centring helper.
 */
#include "ui/dialogs/about_box.h"

#include "core/os_description.h"
#include "core/version.h"
#include "ui/dialogs/centred_window.h"
#include "ui/dialogs/help_keys.h"
#include "ui/dialogs/help_topics.h"
#include "ui/application/program_icon.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zaf::gui {
namespace {

// Every label made here wraps; the caller turns wrapping off where a line has to stay whole.
QLabel* makeLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

TAboutBox::TAboutBox(store::TData_Form* dataForm, DebugModeHooks hooks, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_data(dataForm), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About ZAF"));
    setHelpContext(this, help_topic::AboutBox);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("ProgramIcon"));
    m_icon->setPixmap(programIcon(64));
    m_icon->setFixedSize(64, 64);
    // The picture's events pass through eventFilter below; a QLabel has no click signal, so this
    // is how the double click is caught.
    m_icon->installEventFilter(this);

    QLabel* product = makeLabel(QStringLiteral("Zafaro"), QStringLiteral("ProductName"), this);
    QFont big = product->font();
    big.setBold(true);
    // The product name is 1.6 times the normal size, e.g. a 9-point font becomes 14.4 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    product->setFont(big);
    QLabel* version = makeLabel(QStringLiteral("Version: ") + versionText(), QStringLiteral("Version"), this);
    QLabel* built = makeLabel(QStringLiteral("Built: May 19 12:00"), QStringLiteral("Built"), this);
    QLabel* system = makeLabel(osDescription(), QStringLiteral("OSVersion"), this);
    system->setWordWrap(false); // a kernel release breaks badly at its hyphens

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addWidget(built);
    texts->addSpacing(8);
    texts->addWidget(system);
    auto* body = new QHBoxLayout;
    body->addWidget(m_icon, 0, Qt::AlignTop);
    body->addSpacing(12);
    body->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The dialog takes exactly the size of its contents and cannot be resized by the diver.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showCentred()
{
    gui::showCentred(this, parentWidget());
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only a double click on the picture is handled; every other event and widget goes to the
    // normal dialog filtering.
    if (watched == m_icon && event->type() == QEvent::MouseButtonDblClick) {
        if (m_data)
            askDebugPassword(*m_data, m_hooks);
        // Consumed even without a data form, so the label never acts on the double click itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zaf::gui
